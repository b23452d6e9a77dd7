#pragma once
// The window's side of the tool table (document/tools/ToolTable.h): the Tools menu, one checkable
// item per tool; a button for every tool beyond the designed three, in the free space of the Tools
// panel below them; and the tool object that strokes on the frame view use. Menu items, the
// designed buttons and the extra buttons all show the same chosen tool.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "document/tools/ToolTable.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

class TToolBox {
 public:
  // Builds the menu at the end of `bar` and the extra buttons on `panel`, beside and below the
  // `designed` buttons (one per row at the table's start, in its order, already placed).
  // `choose` runs when the user picks a tool from the menu or an extra button.
  void Build(QMenuBar* bar, QWidget* panel, const std::vector<QToolButton*>& designed,
             const std::vector<TToolInfo>& table, std::function<void(TTool)> choose);

  // Shows `tool` chosen in the menu; with `pressButton`, also pushes its button down and every
  // other tool button up (as a click on it does).
  void ShowChosen(TTool tool, bool pressButton);

  // The tool object for strokes of tool `id`; made when first needed.
  TEditTool& ToolFor(TTool id);

  QMenu* Menu() const { return menu_; }
  const std::vector<QAction*>& Items() const { return items_; }
  // The buttons of every row, the designed ones first.
  const std::vector<QToolButton*>& Buttons() const { return buttons_; }

 private:
  std::vector<TToolInfo> table_;
  QMenu* menu_ = nullptr;
  QActionGroup* group_ = nullptr;
  std::vector<QAction*> items_;
  std::vector<QToolButton*> buttons_;
  TTool made_ = TTool::Brush;
  std::unique_ptr<TEditTool> tool_;
};

// The hint of an extra tool button: the tool's hint and its key, "line (L)".
QString ToolButtonHint(const TToolInfo& row);
