// Hostile configuration and bundle files at start-up: the window either ends up with a palette
// list and palette the configuration gives, or with the fallback palette, or reports an error
// naming the bundle; it never hangs or crashes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <filesystem>
#include <random>
#include <string>

#include "app/window/EditorFormUnit.h"
#include "palette/ColourTables.h"
#include "shp/Errors.h"
#include "tests/app/support/ScriptedPlatform.h"
#include "tests/palette/PaletteFixtures.h"

namespace {

constexpr int kFallback = -1;
constexpr int kBlack = -2;

std::string Garbage(std::size_t size, bool withNul) {
  std::mt19937 random(7);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(withNul ? random() % 256 : random() % 255 + 1);
  return text;
}

std::string Config(const std::string& bundle, const std::string& between = "") {
  return "[Palettes]\nDefaultBundleFile=" + bundle + "\nBundleCount=3\nDefault=2\n" + between +
         "Meadow=1\nHarbour_Dusk=2\nNight_Sky=4\n";
}

TEST(HostileConfigWindow, StartsWithTheFallbackOrTheConfiguredPaletteOrAClearError) {
  struct Case {
    const char* Name;
    std::string Ini;
    int Palette;  // bundle position the tables hold, or kFallback, or kBlack
    int Items;    // entries listed by the selector
    bool Error;   // the bundle read error reaches the caller
  };
  // Root reads files of any mode, so the unreadable bundle is one whose every read fails.
  const std::string unreadable = "../../../../../../../../../../proc/self/mem";
  const std::string pad(400, 'x');
  const Case cases[] = {
      {"binary garbage", Garbage(64 * 1024, true), kFallback, 0, false},
      {"binary garbage without NUL bytes", Garbage(64 * 1024, false), kFallback, 0, false},
      {"one line of a mebibyte", std::string(1 << 20, 'A'), kFallback, 0, false},
      {"a long comment line before the entries",
       Config("palettes.dat", "; " + pad + "Sneaky_Entry=3\n"), 1, 3, false},
      {"a long key before the entries", Config("palettes.dat", pad + "=3\n"), 1, 3, false},
      {"huge numbers",
       "[Palettes]\nDefaultBundleFile=palettes.dat\nBundleCount=99999999999\n"
       "Default=99999999999\nMeadow=1\n",
       kFallback, 0, false},
      {"bundle is a folder", Config("folder.dat"), kFallback, 0, false},
      {"bundle is a pipe nobody writes to", Config("pipe.dat"), kFallback, 0, false},
      {"bundle cannot be read", Config(unreadable), kBlack, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    WriteBundle(dir, "palettes.dat", 4);
    std::filesystem::create_directory(dir.File("folder.dat"));
    ASSERT_EQ(mkfifo(dir.File("pipe.dat").c_str(), 0600), 0);
    dir.WriteText("shp-editor.ini", c.Ini);
    TScriptedPlatform platform;
    platform.Executable = QString::fromStdString(dir.File("shp-editor"));
    TSHPEditor editor(platform);

    bool raised = false;
    try {
      editor.LoadPaletteConfig();
    } catch (const EInOutError& e) {
      raised = true;
      EXPECT_NE(std::string(e.what()).find("proc/self/mem"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Input/output error"), std::string::npos) << e.what();
    }
    EXPECT_EQ(raised, c.Error);
    EXPECT_EQ(editor.cboPalette->count(), c.Items);
    if (c.Palette == kFallback) {
      EXPECT_FALSE(editor.cboPalette->isEnabled());
      EXPECT_EQ(editor.Colours, FallbackTables().Colours);
    } else if (c.Palette == kBlack) {
      for (TColor colour : editor.Colours) ASSERT_EQ(colour, 0u);
    } else {
      EXPECT_EQ(editor.cboPalette->itemText(0), "Meadow");
      EXPECT_TRUE(HoldsBundlePalette(editor, c.Palette));
    }
  }
}

}  // namespace
