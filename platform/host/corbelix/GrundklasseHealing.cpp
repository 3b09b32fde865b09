// The healing settings of Grundklasse.
#include "Grundklasse.h"
#include "HealingSettings.h"
#include "ProcessWide.h"

namespace Orvant {
namespace {

// Both settings share one slot, so one key lookup reaches the pair.
struct HealingSettings {
    std::uint32_t healingOps = kDefaultHealingOps;
    std::uint32_t manifoldFlags = kDefaultManifoldFlags;
};

HealingSettings& Settings() {
    static HealingSettings& settings = ProcessWide<HealingSettings>("corbelix.healing-settings.v1");
    return settings;
}

}  // namespace

// Both references bind during static initialisation; Settings() fetches the slot on demand, so
// they refer into the same object.
std::uint32_t& Grundklasse::m_HealingOps = Settings().healingOps;
std::uint32_t& Grundklasse::m_ManifoldFlags = Settings().manifoldFlags;

}  // namespace Orvant
