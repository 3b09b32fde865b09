#pragma once
#include <unordered_map>

#include "IwStatus.h"

class IwTopology;

// A correspondence between the topology elements of two B-reps, filled by the IwBrep
// copy constructor (IwBrep(const IwBrep&, IwCopyBrepMap*, IwCopyBrepMap*, int)):
// one entry per face, loop, loop use, edge use, edge and vertex. The map does not own
// the elements; its entries dangle once an element is deleted.
class IwCopyBrepMap {
  public:
    IwCopyBrepMap() = default;

    // Records that `from` corresponds to `to` (replacing an earlier entry of `from`).
    // Null elements are ignored.
    void Add(const IwTopology* from, IwTopology* to);
    // The element that corresponds to `from`, or null when the map has none.
    IwTopology* Find(const IwTopology* from) const;
    // Find, converted to the element's own class (null for an element of another class).
    template <class T>
    T* FindAs(const T* from) const {
        return dynamic_cast<T*>(Find(from));
    }
    ULONG GetSize() const { return static_cast<ULONG>(m_map.size()); }
    void RemoveAll() { m_map.clear(); }

  private:
    std::unordered_map<const IwTopology*, IwTopology*> m_map;
};
