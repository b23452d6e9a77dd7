/*
 * Turns boxes of a canvas into image data and packs encoded images into one file held in memory.
 * The canvas stores columns, so both encoders walk the box row by row and step across columns.
 * EncodeRunLength hands each row to RunLengthCodes and puts the line length in front of the codes
 * it gets back. AssembleShpFile takes data already encoded and sums the sizes first, because they
 * fix both the buffer and the offsets.
 */
#include "shp/ImageEncoding.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace {

void RequireInside(const T_SHP_Canvas& canvas, const TRect& box) {
  if (!canvas.Holds(box)) throw std::invalid_argument("image box outside the canvas");
}

}  // namespace

std::vector<uint8_t> EncodeRaw(const T_SHP_Canvas& canvas, const TRect& box) {
  RequireInside(canvas, box);
  std::vector<uint8_t> data(static_cast<std::size_t>(box.Width()) *
                            static_cast<std::size_t>(box.Height()));
  std::size_t i = 0;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int x = box.Left; x < box.Right; ++x) data[i++] = canvas[x][y];
  return data;
}

// step is the distance between neighbouring pixels of the row. The pixels 5 0 0 7 0 become 5, 0,
// 2, 7; 300 transparent pixels before a 9 become 0, 255, 0, 45, 9.
std::vector<uint8_t> RunLengthCodes(const TPaletteIndex* pixels, int count, int step) {
  std::vector<uint8_t> codes;
  // Transparent pixels at the end of a row are left out: the reader leaves unplaced pixels at 0.
  int end = count;
  while (end > 0 && pixels[static_cast<std::ptrdiff_t>(end - 1) * step] == kTransparentIndex) --end;
  for (int i = 0; i < end;) {
    const TPaletteIndex v = pixels[static_cast<std::ptrdiff_t>(i) * step];
    if (v != kTransparentIndex) {
      codes.push_back(v);
      ++i;
      continue;
    }
    int run = 0;
    while (i + run < end && run < 255 &&
           pixels[static_cast<std::ptrdiff_t>(i + run) * step] == kTransparentIndex)
      ++run;
    codes.push_back(0);
    codes.push_back(static_cast<uint8_t>(run));
    i += run;
  }
  return codes;
}

std::vector<uint8_t> EncodeRunLength(const T_SHP_Canvas& canvas, const TRect& box) {
  RequireInside(canvas, box);
  std::vector<uint8_t> data;
  for (int y = box.Top; y < box.Bottom; ++y) {
    // A row of the box runs across columns, which lie Height() bytes apart in the canvas.
    const TPaletteIndex* first = box.IsEmpty() ? nullptr : canvas[box.Left] + y;
    // With a width of 0 no pixel is read, so the null is never followed and the line is a bare
    // length of 2.
    const std::vector<uint8_t> codes = RunLengthCodes(first, box.Width(), canvas.Height());
    // At worst 3 bytes for 2 pixels, so a row as wide as a frame can be still fits the 16-bit
    // length.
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
  // The place a header after the last one would take is where the data starts: 8 + 2 * 24 = 56 for
  // two images.
  const std::size_t headersEnd = ShpImageHeaderAt(images.size());
  std::size_t total = headersEnd;
  for (const TEncodedImage& image : images) total += image.Data.size();
  // Checked before the buffer is allocated and before the count is narrowed to 32 bits.
  if (images.size() > static_cast<std::size_t>(kShpFieldLimit) || total > kShpMaxFileSize)
    throw std::length_error("sprite too large");

  std::vector<uint8_t> file(total, 0);
  WriteShpHeader(file.data(), width, height, static_cast<int32_t>(images.size()));
  std::size_t offset = headersEnd;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const TEncodedImage& image = images[i];
    WriteShpImageHeader(
        file.data() + ShpImageHeaderAt(i),
        TSHPImageFields::ForBox(image.Box, image.Compression, static_cast<int64_t>(offset))
            .WithTail(image.Tail));
    std::copy(image.Data.begin(), image.Data.end(),
              file.begin() + static_cast<std::ptrdiff_t>(offset));
    // An image without data leaves the offset where it was, so the next image starts there.
    offset += image.Data.size();
  }
  return file;
}
