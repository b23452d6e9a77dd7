// shp-tool info: what a sprite file holds, as a short summary or as JSON.
#include <cstdio>
#include <ostream>
#include <string>

#include "shp/SHP_TS.h"
#include "tools/shp_tool.h"

// Reports on a sprite file without changing it. RunInfo loads the file into a TSHP_TS reader and
// hands that to PrintJson or PrintSummary, which only query it. Both ask HasImageHeader before
// they fetch an image's header, since a file may announce more images than it has headers for.
// Invalid images are part of the report and do not change the exit code.
const char* const kInfoHelp =
    "Usage: shp-tool info FILE [--json]\n"
    "Describes the SHP (TS) sprite FILE: its canvas size and, for each image in file order,\n"
    "whether it is valid, whether it is run-length compressed, its box (X, Y, CX, CY) and the\n"
    "colour field of its header (bytes 12 to 15, in hexadecimal).\n"
    "\n"
    "  --json   print one JSON object instead:\n"
    "           {\"width\": W, \"height\": H, \"frames\": [{\"index\": i, \"valid\": bool,\n"
    "            \"compressed\": bool, \"x\": X, \"y\": Y, \"cx\": CX, \"cy\": CY,\n"
    "            \"colour\": \"00503c58\"}, ...]}\n"
    "           An image whose header lies beyond the end of the file has no box numbers and no\n"
    "           colour.\n";

namespace {

// JSON needs the words, while a stream prints a bool as 1 or 0 by default.
const char* Bool(bool value) { return value ? "true" : "false"; }

// The colour field as the number reads in eight hexadecimal digits (00503c58).
std::string ColourText(const TSHPImageHeader& header) {
  // Eight digits and the terminating zero. The padding keeps leading zeros, so 0x503c58 reads
  // 00503c58.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", ColourFieldOf(header.Tail()));
  return text;
}

void PrintJson(const TSHP_TS& reader, std::ostream& out) {
  out << "{\"width\": " << reader.Width() << ", \"height\": " << reader.Height()
      << ", \"frames\": [";
  for (int i = 0; i < reader.ImageCount(); ++i) {
    // The comma goes before each entry but the first, so none trails the last one, and a file
    // without images gives an empty array.
    if (i > 0) out << ", ";
    out << "{\"index\": " << i << ", \"valid\": " << Bool(reader.IsValid(i))
        << ", \"compressed\": " << Bool(reader.IsCompressed(i));
    // An entry without a header still has index, valid and compressed; the other keys are left out
    // rather than filled with zeros, so a reader of the JSON must expect them to be absent.
    if (reader.HasImageHeader(i)) {
      const TSHPImageHeader header = reader.ImageHeaderOf(i);
      out << ", \"x\": " << header.X() << ", \"y\": " << header.Y() << ", \"cx\": " << header.CX()
          << ", \"cy\": " << header.CY() << ", \"colour\": \"" << ColourText(header) << "\"";
    }
    out << "}";
  }
  out << "]}\n";
}

// Goes over the images twice because the totals stand on the first line, ahead of the list.
void PrintSummary(const std::string& fileName, const TSHP_TS& reader, std::ostream& out) {
  const int count = reader.ImageCount();
  int valid = 0, compressed = 0, raw = 0;
  for (int i = 0; i < count; ++i) {
    valid += reader.IsValid(i) ? 1 : 0;
    // An image without a header counts as neither run-length nor raw, so those two can add up to
    // less than the count. Five images, one of them without a header, might give 4 valid, 1
    // invalid, 3 run-length and 1 raw.
    if (reader.HasImageHeader(i)) (reader.IsCompressed(i) ? compressed : raw) += 1;
  }
  out << fileName << ": SHP (TS) sprite of " << reader.Width() << " x " << reader.Height()
      << " pixels, " << count << (count == 1 ? " image" : " images") << " (" << valid << " valid, "
      << count - valid << " invalid; " << compressed << " run-length, " << raw << " raw)\n";
  for (int i = 0; i < count; ++i) {
    out << "  image " << i << ": ";
    if (!reader.HasImageHeader(i)) {
      out << "invalid, its header lies beyond the end of the file\n";
      continue;
    }
    const TSHPImageHeader header = reader.ImageHeaderOf(i);
    // An image can be invalid and still have a header; its storage and box are then printed after
    // the word "invalid".
    out << (reader.IsValid(i) ? "" : "invalid, ") << (reader.IsCompressed(i) ? "run-length" : "raw")
        << ", box " << header.CX() << " x " << header.CY() << " at (" << header.X() << ", "
        << header.Y() << "), colour " << ColourText(header) << "\n";
  }
}

}  // namespace

int RunInfo(const TArguments& arguments, std::ostream& out) {
  const TParsedArguments parsed = ParseArguments(arguments, {"--json"}, {});
  if (parsed.Positional.size() != 1) throw EUsageError("info takes one FILE");
  const std::string& fileName = parsed.Positional[0];
  // The file is described as it is, also when the editor would not open it (negative sizes):
  // only failures of the reader itself stop it.
  TSHP_TS reader;
  reader.LoadFromFile(fileName);
  if (parsed.Has("--json"))
    PrintJson(reader, out);
  else
    PrintSummary(fileName, reader, out);
  return kExitSuccess;
}
