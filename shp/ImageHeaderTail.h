#pragma once
// Bytes 12 to 19 of an image header, after the box and the compression. The game's own sprites
// keep a colour in the first four (frame 0 of a radar sprite holds 00503c58); what the other four
// mean is not known. The editor keeps all eight as it read them and writes them back unchanged.
#include <array>
#include <cstdint>

using TImageHeaderTail = std::array<uint8_t, 8>;

// The first four bytes as one little-endian number: the colour field.
inline uint32_t ColourFieldOf(const TImageHeaderTail& tail) {
  return static_cast<uint32_t>(tail[0]) | (static_cast<uint32_t>(tail[1]) << 8) |
         (static_cast<uint32_t>(tail[2]) << 16) | (static_cast<uint32_t>(tail[3]) << 24);
}
