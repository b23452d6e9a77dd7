#include "app/EditorApplication.h"
#include "app/EditorFormUnit.h"
#include "app/EditorPlatform.h"

int main(int argc, char** argv) {
  TEditorApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("shp-editor"));
  TQtPlatform platform;
  app.SetPlatform(&platform);
  return RunEditor(platform);
}
