// Start-up, File > Open, File > Exit and the guard that asks before unsaved changes are lost, and
// failures that leave a handler.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/EditorApplication.h"
#include "shp/Errors.h"
#include "tests/app/support/EditorWindow.h"

namespace {
// Compared word for word with what the platform recorded, so a change to the editor's wording has
// to be made here too.
const QString kNoFileChosen = QStringLiteral("This alpha only supports editing existing SHP files");
const QString kOpenQuestion = QStringLiteral(
    "You have made changes since your last save.\n"
    "If you open another file now, these changes will be lost.\n"
    "Are you sure you want to abandon these changes?");
const QString kExitQuestion = QStringLiteral(
    "You have made changes since your last save.\n"
    "If you exit now, these changes will be lost.\n"
    "Are you sure you want to exit?");

// Notes whether an editor window is ever shown while it watches.
class TShowWatch : public QObject {
 public:
  // A filter on the application object sees the events of the objects in the main thread, so it
  // catches a window that RunEditor creates itself and gives the test no pointer to.
  TShowWatch() { qApp->installEventFilter(this); }
  ~TShowWatch() override { qApp->removeEventFilter(this); }
  bool Shown = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Once set, the flag stays set, so a window shown briefly and hidden again still counts. Other
    // widgets are ignored, and returning false lets the event go on to its receiver.
    if (event->type() == QEvent::Show && qobject_cast<TSHPEditor*>(watched)) Shown = true;
    return false;
  }
};

// A platform on which one kind of box fails with the given throw.
class TFailingPlatform : public TScriptedPlatform {
 public:
  // An empty function means that kind of box does not fail. It is tested before the call because
  // calling an empty std::function throws an exception of its own.
  std::function<void()> FailDialog, FailConfirm;
  bool ExecuteFileDialog(QWidget* owner, TFileDialog& dialog) override {
    // The scripted dialog runs first, so it is recorded and its answer used up even when the
    // failure then leaves the call.
    const bool chosen = TScriptedPlatform::ExecuteFileDialog(owner, dialog);
    if (FailDialog) FailDialog();
    return chosen;
  }
  bool Confirm(QWidget* owner, const QString& text) override {
    // As with the dialog, the question is recorded and one queued answer is spent before the
    // throw.
    const bool yes = TScriptedPlatform::Confirm(owner, text);
    if (FailConfirm) FailConfirm();
    return yes;
  }
};

// Failures are reported through the application object while a test holds this.
class TReportingTo {
 public:
  // The cast gives null when the running application is of another class; Ready() lets a test stop
  // on that instead of waiting for reports that never come.
  explicit TReportingTo(TEditorPlatform& platform) : app_(dynamic_cast<TEditorApplication*>(qApp)) {
    if (app_) app_->SetPlatform(&platform);
  }
  ~TReportingTo() {
    // The platform is a local of the test, so the application must let go of its pointer before
    // that object dies. Declaring this object after the platform ensures the order.
    if (app_) app_->SetPlatform(nullptr);
  }
  bool Ready() const { return app_ != nullptr; }

 private:
  TEditorApplication* app_;
};
}  // namespace

TEST(StartUp, CancellingTheFirstFileChoiceEndsTheProgramWithoutShowingTheWindow) {
  TScriptedPlatform platform;
  platform.Executable = QStringLiteral("/opt/sprite tools/bin/shp-editor");
  TShowWatch watch;
  // Should the window ever reach its event loop, this ends it instead of waiting for a user.
  QTimer stop;
  stop.setSingleShot(true);
  QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  // Armed before RunEditor because that call blocks once it enters the event loop. If it did,
  // exit(1) would end the loop and the status check of 0 would fail.
  stop.start(0);
  const int status = RunEditor(platform);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(platform.Errors, QStringList{kNoFileChosen});
  EXPECT_FALSE(watch.Shown);
  EXPECT_TRUE(platform.Exceptions.isEmpty());
  ASSERT_EQ(platform.DialogsShown.size(), 1u);
  EXPECT_EQ(platform.DialogsShown[0].Title, QStringLiteral("Open SHP file"));
  // The folder is cut from the executable's path and keeps its last slash; the space in it must
  // survive.
  EXPECT_EQ(platform.DialogsShown[0].InitialDir, QStringLiteral("/opt/sprite tools/bin/"));
}

TEST(StartUp, AFailureDuringStartUpSkipsTheRestAndTheWindowShowsAllTheSame) {
  TFailingPlatform platform;
  // A file is chosen, so what stops the start-up is the throw that follows and not a cancelled
  // dialog.
  platform.FileDialogAnswers = {QStringLiteral("/somewhere/a.shp")};
  platform.FailDialog = [] { throw EInOutError("The folder cannot be read."); };
  bool visibleInLoop = false;
  QTimer look;
  look.setSingleShot(true);
  // Runs inside the loop that RunEditor enters. The editor is created in there, so it has to be
  // looked up among the top-level widgets; exit(0) then lets RunEditor return.
  QObject::connect(&look, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TSHPEditor*>(w) && w->isVisible()) visibleInLoop = true;
    QCoreApplication::exit(0);
  });
  look.start(0);
  EXPECT_EQ(RunEditor(platform), 0);
  EXPECT_TRUE(visibleInLoop);
  EXPECT_EQ(platform.Exceptions, QStringList{QStringLiteral("The folder cannot be read.")});
  // The throw left the start-up before the message about choosing no file could be shown.
  EXPECT_TRUE(platform.Errors.isEmpty());
}

using FileCommands = TWindowTest;

TEST_F(FileCommands, FormCreateSetsItsFieldsAndStartsTheDialogInTheProgramsFolder) {
  platform.Executable = QStringLiteral("/home/ann/tools/shp-editor");
  // These four fields get values that start-up does not use, such as a FrameCount of 4 that must
  // become 0, so the checks prove that FormCreate sets them.
  editor->ShadowMode = true;
  editor->FrameCount = 4;
  editor->MouseDown = true;
  editor->Tool = TTool::Fill;
  editor->FormCreate();
  EXPECT_FALSE(editor->ShadowMode);
  EXPECT_EQ(editor->FrameCount, 0);
  EXPECT_FALSE(editor->MouseDown);
  EXPECT_EQ(editor->Tool, TTool::Brush);
  EXPECT_EQ(editor->ExecutableFolder(), QStringLiteral("/home/ann/tools/"));
  EXPECT_EQ(editor->OpenDialog1.InitialDir, QStringLiteral("/home/ann/tools/"));
  ASSERT_EQ(platform.DialogsShown.size(), 1u);
  EXPECT_EQ(platform.DialogsShown[0].InitialDir, QStringLiteral("/home/ann/tools/"));
  EXPECT_FALSE(platform.DialogsShown[0].IsSaveDialog);
  // No file answer was queued, so this start-up ends as a cancelled one, after the fields and the
  // folder have been set.
  EXPECT_TRUE(editor->TerminateRequested());
  EXPECT_EQ(platform.Errors, QStringList{kNoFileChosen});
}

TEST(FileCommandGuards, OpenAsksFirstOnlyWhenThereAreUnsavedChanges) {
  struct TCase {
    const char* what;
    bool modified;
    std::deque<bool> answers;
    QStringList questions;
    size_t dialogs;
  };
  // The last number is how many file dialogs must appear. Only No keeps it at 0; with Yes the
  // dialog opens but has no answer queued, so it is cancelled.
  const std::vector<TCase> cases{
      {"unchanged: straight to the dialog", false, {}, {}, 1},
      {"changed, answered No", true, {false}, {kOpenQuestion}, 0},
      {"changed, answered Yes, dialog cancelled", true, {true}, {kOpenQuestion}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TScriptedPlatform platform;
    platform.ConfirmAnswers = c.answers;
    TSHPEditor editor(platform);
    editor.Modified = c.modified;
    // Triggering the action runs its handler directly, so the window need not be shown.
    editor.Open1->trigger();
    EXPECT_EQ(platform.Confirmations, c.questions);
    ASSERT_EQ(platform.DialogsShown.size(), c.dialogs);
    // With no dialog expected the list is empty and has no first entry to read.
    if (c.dialogs) {
      EXPECT_EQ(platform.DialogsShown[0].Title, QStringLiteral("Open SHP file"));
    }
    // Nothing was loaded: the document and its changes are as they were.
    EXPECT_EQ(editor.Modified, c.modified);
    EXPECT_EQ(editor.FrameCount, 0);
    EXPECT_TRUE(platform.Errors.isEmpty());
  }
}

TEST(FileCommandGuards, ClosingAsksFirstOnlyWhenThereAreUnsavedChanges) {
  // Closing through the window handle takes the route of the window system's close button, so the
  // guard must hold there as well as in the menu command. Two ways with three cases make six runs.
  const std::vector<std::pair<const char*, std::function<void(TSHPEditor&)>>> ways{
      {"File > Exit", [](TSHPEditor& e) { e.Exit1->trigger(); }},
      {"close button", [](TSHPEditor& e) { e.windowHandle()->close(); }},
  };
  struct TCase {
    const char* what;
    bool modified;
    std::deque<bool> answers;
    QStringList questions;
    bool closed;
  };
  const std::vector<TCase> cases{
      {"unchanged", false, {}, {}, true},
      {"changed, answered No", true, {false}, {kExitQuestion}, false},
      {"changed, answered Yes", true, {true}, {kExitQuestion}, true},
  };
  for (const auto& [way, close] : ways)
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << way << ", " << c.what);
      TScriptedPlatform platform;
      platform.ConfirmAnswers = c.answers;
      TSHPEditor editor(platform);
      editor.show();
      // The native window behind windowHandle() exists only once the editor has been shown.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
      editor.Modified = c.modified;
      close(editor);
      EXPECT_EQ(platform.Confirmations, c.questions);
      // A refused close leaves the window visible, which is how an answer of No is told from Yes.
      EXPECT_EQ(editor.isVisible(), !c.closed);
      EXPECT_EQ(editor.Modified, c.modified);  // closing never saves nor forgets
    }
}

// A failure that leaves a handler is shown with its message; the window stays open and usable,
// and the same command works when it is given again.
TEST(FailureReports, AFailureLeavingAHandlerIsShownAndTheEditorGoesOn) {
  struct TWay {
    const char* what;
    std::function<void(TSHPEditor&)> run;
    bool failsInDialog;  // else in the confirmation box
  };
  // The flag says which box is made to throw. Opening is made to fail in the file dialog, after
  // the question has been answered; closing shows no dialog, so it fails in the question itself.
  const std::vector<TWay> ways{
      {"File > Open clicked",
       [](TSHPEditor& e) {
         QTest::mouseClick(e.MainMenu1, Qt::LeftButton, {},
                           e.MainMenu1->actionGeometry(e.File1->menuAction()).center());
         QTest::mouseClick(e.File1, Qt::LeftButton, {}, e.File1->actionGeometry(e.Open1).center());
       },
       true},
      {"File > Open by access keys",
       [](TSHPEditor& e) {
         QTest::keyClick(&e, Qt::Key_F, Qt::AltModifier);
         QTest::keyClick(e.File1, Qt::Key_O);
       },
       true},
      {"close button", [](TSHPEditor& e) { e.windowHandle()->close(); }, false},
  };
  // One failure carries a message of its own. The thrown int has none, so the general text must
  // appear for it.
  const std::vector<std::pair<std::function<void()>, QString>> failures{
      {[] { throw EInOutError("Drive not ready"); }, QStringLiteral("Drive not ready")},
      {[] { throw 42; }, QStringLiteral("An unexpected error occurred.")},
  };
  for (const TWay& way : ways)
    for (const auto& [fail, message] : failures) {
      SCOPED_TRACE(testing::Message() << way.what << ": " << qPrintable(message));
      TFailingPlatform platform;
      (way.failsInDialog ? platform.FailDialog : platform.FailConfirm) = fail;
      // One answer for each of the two attempts: the document is modified, so each attempt asks,
      // and asking uses up an answer even when the box then throws.
      platform.ConfirmAnswers = {true, true};
      // Declared between the platform and the editor, so on leaving the scope the editor goes
      // first, then this link, then the platform it points to.
      TReportingTo reporting(platform);
      ASSERT_TRUE(reporting.Ready());
      TSHPEditor editor(platform);
      editor.show();
      editor.activateWindow();
      // The access keys are meant for an active window, so the test waits for that before it sends
      // them.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
      // Without unsaved changes the close button would ask nothing, and the failing confirmation
      // would never be reached.
      editor.Modified = true;
      // The second round shows that the first failure left nothing behind that blocks the command.
      // Each round must add exactly one report, giving 1 and then 2.
      for (int attempt = 1; attempt <= 2; ++attempt) {
        way.run(editor);
        EXPECT_EQ(platform.Exceptions.size(), attempt);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(editor.Modified);
      }
      EXPECT_EQ(platform.Exceptions, QStringList({message, message}));
    }
}
