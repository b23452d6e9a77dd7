#pragma once
// The editor's one window. Every field of the editor lives here, in the order the design gives;
// the methods are the handlers and operations of each subsystem. The facets are short: they call
// the plain C++ core (shp/, document/, palette/, view/) and then touch widgets. Each facet has a
// file of its own in app/window/:
//   EditorForm.cpp          window layout, controls, menu, dialogs, selector fitting
//   EditorStartup.cpp       FormCreate, Open1Click, Exit1Click, FormCloseQuery
//   EditorSaveAs.cpp        SaveSHP, SaveAs1Click
//   EditorDocument.cpp      LoadSHP, IsShadowFrame, UpdateShadowMode
//   EditorDrawingTools.cpp  PutPixel, PaintBrush, FloodFill, ApplyTool, pointer handlers, and
//                           ShowStep: the one place a step of the edit history is shown
//   EditorUndo.cpp          RecordUndo, batches, Undo, Redo, ClearUndo, Undo1Click, Redo1Click
//   EditorColourTables.cpp  GreyOf, RandomPalette, LoadBundlePalette, BackdropGrey
//   EditorPaletteConfig.cpp LoadPaletteConfig, cboPaletteClick
//   EditorPaletteView.cpp   cnvPalettePaint, cnvPaletteMouseUp, SetActiveColour
//   EditorFrameView.cpp     RefreshView, imgEditPaint, zoom and frame steps
//   EditorInvariants.cpp    BrokenInvariant, the check after every handler
// Beyond the designed window, each in a file of its own and used only through its own menu or key:
//   EditorFrameCommands.cpp the Sprite menu, built from the command table (document/commands/)
//   EditorFramePngs.cpp     what the Sprite menu's PNG commands ask of the window: the dialogs
//   EditorToolsMenu.cpp     the Tools menu and the buttons of tools beyond the designed three,
//                           built from the tool table (document/tools/) by TToolBox
//   EditorSave.cpp          Ctrl+S, saving again to the document's own file
//   EditorStartFile.cpp     a file named on the command line, opened at start-up
//   EditorPaletteFiles.cpp  the Palette menu: palettes opened from palette files
//   EditorViewMenu.cpp      the View menu: remap colour, pixel grid, animation preview
//   EditorRecovery.cpp      the recovery copy of unsaved work, and offering it back at start-up
//   EditorUndecodedImages.cpp the warning and the question about images that did not decode
//   EditorLoadProgress.cpp  reading a large file with a busy cursor and a progress dialog
//
// What belongs where: the document's rules, its edit history, the tools and the Sprite-menu
// commands are plain C++ in document/ and know no window; a facet here calls them and shows the
// result. The fields below are the ones the design names; a feature beyond the design keeps its
// state in one member of its own (History, ToolBox, recovery_, filePalettes_) rather than in fields
// of the window. The Sprite, Palette and View menus still hold their items (and the View menu its
// two options) as fields, which other code and the tests name.
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/EditorPlatform.h"
#include "app/window/BandPainter.h"
#include "app/window/RecoveryState.h"
#include "app/window/ToolBox.h"
#include "base/PaletteIndex.h"
#include "base/Rect.h"
#include "document/DocumentState.h"
#include "document/EditHistory.h"
#include "document/StepSummary.h"
#include "document/UndoEntry.h"
#include "document/tools/ToolTable.h"
#include "palette/Colour.h"
#include "palette/ColourTables.h"
#include "recovery/RecoveryKeeper.h"
#include "shp/Canvas.h"

class QAction;
class QComboBox;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;
class QProgressDialog;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class TFrameReplacement;
class TPaintBox;
class TPanel;
class TPreviewWindow;
class TSpinEdit;
class TSplitter;

struct TSpriteCommand;
struct TToolContext;

class TSHPEditor : public QMainWindow {
  Q_OBJECT
 public:
  // The window is built with every control in its designed state. FormCreate is not run here:
  // the program entry runs it (RunEditor), so tests can build a window and drive start-up alone.
  explicit TSHPEditor(TEditorPlatform& platform, QWidget* parent = nullptr);
  ~TSHPEditor() override;

  // --- Fields, in declaration order -----------------------------------------------------------
  int32_t FrameCount = 0;
  int32_t FrameHeight = 0;
  int32_t FrameWidth = 0;
  int32_t CurrentFrame = 0;
  int32_t PairedFrame = 0;
  int32_t Zoom = 1;
  std::vector<std::unique_ptr<T_SHP_Canvas>> Frames;
  bool Modified = false;
  bool MouseDown = false;
  Qt::MouseButton MouseButton = Qt::LeftButton;
  TTool Tool = TTool::Brush;
  std::array<TColor, kPaletteSize> Colours{};
  std::array<TColor, kPaletteSize> Greys{};
  bool ShadowMode = false;
  int32_t BrushSize = 1;
  T_SHP_Canvas* ActiveCanvas = nullptr;
  TPaletteIndex DrawColour = 0;
  TPaletteIndex LeftColour = 0;
  TPaletteIndex RightColour = 0;
  QString BundleFile;
  std::vector<int32_t> BundlePalettes;
  // The edit history of the document (document/EditHistory.h); the journal's fields are its own.
  TEditHistory History;
  std::vector<TUndoEntry>& UndoList = History.UndoList;
  int32_t& UndoGroup = History.UndoGroup;
  bool& UndoBatch = History.UndoBatch;
  // Steps taken back by Undo, the one undone last at the end; Redo takes them again. Emptied with
  // the journal and by any new change.
  std::vector<TUndoEntry>& RedoList = History.RedoList;

  // --- Controls ----------------------------------------------------------------------------------
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;

  TPanel* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  TPanel* pnlPaletteSelector = nullptr;
  QComboBox* cboPalette = nullptr;
  TPanel* Panel6 = nullptr;
  TPaintBox* cnvPalette = nullptr;
  TPanel* Panel5 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  TPanel* pnlColourLeft = nullptr;
  TPanel* pnlColourRight = nullptr;
  QLabel* lblColourLeft = nullptr;
  QLabel* lblColourRight = nullptr;

  TPanel* Panel2 = nullptr;
  QLabel* Label2 = nullptr;
  QToolButton* btnPaint = nullptr;
  QToolButton* btnColourPicker = nullptr;
  QToolButton* btnFill = nullptr;
  TPanel* Panel8 = nullptr;
  QLabel* Label8 = nullptr;
  TSpinEdit* spnBrushSize = nullptr;
  TPanel* Panel7 = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* txtFrame = nullptr;
  QPushButton* btnPrevFrame = nullptr;
  QPushButton* btnNextFrame = nullptr;
  TPanel* Panel4 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txtZoom = nullptr;
  QPushButton* btnZoomIn = nullptr;
  QPushButton* btnZoomOut = nullptr;

  TSplitter* Splitter1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  TPaintBox* imgEdit = nullptr;
  TSplitter* Splitter2 = nullptr;

  TFileDialog OpenDialog1;
  TFileDialog SaveDialog1;

  // Beyond the designed window: the Sprite menu after Edit, and Ctrl+S on the window itself (the
  // File menu keeps its designed items).
  QMenu* Sprite1 = nullptr;
  QAction* InsertFrame1 = nullptr;
  QAction* DuplicateFrame1 = nullptr;
  QAction* DeleteFrame1 = nullptr;
  QAction* MoveFrameEarlier1 = nullptr;
  QAction* MoveFrameLater1 = nullptr;
  QAction* ImportFrames1 = nullptr;
  QAction* ExportFrames1 = nullptr;
  QAction* Save1 = nullptr;
  TFileDialog ImportDialog;
  TFileDialog ExportDialog;

  QWidget* ClientArea() const { return client_; }

  // --- Start-up and file commands ----------------------------------------------------------------
  void FormCreate();
  void Open1Click();
  void Exit1Click();
  bool FormCloseQuery();  // the CanClose answer
  bool TerminateRequested() const { return terminate_; }
  QString ExecutableFolder() const { return exeFolder_; }

  // --- Window layout -----------------------------------------------------------------------------
  void pnlPaletteSelectorResize();

  // --- Sprite document ---------------------------------------------------------------------------
  void LoadSHP(const QString& fileName);
  bool IsShadowFrame();
  void UpdateShadowMode();

  // --- Writer and Save As ------------------------------------------------------------------------
  // False when the user declined to save (nothing was written then).
  bool SaveSHP(const QString& fileName);
  void SaveAs1Click();

  // --- Drawing tools -----------------------------------------------------------------------------
  void PutPixel(int x, int y, TPaletteIndex colour);
  void PaintBrush(int x, int y, TPaletteIndex colour);
  void FloodFill(int x, int y, TPaletteIndex colour);
  void ApplyTool(int x, int y);
  void imgEditMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void imgEditMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void imgEditMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void btnPaintClick();
  void btnColourPickerClick();
  void btnFillClick();
  void spnBrushSizeChange();

  // Display colour of index c at (x, y): the paired frame's grey for 0 in shadow mode.
  TColor DisplayColour(int x, int y, TPaletteIndex c) const;
  // Shows that cell (x, y) changed. Inside an undo batch the cells are gathered and the view is
  // updated once when the batch ends.
  void DrawCell(int x, int y);
  // The same for the cells of a rectangle, in frame cells.
  void DrawCells(const QRect& cells);

  // --- Undo journal ------------------------------------------------------------------------------
  void RecordUndo(int x, int y, TPaletteIndex colour);
  void BeginUndoBatch();
  void EndUndoBatch();
  void Undo();
  void ClearUndo();
  void Undo1Click();
  // Takes again the step undone last; marks the document changed. Nothing to redo: nothing.
  void Redo();
  void Redo1Click();

  // --- Colour tables and bundles -----------------------------------------------------------------
  TColor GreyOf(uint8_t r, uint8_t g, uint8_t b) const;
  void RandomPalette();
  void LoadBundlePalette(const QString& fileName, int32_t position);
  TColor BackdropGrey(int x, int y) const;

  // --- Palette configuration ---------------------------------------------------------------------
  void LoadPaletteConfig();
  void cboPaletteClick();

  // --- Palette view and active colours -----------------------------------------------------------
  void cnvPalettePaint(QPainter& painter, const QRect& clip);
  void cnvPaletteMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void SetActiveColour(bool left, TPaletteIndex index);

  // --- Frame view --------------------------------------------------------------------------------
  // The largest zoom: each frame pixel at most 8 x 8 screen pixels. The smallest is 1.
  static constexpr int32_t kMaxZoom = 8;
  void RefreshView();
  void imgEditPaint(QPainter& painter, const QRect& clip);
  void btnZoomInClick();
  void btnZoomOutClick();
  void btnPrevFrameClick();
  void btnNextFrameClick();

  // --- Edit history ------------------------------------------------------------------------------
  // The document's fields as the core's edits take them.
  TDocumentState DocumentState() { return {Frames, FrameWidth, FrameHeight, CurrentFrame}; }
  // The one place a step of the edit history (made, undone or redone) is shown: the document is
  // marked changed, the recovery copy notes what changed, and the view repaints what changed, or
  // enters the current frame anew when the frame list changed (the journal is kept). Nothing for
  // an empty step.
  void ShowStep(const TStepSummary& step);

  // --- Tools menu --------------------------------------------------------------------------------
  // The Tools menu, the buttons of tools beyond the designed three and the tool a stroke uses.
  TToolBox ToolBox;
  // Chooses a tool as its designed button does, and shows it chosen everywhere.
  void ChooseTool(TTool tool);

  // --- Sprite menu -------------------------------------------------------------------------------
  // Runs a command of the command table on the document as one step and shows it.
  void RunSpriteCommand(const TSpriteCommand& command);
  // The items' own handlers, for callers that name a command.
  void InsertFrame1Click();
  void DuplicateFrame1Click();
  void DeleteFrame1Click();
  void MoveFrameEarlier1Click();
  void MoveFrameLater1Click();
  void ImportFrames1Click();
  void ExportFrames1Click();

  // --- Saving again and the start file -----------------------------------------------------------
  void Save1Click();
  // A file for start-up to open in place of the first dialog (the command line's FILE).
  void SetStartFile(const QString& fileName) { startFile_ = fileName; }

  // --- Recovery copy -----------------------------------------------------------------------------
  // Every change to the document calls this: with the frame whose pixels changed, or with no
  // frame when the frames themselves changed (added, removed, moved). A copy of the unsaved
  // document is written a little later (SHP_EDITOR_RECOVERY_DELAY_MS, default 3000), then at most
  // once per delay while changes go on; only the frames named are copied again for it.
  // Inline: a fill calls it once, but a brush stamp calls it for every pixel it changes, and
  // undoing a stroke once for every entry.
  void NoteDocumentChanged(int frame = -1) {
    if (recovery_.Pending && frame >= 0 && frame == recovery_.NotedFrame) return;
    NoteRecoveryChange(frame);
  }
  // The document now is the file on disk (it was loaded from or saved to it): no copy is needed.
  void DocumentStored(const QString& fileName);
  // The document's changes are given up: its copy goes.
  void DiscardRecoveryCopy();
  // Start-up: offers the copies that editors no longer running left behind, newest first. True
  // when one of them became the document.
  bool OfferRecovery();
  // The file of this editor's copy once the writing in hand is done; empty before the first.
  QString RecoveryCopyPath();

  TEditorPlatform& Platform() { return platform_; }

  // --- Invariants --------------------------------------------------------------------------------
  // The first invariant of the document and the view that the fields break (see
  // document/DocumentInvariants.h; the zoom stays from 1 to kMaxZoom), or empty when they keep
  // them all. Debug builds check it after every handler and stop at the first one that breaks it.
  std::string BrokenInvariant() const;

  // --- Beyond the design: the Palette and View menus ----------------------------------------
  // Until one of their commands is used the window is exactly the designed one.
  QMenu* Palette1 = nullptr;
  QAction* OpenPaletteFile1 = nullptr;
  QMenu* View1 = nullptr;
  QMenu* RemapColour1 = nullptr;
  std::vector<QAction*> RemapColourActions;  // None, then each colour of RemapColours()
  QAction* PixelGrid1 = nullptr;
  QAction* PreviewAnimation1 = nullptr;
  TFileDialog PaletteDialog1;
  int RemapColour = 0;  // 0 for none, else 1 + the colour's place in RemapColours()
  bool PixelGrid = false;
  void OpenPaletteFile1Click();
  void SetRemapColour(int remap);
  void PixelGrid1Click();
  void PreviewAnimation1Click();
  // Colours and Greys as the frame view, the palette grid and the preview show them: with the
  // remap colour's ramp in place of indices 16 to 31 when one is chosen.
  TColourTables ShownTables() const;
  TPreviewWindow* Preview() const { return preview_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  void ConnectHandlers();
  // Runs one handler for Qt: a failure that leaves it is reported (RunHandler), and debug builds
  // then check the invariants.
  void RunGuarded(const std::function<void()>& handler);
  // The handler for Qt of a command without arguments: it runs through RunGuarded.
  auto Guarded(void (TSHPEditor::*handler)()) {
    return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
  }
  // Line edits and spin boxes would take some of the editor's keys (Ctrl+Z among them) for their
  // own editing; these keys reach the editor's command instead, from every control of the window.
  void PassShortcutThrough(const QKeySequence& keys);

  TEditorPlatform& platform_;
  QWidget* client_ = nullptr;
  QString exeFolder_;
  bool terminate_ = false;

  // Private helpers of each facet, kept in the facet's own section.
  // --- window layout (EditorForm.cpp) ---
  // Both dialogs start in the folder of the file last loaded or saved; Save As proposes its name.
  void PointDialogsAt(const QString& fileName);
  // --- sprite document (EditorDocument.cpp) ---
  // Puts a newly made document in place, every document field at once: the frames (putting them in
  // place cannot fail), their size and count, frame 0 current with its canvas bound, nothing
  // unsaved, no shadow mode and an empty journal. Every load goes through here; the caller then
  // enters a frame to decide shadow mode and show it.
  void ReplaceDocument(TFrameReplacement& frames);
  // The left and right colours bound when shadow mode was entered, given back when it is left
  // (a load leaves it too, at the frame it enters); set while shadow mode's colours are bound.
  std::pair<TPaletteIndex, TPaletteIndex> coloursBeforeShadow_{};
  bool shadowColoursBound_ = false;
  // --- drawing tools (EditorDrawingTools.cpp) ---
  // What a tool needs of the window for one press, drag or release.
  TToolContext ToolContext();
  // Cells changed during an undo batch, gathered so the view is updated once; in frame cells.
  bool dirtyPending_ = false;
  QRect dirtyCells_;
  // Set while Undo reverts a group: its cells are gathered the same way.
  bool gatherCells_ = false;
  // Asks the view to repaint the gathered cells, if any, in one update.
  void FlushDirtyCells();
  // True when the current frame has pixels that the tools may read and write.
  bool CanEditPixels() const;
  // The frame position under view position (viewX, viewY); false when there is nothing to edit.
  bool FramePosition(int viewX, int viewY, int& x, int& y) const;
  // --- undo journal (EditorUndo.cpp) ---
  // A new change makes the steps undone before it impossible to take again.
  void ForgetRedo();
  // Shows an Undo or Redo step with its cells repainted at once.
  void ShowMovedStep(const TStepSummary& step);
  // --- colour tables (EditorColourTables.cpp) ---
  // Puts both tables in place and shows them at once in the palette grid and the frame view.
  void ShowTables(const TColourTables& tables);
  // Paints both active-colour swatches anew in the colours shown now, as the palette grid shows
  // them: after a palette or remap change they would show the old colours.
  void ShowActiveColours();
  // --- frame view (EditorFrameView.cpp) ---
  // Draws the view's cells; keeps its image from paint to paint.
  TBandPainter bandPainter_;
  // Makes `frame` the current frame and shows it: the frame buttons and read-out, the shadow-mode
  // decision (palette grid and active colours included), then RefreshView, which binds the canvas,
  // empties the journal, sizes the view and repaints it once. Loads and frame steps end here.
  void EnterFrame(int32_t frame);
  // The same for a frame that a step of the edit history left current: the journal is kept.
  void EnterFrameKeepingJournal(int32_t frame);
  // Binds the current frame's canvas, sizes the view and repaints it once.
  void ShowView();
  void WriteZoomReadout();
  // Zoom 1 with its read-out and buttons, as every load leaves it.
  void ResetZoom();
  // --- Sprite menu (EditorFrameCommands.cpp, EditorFramePngs.cpp) ---
  void BuildSpriteMenu();
  // The Tools menu and the extra tool buttons (EditorToolsMenu.cpp).
  void BuildToolsMenu();
  void ConnectSpriteMenu();
  // Enables the items that can act on the current frame; run whenever a frame is entered.
  void UpdateSpriteMenu();
  // A document is open, perhaps one without frames, which can be given some.
  bool HasDocument() const { return FrameCount > 0 || !documentFile_.isEmpty(); }
  // After the frame list changed: the count, the canvas, then the current frame entered as a frame
  // step enters it (read-out, buttons, shadow mode, one repaint), the journal kept.
  void ShowChangedFrames();
  // The Sprite menu's items, one per row of the command table, in its order.
  std::vector<std::pair<QAction*, const TSpriteCommand*>> spriteItems_;
  // What the commands ask of the window: questions, and the PNG dialogs.
  class TCommandHostOfWindow;
  friend class TCommandHostOfWindow;
  std::vector<T_SHP_Canvas> ReadImportedFrames(const std::vector<std::string>& files);
  bool AskImportFiles(std::vector<std::string>& files);
  void ExportFramesTo(const TDocumentState& document);
  // --- saving again and the start file (EditorSave.cpp, EditorStartFile.cpp) ---
  void BuildSaveShortcut();
  void ConnectSaveShortcut();
  // The file the document was loaded from or last saved to; empty before the first load.
  QString documentFile_;
  QString startFile_;
  // Loads the start file, if there is one. False when there is none or it could not be loaded;
  // its failure has been reported then.
  bool OpenStartFile();
  // --- beyond the design (EditorPaletteFiles.cpp, EditorViewMenu.cpp) ---
  void BuildExtraMenus();
  void BuildPaletteMenu();
  // Loads the selector's current entry when it came from a palette file; false for a configured
  // entry, which cboPaletteClick loads from the bundle as designed.
  bool ChoosePaletteFileEntry();
  std::vector<TColourTables> filePalettes_;  // the palette-file entries, in selector order
  TPreviewWindow* preview_ = nullptr;
  // --- reading a sprite file (EditorLoadProgress.cpp) ---
  // The load's file work (LoadSpriteFile); a large file is read on a thread of its own while the
  // window shows a busy cursor and the dialog below. Raises what LoadSpriteFile raises.
  TFrameReplacement ReadSpriteFile(const QString& fileName);
  QProgressDialog* loadProgress_ = nullptr;  // made for the first large file
  // --- images that did not decode (EditorUndecodedImages.cpp) ---
  // After a load: remembers how many images of fileName are blank frames, and says so once.
  void NoteUndecodedImages(const QString& fileName, int undecoded, int count);
  // After a recovery: the images of the original file that do not decode, without a word.
  void CheckOriginalForUndecodedImages(const QString& original);
  // Before a save to fileName: true unless it is the file of such images and the user says No.
  bool MaySaveOver(const QString& fileName);
  // After a save to fileName: once written over, that file holds no such images any more.
  void SavedOver(const QString& fileName);
  QString undecodedFile_;
  int undecodedImages_ = 0;
  // --- recovery copy (EditorRecovery.cpp) ---
  TRecoveryKeeper& Keeper();
  void NoteRecoveryChange(int frame);
  // The next copy takes every frame anew: the document was replaced.
  void ForgetRecoveryFrames();
  void WriteRecoveryCopy();
  // Shows the first failure of a run of failures, quietly, and clears it after a success.
  void RecoveryOutcome(const QString& failure);
  // The recovery feature's state (app/window/RecoveryState.h). Last: its thread ends, and the copy
  // goes, before anything else of the window.
  TRecoveryState recovery_;
};

// The program entry after the application object exists: builds the window, runs FormCreate,
// shows the window unless start-up asked to end, and runs the event loop. Returns the exit status.
// A start file, when given, is opened in place of the first dialog.
int RunEditor(TEditorPlatform& platform, const QString& startFile = QString());
