// Configuration text and bundle files that try to break palette reading: binary garbage, lines
// longer than the INI reader reads, and bundles that are not plain files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "palette/BundleFile.h"
#include "palette/PaletteSection.h"
#include "shp/Errors.h"
#include "tests/palette/PaletteTestHelpers.h"
#include "tests/support/TempDir.h"

namespace {

using Strings = std::vector<std::string>;

// Only the first couple of hundred bytes of a line are read. A longer line must stay one line: its
// tail must never be read as a key of its own.
TEST(HostileConfig, LongLinesNeverSplitIntoKeysOfTheirOwn) {
  const std::string pad(300, 'x');
  struct Case {
    const char* name;
    std::string line;
    Strings expected;  // the lines of the section, the long one between A=1 and B=2
  };
  const Case cases[] = {
      {"comment whose tail looks like an entry", "; " + pad + "Night_Sky=4", {"A=1", "B=2"}},
      {"key too long for the buffer", pad + "=7", {"A=1", "B=2"}},
      {"value whose tail looks like an entry", "C=" + pad + "D=9", {"A=1", "C=", "B=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ini = "[Palettes]\nA=1\n" + c.line + "\nB=2\n";
    Strings got = Pairs(ReadIniSection(ini, "Palettes"));
    // A long value is cut to what fits in the buffer; only its start is certain.
    for (std::string& pair : got)
      if (pair.rfind("C=x", 0) == 0) pair = "C=";
    EXPECT_EQ(got, c.expected);
  }
}

// Indented lines are lines of their own. Taken as continuations they would swallow indented keys,
// and after a key longer than the parser's name buffer they came back as a key with a cut name.
TEST(HostileConfig, IndentedLinesAreKeysOfTheirOwnAndNeverContinueTheOneBefore) {
  const std::string longKey(60, 'K');
  EXPECT_EQ(Pairs(ReadIniSection("[Palettes]\n  A=1\n\tB=2\n    C=3\n\v\fD=4\n", "Palettes")),
            (Strings{"A=1", "B=2", "C=3", "D=4"}));
  EXPECT_EQ(Pairs(ReadIniSection("[Palettes]\n" + longKey + "=1\n  more\nB=2\n", "Palettes")),
            (Strings{longKey + "=1", "B=2"}));
}

TEST(HostileConfig, BinaryGarbageYieldsNoEmptyValuesAndASectionAfterItIsRead) {
  std::mt19937 random(20240611);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random() % 255 + 1);  // no NUL: it ends the text
  const std::vector<TIniLine> lines = ReadIniSection(garbage, "Palettes");
  for (const TIniLine& line : lines) EXPECT_FALSE(line.Value.empty()) << line.Name;

  const std::string ini = garbage + "\n[Palettes]\nDefaultBundleFile=p.pal\nBundleCount=1\n";
  const std::vector<TIniLine> after = ReadIniSection(ini, "Palettes");
  EXPECT_EQ(FindIniValue(after, "DefaultBundleFile"), "p.pal");
  EXPECT_EQ(FindIniValue(after, "BundleCount"), "1");
}

TEST(HostileConfig, BundleThatIsNoPlainFileIsAnErrorNamingIt) {
  TTempDir dir;
  // Reading a pipe that nobody writes to would wait for ever.
  const std::string pipe = dir.File("pipe.pal");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {pipe, "not a regular file"},
      {"/dev/null", "not a regular file"},
      {dir.Path().string(), "Is a directory"},
      // A regular file whose every read fails, whoever runs the test (root reads any mode).
      {"/proc/self/mem", "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string message = ReadError(c.file, 0);
    EXPECT_NE(message.find("\"" + c.file + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

}  // namespace
