// PNG files read as frames (Sprite > Import frames from PNG, shp-tool import), on arbitrary bytes
// written to a file. A file is either refused with a message naming it or gives a canvas of the
// size its header gives. An indexed image must give exactly the indices libpng itself decodes,
// every pass of an interlaced image included; any other image gives indices of the fixed palette
// below.
//
// PNG chunks end in a checksum that random mutation almost never keeps right, so the mutator
// writes every chunk's checksum again after mutating: the inputs reach the image data instead of
// stopping at the first chunk.
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "png/PngImage.h"
#include "shp/ShpLayout.h"
#include "tests/support/PngFiles.h"

extern "C" std::size_t LLVMFuzzerMutate(uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {
constexpr const char* kTarget = "png_frame_fuzzer";
constexpr std::size_t kSignatureBytes = 8;

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void WriteBigEndian32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Puts the right checksum after every whole chunk (length, type, data, checksum).
void FixChunkChecksums(uint8_t* data, std::size_t size) {
  std::size_t at = kSignatureBytes;
  while (at + 12 <= size) {
    const uint32_t length = ReadBigEndian32(data + at);
    if (length > size - at - 12) break;
    const uint8_t* typeAndData = data + at + 4;
    const auto crc = static_cast<uint32_t>(crc32(0, typeAndData, length + 4));
    WriteBigEndian32(data + at + 8 + length, crc);
    at += 12 + std::size_t{length};
  }
}

// One file for the whole run, rewritten for every input: the reader takes a path. It is removed
// when the run ends.
struct TInputFile {
  const std::string Path = "/tmp/png_frame_fuzzer." + std::to_string(::getpid()) + ".png";
  ~TInputFile() { ::unlink(Path.c_str()); }
};

const std::string& InputFile() {
  static const TInputFile file;
  return file.Path;
}

bool WriteInput(const uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(InputFile().c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// A palette of distinct colours, so the nearest-colour search has real choices.
std::array<TColor, 256> FuzzPalette() {
  std::array<TColor, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const auto v = static_cast<uint8_t>(i);
    colours[i] = RGBColour(v, static_cast<uint8_t>(v * 7), static_cast<uint8_t>(255 - v));
  }
  return colours;
}

void CheckRefusal(const EPngError& refusal) {
  FUZZ_CHECK(kTarget, std::string(refusal.what()).find(InputFile()) != std::string::npos,
             "a refusal does not name the file: " + std::string(refusal.what()));
}
}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int) {
  const std::size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
  FixChunkChecksums(data, mutated);
  return mutated;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (!WriteInput(data, size)) FuzzFail(kTarget, "cannot write " + InputFile());

  TPngHeader header;
  try {
    header = ReadPngHeader(InputFile());
  } catch (const EPngError& refusal) {
    CheckRefusal(refusal);
    return 0;
  }
  // The reading paths are the same at every size; large claims would only make the run slow.
  if (uint64_t{header.Width} * header.Height > kFuzzCanvasBudget) return 0;

  // Half the inputs, by their length, go through the dithered read, remap colours on.
  static TColourMatcher plain(FuzzPalette());
  static TColourMatcher dithered(FuzzPalette(), {.Dither = true, .Remap = true});
  T_SHP_Canvas frame;
  try {
    frame = ReadPngAsFrame(InputFile(), size % 2 ? &dithered : &plain);
  } catch (const EPngError& refusal) {
    CheckRefusal(refusal);
    return 0;
  }
  FUZZ_CHECK(kTarget,
             uint32_t(frame.Width()) == header.Width && uint32_t(frame.Height()) == header.Height,
             "the frame is not the size the header gives");
  if (!header.IsIndexed()) return 0;

  const TPngImage reference = ReadPng(InputFile());
  // libpng's own full read may refuse what the row-by-row read took (a damaged end of the file
  // after the last row); only images both read are compared.
  if (reference.Width == 0) return 0;
  FUZZ_CHECK(kTarget, frame == CanvasOfPng(reference),
             "the indices differ from what libpng decodes");
  return 0;
}
