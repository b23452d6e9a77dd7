// The View menu: seeing a sprite as the game shows it. A remap colour draws the remap indices
// 16 to 31 as a ramp of a player's colour, the pixel grid draws thin lines between the cells of a
// magnified frame, and the preview plays the frames in a window of its own. All of it is display
// only: no pixel, palette entry or undo step changes, and the choices last until the program ends.
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "app/Controls.h"
#include "app/PreviewWindow.h"
#include "app/window/EditorFormUnit.h"
#include "palette/RemapColours.h"

void TSHPEditor::BuildExtraMenus() {
  BuildPaletteMenu();

  View1 = MainMenu1->addMenu(QStringLiteral("&View"));
  View1->setObjectName(QStringLiteral("View1"));
  RemapColour1 = View1->addMenu(QStringLiteral("&Remap colour"));
  RemapColour1->setObjectName(QStringLiteral("RemapColour1"));
  auto* remapGroup = new QActionGroup(RemapColour1);
  remapGroup->setExclusive(true);
  RemapColourActions.push_back(RemapColour1->addAction(QStringLiteral("&None")));
  for (const TRemapColour& colour : RemapColours())
    RemapColourActions.push_back(RemapColour1->addAction(QString::fromLatin1(colour.Name)));
  for (std::size_t i = 0; i < RemapColourActions.size(); ++i) {
    QAction* action = RemapColourActions[i];
    action->setCheckable(true);
    action->setChecked(i == 0);
    remapGroup->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, i] { RunGuarded([this, i] { SetRemapColour(static_cast<int>(i)); }); });
  }

  PixelGrid1 = View1->addAction(QStringLiteral("Pixel &grid"));
  PixelGrid1->setObjectName(QStringLiteral("PixelGrid1"));
  PixelGrid1->setCheckable(true);
  connect(PixelGrid1, &QAction::triggered, this, Guarded(&TSHPEditor::PixelGrid1Click));

  View1->addSeparator();
  PreviewAnimation1 = View1->addAction(QStringLiteral("&Preview animation..."));
  PreviewAnimation1->setObjectName(QStringLiteral("PreviewAnimation1"));
  connect(PreviewAnimation1, &QAction::triggered, this,
          Guarded(&TSHPEditor::PreviewAnimation1Click));
}

TColourTables TSHPEditor::ShownTables() const {
  const TColourTables tables{Colours, Greys};
  const auto colours = RemapColours();
  if (RemapColour < 1 || RemapColour > static_cast<int>(colours.size())) return tables;
  return WithRemap(tables, colours[static_cast<std::size_t>(RemapColour - 1)].Base);
}

void TSHPEditor::SetRemapColour(int remap) {
  RemapColour = remap;
  if (remap >= 0 && remap < static_cast<int>(RemapColourActions.size()))
    RemapColourActions[static_cast<std::size_t>(remap)]->setChecked(true);
  // The palette grid, the view and the swatches show the new ramp at once.
  cnvPalette->repaint();
  imgEdit->repaint();
  ShowActiveColours();
  if (preview_) preview_->Refresh();
}

void TSHPEditor::PixelGrid1Click() {
  PixelGrid = PixelGrid1->isChecked();
  imgEdit->repaint();
}

void TSHPEditor::PreviewAnimation1Click() {
  if (!preview_) preview_ = new TPreviewWindow(*this);
  preview_->show();
  preview_->raise();
  preview_->activateWindow();
}
