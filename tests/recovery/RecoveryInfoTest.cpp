// The description beside a recovery copy: written and read back, and refused when it is not one
// the editor wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recovery/RecoveryInfo.h"

namespace {

TEST(RecoveryInfo, ReadsBackWhatWasWritten) {
  const TCopyVersion first{1718000000123, 1234, 0x0123456789abcdefULL};
  const TCopyVersion second{1718000009999, 0, 0xffffffffffffffffULL};
  const std::vector<TRecoveryInfo> cases = {
      {"/home/ann/tank.shp", first, std::nullopt},
      {"/home/ann/tank.shp", second, first},
      // Any byte a file name may hold: blanks, %, line breaks, UTF-8, control characters.
      {"/tmp/a b/100%\nnew\r\tline/\xc3\xa9t\xc3\xa9\x01.shp", first, second},
      {"relative name", {-5, 1, 2}, std::nullopt},
      {"", first, std::nullopt},
  };
  for (const TRecoveryInfo& info : cases) {
    const std::string text = FormatRecoveryInfo(info);
    // One item a line, whatever the name holds.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), info.Previous ? 4 : 3) << text;
    EXPECT_EQ(ParseRecoveryInfo(text), info) << text;
  }
}

TEST(RecoveryInfo, RefusesAnythingElse) {
  const std::string good =
      "shp-editor recovery 1\n"
      "original /a.shp\n"
      "current 5 10 00000000000000ff\n";
  ASSERT_TRUE(ParseRecoveryInfo(good));
  const std::vector<std::string> bad = {
      "",
      good.substr(0, good.size() - 1),  // cut short
      good.substr(0, good.size() - 10),
      "shp-editor recovery 2\noriginal /a.shp\ncurrent 5 10 00000000000000ff\n",
      "shp-editor recovery 1\ncurrent 5 10 00000000000000ff\noriginal /a.shp\n",
      "shp-editor recovery 1\noriginal /a%zz.shp\ncurrent 5 10 00000000000000ff\n",
      "shp-editor recovery 1\noriginal /a%4\ncurrent 5 10 00000000000000ff\n",
      "shp-editor recovery 1\noriginal /a.shp\ncurrent 5 10 ff\n",
      "shp-editor recovery 1\noriginal /a.shp\ncurrent 5 -10 00000000000000ff\n",
      "shp-editor recovery 1\noriginal /a.shp\ncurrent 5 10 00000000000000fg\n",
      "shp-editor recovery 1\noriginal /a.shp\ncurrent 5  10 00000000000000ff\n",
      "shp-editor recovery 1\noriginal /a.shp\ncurrent 5 10 00000000000000ff 7\n",
      good + "later 5 10 00000000000000ff\n",
      good + "previous 5 10 00000000000000ff\nprevious 5 10 00000000000000ff\n",
      std::string("shp-editor recovery 1\0\n", 23),
  };
  for (const std::string& text : bad) EXPECT_FALSE(ParseRecoveryInfo(text)) << text;
}

}  // namespace
