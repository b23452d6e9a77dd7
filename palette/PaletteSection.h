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

// Lines of section `section` in `iniText`, in file order. The rules, all of them:
//  - Lines end at a line feed; the text ends at a NUL byte, as a C string does. A byte-order
//    mark before the first line is dropped. Blanks (space, tab, CR, VT, FF) around a line, a
//    name or a value are not part of it. Every line stands on its own: an indented line is not
//    the continuation of the one before. Only the first 200 bytes of a line after its leading
//    blanks are read; the rest is dropped, so a long line's tail never turns into a key.
//  - A line starting with ";" or "#" is a comment. A line starting with "[" names the section
//    that the lines after it belong to, up to its first "]"; without a "]" it is skipped.
//  - Any other line is split at its first "=" into name and value; without one it is skipped.
//    Everything after that "=" is the value, ":", ";", "=" and quotes included: a name such as
//    "Harbour:_Dusk" or a value such as "4 ; blue" is read as written.
//  - Section and key names are compared without regard to (ASCII) case; a section that appears
//    more than once is read as one. A key met again keeps the place and the value of its first
//    occurrence, as a lookup by name would return it. A key whose value is empty gives no line,
//    so it does not take up a position, and does not come back with a later value.
std::vector<TIniLine> ReadIniSection(const std::string& iniText, std::string_view section);

// The value of `name` (any case) in `lines`, or nothing when no line has that name.
std::optional<std::string> FindIniValue(const std::vector<TIniLine>& lines, std::string_view name);

bool SameNameIgnoringCase(std::string_view a, std::string_view b);
