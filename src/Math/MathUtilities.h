#pragma once

// The binomial coefficient C(n, k); exact whenever it fits in 64 bits (n up to 62 for every k), a close
// approximation beyond. k > n is a fatal check.
double BinomialCoefficient(unsigned n, unsigned k);
