#pragma once
#include <string>

// Writes the demo sprite, the palette bundle and the INI file into folder. Returns an empty string
// on success, else what went wrong.
std::string WriteSampleData(const std::string& folder);
