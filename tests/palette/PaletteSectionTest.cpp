#include <gtest/gtest.h>

#include "palette/PaletteSection.h"
#include "tests/palette/PaletteTestHelpers.h"

namespace {
using Strings = std::vector<std::string>;
}  // namespace

TEST(PaletteSection, ReadsTheNamedSectionInFileOrderWhateverItsCase) {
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
  const std::string ini =
      "\xEF\xBB\xBF[Palettes]\r\nDefaultBundleFile=palettes.dat\r\nNight_Sky=4\r\n";
  EXPECT_EQ(Pairs(ReadIniSection(ini, "Palettes")),
            (Strings{"DefaultBundleFile=palettes.dat", "Night_Sky=4"}));
}

TEST(PaletteSection, RepeatedKeyKeepsItsFirstPlaceAndFirstValue) {
  const std::string ini =
      "[Palettes]\n"
      "Meadow=1\n"
      "Dusk=2\n"
      "MEADOW=5\n"
      "meadow=6\n";
  EXPECT_EQ(Pairs(ReadIniSection(ini, "Palettes")), (Strings{"Meadow=1", "Dusk=2"}));
}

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
  const std::string ini = "[Palettes]\nA=1\n[X]\nC=3\n[PALETTES]\nB=2\nA=9\n";
  EXPECT_EQ(Pairs(ReadIniSection(ini, "Palettes")), (Strings{"A=1", "B=2"}));
}

TEST(PaletteSection, AbsentOrEmptySectionGivesNoLines) {
  EXPECT_TRUE(ReadIniSection("", "Palettes").empty());
  EXPECT_TRUE(ReadIniSection("[Other]\nA=1\n", "Palettes").empty());
  EXPECT_TRUE(ReadIniSection("[Palettes]\nA=\nB=\n", "Palettes").empty());
  EXPECT_TRUE(ReadIniSection("[Palettes2]\nA=1\n", "Palettes").empty());
}

TEST(PaletteSection, FindsValuesByNameWithoutRegardToCase) {
  const std::vector<TIniLine> lines = ReadIniSection("[Palettes]\nbundlecount=3\n", "Palettes");
  EXPECT_EQ(FindIniValue(lines, "BundleCount"), "3");
  EXPECT_EQ(FindIniValue(lines, "Default"), std::nullopt);
}
