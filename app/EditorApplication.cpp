/*
 * Gives Qt a command line holding just the program's name and turns exceptions into messages. Once
 * a platform is set, notify catches what an event handler throws; RunHandler does the same for a
 * single call. Both pass it to ReportFailure, which shows it over the active window.
 */
#include "app/EditorApplication.h"

#include <stdexcept>

#include "app/EditorPlatform.h"

namespace {
// What Qt sees of the command line. Qt keeps referring to it while the application lives.
char kDefaultName[] = "shp-editor";
int qtArgc = 1;
char* qtArgv[] = {kDefaultName, nullptr};

// QApplication keeps a reference to the count, hence a static variable and not the caller's.
int& ProgramNameOnly(int argc, char** argv) {
  qtArgv[0] = argc > 0 && argv && argv[0] ? argv[0] : kDefaultName;
  qtArgc = 1;
  return qtArgc;
}
}  // namespace

TEditorApplication::TEditorApplication(int& argc, char** argv)
    : QApplication(ProgramNameOnly(argc, argv), qtArgv) {}

bool TEditorApplication::notify(QObject* receiver, QEvent* event) {
  if (!platform_) return QApplication::notify(receiver, event);
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ReportFailure(*platform_, failure);
  } catch (...) {
    ReportFailure(*platform_, std::runtime_error("An unexpected error occurred."));
  }
  // The event counts as not handled.
  return false;
}

void ReportFailure(TEditorPlatform& platform, const std::exception& failure) {
  platform.ShowException(QApplication::activeWindow(), QString::fromUtf8(failure.what()));
}

void RunHandler(TEditorPlatform& platform, const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& failure) {
    ReportFailure(platform, failure);
  } catch (...) {
    ReportFailure(platform, std::runtime_error("An unexpected error occurred."));
  }
}
