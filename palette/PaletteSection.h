#pragma once
// The "Palettes" section of the configuration file as an ordered list of name=value lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TIniLine {
  std::string Name;
  std::string Value;
};

// Lines of section `section` in `iniText`, in file order. Section and key names are compared
// without regard to (ASCII) case; a section that appears more than once is read as one. The INI
// parser hands over every occurrence of a key; a key met again keeps the place and the value of
// its first occurrence, as a lookup by name would return it. A key whose value is empty gives no
// line, so it does not take up a position. Every line stands on its own: an indented line is not
// the continuation of the one before, and a line too long for the parser is cut, never split in
// two. Blanks around names and values, comments and the other finer points of syntax are the
// parser's (inih).
std::vector<TIniLine> ReadIniSection(const std::string& iniText, std::string_view section);

// The value of `name` (any case) in `lines`, or nothing when no line has that name.
std::optional<std::string> FindIniValue(const std::vector<TIniLine>& lines, std::string_view name);

bool SameNameIgnoringCase(std::string_view a, std::string_view b);
