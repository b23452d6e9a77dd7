#include "shp/SHP_TS.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "base/FileDescriptor.h"
#include "base/PlainFile.h"
#include "base/Quoted.h"
#include "shp/Errors.h"
#include "shp/ImageDecoding.h"
#include "shp/MemoryGuard.h"

namespace {

[[noreturn]] void ThrowIo(const std::string& what, const std::string& fileName, int error) {
  throw EInOutError("Cannot " + what + " " + Quoted(fileName) + ": " + std::strerror(error) + ".");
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

  TFileDescriptor file = TFileDescriptor::OpenForReading(fileName);
  if (!file.IsOpen()) ThrowIo("open", fileName, errno);

  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) ThrowIo("determine the size of", fileName, errno);
  if (const std::string problem = PlainFileProblem(info); !problem.empty())
    throw EInOutError("Cannot read " + Quoted(fileName) + ": " + problem + ".");

  // Only what the headers can address is read: a file may be far longer than its images reach
  // (a 3 GB file whose header says 0 images is 8 bytes of sprite), and the rest is never looked at.
  const auto size = static_cast<uint64_t>(info.st_size);
  ReadUpTo(file.Get(), std::min<uint64_t>(size, kShpHeaderSize), size);
  if (Buf.size() >= kShpHeaderSize) {
    const int count = TSHPHeader{Buf.data()}.NumImages();
    if (count > 0) {
      ReadUpTo(file.Get(), std::min<uint64_t>(size, ShpImageHeaderAt(count)), size);
      ReadUpTo(file.Get(), std::min<uint64_t>(size, AddressedEnd(count)), size);
    }
  }

  if (file.Close() != 0) ThrowIo("close", fileName, errno);

  ParseImages();
}

void TSHP_TS::ReadUpTo(int fd, uint64_t end, uint64_t fileSize) {
  const std::size_t done = Buf.size();
  if (end <= done) return;
  try {
    Buf.resize(static_cast<std::size_t>(end));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemoryGuard("Cannot open " + Quoted(FileName) + ": the file is " +
                            std::to_string(end / (1024 * 1024)) +
                            " MiB long, more than the memory available to hold it.");
  }
  // The kernel may hand a large stretch over in pieces.
  for (std::size_t at = done; at < end;) {
    const ssize_t got = ::read(fd, Buf.data() + at, static_cast<std::size_t>(end) - at);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowIo("read", FileName, errno);
    }
    if (got == 0) {
      throw EInOutError("Cannot read " + Quoted(FileName) + ": the file ended after " +
                        std::to_string(at) + " of its " + std::to_string(fileSize) + " bytes.");
    }
    at += static_cast<std::size_t>(got);
  }
}

// The furthest byte any of the first `count` images can reach, from the headers read so far: a
// raw image its box's pixels from its offset on, a run-length image one longest possible line per
// box row (the 2-byte length, 65533 bytes of codes and the one byte a count may read past them).
uint64_t TSHP_TS::AddressedEnd(int count) const {
  constexpr uint64_t kLongestLine = 2 + (0xFFFF - 2) + 1;
  uint64_t end = std::min<uint64_t>(Buf.size(), ShpImageHeaderAt(static_cast<std::size_t>(count)));
  for (int i = 0; i < count; ++i) {
    const std::size_t at = ShpImageHeaderAt(static_cast<std::size_t>(i));
    if (at + kShpImageHeaderSize > Buf.size()) break;
    const TSHPImageHeader header{Buf.data() + at};
    if (header.CX() <= 0 || header.CY() <= 0 || header.Offset() < 0) continue;
    const auto offset = static_cast<uint64_t>(header.Offset());
    const uint64_t rows = static_cast<uint64_t>(header.CY());
    const uint64_t reach = header.Compression() == kShpCompressionRunLength
                               ? rows * kLongestLine
                               : rows * static_cast<uint64_t>(header.CX());
    end = std::max(end, offset + reach);
  }
  return end;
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
    const std::size_t headerStart = ShpImageHeaderAt(static_cast<std::size_t>(i));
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

  const bool decoded =
      IsCompressed(index)
          ? DecodeRunLengthImage(Buf.data(), Buf.size(), entry.Header, *entry.Canvas)
          : DecodeRawImage(Buf.data(), Buf.size(), entry.Header, *entry.Canvas);
  if (!decoded) {
    // A partly written canvas is of no use to anyone: the frame of an invalid image stays blank.
    entry.Valid = false;
    entry.Canvas.reset();
    return;
  }
  entry.Canvas->SetHeaderTail(entry.Header.Tail());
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

TImageHeaderTail TSHP_TS::HeaderTailOf(int index) const {
  return HasImageHeader(index) ? Entries[static_cast<std::size_t>(index)].Header.Tail()
                               : TImageHeaderTail{};
}

bool TSHP_TS::IsUndecoded(int index) const {
  const TImageEntry* entry = EntryAt(index);
  if (!entry || entry->Valid) return false;
  // Without a header in the file the image was cut off; with one, only a box that holds pixels
  // says there was a picture to decode.
  return !entry->Header.Bytes || (entry->Header.CX() > 0 && entry->Header.CY() > 0);
}

int TSHP_TS::UndecodedCount() const {
  int count = 0;
  for (int i = 0; i < ImageCount(); ++i) count += IsUndecoded(i) ? 1 : 0;
  return count;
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
