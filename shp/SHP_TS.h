#pragma once
// The SHP (TS) reader: reads a sprite file into memory, as far as its headers can address, walks
// its headers in place and decodes every image eagerly into a canvas of its own. A document makes
// one reader per load, takes the decoded canvases out of it and drops it.
//
// One broken image never spoils the others: an image whose header or data lies outside the file,
// or whose pixels would land outside the canvas, is marked invalid and the next one is decoded.
// Only whole-file problems (cannot read it, too short for its header, a negative image count, or
// frames that could never fit in memory) are raised, each with a message naming the file.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shp/Canvas.h"
#include "shp/ShpLayout.h"

// Bytes of a whole file. Growing it leaves the new bytes as they come, because the read that
// follows overwrites every one of them: clearing a file's worth of memory first would be a
// second pass over it for nothing.
template <typename T>
struct TUnclearedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUnclearedAllocator<U>;
  };
  TUnclearedAllocator() = default;
  template <typename U>
  TUnclearedAllocator(const TUnclearedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... TArgs>
  void construct(U* p, TArgs&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<TArgs>(args)...);
  }
};
using T_Buf = std::vector<uint8_t, TUnclearedAllocator<uint8_t>>;

struct TImageEntry {
  TSHPImageHeader Header;                // view into Buf; Bytes is null when the header lies
                                         // (partly) beyond the end of the file
  std::unique_ptr<T_SHP_Canvas> Canvas;  // the decoded picture, none unless Valid
  bool Valid = false;
};

class TSHP_TS {
 public:
  TSHP_TS();
  ~TSHP_TS();
  TSHP_TS(const TSHP_TS&) = delete;
  TSHP_TS& operator=(const TSHP_TS&) = delete;

  // Reads the file as far as its image headers can address (never more), then decodes every
  // image. Throws EInOutError (cannot
  // open, size, read or close, with the system's reason), EFormatError (shorter than the 8-byte
  // file header), ERangeError (negative image count) or EOutOfMemoryGuard (the frames could not
  // fit in memory); each message names the file.
  void LoadFromFile(const std::string& fileName);
  // The same from bytes already in memory; fileNameForMessages names them in error messages.
  void LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& fileNameForMessages);

  int ImageCount() const;  // 0 until a file has been parsed completely
  int Width() const;       // canvas size from the file header, sign-extended
  int Height() const;

  // The decoded canvas of a valid image. Mutable on purpose: the document moves the decoded
  // canvas into its frame instead of copying it. Throws ERangeError for an index out of range
  // or an image without a canvas.
  T_SHP_Canvas& Image(int index);
  const T_SHP_Canvas& Image(int index) const;

  bool IsCompressed(int index) const;    // low 16 bits of Compression are 3
  bool IsValid(int index) const;         // positive CX, CY and decoded without failure
  bool HasImageHeader(int index) const;  // the 24-byte header lies wholly inside the file
  // An image the file has but whose picture is lost to the document: its header lies beyond the
  // end of the file, or its box holds pixels that could not be decoded. An image with an empty
  // box is a frame without content, not an undecoded one.
  bool IsUndecoded(int index) const;
  int UndecodedCount() const;
  // Bytes 12 to 19 of the image's header; 0s when the header lies beyond the end of the file.
  TImageHeaderTail HeaderTailOf(int index) const;
  // The image's header, read in place (good while this reader holds the file); only when
  // HasImageHeader (throws ERangeError otherwise).
  TSHPImageHeader ImageHeaderOf(int index) const;

  // Drops every entry together with its canvas.
  void FreeImages();

 private:
  // Reads the file on, from where Buf ends up to byte `end`.
  void ReadUpTo(int fd, uint64_t end, uint64_t fileSize);
  uint64_t AddressedEnd(int count) const;
  void ParseImages();
  void DecodeAll(int count);
  void DecodeGuarded(int index) noexcept;
  void DecodeImage(int index);
  // Below this many canvas bytes a file decodes on the calling thread alone: starting threads
  // would cost more than it saves.
  static constexpr uint64_t kParallelDecodeBytes = 4u << 20;
  const TImageEntry* EntryAt(int index) const;

  bool Empty = true;
  T_Buf Buf;
  TSHPHeader Header;
  std::vector<TImageEntry> Entries;
  std::string FileName;  // for messages only
};
