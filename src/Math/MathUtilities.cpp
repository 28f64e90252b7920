#include "Math/MathUtilities.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Core/Log.h"

double BinomialCoefficient(unsigned n, unsigned k) {
  if (k > n) Log::Fatal("BinomialCoefficient: k = " + std::to_string(k) + " is above n = " + std::to_string(n));
  k = std::min(k, n - k);
  // Multiplicative form: after step i the running value is C(n - k + i, i), always a whole number.
  uint64_t exact = 1;
  unsigned i = 1;
  for (; i <= k; ++i) {
    const uint64_t factor = n - k + i;
    if (exact > std::numeric_limits<uint64_t>::max() / factor) break;
    exact = exact * factor / i;
  }
  double value = static_cast<double>(exact);
  for (; i <= k; ++i) value = value * static_cast<double>(n - k + i) / i;
  return value;
}
