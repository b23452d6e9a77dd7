// Draws the editor's window into a PNG file: shp-screenshot OUT.png
// The window starts up as usual, with the file dialog answering with demo.shp beside this program
// and the configuration looked up as the editor's own (shp-editor.ini beside it).
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <exception>

#include "app/EditorApplication.h"
#include "app/EditorFormUnit.h"
#include "app/EditorPlatform.h"

namespace {
class TDemoPlatform : public TEditorPlatform {
public:
  explicit TDemoPlatform(QString folder) : folder_(std::move(folder)) {}

  bool ExecuteFileDialog(QWidget*, TFileDialog& dialog) override {
    if (dialog.IsSaveDialog) return false;
    dialog.FileName = QDir(folder_).filePath(QStringLiteral("demo.shp"));
    return true;
  }
  void ShowError(QWidget*, const QString& text) override { Report("error", text); }
  bool Confirm(QWidget*, const QString&) override { return false; }
  void ShowException(QWidget*, const QString& message) override { Report("failure", message); }
  QString ExecutablePath() override { return QDir(folder_).filePath(QStringLiteral("shp-editor")); }
  void Beep() override {}

private:
  static void Report(const char* kind, const QString& text) {
    std::fprintf(stderr, "shp-screenshot: %s: %s\n", kind, qPrintable(text));
  }
  QString folder_;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shp-screenshot OUT.png\n");
    return 2;
  }
  TEditorApplication app(argc, argv);
  TDemoPlatform platform(QCoreApplication::applicationDirPath());
  app.SetPlatform(&platform);
  TSHPEditor window(platform);
  try {
    window.FormCreate();
  } catch (const std::exception& failure) {
    ReportFailure(platform, failure);
  }
  window.show();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "shp-screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
