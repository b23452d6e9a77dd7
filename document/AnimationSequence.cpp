#include "document/AnimationSequence.h"

#include "document/ShadowFrame.h"

std::vector<TAnimationStep> AnimationSequence(
    const std::vector<std::unique_ptr<T_SHP_Canvas>>& frames) {
  const auto count = static_cast<int32_t>(frames.size());
  // An odd count has no halves that pair up frame for frame.
  bool shadowHalf = count >= 2 && count % 2 == 0;
  for (int32_t i = count / 2; shadowHalf && i < count; ++i)
    shadowHalf = frames[static_cast<std::size_t>(i)] &&
                 HoldsOnlyShadow(*frames[static_cast<std::size_t>(i)]);

  std::vector<TAnimationStep> steps;
  const int32_t played = shadowHalf ? count / 2 : count;
  for (int32_t i = 0; i < played; ++i) steps.push_back({i, shadowHalf ? i + count / 2 : -1});
  return steps;
}
