#include "document/ShadowFrame.h"

#include <algorithm>

bool HoldsOnlyShadow(const T_SHP_Canvas& canvas) {
  const uint8_t* begin = canvas.Data();
  const uint8_t* end = begin + canvas.ByteCount();
  return std::none_of(begin, end, [](uint8_t index) { return index > 1; });
}
