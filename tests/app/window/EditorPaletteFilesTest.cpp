// Palette > Open palette file...: palettes of a file join the selector and load as a configured
// palette does; a file that is no palette changes nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/Controls.h"
#include "palette/ColourTables.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/palette/PaletteFixtures.h"

namespace {

QStringList ItemsOf(const QComboBox& selector) {
  QStringList items;
  for (int i = 0; i < selector.count(); ++i) items << selector.itemText(i);
  return items;
}

// A text palette whose entry i is (i, 200 - i % 100, 7) for the first `count` entries.
std::string GimpText(int count) {
  // The green value runs from 200 down to 101 and starts again every 100 entries, so entry 25 is
  // (25, 175, 7) and entry 200 is (200, 200, 7). At most 256 entries keep red within a byte.
  std::string text = "GIMP Palette\nName: test\n#\n";
  for (int i = 0; i < count; ++i)
    text += std::to_string(i) + " " + std::to_string(200 - i % 100) + " 7\tentry\n";
  return text;
}
// Has to follow the same formula as GimpText, since the tests compare loaded entries with it.
TColor GimpColour(int i) {
  return RGBColour(static_cast<uint8_t>(i), static_cast<uint8_t>(200 - i % 100), 7);
}

// The window after start-up's palette step, with a frame of indices 5 on screen, one undo step in
// its journal and a left swatch that took its colour from the start-up palette.
struct TPaletteFileWindow : TEditorWindow {
  explicit TPaletteFileWindow(bool configured) {
    // Must be set before LoadPaletteConfig, which looks for the configuration beside this path.
    // Without one, the window starts on the fallback tables and a disabled selector.
    Platform.Executable = QString::fromStdString(Folder.File("shp-editor"));
    if (configured) {
      WriteBundle(Folder, "palettes.dat", 3);
      Folder.WriteText("shp-editor.ini",
                       "[Palettes]\nDefaultBundleFile=palettes.dat\nBundleCount=2\nDefault=2\n"
                       "Meadow=1\nHarbour_Dusk=2\n");
    }
    Editor.LoadPaletteConfig();
    ShowFrames({MakeCanvas(4, 3, [](int, int) { return 5; })});
    Editor.SetActiveColour(true, 5);
    // This is the one undo step that the tests later expect to find unchanged.
    Editor.PutPixel(0, 0, 6);
  }
  // Runs the menu command with the dialog answering `path` (nothing: cancel).
  void Open(const std::optional<std::string>& path) {
    // The answer is queued first because the dialog is asked for while trigger() runs. A refused
    // file shows up in Platform.Exceptions instead of being thrown to the test.
    Platform.FileDialogAnswers.push_back(
        path ? std::optional<QString>(QString::fromStdString(*path)) : std::nullopt);
    Editor.OpenPaletteFile1->trigger();
  }
  // The grid has 8 columns of 32 rows, with indices running down each column. The middle of the
  // cell is sampled, clear of any outline. In an 80 x 320 grid, index 200 is column 6, row 8, so
  // the pixel is (65, 85).
  QRgb GridPixelOf(int index) const {
    const QImage grid = Editor.cnvPalette->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = grid.width(), h = grid.height();
    return grid.pixel((index / 32) * w / 8 + w / 16, (index % 32) * h / 32 + h / 64);
  }
};

}  // namespace

TEST(PaletteFiles, EveryKindJoinsTheSelectorAndLoadsAsAConfiguredPaletteDoes) {
  // The colour function takes the palette's zero-based position within the opened file, not within
  // the selector.
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    QStringList added;
    std::function<TColor(int palette, int index)> colour;
  };
  std::vector<uint8_t> raw;  // two raw palettes, the bundle fixture's palettes 1 and 2
  for (int p = 1; p <= 2; ++p)
    for (int i = 0; i < 256; ++i)
      for (uint8_t c : BundleEntry(p, i)) raw.push_back(c);
  const std::string gimp = GimpText(256);
  // Declares just two colours, to show what becomes of the other 254 entries.
  const std::string jasc = "JASC-PAL\r\n0100\r\n2\r\n10 20 30\r\n40 50 60\r\n";
  const Case cases[] = {
      {"units.pal",
       raw,
       {"units.pal #1", "units.pal #2"},
       [](int p, int i) { return BundleColour(p + 1, i); }},
      {"colours.gpl",
       {gimp.begin(), gimp.end()},
       {"colours.gpl"},
       [](int, int i) { return GimpColour(i); }},
      {"two.pal",
       {jasc.begin(), jasc.end()},
       {"two.pal"},
       [](int, int i) {
         // Entries past the end of a short palette come out black instead of keeping their earlier
         // colours.
         return i == 0   ? RGBColour(10, 20, 30)
                : i == 1 ? RGBColour(40, 50, 60)
                         : RGBColour(0, 0, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPaletteFileWindow w(true);
    ASSERT_EQ(ItemsOf(*w->cboPalette), (QStringList{"Meadow", "Harbour Dusk"}));
    w.Open(w.WriteFile(c.name, c.bytes));
    // Stops here on a refused file, so that the reason is printed instead of a series of
    // mismatches.
    ASSERT_TRUE(w.Platform.Exceptions.isEmpty()) << w.Platform.Exceptions.join("\n").toStdString();

    EXPECT_EQ(ItemsOf(*w->cboPalette), QStringList({"Meadow", "Harbour Dusk"}) + c.added);
    // Two configured entries come first, so index 2 is the first one added. For units.pal that is
    // #1, though #2 is added as well.
    EXPECT_EQ(w->cboPalette->currentIndex(), 2);
    EXPECT_TRUE(w->cboPalette->isEnabled());
    for (int i : {0, 1, 5, 17, 200}) {
      const TColor want = c.colour(0, i);
      EXPECT_EQ(w->Colours[i], want) << i;
      // The grey table has to be derived again from the new colours, not left from the old
      // palette.
      EXPECT_EQ(w->Greys[i], GreyColour(RedOf(want), GreenOf(want), BlueOf(want))) << i;
    }
    // The grid, the view and the swatches show it at once; the journal stays as it was.
    EXPECT_EQ(w.GridPixelOf(200), w.Rgb(c.colour(0, 200)));
    EXPECT_EQ(w.Grab().pixel(1, 1), w.Rgb(c.colour(0, 5)));
    EXPECT_EQ(w->pnlColourLeft->Colour(), c.colour(0, w->LeftColour));
    EXPECT_EQ(w->UndoList.size(), 1u);

    // Choosing among configured and opened entries, as a user does in the selector.
    w->cboPalette->setCurrentIndex(0);
    // Setting the index from code loads nothing, so the handler for a user's choice is called as
    // well.
    w->cboPaletteClick();
    EXPECT_TRUE(HoldsBundlePalette(w.Editor, 0));
    EXPECT_EQ(w->pnlColourLeft->Colour(), w->Colours[w->LeftColour]);
    w->cboPalette->setCurrentIndex(w->cboPalette->count() - 1);
    w->cboPaletteClick();
    // For units.pal the last entry is the file's second palette, so colour() gets 1; for the files
    // with a single palette it gets 0.
    EXPECT_EQ(w->Colours[200], c.colour(static_cast<int>(c.added.size()) - 1, 200));
  }
}

TEST(PaletteFiles, WithoutAConfigurationTheSelectorBecomesUsable) {
  TPaletteFileWindow w(false);
  ASSERT_FALSE(w->cboPalette->isEnabled());
  ASSERT_EQ(w->Colours, FallbackTables().Colours);
  // The lengths differ so that entry 25 can tell the files apart: the second has it, the first
  // stops at entry 19. Entry 19 alone would be the same colour in both.
  const std::string first = w.Folder.WriteText("first.gpl", GimpText(20));
  const std::string second = w.Folder.WriteText("second.gpl", GimpText(30));
  w.Open(first);
  w.Open(second);
  EXPECT_TRUE(w->cboPalette->isEnabled());
  EXPECT_EQ(ItemsOf(*w->cboPalette), (QStringList{"first.gpl", "second.gpl"}));
  EXPECT_EQ(w->cboPalette->currentIndex(), 1);
  EXPECT_EQ(w->Colours[25], GimpColour(25));
  w->cboPalette->setCurrentIndex(0);
  w->cboPaletteClick();
  EXPECT_EQ(w->Colours[19], GimpColour(19));
  // Going back to the shorter palette must clear what the longer one left in entry 25.
  EXPECT_EQ(w->Colours[25], RGBColour(0, 0, 0));
}

TEST(PaletteFiles, AFileThatIsNoPaletteIsRefusedNamingItAndNothingChanges) {
  struct Case {
    std::string what;
    std::function<std::string(const TTempDir&)> make;
    std::string says;
  };
  // Each binary row breaks one rule: 768 bytes is a full palette's length but 64 is too large a
  // value, while 700 bytes of 1 are in range but too few. The folder's text is the system's own
  // error message.
  const Case cases[] = {
      {"text garbage", [](const TTempDir& d) { return d.WriteText("notes.pal", "hello\n"); },
       "is not a palette file"},
      {"a value above 63",
       [](const TTempDir& d) { return d.Write("bright.pal", std::vector<uint8_t>(768, 64)); },
       "above 63"},
      {"short",
       [](const TTempDir& d) { return d.Write("short.pal", std::vector<uint8_t>(700, 1)); },
       "700 bytes long"},
      {"a folder", [](const TTempDir& d) { return d.Path().string(); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPaletteFileWindow w(true);
    // Taken after start-up and before the command, so the comparisons below cover just what the
    // refused file did.
    const QStringList items = ItemsOf(*w->cboPalette);
    const auto colours = w->Colours;
    const int current = w->cboPalette->currentIndex();
    const std::string file = c.make(w.Folder);
    w.Open(file);
    // Exactly one report is expected, and it has to quote the full path as well as give the
    // reason.
    ASSERT_EQ(w.Platform.Exceptions.size(), 1);
    const std::string message = w.Platform.Exceptions[0].toStdString();
    EXPECT_NE(message.find("\"" + file + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(ItemsOf(*w->cboPalette), items);
    EXPECT_EQ(w->cboPalette->currentIndex(), current);
    EXPECT_EQ(w->Colours, colours);
    EXPECT_EQ(w->UndoList.size(), 1u);
  }
}

TEST(PaletteFiles, TheDialogStartsBesideTheSpritesThenWhereTheLastPaletteWas) {
  TPaletteFileWindow w(true);
  // No palette has been opened yet, so the palette dialog is expected to borrow the sprite
  // dialog's folder.
  w->OpenDialog1.InitialDir = QString::fromStdString(w.Folder.File("sprites/"));
  w.Open(std::nullopt);  // cancelled: nothing happens
  ASSERT_EQ(w.Platform.DialogsShown.size(), 1u);
  EXPECT_EQ(w.Platform.DialogsShown[0].Title, QStringLiteral("Open palette file"));
  EXPECT_EQ(w.Platform.DialogsShown[0].InitialDir, w->OpenDialog1.InitialDir);
  EXPECT_EQ(w->cboPalette->count(), 2);

  // The folder has to exist before a palette can be written into it.
  std::filesystem::create_directory(w.Folder.File("palettes"));
  w.Open(w.Folder.WriteText("palettes/one.gpl", GimpText(3)));
  // Cancelled again, since this call is only there to record where the dialog starts. The expected
  // folder ends in a slash.
  w.Open(std::nullopt);
  EXPECT_EQ(w.Platform.DialogsShown.back().InitialDir,
            QString::fromStdString(w.Folder.File("palettes/")));
}
