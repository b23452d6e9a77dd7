// Frame management: each operation on single frames and on shadow pairs, and what it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/FrameOperations.h"
#include "shp/Errors.h"
#include "tests/support/FrameLetters.h"

namespace {

using frame_letters::FrameOf;
using frame_letters::kHeight;
using frame_letters::kWidth;
using frame_letters::LettersOf;
using frame_letters::ListOf;

using TOperation = std::function<int32_t(TFrameList&, int32_t)>;

struct TCase {
  const char* Before;
  int32_t Current;
  const char* After;
  int32_t Shown;  // the frame the operation answers
};

void Check(const char* name, const TOperation& operation, const std::vector<TCase>& cases) {
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << name << " on frame " << c.Current << " of " << c.Before);
    TFrameList frames = ListOf(c.Before);
    const int32_t shown = operation(frames, c.Current);
    EXPECT_EQ(LettersOf(frames), c.After);
    EXPECT_EQ(shown, c.Shown);
  }
}

TEST(ShadowPairs, HoldWhenTheWholeSecondHalfIsShadowFrames) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},      {"a", false},   {"Aa", true},    {"A.", true},
      {"AB", false},    {"ABab", true}, {"ABaB", false}, {"ABCabc", true},
      {"ABCab", false}, {"abab", true}, {"aBab", true},  {"Ab.a", true},
  };
  for (const auto& [letters, paired] : cases)
    EXPECT_EQ(HasShadowPairs(ListOf(letters)), paired) << letters;
}

TEST(ShadowPairs, AnOperationTargetsTheFrameOrItsWholePair) {
  struct TTargetCase {
    const char* Frames;
    int32_t Current;
    int32_t Frame, Shadow;
  };
  const TTargetCase cases[] = {
      {"ABC", 2, 2, -1}, {"ABab", 1, 1, 3}, {"ABab", 3, 1, 3}, {"Aa", 0, 0, 1}, {"ABaC", 2, 2, -1},
  };
  for (const TTargetCase& c : cases) {
    const TFrameTarget target = TargetOf(ListOf(c.Frames), c.Current);
    EXPECT_EQ(target.Frame, c.Frame) << c.Frames << " " << c.Current;
    EXPECT_EQ(target.Shadow, c.Shadow) << c.Frames << " " << c.Current;
  }
}

TEST(FrameOperations, InsertBlankPutsAFrameOrAPairBeforeTheCurrentOne) {
  Check(
      "insert",
      [](TFrameList& f, int32_t current) { return InsertBlankFrame(f, current, kWidth, kHeight); },
      {
          {"ABC", 1, "A.BC", 1},
          {"ABC", 0, ".ABC", 0},
          {"ABab", 1, "A.Ba.b", 1},
          {"ABab", 3, "A.Ba.b", 4},  // from the shadow side: the new shadow frame is shown
          {"ABab", 0, ".AB.ab", 0},
          {"Aa", 1, ".A.a", 2},     // two frames that are a pair stay one
          {"AB", 1, "A.B", 1},      // two colour frames are no pair
          {"ABaC", 0, ".ABaC", 0},  // one colour frame in the second half: no pairs
          {"", 0, ".", 0},          // a sprite without frames gets its first
      });
}

TEST(FrameOperations, DuplicateCopiesTheFrameOrThePairRightAfterIt) {
  Check("duplicate", DuplicateFrame,
        {
            {"ABC", 1, "ABBC", 2},
            {"ABC", 2, "ABCC", 3},
            {"ABab", 0, "AABaab", 1},
            {"ABab", 2, "AABaab", 4},
            {"ABab", 3, "ABBabb", 5},
            {"Aa", 0, "AAaa", 1},
        });
}

TEST(FrameOperations, DeleteRemovesTheFrameOrThePairButNeverTheLast) {
  Check("delete", DeleteFrame,
        {
            {"ABC", 2, "AB", 1},
            {"ABC", 0, "BC", 0},
            {"AB", 0, "B", 0},
            {"ABab", 1, "Aa", 0},
            {"ABab", 2, "Bb", 1},
            {"ABCabc", 5, "ABab", 3},
            {"ABCabc", 4, "ACac", 3},
            {"A", 0, "A", 0},    // the last frame stays
            {"Aa", 1, "Aa", 1},  // and so does the last pair
        });
  const std::pair<const char*, int32_t> refused[] = {{"A", 0}, {"Aa", 0}, {"Aa", 1}, {"", 0}};
  for (const auto& [letters, current] : refused)
    EXPECT_FALSE(CanDeleteFrame(ListOf(letters), current)) << letters << " " << current;
  EXPECT_TRUE(CanDeleteFrame(ListOf("AB"), 1));
}

TEST(FrameOperations, MovesSwapWithTheNeighbourAndStopAtTheEnds) {
  Check("earlier", MoveFrameEarlier,
        {
            {"ABC", 1, "BAC", 0},
            {"ABC", 0, "ABC", 0},
            {"ABCabc", 4, "BACbac", 3},
            {"ABCabc", 1, "BACbac", 0},
            {"ABCabc", 3, "ABCabc", 3},  // the first shadow frame is the start of its half
            {"Aa", 1, "Aa", 1},
        });
  Check("later", MoveFrameLater,
        {
            {"ABC", 1, "ACB", 2},
            {"ABC", 2, "ABC", 2},
            {"ABCabc", 4, "ACBacb", 5},
            {"ABCabc", 0, "BACbac", 1},
            {"ABCabc", 2, "ABCabc", 2},  // the last colour frame is the end of its half
            {"Aa", 0, "Aa", 0},
        });
  EXPECT_FALSE(CanMoveFrameEarlier(ListOf("ABab"), 2));
  EXPECT_TRUE(CanMoveFrameEarlier(ListOf("ABab"), 3));
  EXPECT_FALSE(CanMoveFrameLater(ListOf("ABab"), 1));
  EXPECT_TRUE(CanMoveFrameLater(ListOf("ABab"), 2));
  EXPECT_FALSE(CanMoveFrameLater(ListOf(""), 0));
}

TEST(FrameOperations, InsertedImagesFollowTheCurrentFrameInTheirOrder) {
  const auto inserting = [](const std::string& letters) -> TOperation {
    return [letters](TFrameList& frames, int32_t current) {
      std::vector<T_SHP_Canvas> images;
      for (char letter : letters) images.push_back(FrameOf(letter));
      return InsertFramesAfter(frames, current, std::move(images), kWidth, kHeight);
    };
  };
  Check("insert XY", inserting("XY"),
        {
            {"ABC", 1, "ABXYC", 2},
            {"ABC", 2, "ABCXY", 3},
            {"", 0, "XY", 0},
            {"ABab", 0, "AXYBa..b", 1},  // each image a colour frame with a blank shadow
            // From a shadow frame the images follow its pair's colour frame: the list stays paired.
            {"ABab", 2, "AXYBa..b", 1},
            {"ABab", 3, "ABXYab..", 2},
            {"Aa", 1, "AXYa..", 1},
        });
  Check("insert cd", inserting("cd"),
        {
            // Images of shadow pixels alone are colour frames too, wherever the current frame is.
            {"ABab", 2, "AcdBa..b", 1},
        });
}

TEST(FrameOperations, RefusalsLeaveTheListAsItWas) {
  TFrameList frames = ListOf("ABab");
  std::vector<T_SHP_Canvas> wrongSize;
  wrongSize.emplace_back(kWidth + 1, kHeight);
  EXPECT_THROW(InsertFramesAfter(frames, 0, std::move(wrongSize), kWidth, kHeight),
               std::invalid_argument);
  EXPECT_THROW(DuplicateFrame(frames, 4), std::out_of_range);
  EXPECT_THROW(InsertBlankFrame(frames, -1, kWidth, kHeight), std::out_of_range);
  // A file without images can leave sizes that no frame can have.
  try {
    InsertBlankFrame(frames, 0, kWidth, -1);
    ADD_FAILURE() << "a frame of height -1 was inserted";
  } catch (const ERangeError& refusal) {
    EXPECT_STREQ(refusal.what(),
                 "The sprite's frames are 4 x -1 pixels; such a frame cannot be made.");
  }
  EXPECT_EQ(LettersOf(frames), "ABab");

  // A sprite holds at most 32767 frames: a pair added to 32766 frames would pass that.
  TFrameList full;
  for (int i = 0; i < kMostFrames - 1; ++i) full.push_back(std::make_unique<T_SHP_Canvas>());
  ASSERT_TRUE(HasShadowPairs(full));
  EXPECT_THROW(InsertBlankFrame(full, 0, 0, 0), ERangeError);
  EXPECT_THROW(DuplicateFrame(full, 0), ERangeError);
  EXPECT_EQ(full.size(), static_cast<std::size_t>(kMostFrames - 1));
  full.pop_back();  // unpaired now: one more frame still fits
  EXPECT_EQ(InsertBlankFrame(full, 0, 0, 0), 0);
  EXPECT_EQ(full.size(), static_cast<std::size_t>(kMostFrames - 1));
}

}  // namespace
