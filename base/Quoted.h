#pragma once
// File names in messages stand in double quotes, so that a name with blanks, or an empty one,
// reads as one name.
#include <string>

inline std::string Quoted(const std::string& fileName) { return "\"" + fileName + "\""; }
