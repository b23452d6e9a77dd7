#include "document/BrushStamp.h"

namespace {

// Floor division for a positive divisor (C++ division truncates toward zero).
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0)) ? q - 1 : q;
}

// Rounds (twice / 2) to the nearest integer, a half going to the even neighbour. Exact integer
// arithmetic, so the stamp never depends on the floating-point rounding mode in force.
int64_t RoundHalfEvenOfHalves(int64_t twice) {
  const int64_t floor = FloorDiv(twice, 2);
  if (twice % 2 == 0) return floor;             // a whole number
  return (floor % 2 == 0) ? floor : floor + 1;  // exactly halfway: take the even one
}

}  // namespace

TStampSpan BrushStampSpan(int64_t position, int32_t size) {
  if (size == 1) return {position, position + 1};
  // Work in halves so that size / 2 is exact: first = Round(position - size/2),
  // last = Round(first + size/2).
  const int64_t first = RoundHalfEvenOfHalves(2 * position - size);
  const int64_t last = RoundHalfEvenOfHalves(2 * first + size);
  return {first, last + 1};
}
