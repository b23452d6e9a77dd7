#include "app/EditorApplication.h"

#include <exception>

#include "app/EditorPlatform.h"

TEditorApplication::TEditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TEditorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    if (platform_) ReportFailure(*platform_, failure);
  } catch (...) {
    if (platform_) ReportFailure(*platform_, std::runtime_error("An unexpected error occurred."));
  }
  return false;
}

void ReportFailure(TEditorPlatform& platform, const std::exception& failure) {
  platform.ShowException(QApplication::activeWindow(), QString::fromStdString(failure.what()));
}
