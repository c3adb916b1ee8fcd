// Trunc2: money values cut (never rounded) to cents.

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Trunc2.h"

// A value such as 10.02 is stored as 10.0199999...; scaled to cents it reads 1001.9999999999999
// and a plain truncation would lose a cent. Cents within a billionth of the value's unit (or a
// few units in the last place, for large values) of a whole number are that whole number.
double Trunc2(double value) {
    if (!std::isfinite(value)) return value;
    const double cents = value * 100.0;
    const double nearest = std::round(cents);
    const double tolerance = std::max(1e-7, 8.0 * std::numeric_limits<double>::epsilon() * std::abs(cents));
    const double settled = std::abs(cents - nearest) <= tolerance ? nearest : std::trunc(cents);
    return settled / 100.0 + 0.0;  // + 0.0 turns a negative zero into zero
}
