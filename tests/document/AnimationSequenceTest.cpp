/*
 * Builds small sprites from lists of indices and checks, case by case, which frames
 * AnimationSequence plays and which shadow goes under each.
 */
#include <gtest/gtest.h>

#include "document/AnimationSequence.h"

namespace {
// Frames of 3 x 2 given by the one index each holds at (1, 1); the rest is transparent.
std::vector<std::unique_ptr<T_SHP_Canvas>> Frames(const std::vector<int>& indices) {
  std::vector<std::unique_ptr<T_SHP_Canvas>> frames;
  for (int index : indices) {
    auto& frame = *frames.emplace_back(std::make_unique<T_SHP_Canvas>(3, 2));
    // The canvas is indexed column first, so this is x 1, y 1, in the bottom row.
    frame[1][1] = static_cast<uint8_t>(index);
  }
  return frames;
}
}  // namespace

TEST(AnimationSequence, ShadowHalvesPlayUnderTheirFramesAndAnythingElsePlaysAsItIs) {
  struct Case {
    std::string what;
    std::vector<int> frames;
    // Each step pairs a frame with its shadow's frame, -1 for none.
    std::vector<TAnimationStep> steps;
  };
  // With {5, 6, 1, 0} the second half holds only 1 and 0, so frames 0 and 1 play over 2 and 3; a
  // single 9 there makes all four play alone.
  const Case cases[] = {
      {"no frames", {}, {}},
      {"one frame", {1}, {{0, -1}}},
      {"a shadow half", {5, 6, 1, 0}, {{0, 2}, {1, 3}}},
      {"a blank second frame is a shadow", {5, 0}, {{0, 1}}},
      {"one frame of the second half is no shadow",
       {5, 6, 1, 9},
       {{0, -1}, {1, -1}, {2, -1}, {3, -1}}},
      {"an odd count has no halves", {5, 1, 1}, {{0, -1}, {1, -1}, {2, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AnimationSequence(Frames(c.frames)), c.steps);
  }
}
