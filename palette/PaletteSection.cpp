#include "palette/PaletteSection.h"

#include <cstddef>
#include <unordered_set>

#include "palette/TextTrim.h"

namespace {
// Only this many bytes of a line, after its leading blanks, are read; the rest of a longer line is
// dropped, so a long line stays one line and its tail never turns into a key.
constexpr std::size_t kIniLineLimit = 200;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}
}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::vector<TIniLine> ReadIniSection(const std::string& iniText, std::string_view section) {
  std::vector<TIniLine> lines;
  // Names already met, including those whose first value was empty and so gave no line: a later
  // non-empty occurrence must not bring them back.
  std::unordered_set<std::string> seen;  // lower-case names
  bool inSection = false;

  std::string_view rest = WithoutByteOrderMark(iniText.c_str());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    line = Trimmed(Trimmed(line).substr(0, kIniLineLimit));
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;

    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close != std::string_view::npos)
        inSection = SameNameIgnoringCase(Trimmed(line.substr(1, close - 1)), section);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (!seen.insert(LowerCase(name)).second) continue;
    if (!value.empty()) lines.push_back({std::string(name), std::string(value)});
  }
  return lines;
}

std::optional<std::string> FindIniValue(const std::vector<TIniLine>& lines, std::string_view name) {
  for (const TIniLine& line : lines)
    if (SameNameIgnoringCase(line.Name, name)) return line.Value;
  return std::nullopt;
}
