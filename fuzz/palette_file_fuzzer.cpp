// Palette files a user opens from the Palette menu, on arbitrary bytes. A file is either refused
// with a format error or gives at least one palette whose greys follow its colours. A raw file
// gives one palette per 768 bytes, each colour its stored 6-bit values times four; a text palette
// gives the same colours when it is written out again as JASC-PAL and read back, and when its
// line ends (CR LF, CR or LF) are all made CR or all LF.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "palette/PaletteFile.h"
#include "shp/Errors.h"

namespace {
constexpr const char* kTarget = "palette_file_fuzzer";
constexpr const char* kPath = "fuzz.pal";

bool Parse(std::span<const uint8_t> bytes, TPaletteFile& file) {
  try {
    file = ParsePaletteFile(kPath, bytes);
  } catch (const EFormatError& refusal) {
    FUZZ_CHECK(kTarget, std::string(refusal.what()).find(kPath) != std::string::npos,
               "a refusal does not name the file: " + std::string(refusal.what()));
    return false;
  }
  return true;
}

void CheckGreys(const TColourTables& tables, std::size_t palette) {
  for (std::size_t i = 0; i < tables.Colours.size(); ++i) {
    const TColor c = tables.Colours[i];
    FUZZ_CHECK(kTarget, tables.Greys[i] == GreyColour(RedOf(c), GreenOf(c), BlueOf(c)),
               "palette " + std::to_string(palette) + ", entry " + std::to_string(i) +
                   ": its grey does not follow its colour");
  }
}

void CheckRaw(std::span<const uint8_t> bytes, const TPaletteFile& file) {
  FUZZ_CHECK(kTarget, file.Palettes.size() * kPaletteBytes == bytes.size(),
             "a raw file does not give one palette per 768 bytes");
  for (std::size_t p = 0; p < file.Palettes.size(); ++p)
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
      const uint8_t* rgb = bytes.data() + p * kPaletteBytes + 3 * i;
      FUZZ_CHECK(kTarget,
                 file.Palettes[p].Tables.Colours[i] == RGBColour(ScaleBundleComponent(rgb[0]),
                                                                 ScaleBundleComponent(rgb[1]),
                                                                 ScaleBundleComponent(rgb[2])),
                 "raw palette " + std::to_string(p) + ", entry " + std::to_string(i) +
                     ": not the stored values times four");
    }
}

std::vector<uint8_t> AsJasc(const TColourTables& tables) {
  std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
  for (const TColor c : tables.Colours)
    text += std::to_string(RedOf(c)) + " " + std::to_string(GreenOf(c)) + " " +
            std::to_string(BlueOf(c)) + "\r\n";
  return {text.begin(), text.end()};
}

// The bytes with every line end (CR LF, CR or LF) made `end`.
std::vector<uint8_t> WithLineEnds(std::span<const uint8_t> bytes, uint8_t end) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      out.push_back(bytes[i]);
      continue;
    }
    out.push_back(end);
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  return out;
}

// A text palette reads the same whatever its line ends: written with CR alone (the classic Mac
// OS) or LF alone, it gives the same colours.
void CheckLineEnds(std::span<const uint8_t> bytes, const TPaletteFile& file) {
  for (const uint8_t end : {uint8_t{'\r'}, uint8_t{'\n'}}) {
    const std::string which = end == '\r' ? "CR" : "LF";
    TPaletteFile again;
    FUZZ_CHECK(kTarget, Parse(WithLineEnds(bytes, end), again),
               "with its line ends made " + which + " the palette is refused");
    FUZZ_CHECK(kTarget,
               again.Kind == file.Kind && again.Palettes.size() == 1 &&
                   again.Palettes[0].Tables.Colours == file.Palettes[0].Tables.Colours,
               "with its line ends made " + which + " the palette reads differently");
  }
}

void CheckTextRoundTrip(const TPaletteFile& file) {
  FUZZ_CHECK(kTarget, file.Palettes.size() == 1, "a text palette file gave more than one palette");
  TPaletteFile again;
  FUZZ_CHECK(kTarget, Parse(AsJasc(file.Palettes[0].Tables), again),
             "the colours written out as JASC-PAL are refused");
  FUZZ_CHECK(kTarget, again.Palettes[0].Tables.Colours == file.Palettes[0].Tables.Colours,
             "the colours written out as JASC-PAL read back differently");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  TPaletteFile file;
  if (!Parse(bytes, file)) return 0;
  FUZZ_CHECK(kTarget, !file.Palettes.empty(), "a palette file gave no palette");
  for (std::size_t p = 0; p < file.Palettes.size(); ++p) CheckGreys(file.Palettes[p].Tables, p);
  if (file.Kind == TPaletteFileKind::Raw)
    CheckRaw(bytes, file);
  else {
    CheckTextRoundTrip(file);
    CheckLineEnds(bytes, file);
  }
  return 0;
}
