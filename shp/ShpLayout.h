#pragma once
// The byte layout of an SHP (TS) file. All numbers are little-endian.
//   file header  8 bytes at offset 0: Reserved, Width, Height, NumImages (16 bits each)
//   image header 24 bytes each, image i at 8 + 24 * i:
//     X, Y, CX, CY (signed 16 bits), Compression, Reserved1, Reserved2 (32 bits), Offset (signed
//     32)
//   pixel data   anywhere in the file, where each image header's Offset points
#include <cstddef>
#include <cstdint>

constexpr std::size_t kShpHeaderSize = 8;
constexpr std::size_t kShpImageHeaderSize = 24;
constexpr uint16_t kShpCompressionRunLength = 3;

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
};
