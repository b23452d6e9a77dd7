#pragma once
// Palette files a user opens directly, without listing them in the configuration file:
//   raw        768 bytes per palette, red, green and blue of each of the 256 entries as 6-bit
//              values 0 to 63 (the game's own files); a longer file is a bundle of such palettes
//   JASC-PAL   the text palette of Paint Shop Pro and many pixel editors: "JASC-PAL", "0100", a
//              colour count, then one "red green blue" line per colour, 8-bit values
//   GIMP       the .gpl text palette: "GIMP Palette", optional Name:/Columns: lines and #
//              comments, then "red green blue [name]" lines, 8-bit values
// The kind is told by the content, not by the name: the text kinds by their first line, raw files
// by their length. Text palettes of fewer than 256 colours leave the remaining entries black.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "palette/ColourTables.h"

enum class TPaletteFileKind { Raw, JascPal, Gimp };

struct TPaletteFileEntry {
  // The file's name without its folder; " #k" is added (k from 1) for each palette of a raw file
  // that holds more than one.
  std::string Name;
  TColourTables Tables;
};

struct TPaletteFile {
  TPaletteFileKind Kind = TPaletteFileKind::Raw;
  std::vector<TPaletteFileEntry> Palettes;  // never empty
};

// Largest palette file read: 4096 raw palettes. Anything longer is no palette a user would pick
// from a list, and the limit keeps a huge file from flooding the selector.
inline constexpr std::size_t kLargestPaletteFileBytes = 4096 * kPaletteBytes;

// Reads the palette file at path (in the system's encoding). Throws EInOutError naming the file
// when it cannot be opened or read, is a folder, or is not a regular file (a pipe or a device is
// refused at once, never waited on); throws EFormatError naming the file and saying what is wrong
// when its content is not a palette of one of the kinds above.
TPaletteFile ReadPaletteFile(const std::string& path);

// The same from bytes already read; path names the file in messages and entry names.
TPaletteFile ParsePaletteFile(const std::string& path, std::span<const uint8_t> bytes);
