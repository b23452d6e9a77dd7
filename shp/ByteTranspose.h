#pragma once
// Turning rows of bytes into columns. Sprite files store pixels row by row while a canvas keeps
// each column together, so every decoded pixel changes direction once. Done a byte at a time that
// costs a store to a different column per pixel; done on squares of bytes held in registers it
// costs a fraction of an operation per pixel, with whole-register loads and stores.
#include <cstddef>
#include <cstdint>

// dst[c * dstStride + r] = src[r * srcStride + c] for every row r < rows and column c < columns:
// a block stored row by row (srcStride bytes from one row to the next) is stored column by column
// (dstStride bytes from one column to the next). The two blocks must not overlap.
void TransposeBytes(const uint8_t* src, std::ptrdiff_t srcStride, uint8_t* dst,
                    std::ptrdiff_t dstStride, int rows, int columns);

// The same result using 8 x 8 squares in 64-bit words only. TransposeBytes uses 16 x 16 squares in
// 128-bit registers where the processor is known to have them, and this everywhere else.
void TransposeBytesInWords(const uint8_t* src, std::ptrdiff_t srcStride, uint8_t* dst,
                           std::ptrdiff_t dstStride, int rows, int columns);
