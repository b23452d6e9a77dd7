/*
 * Turns a recovery description into text and back. Formatting escapes the path and writes the
 * versions as space-separated fields; parsing splits the text into lines, then a version into
 * fields, and undoes the escapes. The parsing helpers return nothing on malformed input, and
 * ParseRecoveryInfo passes that on, so a caller gets a whole description or none.
 */
#include "recovery/RecoveryInfo.h"

#include <optional>
#include <vector>

#include "base/WholeNumber.h"

namespace {

constexpr std::string_view kFirstLine = "shp-editor recovery 1";
constexpr char kHex[] = "0123456789abcdef";

// A path may hold any byte but NUL, line breaks included; escaping keeps it on one line.
std::string Escape(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    // The space is escaped too, so "my tank%.shp" becomes "my%20tank%25.shp". Escaping % itself is
    // what lets Unescape reverse this without ambiguity.
    if (c > 0x20 && c < 0x7f && c != '%') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" is refused, while "%41" just fits and gives "A".
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string FormatVersion(const TCopyVersion& v) {
  char hash[17];
  // Highest digit first: i = 0 shifts by 60 and i = 15 by 0. Leading zeros are kept, as
  // ParseVersion insists on exactly 16 digits.
  for (int i = 0; i < 16; ++i) hash[i] = kHex[(v.Hash >> (60 - 4 * i)) & 15];
  hash[16] = '\0';
  return std::to_string(v.WrittenMs) + ' ' + std::to_string(v.Size) + ' ' + hash;
}

// Empty parts are kept, so a doubled space in a version makes a fourth field and is refused. The
// parts are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<TCopyVersion> ParseVersion(std::string_view text) {
  const std::vector<std::string_view> fields = Split(text, ' ');
  if (fields.size() != 3 || fields[2].size() != 16) return std::nullopt;
  const std::optional<int64_t> written = WholeNumber<int64_t>(fields[0]);
  const std::optional<uint64_t> size = WholeNumber<uint64_t>(fields[1]);
  const std::optional<uint64_t> hash = WholeNumber<uint64_t>(fields[2], 16);
  if (!written || !size || !hash) return std::nullopt;
  return TCopyVersion{*written, *size, *hash};
}

}  // namespace

std::string FormatRecoveryInfo(const TRecoveryInfo& info) {
  std::string text(kFirstLine);
  text += "\noriginal " + Escape(info.Original);
  text += "\ncurrent " + FormatVersion(info.Current);
  if (info.Previous) text += "\nprevious " + FormatVersion(*info.Previous);
  text += '\n';
  return text;
}

std::optional<TRecoveryInfo> ParseRecoveryInfo(std::string_view text) {
  // Every line ends in a line break, so a description cut short anywhere is refused.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  // The final line break is dropped first; otherwise Split would add an empty last part, and three
  // lines would count as four.
  std::vector<std::string_view> lines = Split(text.substr(0, text.size() - 1), '\n');
  if (lines.size() < 3 || lines.size() > 4 || lines[0] != kFirstLine) return std::nullopt;

  TRecoveryInfo info;
  constexpr std::string_view kOriginal = "original ", kCurrent = "current ",
                             kPrevious = "previous ";
  if (!lines[1].starts_with(kOriginal)) return std::nullopt;
  const std::optional<std::string> original = Unescape(lines[1].substr(kOriginal.size()));
  if (!original) return std::nullopt;
  info.Original = *original;

  if (!lines[2].starts_with(kCurrent)) return std::nullopt;
  const std::optional<TCopyVersion> current = ParseVersion(lines[2].substr(kCurrent.size()));
  if (!current) return std::nullopt;
  info.Current = *current;

  if (lines.size() == 4) {
    if (!lines[3].starts_with(kPrevious)) return std::nullopt;
    info.Previous = ParseVersion(lines[3].substr(kPrevious.size()));
    // A malformed previous version refuses the whole description instead of passing for an absent
    // one.
    if (!info.Previous) return std::nullopt;
  }
  return info;
}
