#include "shp/CompressedShpWriter.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <sstream>

#include "shp/ByteTranspose.h"
#include "shp/ContentBounds.h"
#include "shp/Errors.h"
#include "shp/SafeReplace.h"
#include "shp/ShpLayout.h"

namespace {

constexpr int32_t kMaxFrames = std::numeric_limits<int16_t>::max();
constexpr int kLongestZeroRun = 255;

bool Fits16(int32_t value) {
  return value >= std::numeric_limits<int16_t>::min() &&
         value <= std::numeric_limits<int16_t>::max();
}

void CheckStorable(const TShpDocumentView& document) {
  if (document.Frames.size() > static_cast<std::size_t>(kMaxFrames)) {
    std::ostringstream why;
    why << "the sprite has " << document.Frames.size() << " frames; an SHP (TS) file holds at most "
        << kMaxFrames << ".";
    throw ERangeError(why.str());
  }
  if (!Fits16(document.Width) || !Fits16(document.Height)) {
    std::ostringstream why;
    why << "its frames are " << document.Width << " x " << document.Height
        << " pixels; an SHP (TS) file holds frames of at most " << kMaxFrames << " x " << kMaxFrames
        << ".";
    throw ERangeError(why.str());
  }
}

// Appends the run-length lines of the cx x cy pixels in rows (row by row) to out, and gives up as
// soon as out holds `limit` bytes or more: the raw data is then at least as small and is used.
// Returns whether the whole image was encoded below the limit.
bool AppendRunLengthBelow(const uint8_t* rows, int cx, int cy, std::size_t limit,
                          std::vector<uint8_t>& out) {
  for (int r = 0; r < cy; ++r) {
    const uint8_t* row = rows + static_cast<std::size_t>(r) * static_cast<std::size_t>(cx);
    int end = cx;
    while (end > 0 && row[end - 1] == 0) --end;
    const std::size_t lineStart = out.size();
    out.resize(lineStart + 2);
    for (int i = 0; i < end;) {
      if (row[i] != 0) {
        out.push_back(row[i++]);
        continue;
      }
      int run = 1;
      while (run < kLongestZeroRun && row[i + run] == 0) ++run;  // row[end - 1] is not 0
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(run));
      i += run;
    }
    if (out.size() >= limit) return false;
    // At most three bytes for every two pixels, so a row of 32767 pixels fits the 16-bit length.
    WriteInt16(out.data() + lineStart, static_cast<int32_t>(out.size() - lineStart));
  }
  return true;
}

TEncodedImage EncodeFrame(const T_SHP_Canvas* frame, const TShpDocumentView& document,
                          std::vector<uint8_t>& rows) {
  TEncodedImage image;
  if (!frame) return image;
  const TContentBox box = ContentBounds(*frame, document.Width, document.Height);
  if (box.IsEmpty()) return image;
  image.Box = {box.Left, box.Top, box.Width(), box.Height()};

  // The box row by row: the raw data as it is, and what the run-length lines are made from.
  const std::size_t rawSize =
      static_cast<std::size_t>(box.Width()) * static_cast<std::size_t>(box.Height());
  rows.resize(rawSize);
  TransposeBytes((*frame)[box.Left] + box.Top, frame->Height(), rows.data(), box.Width(),
                 box.Width(), box.Height());

  image.Data.reserve(rawSize);
  if (AppendRunLengthBelow(rows.data(), box.Width(), box.Height(), rawSize, image.Data)) {
    image.Compression = kShpCompressionRunLength;
    image.Data.shrink_to_fit();
  } else {
    image.Compression = 0;
    image.Data.assign(rows.begin(), rows.end());
  }
  return image;
}

// The file header and the image headers of the encoded images, their data laid out back to back
// after the headers in frame order.
std::vector<uint8_t> HeaderBytes(const TShpDocumentView& document,
                                 const std::vector<TEncodedImage>& images) {
  const std::size_t n = images.size();
  uint64_t size = kShpHeaderSize + kShpImageHeaderSize * n;
  for (const TEncodedImage& image : images) size += image.Data.size();
  if (size > kShpMaxFileSize) {
    std::ostringstream why;
    why << "the file would be " << size << " bytes long, and an SHP (TS) file cannot address more "
        << "than " << kShpMaxFileSize << " bytes.";
    throw ERangeError(why.str());
  }
  std::vector<uint8_t> headers(kShpHeaderSize + kShpImageHeaderSize * n, 0);
  WriteInt16(headers.data() + 2, document.Width);
  WriteInt16(headers.data() + 4, document.Height);
  WriteInt16(headers.data() + 6, static_cast<int32_t>(n));
  uint64_t next = headers.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TEncodedImage& image = images[i];
    uint8_t* header = headers.data() + kShpHeaderSize + kShpImageHeaderSize * i;
    WriteInt16(header + 0, image.Box.X);
    WriteInt16(header + 2, image.Box.Y);
    WriteInt16(header + 4, image.Box.CX);
    WriteInt16(header + 6, image.Box.CY);
    WriteInt32(header + 8, image.Compression);
    WriteInt32(header + 20, static_cast<int64_t>(next));
    next += image.Data.size();
  }
  return headers;
}

}  // namespace

std::vector<TEncodedImage> EncodeFramesCompressed(const TShpDocumentView& document) {
  CheckStorable(document);
  std::vector<TEncodedImage> images;
  images.reserve(document.Frames.size());
  std::vector<uint8_t> rows;
  for (const T_SHP_Canvas* frame : document.Frames)
    images.push_back(EncodeFrame(frame, document, rows));
  return images;
}

std::vector<uint8_t> BuildCompressedShpBytes(const TShpDocumentView& document) {
  const std::vector<TEncodedImage> images = EncodeFramesCompressed(document);
  std::vector<uint8_t> bytes = HeaderBytes(document, images);
  for (const TEncodedImage& image : images)
    bytes.insert(bytes.end(), image.Data.begin(), image.Data.end());
  return bytes;
}

void SaveCompressedShpFile(const std::string& path, const TShpDocumentView& document) {
  std::vector<TEncodedImage> images;
  std::vector<uint8_t> headers;
  try {
    images = EncodeFramesCompressed(document);
    headers = HeaderBytes(document, images);
  } catch (const ERangeError& refusal) {
    throw ERangeError("Cannot save \"" + path + "\": " + refusal.what());
  }
  ReplaceFileSafely(path, [&](const TByteSink& write) {
    write(headers.data(), headers.size());
    for (const TEncodedImage& image : images)
      if (!image.Data.empty()) write(image.Data.data(), image.Data.size());
  });
}
