// The colour tables of the window: grey levels, the fallback palette, loading a palette from the
// bundle file, and the grey backdrop of shadow frames.
#include "app/Controls.h"
#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "palette/BundleFile.h"
#include "palette/ColourTables.h"

TColor TSHPEditor::GreyOf(uint8_t r, uint8_t g, uint8_t b) const { return GreyColour(r, g, b); }

void TSHPEditor::RandomPalette() {
  const TColourTables& tables = FallbackTables();
  Colours = tables.Colours;
  Greys = tables.Greys;
}

void TSHPEditor::LoadBundlePalette(const QString& fileName, int32_t position) {
  // Read first: a failed read throws before either table is touched.
  const TPaletteBytes bytes = ReadBundlePalette(LocalPath(fileName), position);
  ShowTables(TablesFromBundlePalette(bytes));
}

void TSHPEditor::ShowTables(const TColourTables& tables) {
  Colours = tables.Colours;
  Greys = tables.Greys;
  // The grid, the frame view and the active-colour swatches show the new colours at once.
  cnvPalette->repaint();
  imgEdit->repaint();
  ShowActiveColours();
}

TColor TSHPEditor::BackdropGrey(int x, int y) const { return Greys[(*Frames[PairedFrame])[x][y]]; }
