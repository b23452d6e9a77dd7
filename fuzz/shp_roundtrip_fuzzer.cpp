// Load, save and load again, through the load and save the editor uses. An input that loads
// becomes a document; saving it and loading the saved bytes back must give exactly the same
// frames. The saved file must also have the layout the writer promises: each frame
// cropped to its content, raw, data back to back, and saving the re-read document gives the same
// bytes again. The compressed writer (shp-tool --compress) must give a file no longer than the
// raw one, each frame cropped as the raw save crops it and run-length only where that is shorter,
// that loads back to the same frames and compresses again to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/SpriteFile.h"
#include "fuzz/FuzzCheck.h"
#include "shp/CompressedShpWriter.h"
#include "shp/Errors.h"
#include "shp/MemoryGuard.h"
#include "shp/ShpLayout.h"

namespace {
constexpr const char* kTarget = "shp_roundtrip_fuzzer";

// The document a load makes of these bytes, or false when the load fails.
bool Load(const std::vector<uint8_t>& bytes, TSprite& document) {
  try {
    document = LoadSprite(bytes, "fuzz.shp");
  } catch (const EFormatError&) {
    return false;
  } catch (const ERangeError&) {
    return false;
  } catch (const EOutOfMemoryGuard&) {
    return false;
  }
  return true;
}

// The content box found the plain way: every column looked at from both ends. Empty columns are
// passed over with one comparison against zeros, which keeps the runs quick under the sanitizers.
TRect PlainBounds(const T_SHP_Canvas& canvas) {
  if (!canvas.HasPixels()) return {};
  const std::vector<uint8_t> zeros(static_cast<std::size_t>(canvas.Height()), 0);
  TRect box{canvas.Width(), canvas.Height(), 0, 0};
  bool any = false;
  for (int x = 0; x < canvas.Width(); ++x) {
    const uint8_t* column = canvas[x];
    if (std::memcmp(column, zeros.data(), zeros.size()) == 0) continue;
    int top = 0, bottom = canvas.Height();
    while (column[top] == 0) ++top;
    while (column[bottom - 1] == 0) --bottom;
    any = true;
    box.Left = std::min(box.Left, x);
    box.Right = x + 1;
    box.Top = std::min(box.Top, top);
    box.Bottom = std::max(box.Bottom, bottom);
  }
  return any ? box : TRect{};
}

void CheckLayout(const TSprite& document, const std::vector<uint8_t>& bytes) {
  const std::size_t n = document.Frames.size();
  FUZZ_CHECK(kTarget, bytes.size() >= kShpHeaderSize + kShpImageHeaderSize * n, "file too short");
  FUZZ_CHECK(kTarget,
             ReadInt16(bytes.data() + 2) == static_cast<int16_t>(document.Width) &&
                 ReadInt16(bytes.data() + 4) == static_cast<int16_t>(document.Height) &&
                 ReadInt16(bytes.data() + 6) == static_cast<int16_t>(n),
             "file header");
  int64_t next = static_cast<int64_t>(kShpHeaderSize + kShpImageHeaderSize * n);
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* h = bytes.data() + kShpHeaderSize + kShpImageHeaderSize * i;
    const TRect box = PlainBounds(*document.Frames[i]);
    const std::string frame = "frame " + std::to_string(i) + ": ";
    FUZZ_CHECK(kTarget,
               ReadInt16(h) == box.Left && ReadInt16(h + 2) == box.Top &&
                   ReadInt16(h + 4) == box.Width() && ReadInt16(h + 6) == box.Height(),
               frame + "the saved box is not the content box");
    FUZZ_CHECK(kTarget, ReadInt32(h + 8) == 0 && ReadInt32(h + 12) == 0 && ReadInt32(h + 16) == 0,
               frame + "compression and reserved fields are not 0");
    FUZZ_CHECK(kTarget, ReadInt32(h + 20) == next, frame + "data not back to back");
    next += static_cast<int64_t>(box.Width()) * box.Height();
  }
  FUZZ_CHECK(kTarget, static_cast<int64_t>(bytes.size()) == next, "file length");
}
// The compressed file: every frame cropped to its content box as the raw save crops it, its data
// back to back, raw data exactly the box's bytes and run-length data only where it is shorter.
void CheckCompressedLayout(const TSprite& document, const std::vector<uint8_t>& bytes) {
  const std::size_t n = document.Frames.size();
  FUZZ_CHECK(kTarget, bytes.size() >= kShpHeaderSize + kShpImageHeaderSize * n,
             "compressed file too short");
  int64_t next = static_cast<int64_t>(kShpHeaderSize + kShpImageHeaderSize * n);
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* h = bytes.data() + kShpHeaderSize + kShpImageHeaderSize * i;
    const TRect box = PlainBounds(*document.Frames[i]);
    const std::string frame = "compressed frame " + std::to_string(i) + ": ";
    FUZZ_CHECK(kTarget,
               ReadInt16(h) == box.Left && ReadInt16(h + 2) == box.Top &&
                   ReadInt16(h + 4) == box.Width() && ReadInt16(h + 6) == box.Height(),
               frame + "the saved box is not the content box");
    FUZZ_CHECK(kTarget, ReadInt32(h + 20) == next, frame + "data not back to back");
    const int64_t boxBytes = static_cast<int64_t>(box.Width()) * box.Height();
    const int64_t end =
        i + 1 < n ? ReadInt32(h + kShpImageHeaderSize + 20) : static_cast<int64_t>(bytes.size());
    if (ReadUInt16(h + 8) == kShpCompressionRunLength)
      FUZZ_CHECK(kTarget, end - next < boxBytes, frame + "run-length data not shorter than raw");
    else
      FUZZ_CHECK(kTarget, end - next == boxBytes, frame + "raw data not the box's bytes");
    next = end;
  }
}

// The document `after` a round trip (`how`) holds what `before` held.
void CheckSameFrames(const TSprite& before, const TSprite& after, const std::string& how) {
  FUZZ_CHECK(kTarget, after.Width == before.Width && after.Height == before.Height,
             "the frame size changed after " + how);
  FUZZ_CHECK(kTarget, after.Frames.size() == before.Frames.size(),
             "the frame count changed after " + how);
  for (std::size_t i = 0; i < before.Frames.size(); ++i)
    FUZZ_CHECK(kTarget, *after.Frames[i] == *before.Frames[i],
               "frame " + std::to_string(i) + " differs after " + how);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size >= kShpHeaderSize && CanvasBytesNeeded(ReadInt16(data + 6), ReadInt16(data + 2),
                                                  ReadInt16(data + 4)) > kFuzzCanvasBudget)
    return 0;

  TSprite loaded;
  if (!Load(std::vector<uint8_t>(data, data + size), loaded)) return 0;
  const std::vector<uint8_t> saved = SpriteBytes(loaded);
  CheckLayout(loaded, saved);

  TSprite reread;
  FUZZ_CHECK(kTarget, Load(saved, reread), "the saved file cannot be loaded");
  CheckSameFrames(loaded, reread, "saving and loading again");
  FUZZ_CHECK(kTarget, SpriteBytes(reread) == saved, "saving the re-read document gave other bytes");

  const std::vector<uint8_t> compressed = BuildCompressedShpBytes(WriterViewOf(loaded));
  FUZZ_CHECK(kTarget, compressed.size() <= saved.size(),
             "the compressed file is longer than the raw one");
  CheckCompressedLayout(loaded, compressed);
  TSprite fromCompressed;
  FUZZ_CHECK(kTarget, Load(compressed, fromCompressed), "the compressed file cannot be loaded");
  CheckSameFrames(loaded, fromCompressed, "the compressed round trip");
  FUZZ_CHECK(kTarget, BuildCompressedShpBytes(WriterViewOf(fromCompressed)) == compressed,
             "compressing the compressed file's document again gave other bytes");
  return 0;
}
