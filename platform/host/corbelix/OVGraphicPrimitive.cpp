/*
 * Defines the graphic primitive's defaulted destructor and nothing else.
 */
#include "OVGraphicPrimitive.h"

namespace Orvant {

OVGraphicPrimitive::~OVGraphicPrimitive() = default;

}  // namespace Orvant
