// Conversion of a double to int toward zero without undefined behaviour.
#pragma once

#include <climits>

// Truncates toward zero like a plain int conversion for every value inside the int range;
// values beyond it saturate at INT_MAX or INT_MIN, and NaN gives INT_MIN (as the x86
// conversion does), so a following clamp to an index range stays well defined.
inline int TruncateToInt(double value) {
  if (value >= 2147483647.0) return INT_MAX;
  if (value > -2147483649.0) return static_cast<int>(value);
  return INT_MIN;  // below the range, or NaN
}
