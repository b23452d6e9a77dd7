// The real platform: Qt's message boxes and file dialogs, run for real and answered the way a
// user would answer them.
#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/EditorPlatform.h"
#include "app/window/EditorFormUnit.h"
#include "tests/app/support/EditorWindow.h"
#include "tests/support/TempDir.h"

namespace {
// Runs `answer` on the modal box or dialog that `show` puts up, once it is up.
template <typename TBox>
void Answer(const std::function<void()>& show, const std::function<void(TBox&)>& answer) {
  // Stays false unless the callback finds a modal widget of exactly the type asked for. With
  // another widget on top, or none, the callback returns without answering and the check at the
  // end fails.
  bool seen = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<TBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = true;
    answer(*box);
  });
  // A timer of 0 ms fires only once an event loop runs, and that loop is the one the modal box
  // starts inside show(). It has to be armed first because show() returns only after the box has
  // closed, so the answer given must also close the box.
  timer.start(0);
  show();
  EXPECT_TRUE(seen) << "no box was shown";
}

// Plain values copied while the box is up, so that a test can compare them after the platform's
// call has returned. The NoIcon and NoButton defaults match no expectation here, so a look that
// was never filled in fails.
struct TBoxLook {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

// The braces fill TBoxLook by position, so its fields and these values must keep the same order.
// standardButton() turns a button pointer into its enum value and gives NoButton for one that is
// not a standard button.
TBoxLook LookOf(QMessageBox& box) {
  return {box.windowTitle(),
          box.text(),
          box.icon(),
          box.standardButtons(),
          box.standardButton(static_cast<QAbstractButton*>(box.defaultButton())),
          box.standardButton(box.escapeButton())};
}
}  // namespace

TEST(QtPlatform, ConfirmationBoxAsksWithYesAndNoAndOnlyYesAgrees) {
  // Line breaks and a question mark are in the text to show that it reaches the box unaltered.
  const QString text = QStringLiteral("first line\nsecond line\nthird line?");
  // Enter goes to the default button, while Escape and closing the box both go to the escape
  // button. The five ways therefore come down to two results: Yes for the first two, No for the
  // rest.
  const std::vector<std::pair<const char*, std::function<void(QMessageBox&)>>> answers{
      {"Yes", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }},
      {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }},
      {"No", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }},
      {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
      {"closed", [](QMessageBox& b) { b.close(); }},
  };
  for (const auto& [how, answer] : answers) {
    SCOPED_TRACE(how);
    TQtPlatform platform;
    TBoxLook look;
    bool yes = false;
    Answer<QMessageBox>([&] { yes = platform.Confirm(nullptr, text); },
                        [&](QMessageBox& box) {
                          // The look has to be read before the answer, which ends the box.
                          look = LookOf(box);
                          answer(box);
                        });
    EXPECT_EQ(yes, std::string(how) == "Yes" || std::string(how) == "Enter");
    EXPECT_EQ(look.title, QStringLiteral("Confirm"));
    EXPECT_EQ(look.text, text);
    EXPECT_EQ(look.icon, QMessageBox::Question);
    EXPECT_EQ(look.buttons, QMessageBox::Yes | QMessageBox::No);
    // This default is what lets Enter agree in the table above.
    EXPECT_EQ(look.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(look.escapeButton, QMessageBox::No);
  }
}

// Before a save that loses pictures: only a deliberate Yes agrees; Enter answers No.
TEST(QtPlatform, WarningQuestionAgreesOnlyToYes) {
  // The same keys as for the confirmation box, but Enter changes sides: there it gives true, here
  // it must give false.
  const std::vector<std::pair<const char*, std::function<void(QMessageBox&)>>> answers{
      {"Yes", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }},
      {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }},
      {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
  };
  for (const auto& [how, answer] : answers) {
    SCOPED_TRACE(how);
    TQtPlatform platform;
    TBoxLook look;
    bool yes = false;
    Answer<QMessageBox>(
        [&] {
          yes = platform.AskWarning(nullptr, QStringLiteral("Careful"), QStringLiteral("Go?"));
        },
        [&](QMessageBox& box) {
          look = LookOf(box);
          answer(box);
        });
    EXPECT_EQ(yes, std::string(how) == "Yes");
    EXPECT_EQ(look.title, QStringLiteral("Careful"));
    EXPECT_EQ(look.icon, QMessageBox::Warning);
    EXPECT_EQ(look.buttons, QMessageBox::Yes | QMessageBox::No);
    // With No as the default button, a reflexive Enter refuses the save.
    EXPECT_EQ(look.defaultButton, QMessageBox::No);
  }
}

TEST(QtPlatform, ErrorAndFailureBoxesShowTheirTextWithOneOkButton) {
  TQtPlatform platform;
  // Each entry pairs a call with the title expected of it. All three pass the same text, so only
  // title and icon tell the boxes apart. The exception box carries the application's display name
  // instead of a fixed word.
  const std::vector<std::pair<std::function<void()>, QString>> boxes{
      {[&] { platform.ShowError(nullptr, QStringLiteral("cannot go on")); },
       QStringLiteral("Error")},
      {[&] { platform.ShowException(nullptr, QStringLiteral("cannot go on")); },
       QGuiApplication::applicationDisplayName()},
      {[&] { platform.ShowWarning(nullptr, QStringLiteral("cannot go on")); },
       QStringLiteral("Warning")},
  };
  for (const auto& [show, title] : boxes) {
    SCOPED_TRACE(qPrintable(title));
    TBoxLook look;
    Answer<QMessageBox>(show, [&](QMessageBox& box) {
      look = LookOf(box);
      // Return presses the default button, here the single OK, and so lets the blocking call come
      // back.
      QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(look.title, title);
    EXPECT_EQ(look.text, QStringLiteral("cannot go on"));
    EXPECT_EQ(look.icon,
              title == QStringLiteral("Warning") ? QMessageBox::Warning : QMessageBox::Critical);
    EXPECT_EQ(look.buttons, QMessageBox::Ok);
  }
}

namespace {
// Taken as the dialog opens, before a test selects anything, so the directory and the proposed
// files are those the platform set up.
struct TDialogLook {
  QString title;
  QStringList filters;
  QString selectedFilter;
  QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
  QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
  QString defaultSuffix;
  // Qt keeps the opposite option, DontConfirmOverwrite, so LookOf negates it: option off gives
  // true here.
  bool confirmsOverwrite = false;
  bool sizeGrip = false;
  QString directory;
  QStringList proposed;
};

// An overload beside the one for message boxes; the argument's type picks it. Here too the values
// go in by position and must follow the order of the fields.
TDialogLook LookOf(QFileDialog& box) {
  return {box.windowTitle(),
          box.nameFilters(),
          box.selectedNameFilter(),
          box.fileMode(),
          box.acceptMode(),
          box.defaultSuffix(),
          !box.testOption(QFileDialog::DontConfirmOverwrite),
          box.isSizeGripEnabled(),
          box.directory().absolutePath(),
          box.selectedFiles()};
}

// Shared by the open and the save test. The lists are compared as a whole, so the order of the
// filters counts as well as their wording.
const QStringList kQtFilters{QStringLiteral("SHP files (*.shp)"),
                             QStringLiteral("MIX files (*.mix)"), QStringLiteral("All files (*)")};
}  // namespace

TEST(QtPlatform, OpenDialogHasTheWindowsSettingsAndAcceptsOnlyAnExistingFile) {
  TTempDir dir;
  const QString folder = QString::fromStdString(dir.Path().string());
  const QString existing = QString::fromStdString(dir.Write("sprite.shp", {1, 2, 3}));
  // The editor needs a platform to be built, but only its dialog settings are used here. The
  // dialog itself is run by the TQtPlatform below.
  TScriptedPlatform scripted;
  TSHPEditor editor(scripted);
  TQtPlatform platform;

  TFileDialog settings = editor.OpenDialog1;
  // The temporary folder replaces the starting folder, so the outcome does not depend on where the
  // tests run.
  settings.InitialDir = folder;
  TDialogLook look;
  bool refusedMissing = false;
  bool chosen = false;
  Answer<QFileDialog>([&] { chosen = platform.ExecuteFileDialog(nullptr, settings); },
                      [&](QFileDialog& box) {
                        look = LookOf(box);
                        // A name that does not exist is refused with a warning of Qt's own.
                        box.selectFile(QDir(folder).filePath(QStringLiteral("missing.shp")));
                        // QFileDialog makes accept() protected while QDialog has it public, hence
                        // the cast; being virtual, the call still runs the file dialog's own
                        // checks. For a missing name it blocks on a warning box, so a second
                        // Answer must be nested here to close that box.
                        Answer<QMessageBox>([&] { static_cast<QDialog&>(box).accept(); },
                                            [](QMessageBox& warning) { warning.close(); });
                        // A dialog that is still open after accept() has turned the name down.
                        refusedMissing = box.isVisible();
                        box.selectFile(existing);
                        static_cast<QDialog&>(box).accept();
                        // If the existing file were refused too, the dialog would stay open and
                        // the test would wait forever. Rejecting it ends the wait and makes the
                        // check of chosen fail instead.
                        if (box.isVisible()) box.reject();
                      });
  EXPECT_TRUE(chosen);
  // The chosen path comes back through the settings object that was passed in.
  EXPECT_EQ(settings.FileName, existing);
  EXPECT_TRUE(refusedMissing);
  EXPECT_EQ(look.title, QStringLiteral("Open SHP file"));
  EXPECT_EQ(look.filters, kQtFilters);
  EXPECT_EQ(look.selectedFilter, QStringLiteral("SHP files"));  // shown without its pattern
  EXPECT_EQ(look.acceptMode, QFileDialog::AcceptOpen);
  EXPECT_EQ(look.fileMode, QFileDialog::ExistingFile);
  EXPECT_TRUE(look.defaultSuffix.isEmpty());
  EXPECT_TRUE(look.sizeGrip);
  EXPECT_EQ(look.directory, QDir(folder).absolutePath());

  // Cancelling chooses nothing and leaves the settings' file name as it was.
  Answer<QFileDialog>([&] { chosen = platform.ExecuteFileDialog(nullptr, settings); },
                      [](QFileDialog& box) { box.reject(); });
  // The variable still held true from the first run, so false must come from the cancelled one.
  EXPECT_FALSE(chosen);
  EXPECT_EQ(settings.FileName, existing);
}

TEST(QtPlatform, SaveDialogProposesTheNameAsksBeforeOverwritingAndAddsNoExtension) {
  TTempDir dir;
  const QString folder = QString::fromStdString(dir.Path().string());
  TScriptedPlatform scripted;
  TSHPEditor editor(scripted);
  TQtPlatform platform;

  TFileDialog settings = editor.SaveDialog1;
  settings.InitialDir = folder;
  // Only a bare name is given. The platform joins it to the starting folder, as the check of the
  // proposed files shows: hero.shp becomes the full path of hero.shp in that folder.
  settings.FileName = QStringLiteral("hero.shp");
  TDialogLook look;
  bool chosen = false;
  Answer<QFileDialog>([&] { chosen = platform.ExecuteFileDialog(nullptr, settings); },
                      [&](QFileDialog& box) {
                        look = LookOf(box);
                        // No file of this name is in the temporary folder, so accepting it raises
                        // no overwrite question. It has no extension, which would reveal one being
                        // added.
                        box.selectFile(QDir(folder).filePath(QStringLiteral("hero_copy")));
                        static_cast<QDialog&>(box).accept();
                        if (box.isVisible()) box.reject();
                      });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(settings.FileName, QDir(folder).filePath(QStringLiteral("hero_copy")));
  EXPECT_EQ(look.title, QStringLiteral("Save SHP file"));
  EXPECT_EQ(look.filters, kQtFilters);
  EXPECT_EQ(look.selectedFilter, QStringLiteral("SHP files"));  // shown without its pattern
  EXPECT_EQ(look.acceptMode, QFileDialog::AcceptSave);
  // Checked through the dialog's option alone; no existing file is chosen in this test.
  EXPECT_TRUE(look.confirmsOverwrite);
  EXPECT_TRUE(look.defaultSuffix.isEmpty());
  EXPECT_TRUE(look.sizeGrip);
  EXPECT_EQ(look.directory, QDir(folder).absolutePath());
  EXPECT_EQ(look.proposed, QStringList{QDir(folder).filePath(QStringLiteral("hero.shp"))});
}

// The Sprite menu's dialogs: several existing PNG files at once, and a folder.
TEST(QtPlatform, ImportDialogTakesSeveralFilesAndExportDialogAFolder) {
  TTempDir dir;
  const QString folder = QString::fromStdString(dir.Path().string());
  const QString first = QString::fromStdString(dir.Write("a.png", {1}));
  const QString second = QString::fromStdString(dir.Write("b.png", {2}));
  TScriptedPlatform scripted;
  TSHPEditor editor(scripted);
  TQtPlatform platform;

  TFileDialog import = editor.ImportDialog;
  import.InitialDir = folder;
  TDialogLook look;
  bool chosen = false;
  Answer<QFileDialog>([&] { chosen = platform.ExecuteFileDialog(nullptr, import); },
                      [&](QFileDialog& box) {
                        look = LookOf(box);
                        // Several names go into the file name box in quotes with spaces between
                        // them, as Qt's dialog splits them. b.png comes first so that the order
                        // chosen differs from the alphabetical one.
                        box.selectFile(QStringLiteral("\"b.png\" \"a.png\""));
                        static_cast<QDialog&>(box).accept();
                        if (box.isVisible()) box.reject();
                      });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(look.title, QStringLiteral("Import frames from PNG"));
  EXPECT_EQ(look.filters,
            (QStringList{QStringLiteral("PNG images (*.png)"), QStringLiteral("All files (*)")}));
  EXPECT_EQ(look.fileMode, QFileDialog::ExistingFiles);
  EXPECT_EQ(import.FileNames, (QStringList{second, first})) << "in the order chosen";
  // The single name is the first of the list, here b.png.
  EXPECT_EQ(import.FileName, second);

  TFileDialog exportTo = editor.ExportDialog;
  exportTo.InitialDir = folder;
  bool foldersOnly = false;
  Answer<QFileDialog>([&] { chosen = platform.ExecuteFileDialog(nullptr, exportTo); },
                      [&](QFileDialog& box) {
                        look = LookOf(box);
                        // Read apart from the look, which has no field for this option.
                        foldersOnly = box.testOption(QFileDialog::ShowDirsOnly);
                        // Nothing is selected first, so accepting takes the folder the dialog
                        // opened in.
                        static_cast<QDialog&>(box).accept();
                        if (box.isVisible()) box.reject();
                      });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(look.title, QStringLiteral("Export frames to PNG"));
  EXPECT_EQ(look.fileMode, QFileDialog::Directory);
  EXPECT_TRUE(foldersOnly);
  // Both sides go through QDir, so a trailing slash on one of them makes no difference.
  EXPECT_EQ(QDir(exportTo.FileName).absolutePath(), QDir(folder).absolutePath());
}
