// shp-tool import: indexed PNGs of one size become the frames of a sprite, written exactly as the
// editor's Save As writes it.
#include <memory>
#include <ostream>

#include "base/Quoted.h"
#include "document/SpriteFile.h"
#include "shp/Errors.h"
#include "shp/MemoryGuard.h"
#include "shp/ShpLayout.h"
#include "tools/shp_tool.h"
#include "tools/shp_tool_png.h"

const char* const kImportHelp =
    "Usage: shp-tool import OUTFILE PNG...\n"
    "Makes the SHP (TS) sprite OUTFILE with one frame per PNG, in the order given. Every PNG must\n"
    "be an indexed-colour (palette) image, and all must have the same size; their pixel values\n"
    "become the frames' palette indices (their colours are not used). The file is written exactly\n"
    "as the editor's Save As writes it, and an existing OUTFILE is replaced only once the new one\n"
    "is complete. If any PNG is refused, nothing is written.\n";

int RunImport(const TArguments& arguments, std::ostream& out) {
  const TParsedArguments parsed = ParseArguments(arguments, {}, {});
  if (parsed.Positional.size() < 2)
    throw EUsageError("import takes an OUTFILE and at least one PNG");
  const std::string& outFile = parsed.Positional[0];
  const std::vector<std::string> pngs(parsed.Positional.begin() + 1, parsed.Positional.end());

  // The headers first: a PNG that cannot become a frame is refused before any pixel is read.
  const TPngHeader first = ReadPngHeader(pngs[0]);
  for (const std::string& png : pngs) {
    const TPngHeader header = &png == &pngs[0] ? first : ReadPngHeader(png);
    if (!header.IsIndexed())
      throw EPngError(Quoted(png) + " is not an indexed-colour PNG (it is " +
                      header.ColourTypeName() + "); only palette images can become frames.");
    if (header.Width != first.Width || header.Height != first.Height)
      throw EPngError(Quoted(png) + " is " + std::to_string(header.Width) + " x " +
                      std::to_string(header.Height) + " pixels, but " + Quoted(pngs[0]) + " is " +
                      std::to_string(first.Width) + " x " + std::to_string(first.Height) +
                      "; every frame of a sprite has the same size.");
    if (header.Width > static_cast<uint32_t>(kShpFieldLimit) ||
        header.Height > static_cast<uint32_t>(kShpFieldLimit))
      throw EPngError(Quoted(png) + " is " + std::to_string(header.Width) + " x " +
                      std::to_string(header.Height) + " pixels; an SHP (TS) frame is at most " +
                      std::to_string(kShpFieldLimit) + " x " + std::to_string(kShpFieldLimit) +
                      ".");
  }
  const int width = static_cast<int>(first.Width);
  const int height = static_cast<int>(first.Height);
  // The guard a load uses: the frames must fit in the memory available now.
  CheckCanvasesFit(outFile, static_cast<int64_t>(pngs.size()), width, height);

  TSprite sprite{width, height, {}};
  for (const std::string& png : pngs) {
    sprite.Frames.push_back(std::make_unique<T_SHP_Canvas>(ReadIndexedPng(png)));
    if (sprite.Frames.back()->Width() != width || sprite.Frames.back()->Height() != height)
      throw EPngError(Quoted(png) + " changed while it was being read.");
  }
  SaveSprite(outFile, sprite);
  const int32_t count = sprite.FrameCount();
  out << "wrote " << outFile << ": " << count << (count == 1 ? " frame" : " frames") << " of "
      << width << " x " << height << " pixels\n";
  return kExitSuccess;
}
