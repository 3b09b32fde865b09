#pragma once
#include <cstdint>

#include "OVGraphicInfo.h"
#include "Unknown.h"

namespace Orvant {

// The graphic object of an entity: the data the drawing shows for it, as a list of
// primitives (OVGraphicInfo). Got with OVId::GetOVGrObject; a platform object held
// by handles (UnknownPTR<OVGrObject>), made anew for each request.
//
// The base library only keeps the data. Where the data comes from is the kernel
// services' affair (Vantor): they answer objects of a derived class whose Update
// builds the data from the entity, a B-rep's display mesh for example. The base
// class's own Update keeps the data it has.
//
// HasData tells whether there is graphic data to read: true once data was set, even
// when it holds no primitive of the kind a reader looks for.
class OVGrObject : public Unknown {
  public:
    OVGrObject() = default;
    ~OVGrObject() override;

    std::int32_t GetTyp() const override;

    // Brings the data up to date with the entity while the drawing takes updates
    // (OVZeichnung::GetState); does nothing otherwise.
    virtual void Update();

    bool HasData() const noexcept { return m_hasData; }
    // The data; empty unless HasData. Valid until the next Update or the object's end.
    OVGraphicInfo* GetGraphicInfo() noexcept { return &m_info; }
    const OVGraphicInfo* GetGraphicInfo() const noexcept { return &m_info; }

  protected:
    // Drops the data: HasData is false afterwards.
    void ClearData() noexcept;
    // Marks the data that GetGraphicInfo()'s list now holds as set.
    void MarkDataSet() noexcept { m_hasData = true; }

  private:
    OVGraphicInfo m_info;
    bool m_hasData = false;
};

}  // namespace Orvant
