#pragma once
// The application object. A failure that leaves any event handler is caught here, shown in a
// message box with its message, and the editor goes on: exceptions never cross Qt's event loop.
#include <QApplication>
#include <exception>
#include <functional>

class TEditorPlatform;

class TEditorApplication : public QApplication {
 public:
  // The editor takes no options of Qt's (-reverse, -style, -platform, ...): Qt is given the
  // program's name alone, while the environment (QT_QPA_PLATFORM and the like) still applies.
  // argc and argv are left as they are, for the program's own use.
  TEditorApplication(int& argc, char** argv);
  // Where failures are reported. Until one is set, events are delivered as Qt delivers them and
  // a failure goes on to the caller, which is what a test runner wants to see.
  void SetPlatform(TEditorPlatform* platform) { platform_ = platform; }
  TEditorPlatform* Platform() const { return platform_; }
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  TEditorPlatform* platform_ = nullptr;
};

// Shows the message of a failure that escaped a handler, the way the application object does.
void ReportFailure(TEditorPlatform& platform, const std::exception& failure);

// Runs one of the window's handlers for Qt and reports a failure that leaves it, so the failure
// never unwinds through Qt's own frames (built without clean-up for exceptions, they would leak
// the events and menu state they hold). The application object stays the last resort.
void RunHandler(TEditorPlatform& platform, const std::function<void()>& handler) noexcept;
