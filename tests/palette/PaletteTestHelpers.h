#pragma once
// Small readers shared by the palette tests.
#include <string>
#include <vector>

#include "palette/BundleFile.h"
#include "palette/PaletteSection.h"
#include "shp/Errors.h"

// The lines of a palette section as "name=value" texts, in order.
inline std::vector<std::string> Pairs(const std::vector<TIniLine>& lines) {
  std::vector<std::string> out;
  for (const TIniLine& line : lines) out.push_back(line.Name + "=" + line.Value);
  return out;
}

// The message of the EInOutError that reading a bundle palette raises, or "" when it reads.
inline std::string ReadError(const std::string& file, int32_t position) {
  try {
    ReadBundlePalette(file, position);
  } catch (const EInOutError& e) {
    return e.what();
  }
  return "";
}
