// Entry of the window tests: one application object for all of them, on the offscreen platform
// unless the environment chose another. It is the editor's own application object; with no
// platform set it delivers events as Qt does, so a failure in a handler still fails its test.
#include <gtest/gtest.h>

#include "app/EditorApplication.h"
#include "tests/support/TempDir.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Recovery copies of the windows under test go to a folder of this run, never the user's.
  const TTempDir state;
  qputenv("XDG_STATE_HOME", state.Path().c_str());
  ::testing::InitGoogleTest(&argc, argv);
  TEditorApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
