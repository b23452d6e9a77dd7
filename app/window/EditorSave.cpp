// Ctrl+S: the document saved again to the file it was loaded from or last saved to, exactly as
// Save As to that name saves it (the same bytes, the same safe replace, the same failures), but
// without the dialog and its overwrite question. The File menu keeps its designed items: the
// shortcut lives on the window.
#include <QAction>

#include "app/window/EditorFormUnit.h"

void TSHPEditor::BuildSaveShortcut() {
  Save1 = new QAction(QStringLiteral("&Save"), this);
  Save1->setObjectName(QStringLiteral("Save1"));
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // As Ctrl+Z: it works with a menu dropped down too, but not past a modal dialog.
  Save1->setShortcutContext(Qt::ApplicationShortcut);
  addAction(Save1);
}

void TSHPEditor::ConnectSaveShortcut() {
  connect(Save1, &QAction::triggered, this, Guarded(&TSHPEditor::Save1Click));
}

void TSHPEditor::Save1Click() {
  // Before the first load there is no file of the document's own: the user names one.
  if (documentFile_.isEmpty()) {
    SaveAs1Click();
    return;
  }
  SaveSHP(documentFile_);
}
