#include "png/PngMemory.h"

#include <png.h>

#include "base/Quoted.h"
#include "shp/MemoryGuard.h"

namespace {

// The largest ancillary chunk libpng holds at once, with room for its inflate state.
constexpr uint64_t kLibpngWorkingBytes = PNG_USER_CHUNK_MALLOC_MAX + 1024 * 1024;

constexpr uint64_t kMiB = 1024 * 1024;

// Deflate's largest expansion: a match of 258 bytes coded in as little as two bits.
constexpr uint64_t kMostBytesPerDeflatedByte = 1032;

int SamplesPerPixel(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;  // grey, palette
  }
}

}  // namespace

uint64_t PngReadBytesNeeded(uint32_t width, uint32_t height, bool dithered, bool interlaced) {
  const uint64_t w = width;
  // A row of libpng's is its pixels plus the filter byte, on a block aligned to 16 bytes.
  const uint64_t libpngRow = 8 * w + 1 + 48;
  uint64_t needed = w * height + 4 * w + 2 * libpngRow + kLibpngWorkingBytes;
  if (dithered) {
    // Two rows of error, three floats a pixel with one spare at each end.
    needed += w + 2 * (w + 2) * 3 * sizeof(float);
    if (interlaced) needed += 4 * w * height;
  }
  return needed;
}

void CheckPngReadFits(const std::string& fileName, const TPngHeader& header, bool dithered) {
  const uint64_t needed =
      PngReadBytesNeeded(header.Width, header.Height, dithered, header.Interlaced);
  const uint64_t available = AvailableMemoryBytes();
  if (available == 0 || needed <= available) return;
  throw EPngError("Cannot read " + Quoted(fileName) + ": its " + std::to_string(header.Width) +
                  " x " + std::to_string(header.Height) + " pixels would need " +
                  std::to_string(needed / kMiB) + " MiB of memory, more than the " +
                  std::to_string(available / kMiB) + " MiB this machine has available.");
}

void CheckPngDataCanFill(const std::string& fileName, const TPngHeader& header,
                         uint64_t fileBytes) {
  // The least the image's data can inflate to: its pixels' bits, without filter bytes or the
  // rounding of each row (or each pass's row) to whole bytes, which only add.
  const uint64_t bits = uint64_t{header.Width} * header.Height *
                        static_cast<uint64_t>(SamplesPerPixel(header.ColourType)) *
                        static_cast<uint64_t>(header.BitDepth);
  if (fileBytes * kMostBytesPerDeflatedByte >= bits / 8) return;
  throw EPngError("Cannot read " + Quoted(fileName) + ": Not enough image data.");
}
