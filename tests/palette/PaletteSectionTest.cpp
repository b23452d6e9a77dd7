/*
 * Hands short configuration texts to ReadIniSection and compares the name and value lines it
 * returns with the expected ones. Most tests pass the result through Pairs, which joins each line
 * as "name=value", so order, spelling and number of lines are compared at once. The last test
 * hands the reader's result on to FindIniValue, as a lookup by name works on lines already read.
 * Each text is built in memory and no state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "palette/PaletteSection.h"
#include "tests/palette/PaletteTestHelpers.h"

namespace {
using Strings = std::vector<std::string>;
}  // namespace

TEST(PaletteSection, ReadsTheNamedSectionInFileOrderWhateverItsCase) {
  // "Stray" stands before any section and "A" and "B" in other ones, so none of them may show up.
  // The blanks around the first "=" must go as well.
  const std::string ini =
      "Stray=1\n"
      "[Other]\nA=1\n"
      "[palettes]\n"
      "DefaultBundleFile = palettes.dat\n"
      "BundleCount=3\n"
      "; a comment\n"
      "Default=2\n"
      "Harbour_Dusk=2\n"
      "[Later]\nB=2\n";
  EXPECT_EQ(
      Pairs(ReadIniSection(ini, "Palettes")),
      (Strings{"DefaultBundleFile=palettes.dat", "BundleCount=3", "Default=2", "Harbour_Dusk=2"}));
}

// Configuration files written on other systems: a byte-order mark and CR LF line ends.
TEST(PaletteSection, ByteOrderMarkAndCarriageReturnsAreNotPartOfNamesOrValues) {
  // A mark left in place would keep the first line from starting with "[", and the section would
  // not be found. A carriage return left in place would turn the value "4" into "4\r".
  const std::string ini =
      "\xEF\xBB\xBF[Palettes]\r\nDefaultBundleFile=palettes.dat\r\nNight_Sky=4\r\n";
  EXPECT_EQ(Pairs(ReadIniSection(ini, "Palettes")),
            (Strings{"DefaultBundleFile=palettes.dat", "Night_Sky=4"}));
}

// One line of the section each: the name is what stands before the first "=", the value all that
// follows it, blanks around either dropped. Nothing else in a line has a meaning of its own.
TEST(PaletteSection, LineSplitsAtItsFirstEqualsSignAndKeepsTheRestAsWritten) {
  struct Case {
    const char* line;
    // Joined by a bar because "=" would hide a wrong split: "Sum" with "1=2" and "Sum=1" with "2"
    // would both read "Sum=1=2". An empty list means that the line gives nothing.
    Strings expected;  // name|value
  };
  // A ";" or "#" makes a comment only as the first character after leading blanks; further on it
  // belongs to the name or value, as in "Dusk;_Night=3". Quotes stay part of the value, and a
  // colon does not replace the "=".
  const Case cases[] = {
      {"Harbour:_Dusk=2", {"Harbour:_Dusk|2"}},
      {"Night_Sky : blue = 4", {"Night_Sky : blue|4"}},
      {"Sum=1=2", {"Sum|1=2"}},
      {"Meadow=1 ; green", {"Meadow|1 ; green"}},
      {"Meadow=1;green", {"Meadow|1;green"}},
      {"Meadow=1 # green", {"Meadow|1 # green"}},
      {"DefaultBundleFile=\"my palettes.pal\"", {"DefaultBundleFile|\"my palettes.pal\""}},
      {"Quoted='2'", {"Quoted|'2'"}},
      {" \t Dusk \t = \t 2 \t ", {"Dusk|2"}},
      {"Dusk;_Night=3", {"Dusk;_Night|3"}},
      {"Dusk: 2", {}},
      {"Dusk 2", {}},
      {"; Dusk=2", {}},
      {"  # Dusk=2", {}},
      {"Dusk=  ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Strings got;
    for (const TIniLine& line :
         ReadIniSection("[Palettes]\n" + std::string(c.line) + "\n", "Palettes"))
      got.push_back(line.Name + "|" + line.Value);
    EXPECT_EQ(got, c.expected);
  }
}

// A section line names the section up to its first "]"; one without a "]" changes nothing.
TEST(PaletteSection, SectionLineEndsAtItsClosingBracket) {
  EXPECT_EQ(Pairs(ReadIniSection("[ Palettes ] ; the list\nA=1\n", "Palettes")), Strings{"A=1"});
  // "[Other" does not end the section being read, so B still belongs to Palettes.
  EXPECT_EQ(Pairs(ReadIniSection("[Palettes]\nA=1\n[Other\nB=2\n", "Palettes")),
            (Strings{"A=1", "B=2"}));
  // The unclosed "[Palettes" opens nothing, which leaves A in Other.
  EXPECT_TRUE(ReadIniSection("[Other]\n[Palettes\nA=1\n", "Palettes").empty());
}

// Names that differ only in case are the same key, and the spelling met first is the one returned.
TEST(PaletteSection, RepeatedKeyKeepsItsFirstPlaceAndFirstValue) {
  const std::string ini =
      "[Palettes]\n"
      "Meadow=1\n"
      "Dusk=2\n"
      "MEADOW=5\n"
      "meadow=6\n";
  EXPECT_EQ(Pairs(ReadIniSection(ini, "Palettes")), (Strings{"Meadow=1", "Dusk=2"}));
}

// A key with an empty value still takes up its name: "Meadow=" gives no line, yet "Meadow=3"
// counts as its repeat and is dropped.
TEST(PaletteSection, EmptyValueGivesNoLineAndLaterValuesDoNotRevive) {
  const std::string ini =
      "[Palettes]\n"
      "A=1\n"
      "Meadow=\n"
      "B=2\n"
      "Meadow=3\n";
  EXPECT_EQ(Pairs(ReadIniSection(ini, "Palettes")), (Strings{"A=1", "B=2"}));
}

TEST(PaletteSection, SectionMetTwiceIsReadAsOne) {
  // The rule for repeated keys spans both parts: A=9 in the second loses to A=1 in the first. C,
  // which stands between them, stays out.
  const std::string ini = "[Palettes]\nA=1\n[X]\nC=3\n[PALETTES]\nB=2\nA=9\n";
  EXPECT_EQ(Pairs(ReadIniSection(ini, "Palettes")), (Strings{"A=1", "B=2"}));
}

TEST(PaletteSection, AbsentOrEmptySectionGivesNoLines) {
  EXPECT_TRUE(ReadIniSection("", "Palettes").empty());
  EXPECT_TRUE(ReadIniSection("[Other]\nA=1\n", "Palettes").empty());
  EXPECT_TRUE(ReadIniSection("[Palettes]\nA=\nB=\n", "Palettes").empty());
  // The whole section name has to match; a common beginning is not enough.
  EXPECT_TRUE(ReadIniSection("[Palettes2]\nA=1\n", "Palettes").empty());
}

TEST(PaletteSection, FindsValuesByNameWithoutRegardToCase) {
  const std::vector<TIniLine> lines = ReadIniSection("[Palettes]\nbundlecount=3\n", "Palettes");
  EXPECT_EQ(FindIniValue(lines, "BundleCount"), "3");
  // A missing name gives nullopt, not an empty text.
  EXPECT_EQ(FindIniValue(lines, "Default"), std::nullopt);
}
