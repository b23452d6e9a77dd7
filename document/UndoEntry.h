#pragma once
#include <cstdint>

// One journalled pixel change. Only the old index is kept: reverting needs nothing else.
struct TUndoEntry {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Frame = 0;
  int32_t OldColour = 0;
  int32_t Group = 0;
};
