#include "app/EditorPlatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {
// "SHP files|*.shp|MIX files|*.mix|All files|*.*" becomes Qt's "SHP files (*.shp)", ... A pattern
// of "*.*" means every file, as it does on the system the filter was written for; Qt's "*.*" would
// skip names without a dot.
QStringList QtFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
      if (pattern.trimmed() == QLatin1String("*.*")) pattern = QStringLiteral("*");
    result << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
  }
  return result;
}
}  // namespace

void ConfigureFileDialog(QFileDialog& box, const TFileDialog& dialog) {
  box.setWindowTitle(dialog.Title);
  box.setWindowModality(Qt::ApplicationModal);
  box.setAcceptMode(dialog.IsSaveDialog ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open dialog accepts only an existing file (in an existing folder, then); a save dialog any
  // name, which is used as typed: there is no default extension.
  box.setFileMode(dialog.FileMustExist || !dialog.IsSaveDialog ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
  if (dialog.MultiSelect) box.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.FolderOnly) {
    box.setFileMode(QFileDialog::Directory);
    box.setOption(QFileDialog::ShowDirsOnly, true);
  }
  box.setDefaultSuffix(QString());
  box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.OverwritePrompt);
  // The filter choices show by their descriptions alone.
  box.setOption(QFileDialog::HideNameFilterDetails, true);
  box.setSizeGripEnabled(dialog.EnableSizing);
  const QStringList filters = QtFilters(dialog.Filter);
  box.setNameFilters(filters);
  if (!filters.isEmpty()) box.selectNameFilter(filters.first());
  if (!dialog.InitialDir.isEmpty()) box.setDirectory(dialog.InitialDir);
  // The proposed name: a bare name lies in the starting folder, a full path brings its own.
  if (dialog.IsSaveDialog && !dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);
}

bool TQtPlatform::ExecuteFileDialog(QWidget* owner, TFileDialog& dialog) {
  QFileDialog box(owner);
  ConfigureFileDialog(box, dialog);
  if (box.exec() != QDialog::Accepted) return false;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return false;
  dialog.FileName = chosen.first();
  dialog.FileNames = chosen;
  return true;
}

void TQtPlatform::ShowError(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, owner);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

bool TQtPlatform::Confirm(QWidget* owner, const QString& text) {
  return Ask(owner, QStringLiteral("Confirm"), text);
}

bool TQtPlatform::Ask(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
  box.setDefaultButton(QMessageBox::Yes);
  // Escape and the box's close button both give the escape button's answer.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TQtPlatform::ShowWarning(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, owner);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

bool TQtPlatform::AskWarning(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, owner);
  // Enter alone must not cost the user anything.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TQtPlatform::ShowException(QWidget* owner, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message,
                  QMessageBox::Ok, owner);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

QString TQtPlatform::ExecutablePath() { return QCoreApplication::applicationFilePath(); }

void TQtPlatform::Beep() { QApplication::beep(); }
