// The SHP (TS) reader on arbitrary bytes. Every input either loads or fails with one of the
// whole-file errors, exactly when the header calls for it; a loaded file has one entry per image
// and every image decodes to what the pixel-by-pixel reference decoder makes of it.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "shp/Errors.h"
#include "shp/MemoryGuard.h"
#include "shp/SHP_TS.h"
#include "shp/ShpLayout.h"
#include "tests/support/ReferenceDecoder.h"

namespace {
constexpr const char* kTarget = "shp_reader_fuzzer";
// The name handed to the loader, which CheckMessage then expects in quotes inside the error text.
constexpr const char* kName = "fuzz.shp";

void CheckMessage(const std::exception& failure) {
  const std::string message = failure.what();
  FUZZ_CHECK(kTarget, message.find(std::string("\"") + kName + "\"") != std::string::npos,
             "a failure does not name the file: " + message);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  const bool hasHeader = size >= kShpHeaderSize;
  // Without a whole header the three fields count as 0, since reading them could run past the end
  // of the input.
  const int width = hasHeader ? ReadInt16(data + 2) : 0;
  const int height = hasHeader ? ReadInt16(data + 4) : 0;
  const int count = hasHeader ? ReadInt16(data + 6) : 0;
  const uint64_t claim = CanvasBytesNeeded(count, width, height);
  const uint64_t memory = PhysicalMemoryBytes();
  // Predicts the memory guard's answer from the header alone; a memory size of 0 predicts no
  // refusal.
  const bool refused = memory != 0 && claim > memory;
  // Skips inputs that ought to load but need more than the budget. Oversized ones that the guard
  // must refuse still run, so its error path is exercised too.
  if (claim > kFuzzCanvasBudget && !refused) return 0;

  TSHP_TS reader;
  // Each handler checks its error against the header; an exception of another type escapes and
  // ends the run.
  try {
    reader.LoadFromBytes(bytes, kName);
  } catch (const EFormatError& failure) {
    FUZZ_CHECK(kTarget, !hasHeader, "a file with a whole header was refused as too short");
    CheckMessage(failure);
    return 0;
  } catch (const ERangeError& failure) {
    FUZZ_CHECK(kTarget, hasHeader && count < 0, "a range error without a negative image count");
    CheckMessage(failure);
    return 0;
  } catch (const EOutOfMemoryGuard& failure) {
    FUZZ_CHECK(kTarget, refused, "the memory guard refused frames that fit");
    CheckMessage(failure);
    return 0;
  }
  // The converse of the handlers: once loading has succeeded, none of the three failure conditions
  // may hold.
  FUZZ_CHECK(kTarget, hasHeader && count >= 0 && !refused, "a file that must fail was loaded");
  FUZZ_CHECK(kTarget, reader.ImageCount() == count, "the image count differs from the header");
  FUZZ_CHECK(kTarget, reader.Width() == width && reader.Height() == height,
             "the canvas size differs from the header");

  for (int i = 0; i < count; ++i) {
    const auto image = [i] { return "image " + std::to_string(i) + ": "; };
    // Image headers may be cut off without failing the load: with a count of 3 and room for two
    // headers, images 0 and 1 have one and image 2 does not. The 1ull keeps the sum in 64 bits.
    const bool headerInside = kShpHeaderSize + kShpImageHeaderSize * (i + 1ull) <= size;
    FUZZ_CHECK(kTarget, reader.HasImageHeader(i) == headerInside, image() + "header placement");
    // headerInside is tested first, so the compression field at offset 8 is read only when its
    // header lies within the input.
    const bool compressed =
        headerInside &&
        ReadUInt16(data + kShpHeaderSize + kShpImageHeaderSize * i + 8) == kShpCompressionRunLength;
    FUZZ_CHECK(kTarget, reader.IsCompressed(i) == compressed, image() + "compression");

    // No value means the reference rejects the image, so one call settles both validity and
    // pixels.
    const std::optional<T_SHP_Canvas> expected = ReferenceDecode(bytes, i);
    FUZZ_CHECK(kTarget, reader.IsValid(i) == expected.has_value(),
               image() + (expected ? "the reader refused a valid image"
                                   : "the reader accepted an invalid image"));
    if (expected) {
      FUZZ_CHECK(kTarget, reader.Image(i) == *expected,
                 image() + "pixels differ from the reference");
    } else if (i < 8) {
      // Refusals throw; a few are enough to check, thousands would only slow the run down.
      bool refusedImage = false;
      try {
        (void)reader.Image(i);
      } catch (const ERangeError&) {
        refusedImage = true;
      }
      FUZZ_CHECK(kTarget, refusedImage, image() + "an invalid image hands out a canvas");
    }
  }
  reader.FreeImages();
  FUZZ_CHECK(kTarget, reader.ImageCount() == 0, "images are left after FreeImages");
  return 0;
}
