#pragma once
// The window's one seam to the world outside it: file dialogs, message boxes, the path of the
// running executable and the system beep. The real implementation uses Qt's standard dialogs;
// tests script the answers.
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The settings of one standard file dialog, kept between runs of the dialog as the editor
// changes its starting folder and proposed name.
struct TFileDialog {
  QString Title;
  QString Filter;      // "SHP files|*.shp|MIX files|*.mix|All files|*.*"
  QString InitialDir;  // starting folder
  QString FileName;    // proposed name before Execute, the chosen full path after it
  bool OverwritePrompt = false;
  bool HideReadOnly = false;
  bool PathMustExist = false;
  bool FileMustExist = false;
  bool EnableSizing = false;
  bool IsSaveDialog = false;
  bool MultiSelect = false;  // several existing files; all of them land in FileNames
  bool FolderOnly = false;   // a folder is chosen, not a file
  QStringList FileNames;     // every chosen full path after Execute, in the order chosen
};

// The editor's dialog for opening existing files: the read-only box hidden, the folder and the
// file required to exist, and the dialog resizable.
inline TFileDialog OpenFileDialog(const QString& title, const QString& filter) {
  TFileDialog dialog;
  dialog.Title = title;
  dialog.Filter = filter;
  dialog.HideReadOnly = true;
  dialog.PathMustExist = true;
  dialog.FileMustExist = true;
  dialog.EnableSizing = true;
  return dialog;
}

class TEditorPlatform {
 public:
  virtual ~TEditorPlatform() = default;

  // Runs the dialog modally. On a choice, dialog.FileName becomes the chosen full path (the first
  // of them), dialog.FileNames all of them, and the answer is true; on cancel nothing changes and
  // the answer is false.
  virtual bool ExecuteFileDialog(QWidget* owner, TFileDialog& dialog) = 0;

  // The standard error box: title "Error", error icon, one OK button.
  virtual void ShowError(QWidget* owner, const QString& text) = 0;

  // The standard confirmation box: title "Confirm", question icon, Yes and No, Yes the default,
  // Escape and closing the box answering No. True exactly when the answer is Yes.
  virtual bool Confirm(QWidget* owner, const QString& text) = 0;

  // A question box with its own title: question icon, Yes and No, Yes the default, Escape and
  // closing the box answering No. True exactly when the answer is Yes.
  virtual bool Ask(QWidget* owner, const QString& title, const QString& text) = 0;

  // A warning about the document (not a failure): title "Warning", warning icon, one OK button.
  virtual void ShowWarning(QWidget* owner, const QString& text) = 0;

  // A question before something the user may regret: its own title, warning icon, Yes and No, No
  // the default, Escape and closing the box answering No. True exactly when the answer is Yes.
  virtual bool AskWarning(QWidget* owner, const QString& title, const QString& text) = 0;

  // The application-level report of a failure that left an event handler.
  virtual void ShowException(QWidget* owner, const QString& message) = 0;

  // Full path of the running executable.
  virtual QString ExecutablePath() = 0;

  // The system's warning beep (a typed character refused by the brush-size spin edit).
  virtual void Beep() = 0;
};

// Gives a Qt file dialog the settings of `dialog`: title, the filter choices in their order with
// the first one selected, starting folder, proposed name and options. A "*.*" pattern lists every
// file, extension or not.
void ConfigureFileDialog(QFileDialog& box, const TFileDialog& dialog);

// The real platform: Qt's standard dialogs and message boxes.
class TQtPlatform : public TEditorPlatform {
 public:
  bool ExecuteFileDialog(QWidget* owner, TFileDialog& dialog) override;
  void ShowError(QWidget* owner, const QString& text) override;
  bool Confirm(QWidget* owner, const QString& text) override;
  bool Ask(QWidget* owner, const QString& title, const QString& text) override;
  void ShowWarning(QWidget* owner, const QString& text) override;
  bool AskWarning(QWidget* owner, const QString& title, const QString& text) override;
  void ShowException(QWidget* owner, const QString& message) override;
  QString ExecutablePath() override;
  void Beep() override;
};
