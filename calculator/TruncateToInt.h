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

// TruncateToInt(std::ceil(value)) and TruncateToInt(std::floor(value)) for every double,
// without the library calls (the grid and the tree take one of each per piece): inside the
// int range the truncated value is corrected by one where it lies on the wrong side; NaN and
// values beyond the range go to TruncateToInt, whose answer there is that of the rounded value.
inline int CeilToInt(double value) {
    if (value > -2147483649.0 && value < 2147483647.0) {
        const int truncated = static_cast<int>(value);
        return truncated + (value > static_cast<double>(truncated) ? 1 : 0);
    }
    return TruncateToInt(value);
}

inline int FloorToInt(double value) {
    if (value > -2147483648.0 && value < 2147483648.0) {
        const int truncated = static_cast<int>(value);
        return truncated - (value < static_cast<double>(truncated) ? 1 : 0);
    }
    return TruncateToInt(value);
}
