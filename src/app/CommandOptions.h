// Checks for command-line values that CLI11's own checks let through: CLI::Range passes NaN
// (every comparison with it is false), and an unsigned option takes "-1" or a number past
// 2^64 - 1 as 2^64 - 1.
#pragma once

namespace CLI {
class Validator;
}

// A finite number from `min` to `max`.
CLI::Validator FiniteRange(double min, double max);
// Decimal digits only, for a value that fits 64 unsigned bits.
CLI::Validator Unsigned64();
