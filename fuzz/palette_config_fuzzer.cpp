// The palette configuration on arbitrary text: the "Palettes" section as the INI reader gives it,
// the three settings and the palette entries read by position, and every integer text checked
// against a second integer reader built on std::from_chars.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "palette/IntegerText.h"
#include "palette/PaletteSection.h"

namespace {
constexpr const char* kTarget = "palette_config_fuzzer";

int DigitOf(char c, int base) {
  int d = 99;
  if (c >= '0' && c <= '9') d = c - '0';
  if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

// The same integer syntax read another way: find the digits, then the longest run of them whose
// value fits, by std::from_chars.
bool ReferenceInteger(std::string_view text, int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (text.substr(i, 1) == "$") {
    base = 16;
    i += 1;
  } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
    base = 16;
    i += 2;
  }
  std::size_t end = i;
  while (end < text.size() && DigitOf(text[end], base) >= 0) ++end;
  // Leading zeros add nothing; past them, no value that fits has more than 32 digits.
  std::size_t significant = i;
  while (significant < end && text[significant] == '0') ++significant;
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  std::size_t used = i;
  uint64_t magnitude = 0;
  for (std::size_t j = std::min(end, significant + 33); j > i; --j) {
    uint64_t v = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + j, v, base);
    if (ec == std::errc() && ptr == text.data() + j && v <= limit) {
      used = j;
      magnitude = v;
      break;
    }
  }
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                        : static_cast<int64_t>(magnitude));
  return used > i && used == text.size();
}

void CheckInteger(std::string_view text) {
  int32_t got = 12345, want = 54321;
  const bool ok = ParseInteger(text, got);
  const bool wantOk = ReferenceInteger(text, want);
  FUZZ_CHECK(kTarget, ok == wantOk && got == want,
             "integer text \"" + std::string(text) + "\": got " + std::to_string(got) + " (" +
                 (ok ? "accepted" : "refused") + "), expected " + std::to_string(want) + " (" +
                 (wantOk ? "accepted" : "refused") + ")");
}
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Whether some line of the text starts (after blanks, and after a byte-order mark on the first
// line) with `name` followed by blanks and "=". Every key the section yields must come from
// such a line; a key made out of the middle of a line means a line was split.
bool SomeLineStartsWithKey(std::string_view text, std::string_view name) {
  text = text.substr(0, text.find('\0'));  // the reader stops at a NUL, like a C string
  bool first = true;
  while (!text.empty() || first) {
    const std::size_t cut = text.find('\n');
    std::string_view line = text.substr(0, cut);
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    if (first && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    first = false;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.substr(0, name.size()) != name) continue;
    line.remove_prefix(name.size());
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() == '=') return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckInteger(std::string_view(text).substr(0, 64));

  const std::vector<TIniLine> lines = ReadIniSection(text, "Palettes");
  // Section names do not depend on case.
  const std::vector<TIniLine> again = ReadIniSection(text, "pALETTES");
  FUZZ_CHECK(kTarget, again.size() == lines.size(), "the section name's case changed the lines");

  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(kTarget, !lines[i].Value.empty(), "a line with an empty value");
    // A line is split at its first "=": a name never holds one.
    FUZZ_CHECK(kTarget, lines[i].Name.find('=') == std::string::npos,
               "the key \"" + lines[i].Name + "\" holds a \"=\"");
    FUZZ_CHECK(kTarget, SomeLineStartsWithKey(text, lines[i].Name),
               "the key \"" + lines[i].Name + "\" does not start any line of the text");
    FUZZ_CHECK(kTarget, lines[i].Name == again[i].Name && lines[i].Value == again[i].Value,
               "the section name's case changed a line");
    for (std::size_t j = 0; j < i; ++j)
      FUZZ_CHECK(kTarget, !SameNameIgnoringCase(lines[i].Name, lines[j].Name),
                 "the key \"" + lines[i].Name + "\" gave two lines");
    std::string upper = lines[i].Name;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const std::optional<std::string> found = FindIniValue(lines, upper);
    FUZZ_CHECK(kTarget, found && *found == lines[i].Value, "a key is not found by its name");
    CheckInteger(lines[i].Value);
  }

  // The palette list as the window reads it: three settings by name, then BundleCount entries by
  // position, stopping at the first missing line or bad number.
  constexpr std::size_t kFirstEntry = 3;
  int32_t bundleCount = 0, defaultNumber = 0;
  if (!ParseInteger(FindIniValue(lines, "BundleCount").value_or(""), bundleCount) ||
      !ParseInteger(FindIniValue(lines, "Default").value_or(""), defaultNumber) ||
      defaultNumber < 1 || bundleCount < 1)
    return 0;
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  int selection = 0;
  bool complete = true;
  for (int32_t i = 0; i < bundleCount; ++i) {
    const std::size_t position = kFirstEntry + static_cast<std::size_t>(i);
    if (position >= lines.size()) {
      complete = false;
      break;
    }
    std::string name = lines[position].Name;
    for (char& c : name)
      if (c == '_') c = ' ';
    names.push_back(name);
    int32_t number = 0;
    const bool read = ParseInteger(lines[position].Value, number);
    numbers.push_back(number);
    if (number == defaultNumber) selection = i;
    if (!read) {
      complete = false;
      break;
    }
  }
  FUZZ_CHECK(kTarget, names.size() <= lines.size() - std::min(lines.size(), kFirstEntry),
             "more entries than lines");
  if (complete) {
    FUZZ_CHECK(kTarget, static_cast<int32_t>(names.size()) == bundleCount, "entries missing");
    FUZZ_CHECK(kTarget, selection >= 0 && selection < bundleCount, "selection outside the list");
  }
  return 0;
}
