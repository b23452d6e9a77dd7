#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "document/DocumentInvariants.h"

namespace {

// Three frames of 4 x 3, frame 2 current and bound, in shadow mode paired with frame 1: every
// invariant kept.
struct TSoundDocument {
  TFrameList Frames;
  TDocumentFields Fields;

  TSoundDocument() {
    for (int i = 0; i < 3; ++i) Frames.push_back(std::make_unique<T_SHP_Canvas>(4, 3));
    Fields = {3, 4, 3, 2, 1, true, &Frames, Frames[2].get()};
  }
};

TEST(DocumentInvariants, SoundDocumentsKeepThemAll) {
  TSoundDocument sound;
  EXPECT_EQ(BrokenDocumentInvariant(sound.Fields), "");

  // No frames, no canvas; any current frame and pairing, as before the first load.
  const TFrameList none;
  EXPECT_EQ(BrokenDocumentInvariant({0, 12, 7, -1, 5, true, &none, nullptr}), "");

  // Negative sizes make frames without pixels.
  TFrameList empty;
  empty.push_back(std::make_unique<T_SHP_Canvas>(0, -3));
  EXPECT_EQ(BrokenDocumentInvariant({1, 0, -3, 0, 0, true, &empty, empty[0].get()}), "");
}

TEST(DocumentInvariants, EachBrokenOneIsNamed) {
  struct TCase {
    const char* Breaks;
    std::function<void(TSoundDocument&)> Break;
    const char* Says;
  };
  const TCase cases[] = {
      {"count", [](TSoundDocument& d) { d.Fields.FrameCount = 4; }, "FrameCount is 4"},
      {"missing canvas", [](TSoundDocument& d) { d.Frames[1].reset(); }, "frame 1 has no canvas"},
      {"frame size", [](TSoundDocument& d) { d.Frames[0]->Reset(4, 2); },
       "frame 0 is 4 x 2, not 4 x 3"},
      {"current frame past the end", [](TSoundDocument& d) { d.Fields.CurrentFrame = 3; },
       "CurrentFrame 3"},
      {"negative current frame", [](TSoundDocument& d) { d.Fields.CurrentFrame = -1; }, "-1"},
      {"stale active canvas", [](TSoundDocument& d) { d.Fields.ActiveCanvas = d.Frames[0].get(); },
       "ActiveCanvas is not the canvas of frame 2"},
      {"canvas without frames",
       [](TSoundDocument& d) {
         d.Frames.clear();
         d.Fields.FrameCount = 0;
       },
       "active canvas"},
      {"pairing past the current frame", [](TSoundDocument& d) { d.Fields.PairedFrame = 3; },
       "PairedFrame 3"},
      {"negative pairing", [](TSoundDocument& d) { d.Fields.PairedFrame = -1; }, "PairedFrame -1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Breaks);
    TSoundDocument document;
    c.Break(document);
    EXPECT_NE(BrokenDocumentInvariant(document.Fields).find(c.Says), std::string::npos)
        << BrokenDocumentInvariant(document.Fields);
  }

  // Outside shadow mode the pairing is not used, and need not name a frame.
  TSoundDocument plain;
  plain.Fields.ShadowMode = false;
  plain.Fields.PairedFrame = -1;
  EXPECT_EQ(BrokenDocumentInvariant(plain.Fields), "");
}

}  // namespace
