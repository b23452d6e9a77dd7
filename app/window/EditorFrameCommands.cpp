// The Sprite menu, built from the command table (document/commands/): one item per command, one
// handler for all of them. The commands and their rules, shadow pairs included, are the core's;
// here they are offered, run as one step of the edit history, and their result shown.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <string>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "document/commands/CommandTable.h"

namespace {

QAction* MenuItem(QMenu* menu, const TSpriteCommand& command) {
  QAction* item = menu->addAction(QString::fromUtf8(command.Caption));
  item->setObjectName(QString::fromLatin1(command.Id) + QLatin1Char('1'));
  item->setShortcut(
      QKeySequence(QString::fromLatin1(command.Shortcut), QKeySequence::PortableText));
  // As Ctrl+Z: a dropped-down menu or the palette list is a window of its own, where a window's
  // shortcut would not reach; a modal dialog still keeps the key from the editor.
  item->setShortcutContext(Qt::ApplicationShortcut);
  return item;
}

}  // namespace

// What the commands ask of the window: the delete question in a message box, the PNG dialogs.
class TSHPEditor::TCommandHostOfWindow : public TCommandHost {
 public:
  explicit TCommandHostOfWindow(TSHPEditor& editor) : editor_(editor) {}
  bool Confirm(const std::string& question) override {
    return editor_.platform_.Confirm(&editor_, QString::fromStdString(question));
  }
  std::optional<std::vector<T_SHP_Canvas>> FramesToImport(int, int) override {
    std::vector<std::string> files;
    if (!editor_.AskImportFiles(files)) return std::nullopt;
    return editor_.ReadImportedFrames(files);
  }
  void ExportFrames(const TDocumentState& document) override { editor_.ExportFramesTo(document); }

 private:
  TSHPEditor& editor_;
};

void TSHPEditor::BuildSpriteMenu() {
  Sprite1 = MainMenu1->addMenu(QStringLiteral("&Sprite"));
  Sprite1->setObjectName(QStringLiteral("Sprite1"));
  for (const TSpriteCommand* command : CommandTable()) {
    if (command->SeparatorBefore) Sprite1->addSeparator();
    QAction* item = MenuItem(Sprite1, *command);
    // The shortcuts work from every control, as Ctrl+Z does.
    addAction(item);
    spriteItems_.emplace_back(item, command);
  }
  // The items other code names.
  const auto itemOf = [this](const TSpriteCommand& command) -> QAction* {
    for (const auto& [item, c] : spriteItems_)
      if (c == &command) return item;
    return nullptr;
  };
  InsertFrame1 = itemOf(kInsertFrameCommand);
  DuplicateFrame1 = itemOf(kDuplicateFrameCommand);
  DeleteFrame1 = itemOf(kDeleteFrameCommand);
  MoveFrameEarlier1 = itemOf(kMoveFrameEarlierCommand);
  MoveFrameLater1 = itemOf(kMoveFrameLaterCommand);
  ImportFrames1 = itemOf(kImportFramesCommand);
  ExportFrames1 = itemOf(kExportFramesCommand);

  ImportDialog = OpenFileDialog(QStringLiteral("Import frames from PNG"),
                                QStringLiteral("PNG images|*.png|All files|*.*"));
  ImportDialog.MultiSelect = true;
  ExportDialog.Title = QStringLiteral("Export frames to PNG");
  ExportDialog.EnableSizing = true;
  ExportDialog.FolderOnly = true;
  UpdateSpriteMenu();
}

void TSHPEditor::ConnectSpriteMenu() {
  for (const auto& [item, command] : spriteItems_) {
    connect(item, &QAction::triggered, this, [this, command = command] {
      RunGuarded([this, command] { RunSpriteCommand(*command); });
    });
    // Line edits and spin boxes would take some of these keys for their own editing.
    if (!item->shortcut().isEmpty()) PassShortcutThrough(item->shortcut());
  }
}

void TSHPEditor::UpdateSpriteMenu() {
  // One state for all: the shadow pairs are looked for once.
  const TCommandState state{DocumentState(), HasDocument()};
  for (const auto& [item, command] : spriteItems_) item->setEnabled(command->Enabled(state));
}

void TSHPEditor::RunSpriteCommand(const TSpriteCommand& command) {
  TCommandHostOfWindow host(*this);
  ShowStep(RunCommand(command, History, DocumentState(), HasDocument(), host));
}

void TSHPEditor::ShowChangedFrames() {
  FrameCount = static_cast<int32_t>(Frames.size());
  // The canvas on screen may have moved or gone; nothing may paint it until the frame is entered.
  ActiveCanvas = FrameCount > 0 ? Frames[CurrentFrame].get() : nullptr;
  // With frames every cell of the view is painted; without, the scroll box shows instead.
  imgEdit->setAttribute(Qt::WA_OpaquePaintEvent, FrameCount > 0);
  if (FrameCount == 0) imgEdit->update();
  EnterFrameKeepingJournal(CurrentFrame);
}

void TSHPEditor::InsertFrame1Click() { RunSpriteCommand(kInsertFrameCommand); }
void TSHPEditor::DuplicateFrame1Click() { RunSpriteCommand(kDuplicateFrameCommand); }
void TSHPEditor::DeleteFrame1Click() { RunSpriteCommand(kDeleteFrameCommand); }
void TSHPEditor::MoveFrameEarlier1Click() { RunSpriteCommand(kMoveFrameEarlierCommand); }
void TSHPEditor::MoveFrameLater1Click() { RunSpriteCommand(kMoveFrameLaterCommand); }
void TSHPEditor::ImportFrames1Click() { RunSpriteCommand(kImportFramesCommand); }
void TSHPEditor::ExportFrames1Click() { RunSpriteCommand(kExportFramesCommand); }
