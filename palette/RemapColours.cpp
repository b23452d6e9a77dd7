/*
 * Builds display tables in a player colour: WithRemap asks RemapShade for each remap entry, which
 * scales the three components through Shaded.
 */
#include "palette/RemapColours.h"

#include <array>

namespace {
constexpr int kRampSteps = 20;  // the darkest shade (31) keeps 5 twentieths of the base

const std::array<TRemapColour, 7> kRemapColours = {{
    {"&Red", RGBColour(232, 32, 24)},
    {"&Blue", RGBColour(40, 96, 236)},
    {"&Green", RGBColour(56, 188, 40)},
    {"&Yellow", RGBColour(244, 212, 32)},
    {"&Orange", RGBColour(248, 132, 16)},
    {"&Purple", RGBColour(164, 52, 204)},
    {"&Teal", RGBColour(24, 180, 176)},
}};

uint8_t Shaded(uint8_t component, int k) {
  // Adding half the divisor rounds to nearest: 24 at k = 1 gives (24 * 19 + 10) / 20 = 23, where
  // plain division gives 22.
  return static_cast<uint8_t>((component * (kRampSteps - k) + kRampSteps / 2) / kRampSteps);
}
}  // namespace

std::span<const TRemapColour> RemapColours() { return kRemapColours; }

TColor RemapShade(TColor base, int index) {
  if (!IsRemapIndex(index)) return base;
  const int k = index - kRemapFirst;
  return RGBColour(Shaded(RedOf(base), k), Shaded(GreenOf(base), k), Shaded(BlueOf(base), k));
}

TColourTables WithRemap(const TColourTables& tables, TColor base) {
  TColourTables shown = tables;
  for (int i = kRemapFirst; i <= kRemapLast; ++i) {
    // Each shade comes from base, not from the entry before, so rounding errors do not add up
    // along the ramp.
    const TColor c = RemapShade(base, i);
    SetEntry(shown, static_cast<std::size_t>(i), RedOf(c), GreenOf(c), BlueOf(c));
  }
  return shown;
}
