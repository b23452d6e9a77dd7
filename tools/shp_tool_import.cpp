// shp-tool import: PNGs of one size become the frames of a sprite, written exactly as the editor's
// Save As writes it. Indexed PNGs give their indices; with a palette, truecolour and greyscale
// PNGs take its nearest colours, as the editor's import does.
#include <memory>
#include <ostream>
#include <utility>

#include "base/Quoted.h"
#include "document/SpriteFile.h"
#include "png/PngFrames.h"
#include "png/PngImage.h"
#include "shp/CompressedShpWriter.h"
#include "shp/Errors.h"
#include "shp/MemoryGuard.h"
#include "shp/ShpLayout.h"
#include "tools/shp_tool.h"

// Builds a sprite from image files in two passes over the PNGs. The first reads headers alone and
// settles colour type, size and format limit; the second decodes the pixels, after the memory
// check has passed. Whether a palette was chosen steers both passes: it decides if images that are
// not indexed are let in and if a colour matcher exists to convert them. OUTFILE is written last,
// so an exception from either pass leaves it untouched.
const char* const kImportHelp =
    "Usage: shp-tool import OUTFILE PNG... [--palette BUNDLE [--index N] [--dither] [--remap]]\n"
    "                       [--compress]\n"
    "Makes the SHP (TS) sprite OUTFILE with one frame per PNG, in the order given. All PNGs must\n"
    "have the same size. The pixel values of an indexed-colour (palette) image become the frame's\n"
    "palette indices as they are (its colours are not used). The file is written exactly as the\n"
    "editor's Save As writes it, and an existing OUTFILE is replaced only once the new one is\n"
    "complete. If any PNG is refused, nothing is written.\n"
    "\n"
    "  --palette BUNDLE  also take truecolour and greyscale PNGs, with or without alpha: each\n"
    "                    pixel becomes the colour of a palette of the bundle file BUNDLE that\n"
    "                    looks nearest to it (a colour the palette holds, that colour), and one\n"
    "                    with an alpha below 128 index 0; the shadow (1) and remap (16 to 31)\n"
    "                    indices are used only for their exact colours\n"
    "  --index N         the palette at position N of the bundle, counting from 0 (default 0)\n"
    "  --dither          spread the difference between each pixel and its colour over the pixels\n"
    "                    beside and below it (Floyd-Steinberg), so smooth shading keeps its tone\n"
    "                    on average; exact palette colours and transparent pixels stay as they "
    "are\n"
    "  --remap           also use the remap indices 16 to 31 for the colours near them, so areas\n"
    "                    in the palette's remap colours take the owner's colour in the game\n"
    "  --compress        store each frame in whichever of raw and run-length data is smaller\n"
    "                    instead (the pixels read back the same)\n";

int RunImport(const TArguments& arguments, std::ostream& out) {
  const TParsedArguments parsed =
      ParseArguments(arguments, {"--compress", "--dither", "--remap"}, {"--palette", "--index"});
  if (parsed.Positional.size() < 2)
    throw EUsageError("import takes an OUTFILE and at least one PNG");
  // Empty when --palette was not given; the tests below use that to mean "indexed PNGs only". An
  // --index without --palette has already been refused inside this call.
  const std::optional<std::array<TColor, 256>> palette = ChosenPalette(parsed);
  // These options only configure the matcher, which is not built without a palette, so they would
  // silently do nothing.
  for (const char* option : {"--dither", "--remap"})
    if (parsed.Has(option) && !palette)
      throw EUsageError(std::string(option) +
                        " changes how colours become palette indices, and no --palette is given");
  const std::string& outFile = parsed.Positional[0];
  const std::vector<std::string> pngs(parsed.Positional.begin() + 1, parsed.Positional.end());

  // The headers first: a PNG that cannot become a frame is refused before any pixel is read.
  const TPngHeader first = ReadPngHeader(pngs[0]);
  for (const std::string& png : pngs) {
    // Comparing addresses, not names, reuses the header already read for the first entry only. A
    // file named twice is a frame each time, and its later mention is read again.
    const TPngHeader header = &png == &pngs[0] ? first : ReadPngHeader(png);
    if (!header.IsIndexed() && !palette)
      throw EPngError(Quoted(png) + " is not an indexed-colour PNG (it is " +
                      header.ColourTypeName() +
                      "); give --palette to take its colours from a palette.");
    // Every image is measured against the first, so for 60 x 48, 60 x 48 and 62 x 48 the third is
    // the one named in the message.
    if (header.Width != first.Width || header.Height != first.Height)
      throw EPngError(Quoted(png) + " is " + std::to_string(header.Width) + " x " +
                      std::to_string(header.Height) + " pixels, but " + Quoted(pngs[0]) + " is " +
                      std::to_string(first.Width) + " x " + std::to_string(first.Height) +
                      "; every frame of a sprite has the same size.");
    // PNG sizes are unsigned 32-bit numbers, so the limit is cast to match. This test has to come
    // before the casts to int below, which rely on the sizes being within the limit.
    if (header.Width > static_cast<uint32_t>(kShpFieldLimit) ||
        header.Height > static_cast<uint32_t>(kShpFieldLimit))
      throw EPngError(Quoted(png) + " is " + std::to_string(header.Width) + " x " +
                      std::to_string(header.Height) + " pixels; an SHP (TS) frame is at most " +
                      std::to_string(kShpFieldLimit) + " x " + std::to_string(kShpFieldLimit) +
                      ".");
  }
  // The loop has shown that all the sizes are equal, so the first header speaks for the whole
  // sprite.
  const int width = static_cast<int>(first.Width);
  const int height = static_cast<int>(first.Height);
  // The guard a load uses: the frames must fit in the memory available now.
  CheckCanvasesFit(outFile, static_cast<int64_t>(pngs.size()), width, height);

  // Optional because a matcher needs a palette to be built from. Without one, ReadFramesOfSize
  // gets a null pointer, as it does from shp-tool edit.
  std::optional<TColourMatcher> matcher;
  if (palette)
    matcher.emplace(*palette, TColourOptions{parsed.Has("--dither"), parsed.Has("--remap")});
  TSprite sprite{width, height, {}};
  // The canvases come back in the order of pngs, which becomes the frame order. Each is moved into
  // its own allocation because a sprite holds its frames by unique_ptr.
  for (T_SHP_Canvas& frame : ReadFramesOfSize(pngs, width, height, matcher ? &*matcher : nullptr))
    sprite.Frames.push_back(std::make_unique<T_SHP_Canvas>(std::move(frame)));
  // Both branches save the same frames; the option changes only how their pixels are stored.
  if (parsed.Has("--compress"))
    SaveCompressedShpFile(outFile, WriterViewOf(sprite));
  else
    SaveSprite(outFile, sprite);
  const int32_t count = sprite.FrameCount();
  out << "wrote " << outFile << ": " << count << (count == 1 ? " frame" : " frames") << " of "
      << width << " x " << height << " pixels\n";
  return kExitSuccess;
}
