#include <csignal>

#include "app/EditorApplication.h"
#include "app/EditorPlatform.h"
#include "app/window/EditorFormUnit.h"

int main(int argc, char** argv) {
  // A save that passes the user's file-size limit must fail with a message, not kill the editor
  // with the unsaved document in it: with the signal ignored the write reports EFBIG instead.
  std::signal(SIGXFSZ, SIG_IGN);
  // Qt is given none of the arguments; argc and argv stay the program's own.
  TEditorApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("shp-editor"));
  TQtPlatform platform;
  app.SetPlatform(&platform);
  return RunEditor(platform);
}
