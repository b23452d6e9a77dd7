/*
 * Runs the window's palette start-up step on configuration files written into a temporary folder,
 * then checks the selector, the colour and grey tables and whether the bundle read error was
 * raised. The fixture points a scripted platform's executable into that folder and puts a bundle
 * of four palettes there. A test writes its configuration before loading, since the step looks for
 * it beside the executable. Configuration text numbers palettes from 1 while the checks count
 * bundle positions from 0, so entry value 2 is position 1.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "app/window/EditorFormUnit.h"
#include "palette/ColourTables.h"
#include "shp/Errors.h"
#include "tests/app/support/ScriptedPlatform.h"
#include "tests/palette/PaletteFixtures.h"

namespace {
// What the colour tables should hold afterwards: a bundle position, or one of these.
constexpr int kRandom = -1;
constexpr int kBlack = -2;

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty: an empty one is found at every position
// and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
    text.replace(at, from.size(), to), at += to.size();
  return text;
}

// The sample configuration, with the two settings and the entries replaceable.
std::string Config(const std::string& count = "3", const std::string& def = "2",
                   const std::string& entries = "Meadow=1\nHarbour_Dusk=2\nNight_Sky=4\n") {
  // Both numbers are passed as text so that malformed ones such as "3x" can be written too. The
  // three settings come first because the entries are taken from the fourth line on.
  return "[Palettes]\nDefaultBundleFile=palettes.dat\nBundleCount=" + count + "\nDefault=" + def +
         "\n" + entries;
}

::testing::AssertionResult TablesHold(const TSHPEditor& editor, int palette) {
  // Both tables have to match, so a load that filled the colours but not the greys fails here.
  bool same = true;
  if (palette == kRandom)
    same = editor.Colours == FallbackTables().Colours && editor.Greys == FallbackTables().Greys;
  else if (palette == kBlack)
    for (int i = 0; i < 256; ++i) same = same && editor.Colours[i] == 0 && editor.Greys[i] == 0;
  else
    same = HoldsBundlePalette(editor, palette);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "tables do not hold " << palette << "; entry 0 is " << std::hex << editor.Colours[0];
}

QStringList ItemsOf(const QComboBox& selector) {
  QStringList items;
  for (int i = 0; i < selector.count(); ++i) items << selector.itemText(i);
  return items;
}

class PaletteConfigWindow : public ::testing::Test {
 protected:
  PaletteConfigWindow() {
    // The window member already exists when this body runs, which is early enough because the
    // configuration step is what uses the path. The base name picks the file: shp-editor leads to
    // shp-editor.ini.
    platform.Executable = QString::fromStdString(dir.File("shp-editor"));
    // Four palettes make the entry values 1 to 4 readable; the tests use 5 and 9 to go past the
    // end.
    bundle = WriteBundle(dir, "palettes.dat", 4);
  }
  void WriteConfig(const std::string& text, const std::string& name = "shp-editor.ini") {
    // The folder's path is known only at run time, so a row that needs an absolute path carries a
    // marker that is filled in here.
    dir.WriteText(name, Replace(text, "@DIR@", dir.Path().string()));
  }
  // Runs the configuration step; true when it raised the bundle read error.
  bool Load() {
    // Only the bundle read error is turned into a result, and its message has to name the bundle's
    // path. Another exception leaves the helper and fails the test.
    try {
      editor.LoadPaletteConfig();
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find(bundle), std::string::npos) << e.what();
      return true;
    }
    return false;
  }
  QStringList Items() const { return ItemsOf(*editor.cboPalette); }
  ::testing::AssertionResult Holds(int palette) const { return TablesHold(editor, palette); }

  // Declared first so that it is destroyed last: the window goes before the platform it was built
  // on, and the files outlive both.
  TTempDir dir;
  std::string bundle;
  TScriptedPlatform platform;
  TSHPEditor editor{platform};
};
}  // namespace

// Each row: the configuration, then what the selector and the tables show after start-up.
TEST_F(PaletteConfigWindow, ReadsEveryShapeOfConfiguration) {
  struct Case {
    const char* what;
    std::string ini;
    QStringList items;
    bool enabled;
    // -1 means no choice, which can occur with names still listed.
    int selected;
    // A disabled selector can still go with a loaded palette: with a count of 4 for three entries,
    // the first entry's palette is shown.
    int palette;
    bool error;
  };
  const QStringList three{"Meadow", "Harbour Dusk", "Night Sky"};
  const QStringList none;
  // In the row with two matches, Default=2 fits the first and third entries; the third is selected
  // (index 2) and its value 2 gives position 1. In the row with an empty value, the Meadow line is
  // dropped, so a count of 2 reaches Night_Sky, whose value 4 matches the default: index 1,
  // position 3.
  const Case cases[] = {
      {"sample", Config(), three, true, 1, 1, false},
      {"default matches no entry", Config("3", "3"), three, true, 0, 0, false},
      {"later of two matches wins", Config("3", "2", "Meadow=2\nHarbour_Dusk=1\nNight_Sky=2\n"),
       three, true, 2, 1, false},
      {"fewer entries counted", Config("2"), {"Meadow", "Harbour Dusk"}, true, 1, 1, false},
      {"hexadecimal settings", Config("$3", "0x4"), three, true, 2, 3, false},
      {"count beyond the entries", Config("4"), three, false, -1, 0, false},
      {"huge count", Config("2147483647"), three, false, -1, 0, false},
      {"count 3x", Config("3x"), none, false, -1, kRandom, false},
      {"default two", Config("3", "two"), none, false, -1, kRandom, false},
      {"count 0", Config("0"), none, false, -1, kRandom, false},
      {"default 0", Config("3", "0"), none, false, -1, kRandom, false},
      {"default -1", Config("3", "-1"), none, false, -1, kRandom, false},
      {"count absent", "[Palettes]\nDefaultBundleFile=palettes.dat\nDefault=1\nMeadow=1\n", none,
       false, -1, kRandom, false},
      {"default absent", "[Palettes]\nDefaultBundleFile=palettes.dat\nBundleCount=1\nMeadow=1\n",
       none, false, -1, kRandom, false},
      {"entry 4a", Config("3", "2", "Meadow=1\nHarbour_Dusk=2\nNight_Sky=4a\n"), three, false, -1,
       0, false},
      {"first entry's leading digits",
       Config("3", "2", "Meadow=2b\nHarbour_Dusk=2\n"),
       {"Meadow"},
       false,
       -1,
       1,
       false},
      {"empty value moves entries up",
       Config("2", "4", "Meadow=\nHarbour_Dusk=2\nNight_Sky=4\n"),
       {"Harbour Dusk", "Night Sky"},
       true,
       1,
       3,
       false},
      {"lower-case keys and section",
       "[palettes]\ndefaultbundlefile=palettes.dat\nbundlecount=3\ndefault=2\n"
       "Meadow=1\nHarbour_Dusk=2\nNight_Sky=4\n",
       three, true, 1, 1, false},
      // A line is split at its first "=" only; a ":" in a name is part of it.
      {"a colon in a name",
       Config("3", "2", "Meadow=1\nHarbour:_Dusk=2\nNight_Sky=4\n"),
       {"Meadow", "Harbour: Dusk", "Night Sky"},
       true,
       1,
       1,
       false},
      {"names keep their case",
       Config("1", "1", "night_SKY__x=1\n"),
       {"night SKY  x"},
       true,
       0,
       0,
       false},
      {"section absent", "[Other]\nDefaultBundleFile=palettes.dat\nBundleCount=1\nDefault=1\nA=1\n",
       none, false, -1, kRandom, false},
      {"section of empty values", "[Palettes]\nDefaultBundleFile=\nBundleCount=\n", none, false, -1,
       kRandom, false},
      {"bundle file not named", "[Palettes]\nBundleCount=1\nDefault=1\nMeadow=1\nA=1\n", none,
       false, -1, kRandom, false},
      {"bundle file missing", Replace(Config(), "palettes.dat", "other.dat"), none, false, -1,
       kRandom, false},
      {"absolute bundle path", Replace(Config(), "palettes.dat", "@DIR@/palettes.dat"), none, false,
       -1, kRandom, false},
      // Entries are taken by position: with the settings last, the fourth line is an entry.
      {"settings after the entries",
       "[Palettes]\nMeadow=1\nHarbour_Dusk=2\nNight_Sky=4\nDefaultBundleFile=palettes.dat\n"
       "BundleCount=1\nDefault=1\n",
       {"DefaultBundleFile"},
       false,
       -1,
       kRandom,
       true},
      {"no entry line at all", Config("1", "1", ""), none, false, -1, kRandom, true},
      {"palette number 0", Config("1", "1", "Meadow=0\n"), {"Meadow"}, true, 0, kBlack, true},
      {"palette beyond the bundle", Config("3", "9", "Meadow=1\nHarbour_Dusk=2\nNight_Sky=9\n"),
       three, true, 2, kBlack, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteConfig(c.ini);
    // It hides the fixture's member of the same name, so Load, Items and Holds, which look at that
    // member, cannot be used in this loop.
    TSHPEditor editor(platform);  // a fresh window for each configuration
    bool raised = false;
    try {
      editor.LoadPaletteConfig();
    } catch (const EInOutError& e) {
      raised = true;
      EXPECT_NE(std::string(e.what()).find(bundle), std::string::npos) << e.what();
    }
    // Error and state are checked separately because a row can raise and still leave a choice:
    // palette number 0 ends with Meadow selected and black tables.
    EXPECT_EQ(raised, c.error);
    EXPECT_EQ(ItemsOf(*editor.cboPalette), c.items);
    EXPECT_EQ(editor.cboPalette->isEnabled(), c.enabled);
    EXPECT_EQ(editor.cboPalette->currentIndex(), c.selected);
    if (c.selected < 0) {
      EXPECT_EQ(editor.cboPalette->currentText(), "");
    }
    // No row has more than three entries, so a count of 2147483647 must not size the list.
    EXPECT_LE(editor.BundlePalettes.size(), 3u);
    EXPECT_TRUE(TablesHold(editor, c.palette));
  }
}

TEST_F(PaletteConfigWindow, NoConfigurationFileLeavesSelectorEmptyWithFallbackPalette) {
  // An item put in beforehand shows that the step empties the selector even when it finds no file.
  editor.cboPalette->addItem("left over");
  EXPECT_FALSE(Load());
  EXPECT_TRUE(Items().isEmpty());
  EXPECT_FALSE(editor.cboPalette->isEnabled());
  EXPECT_TRUE(editor.BundleFile.isEmpty());
  EXPECT_TRUE(editor.BundlePalettes.empty());
  EXPECT_TRUE(Holds(kRandom));
  // Holds compares with FallbackTables() itself, so one entry is also pinned to a literal colour.
  EXPECT_EQ(editor.Colours[0], RGBColour(0, 8, 220));
}

TEST_F(PaletteConfigWindow, SampleKeepsBundleBesideTheExecutableAndLoadsTheUsersChoice) {
  WriteConfig(Config());
  ASSERT_FALSE(Load());
  EXPECT_EQ(editor.BundleFile.toStdString(), bundle);
  EXPECT_EQ(editor.BundlePalettes, (std::vector<int32_t>{1, 2, 4}));

  // Selecting from code loads nothing; only a user's choice does.
  editor.cboPalette->setCurrentIndex(0);
  EXPECT_TRUE(Holds(1));
  // Back to index 1, so that one Down key lands on index 2, Night Sky, whose value 4 is position
  // 3.
  editor.cboPalette->setCurrentIndex(1);
  editor.cboPalette->setFocus();
  QTest::keyClick(editor.cboPalette, Qt::Key_Down);
  EXPECT_EQ(editor.cboPalette->currentText(), "Night Sky");
  EXPECT_TRUE(Holds(3));
}

TEST_F(PaletteConfigWindow, UnreadableChoiceIsReportedAndChangesNothing) {
  // Value 5 lies past the four palettes, yet start-up succeeds because the default matches
  // Harbour_Dusk and that palette is readable.
  WriteConfig(Config("3", "2", "Meadow=1\nHarbour_Dusk=2\nNight_Sky=5\n"));
  ASSERT_FALSE(Load());
  ASSERT_TRUE(Holds(1));
  editor.cboPalette->setCurrentIndex(2);
  // Called directly so that the exception reaches the test. The selector keeps the failed choice
  // while the tables keep the old palette.
  EXPECT_THROW(editor.cboPaletteClick(), EInOutError);
  EXPECT_EQ(editor.cboPalette->currentIndex(), 2);
  EXPECT_TRUE(Holds(1));
}

TEST_F(PaletteConfigWindow, ConfigurationIsFoundWhateverTheCaseOfItsName) {
  platform.Executable = QString::fromStdString(dir.File("Editor.EXE"));
  // Default 4 gives position 3, which neither the fallback tables nor the sample's default of 2
  // would show.
  WriteConfig(Config("3", "4"), "EDITOR.INI");
  ASSERT_FALSE(Load());
  EXPECT_TRUE(editor.cboPalette->isEnabled());
  EXPECT_TRUE(Holds(3));
}

TEST_F(PaletteConfigWindow, ExactlySpelledConfigurationComesFirst) {
  // The two defaults tell the files apart: this one would load position 0, the exact spelling
  // position 3. Both can exist only where file names are case-sensitive.
  WriteConfig(Config("3", "1"), "SHP-EDITOR.INI");
  WriteConfig(Config("3", "4"), "shp-editor.ini");
  ASSERT_FALSE(Load());
  EXPECT_TRUE(Holds(3));
}
