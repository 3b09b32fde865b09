#pragma once
#include <string>

namespace Orvant {
class Members;
}

namespace orvant {

// The text `print` writes for a script value (without the line feed): numbers as
// %.17g, strings in double quotes (with \" and \\ for a quote and a backslash),
// points as {x, y, z}, arrays as [a, b], entity ids as #N (an id value that holds no
// entity id: #0), VOID for no value.
std::string FormatValue(const Orvant::Members* value);

}  // namespace orvant
