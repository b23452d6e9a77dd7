#include "palette/PaletteSection.h"

#include <ini.h>

#include <unordered_set>

namespace {
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct TSectionReader {
  std::string_view Section;
  std::vector<TIniLine> Lines;
  // Names already met, including those whose first value was empty and so gave no line: a later
  // non-empty occurrence must not bring them back.
  std::unordered_set<std::string> Seen;  // lower-case names
};

int OnIniValue(void* user, const char* section, const char* name, const char* value) {
  auto& reader = *static_cast<TSectionReader*>(user);
  if (!SameNameIgnoringCase(section, reader.Section)) return 1;
  std::string key(name);
  for (char& c : key) c = AsciiLower(c);
  if (!reader.Seen.insert(std::move(key)).second) return 1;
  if (*value != '\0') reader.Lines.push_back({name, value});
  return 1;
}
}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::vector<TIniLine> ReadIniSection(const std::string& iniText, std::string_view section) {
  TSectionReader reader{section, {}, {}};
  // Syntax errors only skip the faulty lines; what could be read is used.
  ini_parse_string(iniText.c_str(), OnIniValue, &reader);
  return std::move(reader.Lines);
}

std::optional<std::string> FindIniValue(const std::vector<TIniLine>& lines, std::string_view name) {
  for (const TIniLine& line : lines)
    if (SameNameIgnoringCase(line.Name, name)) return line.Value;
  return std::nullopt;
}
