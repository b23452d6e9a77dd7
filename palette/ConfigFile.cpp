/*
 * Derives the configuration file's path from the executable's and looks for it on disk. An exact
 * hit is returned at once; only a miss leads to a scan of the folder.
 */
#include "palette/ConfigFile.h"

#include <filesystem>
#include <system_error>

#include "palette/PaletteSection.h"

namespace fs = std::filesystem;

std::string ConfigFileNameFor(const std::string& executablePath) {
  std::string base = executablePath;
  const std::string_view ext = ".exe";
  // The size test comes first because the subtraction would wrap for a path shorter than the
  // extension.
  if (base.size() >= ext.size() &&
      SameNameIgnoringCase(std::string_view(base).substr(base.size() - ext.size()), ext))
    base.resize(base.size() - ext.size());
  return base + ".ini";
}

std::optional<std::string> FindConfigFile(const std::string& executablePath) {
  const fs::path wanted(ConfigFileNameFor(executablePath));
  std::error_code ec;
  if (fs::is_regular_file(wanted, ec)) return wanted.string();

  // A bare file name has an empty parent path, so the current folder is scanned instead.
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  const std::string name = wanted.filename().string();
  std::optional<std::string> best;
  fs::directory_iterator it(folder, ec), end;
  // An error opening or advancing the listing ends the scan without throwing, keeping the best
  // match so far.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (!SameNameIgnoringCase(candidate, name)) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (!best || candidate < fs::path(*best).filename().string()) best = it->path().string();
  }
  return best;
}
