/*
 * Maps pixel colours to palette indices through two hash tables and a nearest-colour search. The
 * constructor ranks the indices and fills exact_ in that order; IndexOf then tries found_, exact_
 * and nearest_ in turn and stores a new answer in found_. Because IndexOf writes to that cache,
 * threads sharing a matcher must not call it at the same time.
 */
#include "palette/ColourMatcher.h"

namespace {

// Tells a used key from the 0 of an empty slot: black, itself 0, is stored as 0x1000000.
constexpr uint32_t kFilled = 1u << 24;  // above every colour's 24 bits
constexpr TColor kColourBits = 0xFFFFFF;

// Indices that may be chosen for colours near them, in the order that wins a tie.
std::vector<TPaletteIndex> Targets(bool remap) {
  std::vector<TPaletteIndex> targets;
  if (remap)
    for (int index = kRemapFirst; index <= kRemapLast; ++index)
      targets.push_back(static_cast<TPaletteIndex>(index));
  for (int index = 0; index < kPaletteSize; ++index)
    if (!IsSpecialIndex(index)) targets.push_back(static_cast<TPaletteIndex>(index));
  return targets;
}

// The shadow index and, without remap, the remap indices follow the targets, so they win only a
// colour that no target holds exactly.
std::vector<TPaletteIndex> Preference(bool remap) {
  std::vector<TPaletteIndex> order = Targets(remap);
  order.push_back(kShadowIndex);
  if (!remap)
    for (int index = kRemapFirst; index <= kRemapLast; ++index)
      order.push_back(static_cast<TPaletteIndex>(index));
  return order;
}

}  // namespace

// 10 bits give 1024 slots and a shift of 22; a power of two lets NextSlot wrap with a mask.
TColourMatcher::TColourTable::TColourTable(int bits)
    : Shift(32 - bits), Keys(std::size_t{1} << bits, 0), Indices(std::size_t{1} << bits, 0) {}

// Fibonacci hashing: the top bits of the product, so neighbouring colours spread over the table.
std::size_t TColourMatcher::TColourTable::SlotOf(TColor colour) const {
  return static_cast<std::size_t>(static_cast<uint32_t>(colour * 2654435769u) >> Shift);
}

TColourMatcher::TColourMatcher(const std::array<TColor, kPaletteSize>& colours,
                               TColourOptions options)
    : colours_(colours),
      options_(options),
      preference_(Preference(options.Remap)),
      nearest_(Targets(options.Remap), colours),
      exact_(10),
      found_(16) {
  for (const TPaletteIndex index : preference_) {
    const TColor colour = colours[index] & kColourBits;
    std::size_t slot = exact_.SlotOf(colour);
    while (exact_.Keys[slot] != 0 && exact_.Keys[slot] != (colour | kFilled))
      slot = exact_.NextSlot(slot);
    if (exact_.Keys[slot] != 0) continue;  // an index preferred to this one holds the colour
    exact_.Keys[slot] = colour | kFilled;
    exact_.Indices[slot] = index;
  }
}

int TColourMatcher::ExactIndexOf(TColor colour) const {
  colour &= kColourBits;
  // The loop ends because at most 256 colours occupy the 1024 slots, so a missing colour reaches
  // an empty one.
  for (std::size_t slot = exact_.SlotOf(colour);; slot = exact_.NextSlot(slot)) {
    if (exact_.Keys[slot] == (colour | kFilled)) return exact_.Indices[slot];
    if (exact_.Keys[slot] == 0) return -1;
  }
}

TPaletteIndex TColourMatcher::IndexOf(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  // Alpha is tested before the cache, whose keys hold only the colour.
  if (alpha < kOpaqueAlpha) return kTransparentIndex;
  const TColor colour = RGBColour(red, green, blue);
  const std::size_t slot = found_.SlotOf(colour);
  if (found_.Keys[slot] == (colour | kFilled)) return found_.Indices[slot];
  const int exact = ExactIndexOf(colour);
  const TPaletteIndex index =
      exact >= 0 ? static_cast<TPaletteIndex>(exact) : nearest_.Nearest(Din99Of(red, green, blue));
  // Replaces whatever colour held the slot. The full key is compared on lookup, so a clash costs a
  // new search and not a wrong index.
  found_.Keys[slot] = colour | kFilled;
  found_.Indices[slot] = index;
  return index;
}

TPaletteIndex TColourMatcher::IndexBySearchingAll(uint8_t red, uint8_t green, uint8_t blue,
                                                  uint8_t alpha) const {
  if (alpha < kOpaqueAlpha) return kTransparentIndex;
  const TColor colour = RGBColour(red, green, blue);
  // The first match is the index the constructor kept in exact_, as both walk preference_ in
  // order.
  for (const TPaletteIndex index : preference_)
    if ((colours_[index] & kColourBits) == colour) return index;
  return nearest_.NearestBySearchingAll(Din99Of(red, green, blue));
}
