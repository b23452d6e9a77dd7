#include "palette/PaletteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/FileDescriptor.h"
#include "base/PlainFile.h"
#include "base/Quoted.h"
#include "base/WholeNumber.h"
#include "palette/TextTrim.h"
#include "shp/Errors.h"

namespace {

constexpr uint8_t kLargestSixBitValue = 63;

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void NotAPalette(const std::string& path, const std::string& why) {
  throw EFormatError(Quoted(path) + " is not a palette file: " + why);
}

[[noreturn]] void CannotRead(const std::string& path, const std::string& why) {
  throw EInOutError("Cannot read the palette file " + Quoted(path) + ": " + why);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  // Opened without blocking, so a named pipe given as a palette file is refused by the type check
  // below instead of hanging the editor until something writes to it.
  const TFileDescriptor file = TFileDescriptor::OpenForReading(path);
  if (!file.IsOpen()) {
    const int reason = errno;
    throw EInOutError("Cannot open the palette file " + Quoted(path) + ": " +
                      std::strerror(reason));
  }
  struct stat info {};
  if (const std::string problem = PlainFileProblem(file.Get(), info); !problem.empty())
    CannotRead(path, problem);
  if (static_cast<uint64_t>(info.st_size) > kLargestPaletteFileBytes)
    NotAPalette(path, "it is " + std::to_string(info.st_size) +
                          " bytes long, and no palette file read here is longer than " +
                          std::to_string(kLargestPaletteFileBytes) + " bytes (" +
                          std::to_string(kLargestPaletteFileBytes / kPaletteBytes) +
                          " raw palettes).");

  // One byte more than the limit is asked for, so a file that grows while it is read is still
  // caught by the length check.
  std::vector<uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      CannotRead(path, std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  if (bytes.size() > kLargestPaletteFileBytes)
    NotAPalette(path, "it grew past " + std::to_string(kLargestPaletteFileBytes) +
                          " bytes while it was being read.");
  return bytes;
}

// Text palettes that name fewer than 256 colours leave the others black: as fresh tables hold
// them, black with a black grey.
static_assert(TColourTables{}.Colours[0] == RGBColour(0, 0, 0) &&
              TColourTables{}.Greys[0] == GreyColour(0, 0, 0));

TPaletteFile ParseRaw(const std::string& path, std::span<const uint8_t> bytes) {
  const char* const kComponents[] = {"red", "green", "blue"};
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] <= kLargestSixBitValue) continue;
    // Scaling such a value by four would wrap it into some unrelated dark colour; the file is
    // more likely an 8-bit palette or no palette at all, so it is refused rather than garbled.
    const std::size_t palette = k / kPaletteBytes;
    const std::size_t entry = (k % kPaletteBytes) / 3;
    NotAPalette(path, "it holds the value " + std::to_string(bytes[k]) + " (palette " +
                          std::to_string(palette + 1) + ", entry " + std::to_string(entry) + ", " +
                          kComponents[k % 3] +
                          "), above 63; a raw palette file holds 6-bit values 0 to 63 only.");
  }
  TPaletteFile file;
  file.Kind = TPaletteFileKind::Raw;
  const std::size_t count = bytes.size() / kPaletteBytes;
  const std::string name = NamePart(path);
  for (std::size_t p = 0; p < count; ++p) {
    TPaletteBytes palette{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(p * kPaletteBytes), kPaletteBytes,
                palette.begin());
    file.Palettes.push_back({count == 1 ? name : name + " #" + std::to_string(p + 1),
                             TablesFromBundlePalette(palette)});
  }
  return file;
}

// Palette files come from every kind of system: a line ends at LF (Unix), CR LF (Windows) or a
// CR alone (the classic Mac OS, and programs that still write its text files).
std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

// The text split into lines without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::string_view line = FirstLine(text);
    lines.push_back(line);
    text.remove_prefix(line.size());
    if (text.starts_with("\r\n"))
      text.remove_prefix(2);
    else if (!text.empty())
      text.remove_prefix(1);
  }
  return lines;
}

// Splits off the next blank-separated word of s.
std::string_view NextWord(std::string_view& s) {
  s = Trimmed(s);
  std::size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

// A line quoted for a message: short, and without bytes a message box would garble.
std::string Shown(std::string_view line) {
  std::string shown;
  for (char c : line.substr(0, 40))
    shown +=
        (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) ? '?' : c;
  return "\"" + shown + (line.size() > 40 ? "...\"" : "\"");
}

// Reads "red green blue" from the start of line into entry `index`; words after the three are
// left to the caller. Values must be whole numbers 0 to 255.
void ReadColour(const std::string& path, std::size_t lineNumber, std::string_view& rest,
                TColourTables& tables, int index) {
  const std::string_view line = rest;
  std::array<uint8_t, 3> rgb{};
  for (uint8_t& component : rgb) {
    const std::optional<int> value = WholeNumber<int>(NextWord(rest));
    if (!value || *value < 0 || *value > 255)
      NotAPalette(path, "line " + std::to_string(lineNumber) + ", " + Shown(line) +
                            ", is not a colour of three values 0 to 255.");
    component = static_cast<uint8_t>(*value);
  }
  SetEntry(tables, static_cast<std::size_t>(index), rgb[0], rgb[1], rgb[2]);
}

TPaletteFile ParseJasc(const std::string& path, const std::vector<std::string_view>& lines) {
  if (lines.size() < 3 || Trimmed(lines[1]) != "0100")
    NotAPalette(path, "it begins with JASC-PAL but its second line is not the version 0100.");
  const std::optional<int> count = WholeNumber<int>(Trimmed(lines[2]));
  if (!count || *count < 1 || *count > kPaletteSize)
    NotAPalette(path, "its colour count, " + Shown(lines[2]) + ", is not a number from 1 to 256.");

  TPaletteFile file;
  file.Kind = TPaletteFileKind::JascPal;
  TColourTables tables;
  std::size_t at = 3;
  for (int index = 0; index < *count; ++index, ++at) {
    if (at >= lines.size())
      NotAPalette(path, "it announces " + std::to_string(*count) + " colours but holds " +
                            std::to_string(index) + ".");
    std::string_view rest = lines[at];
    ReadColour(path, at + 1, rest, tables, index);
    // Some programs add an alpha value; it has no meaning for an indexed sprite.
    const std::string_view alpha = NextWord(rest);
    const std::optional<int> alphaValue = WholeNumber<int>(alpha);
    if ((!alpha.empty() && (!alphaValue || *alphaValue < 0 || *alphaValue > 255)) ||
        !Trimmed(rest).empty())
      NotAPalette(path, "line " + std::to_string(at + 1) + ", " + Shown(lines[at]) +
                            ", is not a colour of three values 0 to 255.");
  }
  for (; at < lines.size(); ++at)
    if (!Trimmed(lines[at]).empty())
      NotAPalette(path, "line " + std::to_string(at + 1) + ", " + Shown(lines[at]) +
                            ", follows the " + std::to_string(*count) +
                            " colours the file announces.");
  file.Palettes.push_back({NamePart(path), tables});
  return file;
}

TPaletteFile ParseGimp(const std::string& path, const std::vector<std::string_view>& lines) {
  TPaletteFile file;
  file.Kind = TPaletteFileKind::Gimp;
  TColourTables tables;
  int count = 0;
  for (std::size_t at = 1; at < lines.size(); ++at) {
    const std::string_view line = Trimmed(lines[at]);
    if (line.empty() || line.starts_with('#') || line.starts_with("Name:") ||
        line.starts_with("Columns:"))
      continue;
    if (count == kPaletteSize)
      NotAPalette(path, "it holds more than 256 colours (line " + std::to_string(at + 1) +
                            " is colour 257), and a sprite has only 256 palette indices.");
    std::string_view rest = line;
    ReadColour(path, at + 1, rest, tables, count);  // the words after the values are its name
    ++count;
  }
  if (count == 0) NotAPalette(path, "it begins with GIMP Palette but holds no colours.");
  file.Palettes.push_back({NamePart(path), tables});
  return file;
}

}  // namespace

TPaletteFile ParsePaletteFile(const std::string& path, std::span<const uint8_t> bytes) {
  if (bytes.size() > kLargestPaletteFileBytes)
    NotAPalette(path, "it is longer than " + std::to_string(kLargestPaletteFileBytes) + " bytes.");
  // A raw palette starts with a value of at most 63, and the text kinds start with a letter well
  // above it, so the first line alone tells a text palette from a raw one.
  const std::string_view text = WithoutByteOrderMark(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::string_view first = Trimmed(FirstLine(text));
  if (first == "JASC-PAL") return ParseJasc(path, Lines(text));
  if (first == "GIMP Palette") return ParseGimp(path, Lines(text));
  if (bytes.empty()) NotAPalette(path, "it is empty.");
  if (bytes.size() % kPaletteBytes != 0)
    NotAPalette(path, "it is " + std::to_string(bytes.size()) +
                          " bytes long, which is not a whole number of 768-byte raw palettes, "
                          "and it does not begin with JASC-PAL or GIMP Palette.");
  return ParseRaw(path, bytes);
}

TPaletteFile ReadPaletteFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  return ParsePaletteFile(path, bytes);
}
