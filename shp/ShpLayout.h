#pragma once
// The byte layout of an SHP (TS) file, read and written here alone. All numbers are little-endian.
//   file header  8 bytes at offset 0: Reserved, Width, Height, NumImages (16 bits each)
//   image header 24 bytes each, image i at 8 + 24 * i:
//     X, Y, CX, CY (signed 16 bits), Compression, Reserved1, Reserved2 (32 bits), Offset (signed
//     32); Reserved1 and Reserved2 are the header's tail, which frames carry from file to file
//   pixel data   anywhere in the file, where each image header's Offset points
// An image's box is the rectangle X <= x < X + CX, Y <= y < Y + CY of the canvas; outside the
// headers the editor speaks of it as a TRect.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "base/Rect.h"
#include "shp/ImageHeaderTail.h"

constexpr std::size_t kShpHeaderSize = 8;
constexpr std::size_t kShpImageHeaderSize = 24;
// The only Compression value (low 16 bits) that means run-length lines; any other means raw data.
constexpr uint16_t kShpCompressionRunLength = 3;
constexpr uint32_t kShpCompressionRaw = 0;
// The largest image count, canvas side or box side a file can state: its fields are signed
// 16-bit numbers.
constexpr int32_t kShpFieldLimit = std::numeric_limits<int16_t>::max();
// The largest file the format can address: image offsets are signed 32-bit numbers.
constexpr uint64_t kShpMaxFileSize = std::numeric_limits<int32_t>::max();

constexpr std::size_t ShpImageHeaderAt(std::size_t index) {
  return kShpHeaderSize + kShpImageHeaderSize * index;
}

inline int16_t ReadInt16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
inline uint16_t ReadUInt16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int32_t ReadInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
inline void WriteInt16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void WriteInt32(uint8_t* p, int64_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// Read-only view of the 8-byte file header, read in place.
struct TSHPHeader {
  const uint8_t* Bytes = nullptr;
  int16_t Width() const { return ReadInt16(Bytes + 2); }
  int16_t Height() const { return ReadInt16(Bytes + 4); }
  int16_t NumImages() const { return ReadInt16(Bytes + 6); }
};

// Read-only view of one 24-byte image header, read in place.
struct TSHPImageHeader {
  const uint8_t* Bytes = nullptr;
  int16_t X() const { return ReadInt16(Bytes + 0); }
  int16_t Y() const { return ReadInt16(Bytes + 2); }
  int16_t CX() const { return ReadInt16(Bytes + 4); }
  int16_t CY() const { return ReadInt16(Bytes + 6); }
  // Only the low 16 bits decide the compression.
  uint16_t Compression() const { return ReadUInt16(Bytes + 8); }
  int32_t Offset() const { return ReadInt32(Bytes + 20); }
  TImageHeaderTail Tail() const {
    TImageHeaderTail tail;
    for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = Bytes[12 + i];
    return tail;
  }
  // The box the image covers; empty unless CX and CY are positive.
  TRect Box() const { return {X(), Y(), X() + CX(), Y() + CY()}; }
};

// Writes the 8-byte file header: Reserved 0 and the low 16 bits of each value.
inline void WriteShpHeader(uint8_t* p, int32_t width, int32_t height, int32_t numImages) {
  WriteInt16(p + 0, 0);
  WriteInt16(p + 2, width);
  WriteInt16(p + 4, height);
  WriteInt16(p + 6, numImages);
}

// Every field of one image header as it is written: the low 16 bits of X, Y, CX and CY, all 32
// bits of Compression and the reserved fields, the low 32 bits of Offset. Any values may be given,
// so that files the reader must refuse can be made as well.
struct TSHPImageFields {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t CX = 0;
  int32_t CY = 0;
  uint32_t Compression = kShpCompressionRaw;
  uint32_t Reserved1 = 0;
  uint32_t Reserved2 = 0;
  int64_t Offset = 0;

  // The header of an image stored in `box`; an empty box is written as 0, 0, 0, 0 (no image).
  static TSHPImageFields ForBox(const TRect& box, uint32_t compression, int64_t offset) {
    TSHPImageFields fields{.Compression = compression, .Offset = offset};
    if (!box.IsEmpty()) {
      fields.X = box.Left;
      fields.Y = box.Top;
      fields.CX = box.Width();
      fields.CY = box.Height();
    }
    return fields;
  }

  // The same fields with Reserved1 and Reserved2 taken from a frame's header tail.
  TSHPImageFields WithTail(const TImageHeaderTail& tail) const {
    TSHPImageFields fields = *this;
    fields.Reserved1 = static_cast<uint32_t>(ReadInt32(tail.data()));
    fields.Reserved2 = static_cast<uint32_t>(ReadInt32(tail.data() + 4));
    return fields;
  }
};

inline void WriteShpImageHeader(uint8_t* p, const TSHPImageFields& fields) {
  WriteInt16(p + 0, fields.X);
  WriteInt16(p + 2, fields.Y);
  WriteInt16(p + 4, fields.CX);
  WriteInt16(p + 6, fields.CY);
  WriteInt32(p + 8, fields.Compression);
  WriteInt32(p + 12, fields.Reserved1);
  WriteInt32(p + 16, fields.Reserved2);
  WriteInt32(p + 20, fields.Offset);
}
