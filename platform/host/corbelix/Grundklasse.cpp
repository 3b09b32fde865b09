/*
 * Hands out the process's one drawing, fetched by key on first use.
 */
#include "Grundklasse.h"

#include "OVZeichnung.h"
#include "ProcessWide.h"

namespace Orvant {

OVZeichnung* Grundklasse::GetZeichnung() {
    static OVZeichnung& drawing = ProcessWide<OVZeichnung>("corbelix.drawing.v1");
    return &drawing;
}

}  // namespace Orvant
