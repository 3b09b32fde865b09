#pragma once
#include <cstdint>

namespace Orvant {

class OVZeichnung;

// Process-wide objects of the host, reached through static members.
class Grundklasse {
  public:
    // The host's one drawing (OVZeichnung.h); never null. Shared by the host and the
    // plug-ins it loads (a ProcessWide slot).
    static OVZeichnung* GetZeichnung();

    // The host's B-rep healing settings (bits of HealingSettings.h), read by
    // Utilities::MakeManifoldBrep's callers: the repair steps (kDefaultHealingOps at
    // start) and the conditions of a manifold body (kDefaultManifoldFlags at start).
    // Process-wide (ProcessWide slots): a change is seen by the host and every
    // plug-in. Do not use them from static initialisers.
    static std::uint32_t& m_HealingOps;
    static std::uint32_t& m_ManifoldFlags;
};

}  // namespace Orvant
