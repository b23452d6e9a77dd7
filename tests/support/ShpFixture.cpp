/*
 * Builds sprite files in memory for tests and converts between pixel rows, canvases and text. The
 * Add methods collect images with their encoded data; Bytes then lays out the file header, the
 * image headers, each image's data in order and finally Tail. BytesCutAt and WriteTo both start
 * from Bytes. Fields that are overridden are written as given, so a test can describe a file whose
 * headers disagree with its contents.
 */
#include "tests/support/ShpFixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "shp/ImageEncoding.h"
#include "shp/ShpLayout.h"

TShpImage& TShpFixture::Add(TShpImage image) {
  Images.push_back(std::move(image));
  return Images.back();
}

TShpImage& TShpFixture::AddRaw(int x, int y, const TPixelRows& rows) {
  // The first row alone sets CX. Rows of other lengths are still appended whole, so Data may not
  // hold CX * CY bytes.
  TShpImage image{.X = x,
                  .Y = y,
                  .CX = rows.empty() ? 0 : static_cast<int>(rows[0].size()),
                  .CY = static_cast<int>(rows.size())};
  for (const auto& row : rows) image.Data.insert(image.Data.end(), row.begin(), row.end());
  return Add(std::move(image));
}

TShpImage& TShpFixture::AddRunLength(int x, int y, int cx, const std::vector<TShpLine>& lines) {
  TShpImage image{.X = x, .Y = y, .CX = cx, .CY = static_cast<int>(lines.size())};
  image.Compression = kShpCompressionRunLength;
  image.Data = RunLengthLines(lines);
  return Add(std::move(image));
}

TShpImage& TShpFixture::AddRunLengthPixels(int x, int y, const TPixelRows& rows) {
  const int cx = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  std::vector<TShpLine> lines;
  for (const auto& row : rows) {
    if (static_cast<int>(row.size()) != cx) throw std::invalid_argument("ragged pixel rows");
    lines.emplace_back(RunLengthCodes(row.data(), cx));
  }
  return AddRunLength(x, y, cx, lines);
}

int64_t TShpFixture::DataOffsetOf(int index) const {
  // Adds up the data sizes before the image and ignores any Offset override. Adding an image later
  // moves the result, because the header table grows.
  auto offset = static_cast<int64_t>(ShpImageHeaderAt(Images.size()));
  for (int i = 0; i < index; ++i) offset += static_cast<int64_t>(Images.at(i).Data.size());
  return offset;
}

std::vector<uint8_t> TShpFixture::Bytes() const {
  std::vector<uint8_t> file(ShpImageHeaderAt(Images.size()), 0);
  WriteShpHeader(file.data(), Width, Height, NumImages.value_or(static_cast<int>(Images.size())));
  for (std::size_t i = 0; i < Images.size(); ++i) {
    const TShpImage& image = Images[i];
    // The header has to be written before the data is appended, since the default offset is the
    // file's size at this moment. The pointer is taken afresh for each image because insert can
    // move the buffer.
    WriteShpImageHeader(file.data() + ShpImageHeaderAt(i),
                        {.X = image.X,
                         .Y = image.Y,
                         .CX = image.CX,
                         .CY = image.CY,
                         .Compression = image.Compression,
                         .Reserved1 = image.Reserved1,
                         .Reserved2 = image.Reserved2,
                         .Offset = image.Offset.value_or(static_cast<int64_t>(file.size()))});
    file.insert(file.end(), image.Data.begin(), image.Data.end());
  }
  file.insert(file.end(), Tail.begin(), Tail.end());
  return file;
}

std::vector<uint8_t> TShpFixture::BytesCutAt(std::size_t length) const {
  std::vector<uint8_t> file = Bytes();
  // A length past the end leaves the file whole instead of padding it with zeros.
  if (length < file.size()) file.resize(length);
  return file;
}

std::string TShpFixture::WriteTo(const std::string& path) const {
  const std::vector<uint8_t> file = Bytes();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + path);
  return path;
}

std::vector<uint8_t> RunLengthLines(const std::vector<TShpLine>& lines) {
  std::vector<uint8_t> data;
  for (const TShpLine& line : lines) {
    // The default length includes its own two bytes, low byte first: 4 codes store 06 00, and 300
    // codes store 2E 01.
    const int length = line.Length.value_or(static_cast<int>(line.Codes.size()) + 2);
    data.push_back(static_cast<uint8_t>(length & 0xFF));
    data.push_back(static_cast<uint8_t>((length >> 8) & 0xFF));
    data.insert(data.end(), line.Codes.begin(), line.Codes.end());
  }
  return data;
}

T_SHP_Canvas CanvasWithBox(int width, int height, int x, int y, const TPixelRows& rows) {
  T_SHP_Canvas canvas(width, height);
  // Pixels falling outside the canvas are dropped, so with x at -1 the second column of rows lands
  // in canvas column 0.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
      if (x + c >= 0 && x + c < width && y + r >= 0 && y + r < height)
        canvas[x + c][y + r] = rows[r][c];
  return canvas;
}

T_SHP_Canvas CanvasOf(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = height ? static_cast<int>(rows[0].size()) : 0;
  T_SHP_Canvas canvas(width, height);
  // Each character is one digit, '7' giving index 7. The first row sets the width; a shorter row
  // makes at() throw, and extra characters in a longer one are ignored.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas[x][y] = static_cast<uint8_t>(rows[y].at(x) - '0');
  return canvas;
}

std::string CanvasText(const T_SHP_Canvas& canvas) {
  std::string text;
  char cell[4];
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas[x][y] == 0) {
        text += " .";
      } else {
        // An index fills two characters, 7 as " 7" and 200 as "c8", matching the width of " ." so
        // that columns line up.
        std::snprintf(cell, sizeof cell, "%2x", canvas[x][y]);
        text += cell;
      }
    }
    text += '\n';
  }
  return text;
}
