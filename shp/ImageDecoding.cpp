#include "shp/ImageDecoding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "shp/ByteTranspose.h"

namespace {

// Length of the run of nonzero bytes at the start of p[0 .. n), eight bytes at a time: in
// w - 0x01..01 & ~w & 0x80..80 the lowest set bit marks the first zero byte of w.
int64_t NonzeroRun(const uint8_t* p, int64_t n) {
  int64_t m = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; m + 8 <= n; m += 8) {
      uint64_t w;
      std::memcpy(&w, p + m, sizeof w);
      const uint64_t zeros = (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull;
      if (zeros != 0) return m + std::countr_zero(zeros) / 8;
    }
  }
  while (m < n && p[m] != 0) ++m;
  return m;
}

// Runs are mostly a few pixels long, too short for a library call to pay. Two fixed-size copies
// that overlap in the middle cover any length between one size and twice it, and never touch a
// byte outside the run.
template <std::size_t size>
void CopyEnds(uint8_t* dst, const uint8_t* src, std::size_t n) {
  uint8_t head[size], tail[size];
  std::memcpy(head, src, size);
  std::memcpy(tail, src + n - size, size);
  std::memcpy(dst, head, size);
  std::memcpy(dst + n - size, tail, size);
}

void CopyRun(uint8_t* dst, const uint8_t* src, int64_t count) {
  const auto n = static_cast<std::size_t>(count);
  if (n >= 16) {
    std::memcpy(dst, src, n);
  } else if (n >= 8) {
    CopyEnds<8>(dst, src, n);
  } else if (n >= 4) {
    CopyEnds<4>(dst, src, n);
  } else {
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
  }
}

void ZeroRun(uint8_t* dst, int64_t count) {
  static constexpr uint8_t kZeros[16] = {};
  const auto n = static_cast<std::size_t>(count);
  if (n >= 16) {
    std::memset(dst, 0, n);
  } else if (n >= 8) {
    CopyEnds<8>(dst, kZeros, n);
  } else if (n >= 4) {
    CopyEnds<4>(dst, kZeros, n);
  } else {
    for (std::size_t i = 0; i < n; ++i) dst[i] = 0;
  }
}

// A transparent run writes zero bytes.
static_assert(kTransparentIndex == 0);

// One run-length line, read as runs; the line's grammar lives here and nowhere else.
//
// A line starts with a 16-bit length that counts its own two bytes and serves only as the line's
// byte budget (a length of 0, 1 or 2 makes an empty line). A nonzero code is one literal pixel; a
// zero code takes the next byte as a count of transparent pixels, and that byte is read even when
// the budget has just run out. The next line begins wherever the last code ended. Literal codes
// are handed out a whole run at a time, as many as the budget and the file allow, so that they
// are placed with one copy; every byte the cursor reads lies inside the file.
class TRunLengthLine {
 public:
  TRunLengthLine(const uint8_t* file, int64_t fileSize, int64_t start)
      : file_(file), size_(fileSize), pos_(start) {
    if (start < 0 || start + 2 > fileSize) {
      broken_ = true;
      return;
    }
    budget_ = int64_t{ReadUInt16(file + start)} - 2;
    pos_ = start + 2;
  }

  // Hands the line's runs, in order, to literals(codes, count) or transparent(count), the count
  // as the file gives it; each returns false to stop there. True once the line is read to its
  // end. A later call goes on after the last run handed out, so one line can be read by two
  // sets of handlers in turn.
  template <typename TLiterals, typename TTransparent>
  bool ForEachRun(TLiterals&& literals, TTransparent&& transparent) {
    if (broken_) return false;
    while (budget_ > 0) {
      if (pos_ >= size_) return Break();
      const uint8_t* at = file_ + pos_;
      if (*at != 0) {
        const int64_t count = 1 + NonzeroRun(at + 1, std::min(budget_, size_ - pos_) - 1);
        pos_ += count;
        budget_ -= count;
        if (!literals(at, count)) return false;
      } else {
        if (pos_ + 1 >= size_) return Break();
        pos_ += 2;
        budget_ -= 2;
        if (!transparent(int64_t{at[1]})) return false;
      }
    }
    return true;
  }

  int64_t End() const { return pos_; }  // where the next line's length lies, once read through

 private:
  // The line runs off the end of the file: it can never be read to its end.
  bool Break() {
    broken_ = true;
    return false;
  }

  const uint8_t* file_;
  int64_t size_;
  int64_t pos_;
  int64_t budget_ = 0;
  bool broken_ = false;
};

// The part of the canvas an image's lines can reach, row by row: the box's columns that lie in the
// canvas, from the box's top row (or the canvas's) down. In rows, runs are plain copies and fills;
// the copy is turned into the canvas's columns once at the end. Pixels no line places are 0 here
// as in the canvas, so the result is the same as placing every pixel in the canvas directly, which
// would cost a store a column apart per pixel.
class TReachableRows {
 public:
  TReachableRows(const TRect& box, int64_t width, int64_t height)
      : width_(width),
        height_(height),
        left_(std::max<int64_t>(box.Left, 0)),
        top_(std::max<int64_t>(box.Top, 0)),
        columns_(std::max<int64_t>(std::min<int64_t>(box.Right, width) - left_, 0)) {
    // Room for the box's own rows at once, so the copy is not moved each time it outgrows its
    // room; lines that spill further make it grow as they go. Only a hint: a box that claims far
    // more rows than a picture has, or memory that cannot be had, leaves it to grow.
    const int64_t expectedRows = std::min<int64_t>(box.Height(), height - top_);
    if (columns_ > 0 && expectedRows > 0 && columns_ * expectedRows <= (int64_t{16} << 20)) {
      try {
        rows_.reserve(static_cast<std::size_t>(columns_ * expectedRows));
      } catch (const std::bad_alloc&) {
      }
    }
  }

  // The pixel at canvas column x of row y, with rows up to y made first. x must lie in the
  // reachable columns and y in the canvas at or below the top row. The pointer is good until
  // the copy grows again.
  uint8_t* At(int64_t x, int64_t y) {
    const auto needed = static_cast<std::size_t>((y - top_ + 1) * columns_);
    if (rows_.size() < needed) rows_.resize(needed);  // new rows are 0, as the canvas is
    return rows_.data() + (y - top_) * columns_ + (x - left_);
  }

  // Places `count` pixels of canvas row y from column x on, copied from `literals` or, when that
  // is null, transparent. False when any of them would leave the canvas.
  bool Place(int64_t x, int64_t y, int64_t count, const uint8_t* literals) {
    if (y < 0 || y >= height_ || x < 0 || x + count > width_) return false;
    uint8_t* dst = At(x, y);
    if (literals) {
      CopyRun(dst, literals, count);
    } else {
      ZeroRun(dst, count);
    }
    return true;
  }

  void CopyInto(T_SHP_Canvas& canvas) const {
    if (columns_ <= 0 || rows_.empty()) return;
    TransposeBytes(rows_.data(), columns_, canvas.Column(static_cast<int>(left_)) + top_, height_,
                   static_cast<int>(rows_.size() / static_cast<std::size_t>(columns_)),
                   static_cast<int>(columns_));
  }

 private:
  int64_t width_, height_;
  int64_t left_, top_, columns_;
  std::vector<uint8_t> rows_;
};

}  // namespace

// Every raw byte is one pixel of the box, so the decode breaks the bounds rule exactly when the
// data runs outside the file or the box outside the canvas; both are known before the first
// pixel is written.
bool DecodeRawImage(const uint8_t* file, std::size_t fileSize, const TSHPImageHeader& header,
                    T_SHP_Canvas& canvas) {
  const TRect box = header.Box();
  const int64_t offset = header.Offset();
  const auto size = static_cast<int64_t>(fileSize);
  const int64_t pixels = int64_t{box.Width()} * box.Height();
  if (offset < 0 || offset > size || pixels > size - offset) return false;
  if (!canvas.Holds(box)) return false;

  // The file holds rows, the canvas columns.
  TransposeBytes(file + offset, box.Width(), canvas.Column(box.Left) + box.Top, canvas.Height(),
                 box.Height(), box.Width());
  return true;
}

// Literal pixels are not held to their box row: those past its end go on at the start of the
// rows below, and a transparent run after that point places nothing. The next line starts again
// at its own row. Bounds are checked once per run of pixels, never per pixel.
bool DecodeRunLengthImage(const uint8_t* file, std::size_t fileSize, const TSHPImageHeader& header,
                          T_SHP_Canvas& canvas) {
  const TRect box = header.Box();
  const int64_t boxWidth = box.Width();
  const int64_t height = canvas.Height();
  // Most boxes lie within the canvas's columns and most lines inside their own box row: such a
  // line's runs go straight into its row, each checked only for where it ends.
  const bool columnsInside = box.Left >= 0 && box.Right <= canvas.Width();
  TReachableRows rows(box, canvas.Width(), height);

  int64_t pos = header.Offset();
  for (int64_t y = box.Top; y < box.Bottom; ++y) {
    TRunLengthLine line(file, static_cast<int64_t>(fileSize), pos);
    // Where the line's next pixel goes: box column `column` of canvas row y + `spill`. The line's
    // pixel count is spill * box width + column, kept in two parts so that no division is needed.
    int64_t column = 0;
    int64_t spill = 0;

    // Every run checked where it lands, spilling into the rows below.
    const auto checkedLiterals = [&](const uint8_t* codes, int64_t count) {
      while (count > 0) {
        const int64_t take = std::min(count, boxWidth - column);
        if (!rows.Place(box.Left + column, y + spill, take, codes)) return false;
        codes += take;
        count -= take;
        column += take;
        if (column == boxWidth) {
          column = 0;
          ++spill;
        }
      }
      return true;
    };
    const auto checkedTransparent = [&](int64_t count) {
      // Transparent pixels stop at the end of the box row, and once the line has filled its row
      // they place nothing.
      if (spill > 0) return true;
      count = std::min(count, boxWidth - column);
      if (count == 0) return true;
      if (!rows.Place(box.Left + column, y, count, nullptr)) return false;
      column += count;
      if (column == boxWidth) {
        column = 0;
        spill = 1;
      }
      return true;
    };

    // Runs that end before the row does go straight into the line's own row, when it lies in
    // the canvas; the first that reaches the row's end is placed the checked way, and so is the
    // rest of the line.
    bool placed = true;
    if (columnsInside && y >= 0 && y < height) {
      uint8_t* row = rows.At(box.Left, y);
      const auto straightLiterals = [&](const uint8_t* codes, int64_t count) {
        if (count >= boxWidth - column) {
          placed = checkedLiterals(codes, count);
          return false;  // the rest of the line takes the checked way
        }
        CopyRun(row + column, codes, count);
        column += count;
        return true;
      };
      const auto straightTransparent = [&](int64_t count) {
        if (count >= boxWidth - column) {
          placed = checkedTransparent(count);
          return false;
        }
        ZeroRun(row + column, count);
        column += count;
        return true;
      };
      line.ForEachRun(straightLiterals, straightTransparent);
    }
    if (!placed || !line.ForEachRun(checkedLiterals, checkedTransparent)) return false;
    pos = line.End();
  }
  rows.CopyInto(canvas);
  return true;
}
