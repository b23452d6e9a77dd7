#include "shp/ImageEncoding.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "shp/ShpLayout.h"

namespace {

void RequireInside(const T_SHP_Canvas& canvas, const TImageBox& box) {
  if (box.X < 0 || box.Y < 0 || box.CX < 0 || box.CY < 0 || box.X + box.CX > canvas.Width() ||
      box.Y + box.CY > canvas.Height()) {
    throw std::invalid_argument("image box outside the canvas");
  }
}

}  // namespace

std::vector<uint8_t> EncodeRaw(const T_SHP_Canvas& canvas, const TImageBox& box) {
  RequireInside(canvas, box);
  std::vector<uint8_t> data(static_cast<std::size_t>(box.CX) * static_cast<std::size_t>(box.CY));
  std::size_t i = 0;
  for (int r = 0; r < box.CY; ++r)
    for (int c = 0; c < box.CX; ++c) data[i++] = canvas[box.X + c][box.Y + r];
  return data;
}

std::vector<uint8_t> RunLengthCodes(const uint8_t* pixels, int count, int step) {
  std::vector<uint8_t> codes;
  int end = count;
  while (end > 0 && pixels[static_cast<std::ptrdiff_t>(end - 1) * step] == 0) --end;
  for (int i = 0; i < end;) {
    const uint8_t v = pixels[static_cast<std::ptrdiff_t>(i) * step];
    if (v != 0) {
      codes.push_back(v);
      ++i;
      continue;
    }
    int run = 0;
    while (i + run < end && run < 255 && pixels[static_cast<std::ptrdiff_t>(i + run) * step] == 0)
      ++run;
    codes.push_back(0);
    codes.push_back(static_cast<uint8_t>(run));
    i += run;
  }
  return codes;
}

std::vector<uint8_t> EncodeRunLength(const T_SHP_Canvas& canvas, const TImageBox& box) {
  RequireInside(canvas, box);
  std::vector<uint8_t> data;
  for (int r = 0; r < box.CY; ++r) {
    // A row of the box runs across columns, which lie Height() bytes apart in the canvas.
    const uint8_t* first = box.CX > 0 ? canvas[box.X] + (box.Y + r) : nullptr;
    const std::vector<uint8_t> codes = RunLengthCodes(first, box.CX, canvas.Height());
    // At worst 3 bytes for 2 pixels, so a row of 32767 pixels still fits the 16-bit length.
    if (codes.size() + 2 > 0xFFFF) throw std::length_error("run-length line too long");
    const std::size_t at = data.size();
    data.resize(at + 2);
    WriteInt16(data.data() + at, static_cast<int32_t>(codes.size() + 2));
    data.insert(data.end(), codes.begin(), codes.end());
  }
  return data;
}

std::vector<uint8_t> AssembleShpFile(int width, int height,
                                     const std::vector<TEncodedImage>& images) {
  const std::size_t headersEnd = kShpHeaderSize + kShpImageHeaderSize * images.size();
  std::size_t total = headersEnd;
  for (const TEncodedImage& image : images) total += image.Data.size();
  if (images.size() > 0x7FFF || total > 0x7FFFFFFF) throw std::length_error("sprite too large");

  std::vector<uint8_t> file(total, 0);
  WriteInt16(file.data() + 2, width);
  WriteInt16(file.data() + 4, height);
  WriteInt16(file.data() + 6, static_cast<int32_t>(images.size()));
  std::size_t offset = headersEnd;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const TEncodedImage& image = images[i];
    uint8_t* h = file.data() + kShpHeaderSize + kShpImageHeaderSize * i;
    WriteInt16(h + 0, image.Box.X);
    WriteInt16(h + 2, image.Box.Y);
    WriteInt16(h + 4, image.Box.CX);
    WriteInt16(h + 6, image.Box.CY);
    WriteInt32(h + 8, image.Compression);
    WriteInt32(h + 20, static_cast<int64_t>(offset));
    std::copy(image.Data.begin(), image.Data.end(),
              file.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += image.Data.size();
  }
  return file;
}
