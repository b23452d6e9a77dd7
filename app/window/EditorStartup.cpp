// Start-up and the File menu's Open and Exit, with the guard against losing unsaved changes.
#include <QApplication>
#include <QCloseEvent>
#include <stdexcept>

#include "app/EditorApplication.h"
#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "recovery/RecoveryFolder.h"
#include "shp/InPlaceBackup.h"

namespace {
const QString kOpenQuestion = QStringLiteral(
    "You have made changes since your last save.\n"
    "If you open another file now, these changes will be lost.\n"
    "Are you sure you want to abandon these changes?");
const QString kExitQuestion = QStringLiteral(
    "You have made changes since your last save.\n"
    "If you exit now, these changes will be lost.\n"
    "Are you sure you want to exit?");
const QString kNoFileChosen = QStringLiteral("This alpha only supports editing existing SHP files");

// Saves that overwrite a file where it is keep its old content in a backup until they are
// complete; one left behind means a save was cut off, and the user decides what to keep.
void ReportLeftBackups(TEditorPlatform& platform, QWidget* owner) {
  const std::string folder = BackupFolder(kEditorStateFolderName);
  SetInPlaceBackupFolder(folder);
  if (folder.empty()) return;
  QStringList reports;
  for (const TLeftBackup& left : LeftBackups(folder))
    reports << QStringLiteral(
                   "A save of \"%1\" was cut off while the file was being overwritten. The "
                   "content it had before that save is kept in \"%2\".")
                   .arg(FromLocalPath(left.File), FromLocalPath(left.Backup));
  if (reports.isEmpty()) return;
  reports << QStringLiteral("Check the file, and delete the backup once you no longer need it.");
  platform.ShowError(owner, reports.join(QStringLiteral("\n\n")));
}
}  // namespace

void TSHPEditor::FormCreate() {
  ShadowMode = false;
  FrameCount = 0;
  MouseDown = false;
  ChooseTool(TTool::Brush);
  exeFolder_ = FolderOf(platform_.ExecutablePath());
  LoadPaletteConfig();
  OpenDialog1.InitialDir = exeFolder_;
  ReportLeftBackups(platform_, this);
  // Work a crashed editor left unsaved comes first; recovered, it takes the first file's place.
  if (!OfferRecovery() && !OpenStartFile()) {
    if (!platform_.ExecuteFileDialog(this, OpenDialog1)) {
      platform_.ShowError(this, kNoFileChosen);
      terminate_ = true;
      return;
    }
    LoadSHP(OpenDialog1.FileName);
  }
  // The first remap colour paints with the left button; the right button erases.
  SetActiveColour(true, kRemapFirst);
  SetActiveColour(false, kTransparentIndex);
  // These are the colours to give back on leaving shadow mode, also when the first frame (or a
  // sprite without frames) put the window in shadow mode before they were bound.
  coloursBeforeShadow_ = {LeftColour, RightColour};
}

void TSHPEditor::Open1Click() {
  if (Modified && !platform_.Confirm(this, kOpenQuestion)) return;
  if (!platform_.ExecuteFileDialog(this, OpenDialog1)) return;
  LoadSHP(OpenDialog1.FileName);
}

void TSHPEditor::Exit1Click() { close(); }

bool TSHPEditor::FormCloseQuery() {
  if (!Modified) return true;
  return platform_.Confirm(this, kExitQuestion);
}

void TSHPEditor::closeEvent(QCloseEvent* event) {
  // Refused until the question is answered: if asking fails, the window and its changes stay.
  event->ignore();
  RunGuarded([&] {
    if (!FormCloseQuery()) return;
    event->accept();
    // Closing goes on: unsaved changes, if any, were given up.
    DiscardRecoveryCopy();
  });
}

int RunEditor(TEditorPlatform& platform, const QString& startFile) {
  TSHPEditor editor(platform);
  editor.SetStartFile(startFile);
  try {
    editor.FormCreate();
  } catch (const std::exception& failure) {
    // A failure during creation skips the rest of it; the window is shown all the same.
    ReportFailure(platform, failure);
  } catch (...) {
    ReportFailure(platform, std::runtime_error("An unexpected error occurred."));
  }
  if (editor.TerminateRequested()) return 0;
  editor.show();
  return QApplication::exec();
}
