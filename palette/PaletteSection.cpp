#include "palette/PaletteSection.h"

#include <ini.h>

#include <algorithm>
#include <cstring>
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

// Hands the parser one line of the text at a time, each standing on its own:
//  - The parser's line buffer is short (a couple of hundred bytes), and its own string reader
//    carries on with the rest of a longer line as if it were a line of its own, so the tail of a
//    long comment or value could turn into a key. Here a line that does not fit is cut and the
//    rest of it dropped: a long line stays one line.
//  - Blanks at the start of a line are dropped. The parser would take an indented line for the
//    continuation of the key before it, which swallows indented keys, and for a key longer than
//    its name buffer reports the continuation under a cut name, a key of its own.
char* ReadWholeLine(char* buffer, int size, void* stream) {
  std::string_view& rest = *static_cast<std::string_view*>(stream);
  // The blanks the parser itself skips: those of isspace() but the line feed.
  const std::size_t start = rest.find_first_not_of(" \t\v\f\r");
  rest.remove_prefix(start == std::string_view::npos ? rest.size() : start);
  if (rest.empty() || size < 2) return nullptr;
  const std::size_t end = rest.find('\n');
  const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
  const std::size_t kept = std::min(length, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, rest.data(), kept);
  buffer[kept] = '\0';
  rest.remove_prefix(length);
  return buffer;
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
  // Syntax errors only skip the faulty lines; what could be read is used. The text ends at a NUL
  // byte, as a C string does.
  std::string_view rest(iniText.c_str());
  ini_parse_stream(ReadWholeLine, &rest, OnIniValue, &reader);
  return std::move(reader.Lines);
}

std::optional<std::string> FindIniValue(const std::vector<TIniLine>& lines, std::string_view name) {
  for (const TIniLine& line : lines)
    if (SameNameIgnoringCase(line.Name, name)) return line.Value;
  return std::nullopt;
}
