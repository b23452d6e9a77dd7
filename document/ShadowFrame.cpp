#include "document/ShadowFrame.h"

#include <cstddef>
#include <cstring>

bool HoldsOnlyShadow(const T_SHP_Canvas& canvas) {
  const uint8_t* bytes = canvas.Data();
  const std::size_t count = canvas.ByteCount();
  // Eight pixels at a time: a byte above 1 has a bit set other than its lowest.
  std::size_t i = 0;
  for (; i + sizeof(uint64_t) <= count; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    if ((word & 0xFEFEFEFEFEFEFEFEull) != 0) return false;
  }
  for (; i < count; ++i)
    if (bytes[i] > 1) return false;
  return true;
}
