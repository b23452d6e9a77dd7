// The table of Sprite-menu commands, each run on documents without a window.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>

#include "document/FrameOperations.h"
#include "document/commands/CommandTable.h"
#include "shp/Errors.h"
#include "tests/document/DocumentSnapshot.h"
#include "tests/support/FrameLetters.h"
#include "tests/support/LetterDocument.h"

namespace {

using frame_letters::LettersOf;

// A host that answers as a test tells it and notes what it was asked.
class TTestHost : public TCommandHost {
 public:
  bool Answer = true;
  std::string Import;  // letters of the frames to import; "-" for none
  bool ImportFails = false;
  std::vector<std::string> Questions;
  int Exports = 0;

  bool Confirm(const std::string& question) override {
    Questions.push_back(question);
    return Answer;
  }
  std::optional<std::vector<T_SHP_Canvas>> FramesToImport(int, int) override {
    if (ImportFails) throw std::bad_alloc();
    if (Import == "-") return std::nullopt;
    std::vector<T_SHP_Canvas> images;
    for (char letter : Import) images.push_back(frame_letters::FrameOf(letter));
    return images;
  }
  void ExportFrames(const TDocumentState&) override { ++Exports; }
};

TStepSummary RunById(const char* id, TSpriteDocument& document, TEditHistory& history,
                     TTestHost& host) {
  const TSpriteCommand* command = FindCommand(id);
  if (command == nullptr) throw std::logic_error(std::string("no command ") + id);
  return RunCommand(*command, history, document.State(), true, host);
}

TEST(CommandTable, EveryRowIsACommandOfItsOwn) {
  std::set<std::string> ids;
  std::set<std::string> shortcuts;
  for (const TSpriteCommand* command : CommandTable()) {
    SCOPED_TRACE(command->Id);
    EXPECT_TRUE(ids.insert(command->Id).second);
    EXPECT_EQ(FindCommand(command->Id), command);
    EXPECT_NE(std::string(command->Caption).find('&'), std::string::npos);
    if (*command->Shortcut != '\0') {
      EXPECT_TRUE(shortcuts.insert(command->Shortcut).second);
    }
    EXPECT_NE(command->Enabled, nullptr);
    EXPECT_NE(command->Run, nullptr);
  }
  EXPECT_EQ(FindCommand("NoSuchCommand"), nullptr);
}

struct TCommandCase {
  const char* Id;
  const char* Letters;
  int32_t Current;
  const char* Import;  // what the host gives Import frames
  const char* After;
  int32_t CurrentAfter;
};

class FrameCommand : public ::testing::TestWithParam<TCommandCase> {};

// Each command is one step; Undo gives back the exact frames (the very canvases), size and current
// frame; Redo gives the command's result again, in the same canvases.
TEST_P(FrameCommand, IsOneStepThatUndoAndRedoTakeWhole) {
  const TCommandCase& c = GetParam();
  TSpriteDocument document = DocumentOf(c.Letters, c.Current);
  TEditHistory history;
  TTestHost host;
  host.Import = c.Import;
  const TDocumentSnapshot before = SnapshotOf(document);
  const TStepSummary step = RunById(c.Id, document, history, host);
  EXPECT_TRUE(step.FrameListChanged);
  EXPECT_EQ(LettersOf(document.Frames), c.After);
  EXPECT_EQ(document.CurrentFrame, c.CurrentAfter);
  EXPECT_EQ(StepsIn(history.UndoList), 1);
  const TDocumentSnapshot after = SnapshotOf(document);

  EXPECT_TRUE(history.Undo(document.State()).FrameListChanged);
  EXPECT_EQ(SnapshotOf(document), before);
  EXPECT_TRUE(history.Redo(document.State()).FrameListChanged);
  EXPECT_EQ(SnapshotOf(document), after);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FrameCommand,
    ::testing::Values(TCommandCase{"InsertFrame", "ABC", 1, "", "A.BC", 1},
                      TCommandCase{"InsertFrame", "ABab", 3, "", "A.Ba.b", 4},
                      TCommandCase{"InsertFrame", "", 0, "", ".", 0},
                      TCommandCase{"DuplicateFrame", "ABC", 1, "", "ABBC", 2},
                      TCommandCase{"DuplicateFrame", "ABab", 0, "", "AABaab", 1},
                      TCommandCase{"DeleteFrame", "ABC", 2, "", "AB", 1},
                      TCommandCase{"DeleteFrame", "ABab", 3, "", "Aa", 1},
                      TCommandCase{"MoveFrameEarlier", "ABC", 2, "", "ACB", 1},
                      TCommandCase{"MoveFrameLater", "ABab", 0, "", "BAba", 1},
                      TCommandCase{"ImportFrames", "ABC", 0, "XY", "AXYBC", 1},
                      TCommandCase{"ImportFrames", "ABab", 1, "X", "ABXab.", 2},
                      TCommandCase{"ImportFrames", "", 0, "XY", "XY", 0}),
    [](const auto& info) { return std::string(info.param.Id) + "_" + std::to_string(info.index); });

// The delete question names the frame, or the frame and its shadow; a "no" changes nothing.
TEST(DeleteFrameCommand, AsksFirstAndANoChangesNothing) {
  for (const auto& [letters, current, question] :
       {std::tuple{"ABC", 1, "Delete frame 2?"},
        std::tuple{"ABab", 2, "Delete frame 1 and its shadow frame 3?"}}) {
    TSpriteDocument document = DocumentOf(letters, current);
    TEditHistory history;
    TTestHost host;
    host.Answer = false;
    const TDocumentSnapshot before = SnapshotOf(document);
    EXPECT_TRUE(RunById("DeleteFrame", document, history, host).IsEmpty());
    EXPECT_EQ(host.Questions, std::vector<std::string>{question});
    EXPECT_EQ(SnapshotOf(document), before);
    EXPECT_TRUE(history.UndoList.empty());
  }
}

// A command that cannot act does nothing and asks nothing; import without images and export
// change nothing either.
TEST(FrameCommand, ThoseThatCannotActOrChangeNothingMakeNoStep) {
  const std::tuple<const char*, const char*, int32_t, bool> cases[] = {
      {"DeleteFrame", "A", 0, false},       {"DeleteFrame", "Aa", 1, false},
      {"MoveFrameEarlier", "AB", 0, false}, {"MoveFrameLater", "ABab", 3, false},
      {"DuplicateFrame", "", 0, false},     {"ExportFrames", "", 0, false},
      {"ImportFrames", "AB", 0, true},      {"ExportFrames", "AB", 1, true},
  };
  for (const auto& [id, letters, current, enabled] : cases) {
    SCOPED_TRACE(std::string(id) + " on " + letters);
    TSpriteDocument document = DocumentOf(letters, current);
    EXPECT_EQ(FindCommand(id)->Enabled({document.State(), true}), enabled);
    TEditHistory history;
    TTestHost host;
    host.Import = "-";
    const TDocumentSnapshot before = SnapshotOf(document);
    EXPECT_TRUE(RunById(id, document, history, host).IsEmpty());
    EXPECT_EQ(SnapshotOf(document), before);
    EXPECT_TRUE(history.UndoList.empty());
    EXPECT_TRUE(host.Questions.empty());
    EXPECT_EQ(host.Exports, std::string(id) == "ExportFrames" && enabled ? 1 : 0);
  }
  // Without a document, nothing can be inserted or imported.
  TSpriteDocument none;
  for (const char* id : {"InsertFrame", "ImportFrames"})
    EXPECT_FALSE(FindCommand(id)->Enabled({none.State(), false})) << id;
}

// A command that fails (memory runs out, the sprite would pass the frame limit) changes nothing,
// makes no step and keeps what could be redone.
TEST(FrameCommand, OneThatFailsChangesNothing) {
  TSpriteDocument full = DocumentOf(std::string(kMostFrames, '.'));
  const std::tuple<const char*, TSpriteDocument*, bool> cases[] = {
      {"InsertFrame", &full, false},
      {"DuplicateFrame", &full, false},
      {"ImportFrames", &full, false},
      {"ImportFrames", nullptr, true},
  };
  for (const auto& [id, fixture, importFails] : cases) {
    SCOPED_TRACE(id);
    TSpriteDocument small = DocumentOf("ABC", 1);
    TSpriteDocument& document = fixture != nullptr ? *fixture : small;
    TEditHistory history;
    TTestHost host;
    host.Import = "X";
    host.ImportFails = importFails;
    // A step undone before the command: it can still be redone afterwards.
    {
      TTransaction earlier(history, document.State());
      earlier.ChangeFrames([](TDocumentState& d, TFrameList&) { return d.CurrentFrame == 0; });
      earlier.Commit();
    }
    history.Undo(document.State());
    const TDocumentSnapshot before = SnapshotOf(document);
    if (importFails) {
      EXPECT_THROW(RunById(id, document, history, host), std::bad_alloc);
    } else {
      EXPECT_THROW(RunById(id, document, history, host), ERangeError);
    }
    EXPECT_EQ(SnapshotOf(document), before);
    EXPECT_TRUE(history.UndoList.empty());
    EXPECT_EQ(StepsIn(history.RedoList), 1);
  }
}

// Export refuses frames without pixels, as the editor's export does.
TEST(ExportFramesCommand, RefusesFramesWithoutPixels) {
  TSpriteDocument document;
  document.Frames.push_back(std::make_unique<T_SHP_Canvas>(0, 5));
  document.FrameHeight = 5;
  TEditHistory history;
  TTestHost host;
  EXPECT_THROW(RunById("ExportFrames", document, history, host), ERangeError);
  EXPECT_EQ(host.Exports, 0);
}

}  // namespace
