#include "Math/MathUtilities.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MathUtilities, BinomialRowOfThirteen) {
  const double row[] = {1, 13, 78, 286, 715, 1287, 1716, 1716, 1287, 715, 286, 78, 13, 1};
  for (unsigned k = 0; k <= 13; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(BinomialCoefficient(13, k), row[k]);
  }
}

TEST(MathUtilities, BinomialStaysExactPastTheFactorialsOverflow) {
  struct Case {
    unsigned n, k;
    double expected;
  };
  const Case cases[] = {
      {0, 0, 1},
      {1, 1, 1},
      {21, 10, 352716},                 // 21! no longer fits in 64 bits
      {30, 15, 155117520},
      {50, 25, 126410606437752.0},
      {62, 31, 465428353255261088.0},   // beyond 2^53: exact up to double rounding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(BinomialCoefficient(c.n, c.k), c.expected);
  }
  // Past 64 bits the value is close, not exact: C(100, 50) = 1.0089134454556419e29.
  EXPECT_NEAR(BinomialCoefficient(100, 50) / 1.0089134454556419e29, 1.0, 1e-12);
}

TEST(MathUtilitiesDeathTest, BinomialWithKAboveNIsFatal) {
  EXPECT_DEATH(BinomialCoefficient(3, 4), "k = 4 is above n = 3");
}
