#pragma once
// A pixel of a frame is an index into the 256 colours of a palette. A few indices mean something
// to the game, and the editor outlines and names them.
#include <cstdint>

using TPaletteIndex = uint8_t;

constexpr TPaletteIndex kTransparentIndex = 0;  // shows what lies beneath
constexpr TPaletteIndex kShadowIndex = 1;       // darkens what lies beneath
constexpr TPaletteIndex kRemapFirst = 16;       // 16 to 31: recoloured with the owner's colour
constexpr TPaletteIndex kRemapLast = 31;
constexpr int kPaletteSize = 256;

constexpr bool IsRemapIndex(int index) { return index >= kRemapFirst && index <= kRemapLast; }
// Transparent, shadow and remap indices: outlined in the palette grid and named by the swatches.
constexpr bool IsSpecialIndex(int index) {
  return index == kTransparentIndex || index == kShadowIndex || IsRemapIndex(index);
}
