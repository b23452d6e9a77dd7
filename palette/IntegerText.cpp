/*
 * Reads the sign and base prefix first, then gathers digits in 64 bits until one is refused or the
 * text ends.
 */
#include "palette/IntegerText.h"

namespace {
int DigitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  // Refuses digits too large for the base: 'a' gives 10, valid in base 16 but not in base 10.
  return d < base ? d : -1;
}
}  // namespace

bool ParseInteger(std::string_view text, int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }

  // The magnitude may reach 2^31 only for a negative number.
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t magnitude = 0;
  std::size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    const int d = DigitValue(text[i], base);
    // Tested before the digit is added: "2147483648" stops at 214748364, because the final 8 would
    // pass the limit.
    if (d < 0 || magnitude * base + d > limit) break;
    magnitude = magnitude * base + d;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  // A lone sign or prefix has no digits and fails, as does a trailing space.
  return digits > 0 && i == text.size();
}
