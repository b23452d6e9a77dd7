#pragma once
// A number that must be the whole of a text: digits of `base` only (after a "-" for a signed T),
// no blanks, no "+", no "0x", nothing after the last digit, and in the range of T. Nothing when
// the text is not such a number.
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

template <typename T>
std::optional<T> WholeNumber(std::string_view text, int base = 10) {
  T value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}
