// The Palette menu: palettes opened straight from palette files (raw game palettes and bundles,
// JASC-PAL and GIMP text palettes) join the palette selector until the program ends. The INI file
// is never written; choosing such an entry works exactly as choosing a configured one.
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#include "app/Controls.h"
#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "palette/PaletteFile.h"

void TSHPEditor::BuildPaletteMenu() {
  Palette1 = MainMenu1->addMenu(QStringLiteral("&Palette"));
  Palette1->setObjectName(QStringLiteral("Palette1"));
  OpenPaletteFile1 = Palette1->addAction(QStringLiteral("&Open palette file..."));
  OpenPaletteFile1->setObjectName(QStringLiteral("OpenPaletteFile1"));
  connect(OpenPaletteFile1, &QAction::triggered, this, Guarded(&TSHPEditor::OpenPaletteFile1Click));

  PaletteDialog1 = OpenFileDialog(QStringLiteral("Open palette file"),
                                  QStringLiteral("Palette files|*.pal;*.gpl|All files|*.*"));
}

void TSHPEditor::OpenPaletteFile1Click() {
  // The first time, the dialog starts where the sprite dialogs do; later, where the last palette
  // file was.
  if (PaletteDialog1.InitialDir.isEmpty()) PaletteDialog1.InitialDir = OpenDialog1.InitialDir;
  TFileDialog dialog = PaletteDialog1;
  if (!platform_.ExecuteFileDialog(this, dialog)) return;
  // Read whole before anything changes: a file that is no palette is refused with a message
  // naming it (raised to the handler), and the selector, the tables and the views stay as they
  // were.
  const TPaletteFile file = ReadPaletteFile(LocalPath(dialog.FileName));
  PaletteDialog1.InitialDir = FolderOf(dialog.FileName);

  const int first = cboPalette->count();
  for (const TPaletteFileEntry& entry : file.Palettes) {
    cboPalette->addItem(FromLocalPath(entry.Name),
                        QVariant::fromValue(static_cast<int>(filePalettes_.size())));
    filePalettes_.push_back(entry.Tables);
  }
  // A selector left disabled (no usable configuration) becomes usable for these entries.
  cboPalette->setEnabled(true);
  cboPalette->setCurrentIndex(first);
  cboPaletteClick();
}

bool TSHPEditor::ChoosePaletteFileEntry() {
  const QVariant entry = cboPalette->currentData();
  if (!entry.isValid()) return false;
  const int k = entry.toInt();
  if (k < 0 || k >= static_cast<int>(filePalettes_.size())) return false;
  // As a bundle palette loads; the undo journal keeps its entries.
  ShowTables(filePalettes_[static_cast<std::size_t>(k)]);
  return true;
}
