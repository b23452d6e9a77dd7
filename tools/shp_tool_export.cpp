// shp-tool export: every frame of a sprite as an indexed PNG whose pixel values are the frame's
// palette indices, coloured by a palette of a bundle or by the editor's fallback palette.
#include <ostream>

#include "document/SpriteFile.h"
#include "palette/ColourTables.h"
#include "png/PngFrames.h"
#include "tools/shp_tool.h"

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

int RunExport(const TArguments& arguments, std::ostream& out) {
  const TParsedArguments parsed = ParseArguments(arguments, {}, {"--palette", "--index"});
  if (parsed.Positional.size() != 2) throw EUsageError("export takes a FILE and an OUTDIR");
  const std::string& fileName = parsed.Positional[0];
  const std::string& folder = parsed.Positional[1];

  // Every input is read before anything is written.
  const std::array<TColor, 256> colours = ChosenPalette(parsed).value_or(FallbackTables().Colours);
  const TSprite sprite = LoadSprite(fileName);

  if (sprite.FrameCount() == 0) {
    out << fileName << " has no frames; no image written.\n";
    return kExitSuccess;
  }
  if (sprite.Width <= 0 || sprite.Height <= 0) {
    out << fileName << ": its frames are " << sprite.Width << " x " << sprite.Height
        << " pixels and hold no pixel; no image written.\n";
    return kExitSuccess;
  }

  WriteFramePngs(folder, WriterViewOf(sprite), colours);
  out << "wrote " << sprite.FrameCount() << (sprite.FrameCount() == 1 ? " image" : " images")
      << " of " << sprite.Width << " x " << sprite.Height << " pixels to " << folder << "\n";
  return kExitSuccess;
}
