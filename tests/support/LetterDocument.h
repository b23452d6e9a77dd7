#pragma once
// A document of letter frames (see FrameLetters.h) for the tests of the edit history and the
// Sprite-menu commands: "ABab" is four frames, the given one current.
#include <cstdint>
#include <string>

#include "document/DocumentState.h"
#include "tests/support/FrameLetters.h"

inline TSpriteDocument DocumentOf(const std::string& letters, int32_t current = 0) {
  TSpriteDocument document;
  document.Frames = frame_letters::ListOf(letters);
  document.FrameWidth = frame_letters::kWidth;
  document.FrameHeight = frame_letters::kHeight;
  document.CurrentFrame = current;
  return document;
}
