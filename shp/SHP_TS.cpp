#include "shp/SHP_TS.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "shp/ByteTranspose.h"
#include "shp/Errors.h"
#include "shp/MemoryGuard.h"

namespace {

std::string Quoted(const std::string& fileName) { return "\"" + fileName + "\""; }

[[noreturn]] void ThrowIo(const std::string& what, const std::string& fileName, int error) {
  throw EInOutError("Cannot " + what + " " + Quoted(fileName) + ": " + std::strerror(error) + ".");
}

// Closes the descriptor on every path out of LoadFromFile; the normal path closes it itself so
// that a failing close is reported.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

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

}  // namespace

TSHP_TS::TSHP_TS() { FreeImages(); }

TSHP_TS::~TSHP_TS() { FreeImages(); }

void TSHP_TS::LoadFromFile(const std::string& fileName) {
  // A reader whose load failed must not answer with entries that point into a buffer that is
  // gone, so it starts every load empty.
  FreeImages();
  Empty = true;
  Header = {};
  Buf.clear();
  FileName = fileName;

  // Non-blocking so that a named pipe picked by mistake cannot hang the editor; it makes no
  // difference to a regular file.
  TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) ThrowIo("open", fileName, errno);

  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) ThrowIo("determine the size of", fileName, errno);
  if (S_ISDIR(info.st_mode)) ThrowIo("read", fileName, EISDIR);
  if (!S_ISREG(info.st_mode)) {
    throw EInOutError("Cannot read " + Quoted(fileName) + ": it is not a regular file.");
  }

  const auto size = static_cast<std::size_t>(info.st_size);
  try {
    Buf.resize(size);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemoryGuard("Cannot open " + Quoted(fileName) + ": the file is " +
                            std::to_string(size / (1024 * 1024)) +
                            " MiB long, more than the memory available to hold it.");
  }

  // One logical read of the whole file; the kernel may hand a very large file over in pieces.
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(file.Get(), Buf.data() + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowIo("read", fileName, errno);
    }
    if (got == 0) {
      throw EInOutError("Cannot read " + Quoted(fileName) + ": the file ended after " +
                        std::to_string(done) + " of its " + std::to_string(size) + " bytes.");
    }
    done += static_cast<std::size_t>(got);
  }

  if (::close(file.Release()) != 0) ThrowIo("close", fileName, errno);

  ParseImages();
}

void TSHP_TS::LoadFromBytes(const std::vector<uint8_t>& bytes,
                            const std::string& fileNameForMessages) {
  FreeImages();
  Empty = true;
  Header = {};
  Buf.assign(bytes.begin(), bytes.end());
  FileName = fileNameForMessages;
  ParseImages();
}

void TSHP_TS::ParseImages() {
  if (Buf.size() < kShpHeaderSize) {
    throw EFormatError(Quoted(FileName) + " is not an SHP (TS) sprite file: it is " +
                       std::to_string(Buf.size()) + " bytes long, shorter than the " +
                       std::to_string(kShpHeaderSize) + "-byte file header.");
  }
  Header.Bytes = Buf.data();
  FreeImages();

  const int count = Header.NumImages();
  if (count < 0) {
    throw ERangeError(Quoted(FileName) +
                      " is not a usable SHP (TS) sprite file: its header gives " +
                      std::to_string(count) + " images.");
  }
  // A few bytes can claim 32767 frames of 32767 x 32767 pixels; refuse such a file before any
  // canvas is made instead of running out of memory part way.
  CheckCanvasesFit(FileName, count, Header.Width(), Header.Height());

  Entries.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    TImageEntry& entry = Entries[static_cast<std::size_t>(i)];
    const std::size_t headerStart =
        kShpHeaderSize + kShpImageHeaderSize * static_cast<std::size_t>(i);
    if (headerStart + kShpImageHeaderSize > Buf.size()) continue;  // cut short: invalid, no canvas
    entry.Header.Bytes = Buf.data() + headerStart;
    entry.Valid = entry.Header.CX() > 0 && entry.Header.CY() > 0;
  }
  DecodeAll(count);
  Empty = false;
}

// Decodes one image whose header is in place; whatever goes wrong (memory for the canvas above
// all) spoils this image only.
void TSHP_TS::DecodeGuarded(int index) noexcept {
  TImageEntry& entry = Entries[static_cast<std::size_t>(index)];
  if (!entry.Header.Bytes) return;
  try {
    DecodeImage(index);
  } catch (...) {
    entry.Valid = false;
    entry.Canvas.reset();
  }
}

// Every image decodes into a canvas of its own from the shared, unchanging file bytes, so the
// images of a large file are shared out between the processor's cores; the load returns only when
// all are done, and the result is the same as decoding them one after another.
void TSHP_TS::DecodeAll(int count) {
  const uint64_t work = CanvasBytesNeeded(count, Header.Width(), Header.Height());
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
  if (cores < 2 || count < 2 || work < kParallelDecodeBytes) {
    for (int i = 0; i < count; ++i) DecodeGuarded(i);
    return;
  }
  std::atomic<int> next{0};
  const auto worker = [this, &next, count] {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) DecodeGuarded(i);
  };
  std::vector<std::thread> helpers;
  try {
    for (unsigned c = 1; c < cores; ++c) helpers.emplace_back(worker);
  } catch (...) {
    // No thread to be had: this one does the rest alone.
  }
  worker();
  for (std::thread& helper : helpers) helper.join();
}

void TSHP_TS::DecodeImage(int index) {
  TImageEntry& entry = Entries[static_cast<std::size_t>(index)];
  if (!entry.Valid) {
    entry.Canvas.reset();
    return;
  }
  const int width = Header.Width();
  const int height = Header.Height();
  if (width < 0 || height < 0) {
    entry.Valid = false;
    return;
  }
  if (!entry.Canvas) entry.Canvas = std::make_unique<T_SHP_Canvas>();
  entry.Canvas->Reset(width, height);

  const bool decoded = IsCompressed(index) ? DecodeRunLength(entry) : DecodeRaw(entry);
  if (!decoded) {
    // A partly written canvas is of no use to anyone: the frame of an invalid image stays blank.
    entry.Valid = false;
    entry.Canvas.reset();
  }
}

// Every raw byte is one pixel of the box, so the decode breaks the bounds rule exactly when the
// data runs outside the file or the box outside the canvas; both are known before the first
// pixel is written.
bool TSHP_TS::DecodeRaw(TImageEntry& entry) {
  const TSHPImageHeader& h = entry.Header;
  T_SHP_Canvas& canvas = *entry.Canvas;
  const int64_t x0 = h.X(), y0 = h.Y(), cx = h.CX(), cy = h.CY();
  const int64_t offset = h.Offset();
  const auto bufSize = static_cast<int64_t>(Buf.size());
  if (offset < 0 || offset > bufSize || cx * cy > bufSize - offset) return false;
  if (x0 < 0 || y0 < 0 || x0 + cx > canvas.Width() || y0 + cy > canvas.Height()) return false;

  // The file holds rows, the canvas columns.
  TransposeBytes(Buf.data() + offset, cx, canvas.Column(static_cast<int>(x0)) + y0, canvas.Height(),
                 static_cast<int>(cy), static_cast<int>(cx));
  return true;
}

// Run-length lines: each starts with a 16-bit length that counts its own two bytes and serves
// only as the line's byte budget. A nonzero code is one pixel; a zero code takes the next byte as
// a count of transparent pixels (clamped to the box row, and read even when the budget has just
// run out). Literal pixels may spill past the box row into the rows below; the next line starts
// again at its own row. Bounds are checked once per run of pixels, never per pixel.
//
// The lines are decoded row by row into a row-major copy of the part of the canvas the box can
// reach, where runs are plain copies and fills, and that copy is turned into the canvas's columns
// at the end. Pixels no line places are 0 in the copy as in the canvas, so the result is the same
// as placing every pixel in the canvas directly, which would cost a store a column apart per pixel.
bool TSHP_TS::DecodeRunLength(TImageEntry& entry) {
  const TSHPImageHeader& h = entry.Header;
  T_SHP_Canvas& canvas = *entry.Canvas;
  const int64_t x0 = h.X(), y0 = h.Y(), cx = h.CX(), cy = h.CY();
  const int64_t width = canvas.Width(), height = canvas.Height();
  const int64_t offset = h.Offset();
  const auto bufSize = static_cast<int64_t>(Buf.size());
  const uint8_t* buf = Buf.data();

  // Every pixel placed lies in canvas columns left .. left + columns - 1 and in canvas rows from
  // top down; the copy holds those columns and grows by rows as lines reach them.
  const int64_t left = std::max<int64_t>(x0, 0);
  const int64_t top = std::max<int64_t>(y0, 0);
  const int64_t columns = std::max<int64_t>(std::min(x0 + cx, width) - left, 0);
  std::vector<uint8_t> rows;
  // Room for the box's own rows at once, so the copy is not moved each time it outgrows its room;
  // lines that spill further make it grow as they go. Only a hint: a box that claims far more
  // rows than a picture has, or memory that cannot be had, leaves it to grow.
  const int64_t expectedRows = std::min(cy, height - top);
  if (columns > 0 && expectedRows > 0 && columns * expectedRows <= (int64_t{16} << 20)) {
    try {
      rows.reserve(static_cast<std::size_t>(columns * expectedRows));
    } catch (const std::bad_alloc&) {
    }
  }

  // Places `count` pixels of the box row `boxRow` starting at box column `boxColumn` (all in one
  // canvas row), either copied from `src` or all zero. False when any would leave the canvas.
  auto placeSegment = [&](int64_t boxRow, int64_t boxColumn, int64_t count,
                          const uint8_t* src) -> bool {
    const int64_t y = y0 + boxRow;
    const int64_t x = x0 + boxColumn;
    if (y < 0 || y >= height || x < 0 || x + count > width) return false;
    const auto needed = static_cast<std::size_t>((y - top + 1) * columns);
    if (rows.size() < needed) rows.resize(needed);  // new rows are 0, as the canvas is
    uint8_t* dst = rows.data() + (y - top) * columns + (x - left);
    if (src) {
      CopyRun(dst, src, count);
    } else {
      ZeroRun(dst, count);
    }
    return true;
  };

  if (offset < 0) return false;
  int64_t pos = offset;
  for (int64_t r = 0; r < cy; ++r) {
    if (pos + 2 > bufSize) return false;
    int64_t budget = static_cast<int64_t>(ReadUInt16(buf + pos)) - 2;
    pos += 2;
    // Where the line's next pixel goes: box column `column` of box row r + `spill`. Literals
    // past the end of the box row wrap to the next row; the line's pixel count is
    // spill * CX + column, kept in two parts so that no division is needed.
    int64_t spill = 0;
    int64_t column = 0;
    // Most lines stay inside their own box row and most boxes inside the canvas. Such a line is
    // decoded straight into its row of the copy, checking only where each run ends; from the
    // first run that would reach the end of the row, the general loop below goes on exactly
    // where this one stopped.
    const int64_t y = y0 + r;
    if (y >= 0 && y < height && x0 >= 0 && x0 + cx <= width) {
      const auto needed = static_cast<std::size_t>((y - top + 1) * columns);
      if (rows.size() < needed) rows.resize(needed);  // new rows are 0, as the canvas is
      uint8_t* row = rows.data() + (y - top) * columns;
      while (budget > 0 && pos < bufSize) {
        if (buf[pos] != 0) {
          const int64_t m = 1 + NonzeroRun(buf + pos + 1, std::min(budget, bufSize - pos) - 1);
          if (m >= cx - column) break;
          CopyRun(row + column, buf + pos, m);
          pos += m;
          budget -= m;
          column += m;
        } else {
          if (pos + 1 >= bufSize) return false;  // the count byte is read whatever the budget
          const int64_t count = buf[pos + 1];
          if (count >= cx - column) break;
          ZeroRun(row + column, count);
          pos += 2;
          budget -= 2;
          column += count;
        }
      }
    }
    while (budget > 0) {
      if (pos >= bufSize) return false;
      if (buf[pos] != 0) {
        // A run of literal pixels: as many nonzero codes as the budget and the file allow.
        const int64_t limit = std::min(budget, bufSize - pos);
        int64_t m = 1 + NonzeroRun(buf + pos + 1, limit - 1);
        const uint8_t* src = buf + pos;
        pos += m;
        budget -= m;
        while (m > 0) {
          const int64_t take = std::min(m, cx - column);
          if (!placeSegment(r + spill, column, take, src)) return false;
          src += take;
          m -= take;
          column += take;
          if (column == cx) {
            column = 0;
            ++spill;
          }
        }
        // The run stopped at a zero code or at the end of the budget; running out of file here
        // with budget left is caught by the check at the top of the loop.
      } else {
        budget -= 2;
        if (pos + 1 >= bufSize) return false;  // the count byte is read whatever the budget
        const int64_t count = buf[pos + 1];
        pos += 2;
        // Transparent runs stop at the end of the box row and place nothing once the line has
        // filled its row.
        const int64_t k = spill == 0 ? std::min(count, cx - column) : 0;
        if (k > 0) {
          if (!placeSegment(r, column, k, nullptr)) return false;
          column += k;
          if (column == cx) {
            column = 0;
            spill = 1;
          }
        }
      }
    }
  }
  if (columns > 0 && !rows.empty()) {
    TransposeBytes(rows.data(), columns, canvas.Column(static_cast<int>(left)) + top, height,
                   static_cast<int>(rows.size() / static_cast<std::size_t>(columns)),
                   static_cast<int>(columns));
  }
  return true;
}

int TSHP_TS::ImageCount() const { return Empty ? 0 : static_cast<int>(Entries.size()); }

int TSHP_TS::Width() const { return Header.Bytes ? Header.Width() : 0; }

int TSHP_TS::Height() const { return Header.Bytes ? Header.Height() : 0; }

const TImageEntry* TSHP_TS::EntryAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Entries.size()) return nullptr;
  return &Entries[static_cast<std::size_t>(index)];
}

const T_SHP_Canvas& TSHP_TS::Image(int index) const {
  const TImageEntry* entry = EntryAt(index);
  if (!entry || !entry->Canvas) {
    throw ERangeError("Image " + std::to_string(index) + " of " + Quoted(FileName) +
                      " has no decoded picture.");
  }
  return *entry->Canvas;
}

T_SHP_Canvas& TSHP_TS::Image(int index) {
  return const_cast<T_SHP_Canvas&>(static_cast<const TSHP_TS&>(*this).Image(index));
}

bool TSHP_TS::IsCompressed(int index) const {
  const TImageEntry* entry = EntryAt(index);
  return entry && entry->Header.Bytes && entry->Header.Compression() == kShpCompressionRunLength;
}

bool TSHP_TS::IsValid(int index) const {
  const TImageEntry* entry = EntryAt(index);
  return entry && entry->Valid;
}

bool TSHP_TS::HasImageHeader(int index) const {
  const TImageEntry* entry = EntryAt(index);
  return entry && entry->Header.Bytes;
}

TSHPImageHeader TSHP_TS::ImageHeaderOf(int index) const {
  if (!HasImageHeader(index)) {
    throw ERangeError("Image " + std::to_string(index) + " of " + Quoted(FileName) +
                      " has no header inside the file.");
  }
  return Entries[static_cast<std::size_t>(index)].Header;
}

void TSHP_TS::FreeImages() {
  // Dropping canvases cannot fail; were it to, carrying on with half-freed entries would be
  // worse than stopping, so the noexcept lambda ends the program.
  [this]() noexcept { Entries.clear(); }();
}
