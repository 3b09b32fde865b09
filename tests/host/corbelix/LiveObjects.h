#pragma once
#include <cstdint>

#include "Unknown.h"

// Counts the platform objects a piece of test code leaves alive.
class LiveObjectsScope {
  public:
    LiveObjectsScope() : m_before(Orvant::Unknown::LiveObjects()) {}
    std::int64_t Added() const { return Orvant::Unknown::LiveObjects() - m_before; }

  private:
    std::int64_t m_before;
};

// The text of a std::string thrown by `f`, or "<no throw>".
template <class F>
std::string ThrownText(F&& f) {
    try {
        f();
    } catch (const std::string& text) {
        return text;
    }
    return "<no throw>";
}
