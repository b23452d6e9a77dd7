// The Tools menu after the Sprite menu, and a button for every tool beyond the designed three,
// both built from the tool table (document/tools/ToolTable.h) and kept in step with the designed
// tool buttons.
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"

namespace {

// The tools' keys are plain letters; the palette selector keeps them for finding an entry by its
// first letter, as it did before the tools had keys.
class TKeepLetterKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool plain = (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
      if (plain && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        event->accept();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void TSHPEditor::BuildToolsMenu() {
  ToolBox.Build(MainMenu1, Panel2, {btnPaint, btnColourPicker, btnFill}, ToolTable(),
                [this](TTool tool) { RunGuarded([this, tool] { ChooseTool(tool); }); });
  ToolBox.ShowChosen(Tool, false);
  for (QAction* item : ToolBox.Items()) addAction(item);
  cboPalette->installEventFilter(new TKeepLetterKeys(cboPalette));
}
