/*
 * Decodes one image by walking its bytes one at a time into a canvas. ReferenceDecode checks the
 * headers, then sends every pixel through TPixelWalk, whose Byte and Put clear ok_ on a position
 * out of range. Nothing sets that flag again, so the loops stop on it and the half-filled canvas
 * is dropped for nullopt.
 */
#include "tests/support/ReferenceDecoder.h"

#include "shp/ShpLayout.h"

namespace {

class TPixelWalk {
 public:
  TPixelWalk(const std::vector<uint8_t>& file, T_SHP_Canvas& canvas)
      : file_(file), canvas_(canvas) {}

  bool Ok() const { return ok_; }

  uint8_t Byte(int64_t pos) {
    if (pos < 0 || pos >= static_cast<int64_t>(file_.size())) {
      ok_ = false;
      return 0;
    }
    return file_[static_cast<std::size_t>(pos)];
  }

  void Put(int64_t x, int64_t y, uint8_t index) {
    if (x < 0 || y < 0 || x >= canvas_.Width() || y >= canvas_.Height()) {
      ok_ = false;
      return;
    }
    canvas_[static_cast<int>(x)][static_cast<int>(y)] = index;
  }

 private:
  const std::vector<uint8_t>& file_;
  T_SHP_Canvas& canvas_;
  bool ok_ = true;
};

}  // namespace

std::optional<T_SHP_Canvas> ReferenceDecode(const std::vector<uint8_t>& file, int index) {
  if (file.size() < 8 || index < 0) return std::nullopt;
  const int64_t width = ReadInt16(file.data() + 2);
  const int64_t height = ReadInt16(file.data() + 4);
  const uint64_t at = 8 + 24 * static_cast<uint64_t>(index);
  if (at + 24 > file.size()) return std::nullopt;
  const uint8_t* h = file.data() + at;
  const int64_t x0 = ReadInt16(h), y0 = ReadInt16(h + 2);
  const int64_t cx = ReadInt16(h + 4), cy = ReadInt16(h + 6);
  if (cx <= 0 || cy <= 0 || width < 0 || height < 0) return std::nullopt;

  T_SHP_Canvas canvas(static_cast<int>(width), static_cast<int>(height));
  TPixelWalk walk(file, canvas);
  int64_t pos = ReadInt32(h + 20);

  if (ReadUInt16(h + 8) != kShpCompressionRunLength) {
    for (int64_t r = 0; r < cy && walk.Ok(); ++r)
      for (int64_t c = 0; c < cx && walk.Ok(); ++c) walk.Put(x0 + c, y0 + r, walk.Byte(pos++));
    return walk.Ok() ? std::optional(std::move(canvas)) : std::nullopt;
  }

  for (int64_t r = 0; r < cy && walk.Ok(); ++r) {
    int64_t p = r * cx;  // the box's pixels numbered in reading order
    int64_t n = 0;       // pixels this line has placed
    const auto place = [&](uint8_t v) {
      walk.Put(x0 + p % cx, y0 + p / cx, v);
      ++p;
    };
    const int64_t length = walk.Byte(pos) | (walk.Byte(pos + 1) << 8);
    pos += 2;
    int64_t budget = length - 2;
    while (budget > 0 && walk.Ok()) {
      --budget;
      const uint8_t b = walk.Byte(pos++);
      if (!walk.Ok()) break;
      if (b != 0) {
        // Non-zero bytes are not held to the box's width: with cx 5, a sixth one lands in the
        // first column of the next row, or fails in Put if that is off the canvas.
        place(b);
        ++n;
        continue;
      }
      --budget;
      int64_t k = walk.Byte(pos++);
      // A run of zeros stops at the box's right edge: with cx 5 and n 4, a count of 3 places one.
      if (n + k > cx) k = cx - n > 0 ? cx - n : 0;
      for (int64_t j = 0; j < k && walk.Ok(); ++j) place(0);
      n += k;
    }
  }
  return walk.Ok() ? std::optional(std::move(canvas)) : std::nullopt;
}
