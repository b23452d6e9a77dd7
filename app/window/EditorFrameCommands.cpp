// The Sprite menu's frame commands: insert a blank frame, duplicate, delete and move frames. The
// rules, shadow pairs included, are the document's (document/FrameOperations); here they are
// offered, asked about where a frame would be lost, and their result is shown the way a frame
// step shows a frame.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <new>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "document/FrameOperations.h"
#include "shp/Errors.h"

namespace {

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(shortcut);
  // As Ctrl+Z: a dropped-down menu or the palette list is a window of its own, where a window's
  // shortcut would not reach; a modal dialog still keeps the key from the editor.
  item->setShortcutContext(Qt::ApplicationShortcut);
  return item;
}

}  // namespace

int32_t WithinMemory(const std::function<int32_t()>& operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    // The operations make their canvases before the frame list changes.
    throw EOutOfMemoryGuard("Not enough memory for the new frames; the sprite is as it was.");
  }
}

void TSHPEditor::BuildSpriteMenu() {
  Sprite1 = MainMenu1->addMenu(QStringLiteral("&Sprite"));
  Sprite1->setObjectName(QStringLiteral("Sprite1"));
  InsertFrame1 = MenuItem(Sprite1, "InsertFrame1", QStringLiteral("I&nsert frame"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  DuplicateFrame1 = MenuItem(Sprite1, "DuplicateFrame1", QStringLiteral("&Duplicate frame"),
                             QKeySequence(Qt::CTRL | Qt::Key_D));
  DeleteFrame1 = MenuItem(Sprite1, "DeleteFrame1", QStringLiteral("Dele&te frame"),
                          QKeySequence(Qt::CTRL | Qt::Key_Delete));
  Sprite1->addSeparator();
  MoveFrameEarlier1 = MenuItem(Sprite1, "MoveFrameEarlier1", QStringLiteral("Move frame &earlier"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp));
  MoveFrameLater1 = MenuItem(Sprite1, "MoveFrameLater1", QStringLiteral("Move frame &later"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown));
  Sprite1->addSeparator();
  ImportFrames1 = MenuItem(Sprite1, "ImportFrames1", QStringLiteral("&Import frames from PNG..."),
                           QKeySequence(Qt::CTRL | Qt::Key_I));
  ExportFrames1 = MenuItem(Sprite1, "ExportFrames1", QStringLiteral("E&xport frames to PNG..."),
                           QKeySequence(Qt::CTRL | Qt::Key_E));
  // The shortcuts work from every control, as Ctrl+Z does.
  for (QAction* item : Sprite1->actions())
    if (!item->isSeparator()) addAction(item);

  ImportDialog = OpenFileDialog(QStringLiteral("Import frames from PNG"),
                                QStringLiteral("PNG images|*.png|All files|*.*"));
  ImportDialog.MultiSelect = true;
  ExportDialog.Title = QStringLiteral("Export frames to PNG");
  ExportDialog.EnableSizing = true;
  ExportDialog.FolderOnly = true;
  UpdateSpriteMenu();
}

void TSHPEditor::ConnectSpriteMenu() {
  const std::pair<QAction*, void (TSHPEditor::*)()> handlers[] = {
      {InsertFrame1, &TSHPEditor::InsertFrame1Click},
      {DuplicateFrame1, &TSHPEditor::DuplicateFrame1Click},
      {DeleteFrame1, &TSHPEditor::DeleteFrame1Click},
      {MoveFrameEarlier1, &TSHPEditor::MoveFrameEarlier1Click},
      {MoveFrameLater1, &TSHPEditor::MoveFrameLater1Click},
      {ImportFrames1, &TSHPEditor::ImportFrames1Click},
      {ExportFrames1, &TSHPEditor::ExportFrames1Click},
  };
  for (const auto& [item, handler] : handlers) {
    connect(item, &QAction::triggered, this, Guarded(handler));
    // Line edits and spin boxes would take some of these keys for their own editing.
    if (!item->shortcut().isEmpty()) PassShortcutThrough(item->shortcut());
  }
}

void TSHPEditor::UpdateSpriteMenu() {
  const bool hasFrames = FrameCount > 0;
  InsertFrame1->setEnabled(HasDocument());
  ImportFrames1->setEnabled(HasDocument());
  DuplicateFrame1->setEnabled(hasFrames);
  ExportFrames1->setEnabled(hasFrames);
  const TFrameActions possible = PossibleFrameActions(Frames, CurrentFrame);
  DeleteFrame1->setEnabled(possible.Delete);
  MoveFrameEarlier1->setEnabled(possible.MoveEarlier);
  MoveFrameLater1->setEnabled(possible.MoveLater);
}

void TSHPEditor::ShowChangedFrames(int32_t frame) {
  FrameCount = static_cast<int32_t>(Frames.size());
  Modified = true;
  // The frames themselves changed: the recovery copy takes them all again.
  NoteDocumentChanged();
  // The canvas on screen may have moved or gone; nothing may paint it until the frame is entered.
  ActiveCanvas = Frames[frame].get();
  imgEdit->setAttribute(Qt::WA_OpaquePaintEvent, true);
  EnterFrame(frame);
}

void TSHPEditor::InsertFrame1Click() {
  if (!HasDocument()) return;
  ShowChangedFrames(WithinMemory(
      [this] { return InsertBlankFrame(Frames, CurrentFrame, FrameWidth, FrameHeight); }));
}

void TSHPEditor::DuplicateFrame1Click() {
  if (FrameCount == 0) return;
  ShowChangedFrames(WithinMemory([this] { return DuplicateFrame(Frames, CurrentFrame); }));
}

void TSHPEditor::DeleteFrame1Click() {
  if (!CanDeleteFrame(Frames, CurrentFrame)) return;
  const TFrameTarget target = TargetOf(Frames, CurrentFrame);
  const QString question = target.IsPair()
                               ? QStringLiteral("Delete frame %1 and its shadow frame %2?")
                                     .arg(target.Frame + 1)
                                     .arg(target.Shadow + 1)
                               : QStringLiteral("Delete frame %1?").arg(target.Frame + 1);
  if (!platform_.Confirm(this, question)) return;
  ShowChangedFrames(DeleteFrame(Frames, CurrentFrame));
}

void TSHPEditor::MoveFrameEarlier1Click() {
  if (!CanMoveFrameEarlier(Frames, CurrentFrame)) return;
  ShowChangedFrames(MoveFrameEarlier(Frames, CurrentFrame));
}

void TSHPEditor::MoveFrameLater1Click() {
  if (!CanMoveFrameLater(Frames, CurrentFrame)) return;
  ShowChangedFrames(MoveFrameLater(Frames, CurrentFrame));
}
