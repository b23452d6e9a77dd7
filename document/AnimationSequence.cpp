/*
 * Turns the frame list into playback steps, deciding once for the whole list whether shadows are
 * paired.
 */
#include "document/AnimationSequence.h"

#include "document/FrameOperations.h"

std::vector<TAnimationStep> AnimationSequence(
    const std::vector<std::unique_ptr<T_SHP_Canvas>>& frames) {
  const auto count = static_cast<int32_t>(frames.size());
  const bool shadowHalf = HasShadowPairs(frames);

  std::vector<TAnimationStep> steps;
  const int32_t played = shadowHalf ? count / 2 : count;
  // Six paired frames give {0, 3}, {1, 4}, {2, 5}; unpaired, {0, -1} to {5, -1}.
  for (int32_t i = 0; i < played; ++i) steps.push_back({i, shadowHalf ? i + count / 2 : -1});
  return steps;
}
