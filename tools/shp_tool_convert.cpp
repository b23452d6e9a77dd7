// shp-tool convert: a sprite read as the editor reads it and written again, either exactly as
// Save As writes it or with each frame in the smaller of raw and run-length data.
#include <sys/stat.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "base/Quoted.h"
#include "document/SpriteFile.h"
#include "shp/CompressedShpWriter.h"
#include "tools/shp_tool.h"

const char* const kConvertHelp =
    "Usage: shp-tool convert IN OUT [--compress | --raw] [--allow-blank]\n"
    "Reads the SHP (TS) sprite IN as the editor opens it and writes its frames to OUT, each "
    "cropped\n"
    "to its content as Save As crops it. An IN with images that cannot be decoded is refused,\n"
    "since writing it would put blank frames in their place.\n"
    "\n"
    "  --raw        store every frame raw: exactly the bytes the editor's Save As writes (the\n"
    "               default)\n"
    "  --compress   store each frame in whichever of raw and run-length data is smaller, as the\n"
    "               game's own sprites are mostly stored\n"
    "  --allow-blank  write such an IN all the same, its undecodable images as blank frames\n"
    "\n"
    "Either way OUT reads back to exactly the same pixels, and an existing OUT (IN itself\n"
    "included) is replaced only once the new file is complete.\n";

namespace {

// The size of a file just written, for the report; -1 when it cannot be told.
long long FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

}  // namespace

void RefuseUndecodedUnlessAllowed(const char* verb, const std::string& inFile,
                                  const TSprite& sprite, const TParsedArguments& parsed) {
  if (sprite.Undecoded == 0 || parsed.Has("--allow-blank")) return;
  throw std::runtime_error(std::string("Cannot ") + verb + " " + Quoted(inFile) + ": " +
                           std::to_string(sprite.Undecoded) + " of its " +
                           std::to_string(sprite.FrameCount()) +
                           " images cannot be decoded and would be written as blank frames; give "
                           "--allow-blank to write them so.");
}

int RunConvert(const TArguments& arguments, std::ostream& out) {
  const TParsedArguments parsed =
      ParseArguments(arguments, {"--compress", "--raw", "--allow-blank"}, {});
  if (parsed.Positional.size() != 2) throw EUsageError("convert takes an IN and an OUT file");
  if (parsed.Has("--compress") && parsed.Has("--raw"))
    throw EUsageError("--compress and --raw cannot be used together");
  const bool compress = parsed.Has("--compress");
  const std::string& inFile = parsed.Positional[0];
  const std::string& outFile = parsed.Positional[1];

  const long long inSize = FileSize(inFile);
  // The editor's own load and, for --raw, its own save.
  const TSprite sprite = LoadSprite(inFile);
  // Images the load could not decode are blank frames here: writing them would put blank frames
  // where the file still holds pictures, so that takes the user's say-so.
  RefuseUndecodedUnlessAllowed("convert", inFile, sprite, parsed);
  if (compress)
    SaveCompressedShpFile(outFile, WriterViewOf(sprite));
  else
    SaveSprite(outFile, sprite);

  const int32_t count = sprite.FrameCount();
  out << "wrote " << outFile << ": " << count << (count == 1 ? " frame" : " frames") << " of "
      << sprite.Width << " x " << sprite.Height << " pixels, "
      << (compress ? "each the smaller of raw and run-length" : "raw");
  const long long outSize = FileSize(outFile);
  if (inSize >= 0 && outSize >= 0) out << "; " << outSize << " bytes (" << inSize << " before)";
  out << "\n";
  return kExitSuccess;
}
