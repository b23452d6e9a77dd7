/*
 * Turns the tool table into checkable menu items and extra panel buttons, and keeps one stroke
 * object for the tool in use. The index ties them together: row i has item i and, where there was
 * room, button i. A pick from either goes to the caller's callback, while ShowChosen marks a
 * choice without triggering that callback. Build comes first, as ShowChosen has no rows to mark
 * until then.
 */
#include "app/window/ToolBox.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "app/Controls.h"

namespace {

// The designed buttons stand two to a row, 33 x 33 pixels, 40 apart, from (8, 24).
constexpr int kButtonSide = 33;
constexpr int kButtonStep = 40;
constexpr int kFirstX = 8;
constexpr int kFirstY = 24;

// Index 3 gives column 1 and row 1, so its button stands at (48, 64).
QRect ButtonPlace(std::size_t index) {
  return {kFirstX + kButtonStep * static_cast<int>(index % 2),
          kFirstY + kButtonStep * static_cast<int>(index / 2), kButtonSide, kButtonSide};
}

// How far down the panel's free space goes: to the first control placed below the buttons.
int FreeSpaceBottom(QWidget* panel, const std::vector<QToolButton*>& designed) {
  int bottom = panel->height();
  const int top = designed.empty() ? kFirstY : designed.back()->geometry().bottom();
  for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->y() > top && child->y() < bottom) bottom = child->y();
  return bottom;
}

}  // namespace

QString ToolButtonHint(const TToolInfo& row) {
  return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(row.Hint), QString::fromUtf8(row.Key));
}

void TToolBox::Build(QMenuBar* bar, QWidget* panel, const std::vector<QToolButton*>& designed,
                     const std::vector<TToolInfo>& table, std::function<void(TTool)> choose) {
  table_ = table;
  menu_ = bar->addMenu(QStringLiteral("&Tools"));
  menu_->setObjectName(QStringLiteral("Tools1"));
  group_ = new QActionGroup(menu_);
  group_->setExclusive(true);
  buttons_ = designed;
  // Measured before any extra button exists, or the new buttons would themselves end the free
  // space.
  const int bottom = FreeSpaceBottom(panel, designed);
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const TToolInfo& row = table_[i];
    QAction* item = menu_->addAction(QString::fromUtf8(row.Caption));
    item->setObjectName(QStringLiteral("Tool%1").arg(i));
    item->setCheckable(true);
    item->setShortcut(QKeySequence(QString::fromUtf8(row.Key)));
    group_->addAction(item);
    items_.push_back(item);
    QObject::connect(item, &QAction::triggered, menu_, [this, choose, id = row.Id] {
      choose(id);
      ShowChosen(id, true);
    });
    if (i < designed.size()) continue;
    // A button like the designed ones, where there is room for it.
    const QRect place = ButtonPlace(i);
    // QRect's bottom is the last row inside, 96 for index 3. Places never move up as the index
    // grows, so once one does not fit, none after it does, and buttons_ keeps matching the table's
    // first rows.
    if (place.bottom() >= bottom) continue;
    auto* button = new TSpeedButton(panel);
    button->setObjectName(QStringLiteral("btnTool%1").arg(i));
    button->setGeometry(place);
    button->GroupIndex = 1;
    button->AllowAllUp = true;
    button->SetGlyph(LoadGlyph(QString::fromUtf8(row.Glyph)));
    button->setToolTip(ToolButtonHint(row));
    button->setFocusPolicy(Qt::NoFocus);
    button->show();
    buttons_.push_back(button);
    QObject::connect(button, &QToolButton::clicked, menu_, [choose, id = row.Id] { choose(id); });
  }
}

void TToolBox::ShowChosen(TTool tool, bool pressButton) {
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const bool chosen = table_[i].Id == tool;
    // The exclusive group unchecks the previous item; the buttons are set one by one.
    if (chosen) items_[i]->setChecked(true);
    if (pressButton && i < buttons_.size()) buttons_[i]->setChecked(chosen);
  }
}

TEditTool& TToolBox::ToolFor(TTool id) {
  // Asking for another id destroys the tool held, with its state, so a returned reference lasts
  // only until then.
  if (!tool_ || made_ != id) {
    const TToolInfo* row = &ToolInfo(id);
    for (const TToolInfo& own : table_)
      if (own.Id == id) row = &own;
    tool_ = row->Make();
    made_ = id;
  }
  return *tool_;
}
