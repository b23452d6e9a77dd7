/*
 * Checks how the configuration file's name is derived from the executable's path, and how that
 * file is then looked up in the executable's folder. The lookup tests add files and folders step
 * by step, so each expectation depends on what the earlier lines created.
 */
#include <gtest/gtest.h>

#include "palette/ConfigFile.h"
#include "tests/support/TempDir.h"

TEST(ConfigFile, NameIsTheExecutablePathWithoutExeAndWithIni) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/shp/shp-editor", "/opt/shp/shp-editor.ini"},
      {"/opt/shp/Editor.exe", "/opt/shp/Editor.ini"},
      {"/opt/shp/Editor.EXE", "/opt/shp/Editor.ini"},
      {"/opt/shp/Editor.eXe", "/opt/shp/Editor.ini"},
      {"/opt/a.exe.d/editor", "/opt/a.exe.d/editor.ini"},  // only a trailing ".exe" goes
      {"/opt/editor.exe.bak", "/opt/editor.exe.bak.ini"},
      {"/opt/editorexe", "/opt/editorexe.ini"},
  };
  for (auto [exe, ini] : cases) EXPECT_EQ(ConfigFileNameFor(exe), ini) << exe;
}

// The differently cased file comes first, while nothing else can match; once the exact spelling
// exists too, it must win. Both names can coexist only on a case-sensitive file system.
TEST(ConfigFile, ExactSpellingFirstThenAnyCaseInTheExecutablesFolder) {
  TTempDir dir;
  const std::string exe = dir.File("Editor.EXE");
  EXPECT_EQ(FindConfigFile(exe), std::nullopt);

  dir.WriteText("EDITOR.INI", "");
  EXPECT_EQ(FindConfigFile(exe), dir.File("EDITOR.INI"));
  dir.WriteText("Editor.ini", "");
  EXPECT_EQ(FindConfigFile(exe), dir.File("Editor.ini"));
}

TEST(ConfigFile, FolderOfThatNameIsNoConfiguration) {
  TTempDir dir;
  std::filesystem::create_directory(dir.Path() / "shp-editor.ini");
  EXPECT_EQ(FindConfigFile(dir.File("shp-editor")), std::nullopt);
  std::filesystem::create_directory(dir.Path() / "SHP-EDITOR.INI");
  EXPECT_EQ(FindConfigFile(dir.File("shp-editor")), std::nullopt);
  // Two folders now match the name, one of them exactly, so the search must pass over both to
  // reach this file.
  dir.WriteText("Shp-Editor.Ini", "");
  EXPECT_EQ(FindConfigFile(dir.File("shp-editor")), dir.File("Shp-Editor.Ini"));
}
