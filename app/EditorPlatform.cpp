#include "app/EditorPlatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {
// "SHP files|*.shp|MIX files|*.mix|All files|*.*" becomes Qt's "SHP files (*.shp);;...".
QStringList QtFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    result << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
  return result;
}
}  // namespace

bool TQtPlatform::ExecuteFileDialog(QWidget* owner, TFileDialog& dialog) {
  QFileDialog box(owner, dialog.Title, dialog.InitialDir);
  box.setNameFilters(QtFilters(dialog.Filter));
  box.setOption(QFileDialog::DontUseNativeDialog, true);
  box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.OverwritePrompt);
  box.setOption(QFileDialog::ReadOnly, false);
  box.setSizeGripEnabled(dialog.EnableSizing);
  box.setDefaultSuffix(QString());
  if (dialog.IsSaveDialog) {
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);
  } else {
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
  }
  if (box.exec() != QDialog::Accepted) return false;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return false;
  dialog.FileName = chosen.first();
  return true;
}

void TQtPlatform::ShowError(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, owner);
  box.exec();
}

bool TQtPlatform::Confirm(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                  QMessageBox::Yes | QMessageBox::No, owner);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TQtPlatform::ShowException(QWidget* owner, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message,
                  QMessageBox::Ok, owner);
  box.exec();
}

QString TQtPlatform::ExecutablePath() { return QCoreApplication::applicationFilePath(); }

void TQtPlatform::Beep() { QApplication::beep(); }
