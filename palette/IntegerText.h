#pragma once
// Integers as the configuration file writes them.
#include <cstdint>
#include <string_view>

// Converts `text`: leading spaces, an optional sign, then decimal digits, or hexadecimal digits
// after "$", "0x" or "0X". The whole text must be used and the value must lie in the signed 32-bit
// range. Returns whether it succeeded; `value` is set either way. When the text breaks off, `value`
// is what the digits before the first refused character make (0 when there are none); a digit that
// would leave the 32-bit range counts as refused, so an overflowing text fails with the value of
// the digits before it. Hexadecimal digits are a magnitude like decimal ones: "$FFFFFFFF" is out
// of range, not -1.
bool ParseInteger(std::string_view text, int32_t& value);
