#pragma once
// A stand-in for dialogs and message boxes in window tests: answers come from queues the test
// fills, and every box shown is recorded.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "app/EditorPlatform.h"

class TScriptedPlatform : public TEditorPlatform {
 public:
  // Answers for the next file dialogs: a full path to choose, or nullopt to cancel. An empty queue
  // cancels.
  std::deque<std::optional<QString>> FileDialogAnswers;
  // Answers for the next dialogs that take several files: the paths in the order chosen; an empty
  // list, or an empty queue, cancels.
  std::deque<QStringList> MultiFileDialogAnswers;
  // Answers for the next confirmation boxes: true for Yes. An empty queue answers No.
  std::deque<bool> ConfirmAnswers;
  // Answers for the next titled question boxes (Ask): true for Yes. An empty queue answers No.
  std::deque<bool> AskAnswers;
  // Answers for the next warning questions (AskWarning): true for Yes. An empty queue answers No.
  std::deque<bool> WarningAnswers;
  QString Executable = QStringLiteral("/nonexistent/shp-editor");

  // What was shown.
  QStringList Errors;
  QStringList Confirmations;
  QStringList AskTitles;
  QStringList Asked;  // the texts of the titled question boxes
  QStringList Exceptions;
  QStringList Warnings;          // the texts of ShowWarning
  QStringList WarningQuestions;  // the titles and texts of AskWarning, "title: text"
  QStringList DialogTitles;
  std::deque<TFileDialog> DialogsShown;  // the settings each dialog was run with
  int Beeps = 0;

  bool ExecuteFileDialog(QWidget*, TFileDialog& dialog) override {
    DialogTitles << dialog.Title;
    DialogsShown.push_back(dialog);
    if (dialog.MultiSelect) {
      QStringList files;
      if (!MultiFileDialogAnswers.empty()) {
        files = MultiFileDialogAnswers.front();
        MultiFileDialogAnswers.pop_front();
      }
      if (files.isEmpty()) return false;
      dialog.FileName = files.first();
      dialog.FileNames = files;
      return true;
    }
    std::optional<QString> answer;
    if (!FileDialogAnswers.empty()) {
      answer = FileDialogAnswers.front();
      FileDialogAnswers.pop_front();
    }
    if (!answer) return false;
    dialog.FileName = *answer;
    dialog.FileNames = QStringList{*answer};
    return true;
  }
  void ShowError(QWidget*, const QString& text) override { Errors << text; }
  bool Confirm(QWidget*, const QString& text) override {
    Confirmations << text;
    if (ConfirmAnswers.empty()) return false;
    const bool yes = ConfirmAnswers.front();
    ConfirmAnswers.pop_front();
    return yes;
  }
  bool Ask(QWidget*, const QString& title, const QString& text) override {
    AskTitles << title;
    Asked << text;
    if (AskAnswers.empty()) return false;
    const bool yes = AskAnswers.front();
    AskAnswers.pop_front();
    return yes;
  }
  void ShowWarning(QWidget*, const QString& text) override { Warnings << text; }
  bool AskWarning(QWidget*, const QString& title, const QString& text) override {
    WarningQuestions << title + QStringLiteral(": ") + text;
    if (WarningAnswers.empty()) return false;
    const bool yes = WarningAnswers.front();
    WarningAnswers.pop_front();
    return yes;
  }
  void ShowException(QWidget*, const QString& message) override { Exceptions << message; }
  QString ExecutablePath() override { return Executable; }
  void Beep() override { ++Beeps; }
};
