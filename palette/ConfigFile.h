#pragma once
// Where the palette configuration lives: beside the executable, named after it with ".ini".
#include <optional>
#include <string>

// The configuration file name for an executable path: the path without a trailing ".exe" (any
// case), plus ".ini". "/opt/shp/shp-editor" gives "/opt/shp/shp-editor.ini".
std::string ConfigFileNameFor(const std::string& executablePath);

// The configuration file that exists for an executable path: the exact name first, else a file in
// the executable's folder whose name matches it without regard to (ASCII) case (the first such
// name in sorted order, so the choice is the same every run). Nothing when there is none.
std::optional<std::string> FindConfigFile(const std::string& executablePath);
