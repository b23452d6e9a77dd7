#pragma once
// Frame lists written as letters, one per frame, for tests of frame management. Each frame is a
// 4 x 1 canvas:
//   'A' to 'Z'  a colour frame whose first pixel is that letter's code
//   'a' to 'o'  a shadow frame: the letter's number (a = 1) in bits of 0 and 1 across the row
//   '.'         a blank frame
// So "ABab" is two colour frames followed by their two shadows.
#include <memory>
#include <string>
#include <vector>

#include "shp/Canvas.h"
#include "tests/support/ShpFixture.h"

namespace frame_letters {

constexpr int kWidth = 4;
constexpr int kHeight = 1;

inline T_SHP_Canvas FrameOf(char letter) {
  T_SHP_Canvas canvas(kWidth, kHeight);
  if (letter >= 'A' && letter <= 'Z') canvas[0][0] = static_cast<uint8_t>(letter);
  if (letter >= 'a' && letter <= 'o')
    for (int bit = 0; bit < kWidth; ++bit)
      canvas[bit][0] = static_cast<uint8_t>(((letter - 'a' + 1) >> bit) & 1);
  return canvas;
}

inline char LetterOf(const T_SHP_Canvas& canvas) {
  if (canvas.Width() != kWidth || canvas.Height() != kHeight) return '?';
  if (canvas[0][0] > 1) return static_cast<char>(canvas[0][0]);
  int bits = 0;
  for (int bit = 0; bit < kWidth; ++bit) bits |= canvas[bit][0] << bit;
  return bits == 0 ? '.' : static_cast<char>('a' + bits - 1);
}

inline std::vector<std::unique_ptr<T_SHP_Canvas>> ListOf(const std::string& letters) {
  std::vector<std::unique_ptr<T_SHP_Canvas>> frames;
  for (char letter : letters) frames.push_back(std::make_unique<T_SHP_Canvas>(FrameOf(letter)));
  return frames;
}

inline std::string LettersOf(const std::vector<std::unique_ptr<T_SHP_Canvas>>& frames) {
  std::string letters;
  for (const auto& frame : frames) letters += LetterOf(*frame);
  return letters;
}

// The same frames as a sprite file.
inline TShpFixture SpriteOf(const std::string& letters) {
  TShpFixture sprite(kWidth, kHeight);
  for (char letter : letters) {
    const T_SHP_Canvas frame = FrameOf(letter);
    std::vector<uint8_t> row;
    for (int x = 0; x < kWidth; ++x) row.push_back(frame[x][0]);
    sprite.AddRaw(0, 0, {row});
  }
  return sprite;
}

}  // namespace frame_letters
