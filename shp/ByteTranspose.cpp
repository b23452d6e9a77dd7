#include "shp/ByteTranspose.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The word tricks assume the lowest byte of a word is the first in memory; elsewhere every byte
// takes the plain way.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Transposes the 8 x 8 bytes at src (rows srcStride apart) into dst (columns dstStride apart).
// Word i holds row i, column 0 in its lowest byte. Three rounds swap ever larger squares across
// the diagonal: single bytes between neighbouring rows, pairs between rows two apart, quads
// between rows four apart.
inline void Square8(const uint8_t* src, std::ptrdiff_t srcStride, uint8_t* dst,
                    std::ptrdiff_t dstStride) {
  uint64_t w[8];
  for (int i = 0; i < 8; ++i) std::memcpy(&w[i], src + i * srcStride, 8);
  auto swap = [](uint64_t& a, uint64_t& b, int shift, uint64_t mask) {
    const uint64_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
  };
  for (int i = 0; i < 8; i += 2) swap(w[i], w[i + 1], 8, 0x00FF00FF00FF00FFull);
  for (int i : {0, 1, 4, 5}) swap(w[i], w[i + 2], 16, 0x0000FFFF0000FFFFull);
  for (int i = 0; i < 4; ++i) swap(w[i], w[i + 4], 32, 0x00000000FFFFFFFFull);
  for (int i = 0; i < 8; ++i) std::memcpy(dst + i * dstStride, &w[i], 8);
}

#if defined(__SSE2__)
// Transposes 16 x 16 bytes. Interleaving the bytes of row i with those of row i + 8 (low halves
// into row 2i, high halves into row 2i + 1) rotates the eight bits of each byte's position
// (row bits, then column bits) left by one; four rounds swap row and column.
inline void Square16(const uint8_t* src, std::ptrdiff_t srcStride, uint8_t* dst,
                     std::ptrdiff_t dstStride) {
  __m128i a[16], b[16];
  for (int i = 0; i < 16; ++i)
    a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * srcStride));
  for (int round = 0; round < 4; ++round) {
    __m128i* from = round % 2 == 0 ? a : b;
    __m128i* to = round % 2 == 0 ? b : a;
    for (int i = 0; i < 8; ++i) {
      to[2 * i] = _mm_unpacklo_epi8(from[i], from[i + 8]);
      to[2 * i + 1] = _mm_unpackhi_epi8(from[i], from[i + 8]);
    }
  }
  for (int i = 0; i < 16; ++i)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * dstStride), a[i]);
}
#endif

// Whole squares of `size` bytes with `square`, a band of `size` rows at a time, so that each row
// read is used up from one end to the other while it is in cache; then the rows below the last
// whole square and the columns right of them, byte by byte.
template <int size, typename TSquare>
void TransposeInSquares(const uint8_t* src, std::ptrdiff_t srcStride, uint8_t* dst,
                        std::ptrdiff_t dstStride, int rows, int columns, TSquare square) {
  if (rows <= 0 || columns <= 0) return;
  const int fullRows = kLittleEndian ? rows - rows % size : 0;
  const int fullColumns = kLittleEndian ? columns - columns % size : 0;
  for (int r = 0; r < fullRows; r += size)
    for (int c = 0; c < fullColumns; c += size)
      square(src + r * srcStride + c, srcStride, dst + c * dstStride + r, dstStride);
  for (int c = 0; c < fullColumns; ++c)
    for (int r = fullRows; r < rows; ++r) dst[c * dstStride + r] = src[r * srcStride + c];
  for (int c = fullColumns; c < columns; ++c)
    for (int r = 0; r < rows; ++r) dst[c * dstStride + r] = src[r * srcStride + c];
}

}  // namespace

void TransposeBytesInWords(const uint8_t* src, std::ptrdiff_t srcStride, uint8_t* dst,
                           std::ptrdiff_t dstStride, int rows, int columns) {
  TransposeInSquares<8>(src, srcStride, dst, dstStride, rows, columns, Square8);
}

void TransposeBytes(const uint8_t* src, std::ptrdiff_t srcStride, uint8_t* dst,
                    std::ptrdiff_t dstStride, int rows, int columns) {
#if defined(__SSE2__)
  // What the 16-byte squares leave at the right and the bottom goes through the word squares.
  if (rows <= 0 || columns <= 0) return;
  const int fullRows = rows - rows % 16;
  const int fullColumns = columns - columns % 16;
  TransposeInSquares<16>(src, srcStride, dst, dstStride, fullRows, fullColumns, Square16);
  TransposeBytesInWords(src + fullRows * srcStride, srcStride, dst + fullRows, dstStride,
                        rows - fullRows, columns);
  TransposeBytesInWords(src + fullColumns, srcStride, dst + fullColumns * dstStride, dstStride,
                        fullRows, columns - fullColumns);
#else
  TransposeBytesInWords(src, srcStride, dst, dstStride, rows, columns);
#endif
}
