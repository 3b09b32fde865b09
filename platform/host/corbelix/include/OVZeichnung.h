#pragma once

namespace Orvant {

// The host's drawing: the display that shows the entities.
//
// Its state tells whether the drawing takes updates of graphic data: a graphic
// object's Update (OVGrObject) brings its data up to date only while the state is
// true, and does nothing otherwise. The script runner shows nothing, so the state is
// false in a fresh process; a caller that needs fresh data sets it to true around
// its Update and restores it afterwards. One drawing per process
// (Grundklasse::GetZeichnung), shared by the host and the plug-ins it loads; one
// thread at a time.
class OVZeichnung {
  public:
    OVZeichnung() = default;
    OVZeichnung(const OVZeichnung&) = delete;
    OVZeichnung& operator=(const OVZeichnung&) = delete;

    bool GetState() const noexcept { return m_state; }
    void SetState(bool state) noexcept { m_state = state; }

  private:
    bool m_state = false;
};

}  // namespace Orvant
