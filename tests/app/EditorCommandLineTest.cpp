// The editor's application object takes nothing from the command line: Qt's own options
// (-reverse, -style, -platform, ...) are not acted on, the environment still is, and the
// arguments stay as the program got them. A process of its own: Qt allows one application object.
#include <gtest/gtest.h>

#include <QStyle>
#include <string>
#include <vector>

#include "app/EditorApplication.h"

TEST(EditorCommandLine, QtOptionsAreNeitherActedOnNorTakenAway) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Were any of these taken, the unknown platform alone would end the process.
  std::vector<std::string> given = {
      "shp-editor",  "-reverse",    "-style",        "windows", "-platform", "no-such-platform",
      "-stylesheet", "missing.qss", "-qwindowtitle", "Other",   "sprite.shp"};
  std::vector<char*> argv;
  for (std::string& argument : given) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(given.size());

  TEditorApplication app(argc, argv.data());
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_NE(app.style()->name().toLower(), QStringLiteral("windows"));
  EXPECT_TRUE(app.styleSheet().isEmpty());
  EXPECT_EQ(QCoreApplication::arguments(), QStringList{QStringLiteral("shp-editor")});

  ASSERT_EQ(argc, static_cast<int>(given.size()));
  for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], given[i].data()) << i;
}
