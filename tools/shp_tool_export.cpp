// shp-tool export: every frame of a sprite as an indexed PNG whose pixel values are the frame's
// palette indices, coloured by a palette of a bundle or by the editor's fallback palette.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "document/SpriteFile.h"
#include "palette/BundleFile.h"
#include "palette/ColourTables.h"
#include "shp/Errors.h"
#include "shp/SafeReplace.h"
#include "tools/shp_tool.h"
#include "tools/shp_tool_png.h"

// Turns a sprite into a folder of numbered images. RunExport settles the options, then loads the
// sprite and the colours, and only then creates the folder and writes one file per frame. A sprite
// without frames or without pixels ends early as a success, before the folder is made. A failure
// partway stops the loop and leaves the images already written in place.
const char* const kExportHelp =
    "Usage: shp-tool export FILE OUTDIR [--palette BUNDLE [--index N]]\n"
    "Loads the SHP (TS) sprite FILE as the editor does and writes each frame as\n"
    "OUTDIR/frame_0000.png, frame_0001.png, ...: 8-bit indexed PNGs of the full canvas whose "
    "pixel\n"
    "values are the frame's palette indices, with index 0 transparent. OUTDIR is created if need "
    "be.\n"
    "\n"
    "  --palette BUNDLE  colour the images with a palette of the bundle file BUNDLE\n"
    "                    (768-byte palettes of 6-bit components), scaled as the editor scales it\n"
    "  --index N         the palette at position N of the bundle, counting from 0 (default 0)\n"
    "Without --palette the images carry the editor's fixed fallback palette.\n";

namespace fs = std::filesystem;

namespace {

// The whole text must be one number: from_chars skips no spaces and takes no plus sign, and it
// stops at the first character that does not fit. So "12x" fails because stop is not end,
// "2147483648" because it overflows int32_t, and "-1" parses but fails the sign test.
int32_t ParsePosition(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < 0)
    throw EUsageError("--index takes a palette position from 0 to 2147483647, not \"" + text +
                      "\"");
  return value;
}

// The width of four is a minimum: index 7 gives frame_0007.png and 12345 gives frame_12345.png, so
// names sort in frame order up to 9999. The longest int still fits in the 32 characters.
std::string FrameFileName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%04d.png", index);
  return name;
}

void MakeFolder(const std::string& folder) {
  std::error_code error;
  // The return value is not used because it is false for a folder that already exists, which is
  // fine here. Failure shows in error, or in the path not being a folder afterwards.
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder))
    throw EInOutError("Cannot write into \"" + folder +
                      "\": " + (error ? error.message() : std::string("it is not a folder")) + ".");
}

}  // namespace

int RunExport(const TArguments& arguments, std::ostream& out) {
  const TParsedArguments parsed = ParseArguments(arguments, {}, {"--palette", "--index"});
  if (parsed.Positional.size() != 2) throw EUsageError("export takes a FILE and an OUTDIR");
  // An --index alone is refused rather than ignored, since the fallback palette has no positions
  // to choose from.
  if (parsed.Has("--index") && !parsed.Has("--palette"))
    throw EUsageError("--index chooses a palette of the --palette bundle, and none is given");
  const int32_t position = parsed.Has("--index") ? ParsePosition(parsed.Value("--index")) : 0;
  const std::string& fileName = parsed.Positional[0];
  const std::string& folder = parsed.Positional[1];

  // Every input is read before anything is written.
  const TSprite sprite = LoadSprite(fileName);
  const std::array<TColor, 256> colours =
      parsed.Has("--palette")
          ? TablesFromBundlePalette(ReadBundlePalette(parsed.Value("--palette"), position)).Colours
          : FallbackTables().Colours;

  if (sprite.FrameCount() == 0) {
    out << fileName << " has no frames; no image written.\n";
    return kExitSuccess;
  }
  if (sprite.Width <= 0 || sprite.Height <= 0) {
    out << fileName << ": its frames are " << sprite.Width << " x " << sprite.Height
        << " pixels and hold no pixel; no image written.\n";
    return kExitSuccess;
  }

  MakeFolder(folder);
  for (int i = 0; i < sprite.FrameCount(); ++i) {
    const std::string target = (fs::path(folder) / FrameFileName(i)).string();
    std::vector<uint8_t> png;
    try {
      // The image is encoded fully in memory before its target is touched, so an encoding failure
      // leaves an older file of that name alone. The catch only adds the target's name to the
      // message.
      png = EncodeIndexedPng(*sprite.Frames[i], colours);
    } catch (const EPngError& failure) {
      throw EPngError("Cannot make \"" + target + "\": " + failure.what() + ".");
    }
    ReplaceFileSafely(target, [&png](const TByteSink& write) { write(png.data(), png.size()); });
  }
  out << "wrote " << sprite.FrameCount() << (sprite.FrameCount() == 1 ? " image" : " images")
      << " of " << sprite.Width << " x " << sprite.Height << " pixels to " << folder << "\n";
  return kExitSuccess;
}
