#include "shp/CompressedShpWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "shp/ByteTranspose.h"
#include "shp/Errors.h"
#include "shp/SHP_TS.h"
#include "shp/SafeReplace.h"
#include "shp/ShpLayout.h"

namespace {

constexpr int kLongestZeroRun = 255;

// Room a run-length row may take beyond the limit before the encoder notices: a row of cx pixels
// never needs more than its 2-byte length and 3 bytes for every 2 pixels.
std::size_t RowSlack(int cx) { return 2 * static_cast<std::size_t>(cx) + 4; }

// Run-length lines of the cx x cy pixels in rows (row by row) written to out, which has room for
// limit + RowSlack(cx) bytes. Gives up, returning 0, once they reach `limit` bytes: the raw data is
// then no larger and is used. Otherwise returns their length.
std::size_t EncodeRunLengthBelow(const uint8_t* rows, int cx, int cy, std::size_t limit,
                                 uint8_t* out) {
  uint8_t* const start = out;
  for (int r = 0; r < cy; ++r) {
    const uint8_t* row = rows + static_cast<std::size_t>(r) * static_cast<std::size_t>(cx);
    int end = cx;
    while (end > 0 && row[end - 1] == 0) --end;  // the reader leaves them 0 anyway
    uint8_t* const line = out;
    out += 2;
    for (int i = 0; i < end;) {
      if (row[i] != 0) {
        // A stretch of pixels up to the next transparent one is copied as it is.
        const void* zero = std::memchr(row + i, 0, static_cast<std::size_t>(end - i));
        const int stop = zero ? static_cast<int>(static_cast<const uint8_t*>(zero) - row) : end;
        std::memcpy(out, row + i, static_cast<std::size_t>(stop - i));
        out += stop - i;
        i = stop;
        continue;
      }
      int run = 1;
      while (run < kLongestZeroRun && row[i + run] == 0) ++run;  // row[end - 1] is not 0
      *out++ = 0;
      *out++ = static_cast<uint8_t>(run);
      i += run;
    }
    if (static_cast<std::size_t>(out - start) >= limit) return 0;
    WriteInt16(line, static_cast<int32_t>(out - line));
  }
  return static_cast<std::size_t>(out - start);
}

struct TImagePlace {
  TRect Box;
  uint32_t Compression = kShpCompressionRaw;
  TImageHeaderTail Tail{};
  std::size_t Offset = 0;  // in TCompressedData::Bytes
  std::size_t Size = 0;
};

// Every frame's data back to back in one buffer, and where each lies.
struct TCompressedData {
  std::vector<TImagePlace> Images;
  T_Buf Bytes;
};

TCompressedData CompressFrames(const TShpDocumentView& document) {
  CheckShpStorable(document.Frames.size(), document.Width, document.Height);
  TCompressedData data;
  const std::vector<TRect> boxes = ContentBoxes(document);
  std::size_t rawTotal = 0, widest = 0, largest = 0;
  for (const TRect& box : boxes) {
    const std::size_t raw =
        static_cast<std::size_t>(box.Width()) * static_cast<std::size_t>(box.Height());
    rawTotal += raw;
    largest = std::max(largest, raw);
    widest = std::max(widest, static_cast<std::size_t>(box.Width()));
  }
  // At most the raw data of every frame: one allocation, and no frame is copied twice.
  data.Bytes.reserve(rawTotal);
  T_Buf runLength(largest + RowSlack(static_cast<int>(widest)));

  data.Images.reserve(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TRect& box = boxes[i];
    TImagePlace& image = data.Images.emplace_back();
    image.Offset = data.Bytes.size();
    if (document.Frames[i]) image.Tail = document.Frames[i]->HeaderTail();
    if (box.IsEmpty()) continue;
    image.Box = box;

    // The box row by row straight into place: the raw data, and what the lines are made from.
    const std::size_t raw =
        static_cast<std::size_t>(box.Width()) * static_cast<std::size_t>(box.Height());
    data.Bytes.resize(image.Offset + raw);
    uint8_t* rows = data.Bytes.data() + image.Offset;
    const T_SHP_Canvas& frame = *document.Frames[i];
    TransposeBytes(frame[box.Left] + box.Top, frame.Height(), rows, box.Width(), box.Width(),
                   box.Height());
    image.Size = raw;

    const std::size_t encoded =
        EncodeRunLengthBelow(rows, box.Width(), box.Height(), raw, runLength.data());
    if (encoded > 0) {
      std::memcpy(rows, runLength.data(), encoded);
      data.Bytes.resize(image.Offset + encoded);
      image.Size = encoded;
      image.Compression = kShpCompressionRunLength;
    }
  }
  return data;
}

// The file header and the image headers, each image's data laid out after them in frame order.
std::vector<uint8_t> HeaderBytes(const TShpDocumentView& document, const TCompressedData& data) {
  const std::size_t n = data.Images.size();
  const uint64_t headersSize = kShpHeaderSize + kShpImageHeaderSize * n;
  const uint64_t size = headersSize + data.Bytes.size();
  CheckShpFileSize(size);
  std::vector<uint8_t> headers(headersSize, 0);
  WriteShpHeader(headers.data(), document.Width, document.Height, static_cast<int32_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const TImagePlace& image = data.Images[i];
    WriteShpImageHeader(headers.data() + ShpImageHeaderAt(i),
                        TSHPImageFields::ForBox(image.Box, image.Compression,
                                                static_cast<int64_t>(headersSize + image.Offset))
                            .WithTail(image.Tail));
  }
  return headers;
}

}  // namespace

std::vector<TEncodedImage> EncodeFramesCompressed(const TShpDocumentView& document) {
  const TCompressedData data = CompressFrames(document);
  std::vector<TEncodedImage> images;
  for (const TImagePlace& place : data.Images) {
    TEncodedImage& image = images.emplace_back();
    image.Box = place.Box;
    image.Compression = place.Compression;
    image.Tail = place.Tail;
    const auto from = data.Bytes.begin() + static_cast<std::ptrdiff_t>(place.Offset);
    image.Data.assign(from, from + static_cast<std::ptrdiff_t>(place.Size));
  }
  return images;
}

std::vector<uint8_t> BuildCompressedShpBytes(const TShpDocumentView& document) {
  const TCompressedData data = CompressFrames(document);
  std::vector<uint8_t> bytes = HeaderBytes(document, data);
  bytes.insert(bytes.end(), data.Bytes.begin(), data.Bytes.end());
  return bytes;
}

void SaveCompressedShpFile(const std::string& path, const TShpDocumentView& document) {
  TCompressedData data;
  std::vector<uint8_t> headers;
  try {
    data = CompressFrames(document);
    headers = HeaderBytes(document, data);
  } catch (const ERangeError& refusal) {
    throw CannotSave(path, refusal);
  }
  ReplaceFileSafely(path, [&](const TByteSink& write) {
    write(headers.data(), headers.size());
    if (!data.Bytes.empty()) write(data.Bytes.data(), data.Bytes.size());
  });
}
