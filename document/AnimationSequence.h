#pragma once
// The order in which a sprite's frames play as an animation. A sprite whose second half holds
// the shadows of its first half (every frame there a shadow frame) plays its first half, each
// frame drawn over its shadow, as the game draws a unit; any other sprite plays every frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "shp/Canvas.h"

struct TAnimationStep {
  int32_t Frame = 0;
  int32_t Shadow = -1;  // the shadow frame drawn beneath Frame, or -1 for none
  bool operator==(const TAnimationStep&) const = default;
};

// The steps of one loop, in order. Empty for a sprite without frames.
std::vector<TAnimationStep> AnimationSequence(
    const std::vector<std::unique_ptr<T_SHP_Canvas>>& frames);
