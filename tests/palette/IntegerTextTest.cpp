#include <gtest/gtest.h>

#include <climits>

#include "palette/IntegerText.h"

TEST(IntegerText, ConvertsTheWholeTextOrReportsWhereItBrokeOff) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      // Accepted forms.
      {"0", true, 0},
      {"42", true, 42},
      {"007", true, 7},
      {"   42", true, 42},
      {"+7", true, 7},
      {"-7", true, -7},
      {"$1F", true, 31},
      {"$1f", true, 31},
      {"0x1f", true, 31},
      {"0X1F", true, 31},
      {"-$10", true, -16},
      {" -0x10", true, -16},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"$7FFFFFFF", true, INT32_MAX},
      {"-$80000000", true, INT32_MIN},
      // Texts that break off keep the value of the digits before the stop.
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"two", false, 0},
      {"3x", false, 3},
      {"4a", false, 4},
      {"42 ", false, 42},
      {"1 2", false, 1},
      {"\t42", false, 0},
      {"+-1", false, 0},
      {"$1G", false, 1},
      {"1.5", false, 1},
      // Out of the 32-bit range: the digit that would overflow is where it stops.
      {"2147483648", false, 214748364},
      {"-2147483649", false, -214748364},
      {"99999999999", false, 999999999},
      {"$80000000", false, 0x8000000},
      {"$FFFFFFFF", false, 0xFFFFFFF},
  };
  for (const Case& c : cases) {
    int32_t value = 12345;
    EXPECT_EQ(ParseInteger(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}
