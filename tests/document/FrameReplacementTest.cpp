/*
 * Checks replacing a document's frame list with a newly read set of images. Each test builds old
 * frames filled with one index, constructs a replacement from the old frame count, the new count,
 * the new size and a lookup for decoded images, then applies it to the list. The work has two
 * stages: construction may fail for lack of memory, and only ApplyTo receives the list to change.
 */
#include <gtest/gtest.h>

#include <map>

#include "document/FrameReplacement.h"
#include "shp/Errors.h"

namespace {

T_SHP_Canvas Filled(int width, int height, uint8_t index) {
  T_SHP_Canvas canvas(width, height);
  std::fill(canvas.Data(), canvas.Data() + canvas.ByteCount(), index);
  return canvas;
}

TFrameList Document(int count, int width, int height, uint8_t index) {
  TFrameList frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(std::make_unique<T_SHP_Canvas>(Filled(width, height, index)));
  return frames;
}

// Decoded images as a reader would hand them out: valid ones by index, the rest absent.
struct Decoded {
  // Map nodes stay put when others are inserted, so the pointers handed out by Get stay valid.
  std::map<int, T_SHP_Canvas> images;
  TFrameReplacement::TDecodedImage Get() {
    // The count check comes first because operator[] would insert an empty canvas for an absent
    // index. The lambda holds this, so the Decoded object must outlive it.
    return [this](int i) { return images.count(i) ? &images[i] : nullptr; };
  }
};

TEST(FrameReplacement, KeepsTheCanvasObjectsAndTakesTheDecodedPixelsWithoutCopying) {
  TFrameList frames = Document(2, 9, 9, 7);
  const T_SHP_Canvas* first = frames[0].get();
  const T_SHP_Canvas* second = frames[1].get();
  Decoded decoded;
  decoded.images[0] = Filled(3, 2, 4);
  decoded.images[2] = Filled(3, 2, 5);
  // Taken before the replacement is built, because the decoded canvas is empty afterwards.
  const uint8_t* pixels0 = decoded.images[0].Data();

  // Two old frames become three of 3 x 2; index 1 has no decoded image.
  TFrameReplacement replacement("a.shp", frames.size(), 3, 3, 2, decoded.Get());
  replacement.ApplyTo(frames);

  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].get(), first);
  EXPECT_EQ(frames[1].get(), second);
  EXPECT_EQ(frames[0]->Data(), pixels0) << "the decoded storage itself, not a copy";
  EXPECT_EQ(*frames[0], Filled(3, 2, 4));
  EXPECT_EQ(*frames[1], Filled(3, 2, 0)) << "an image that did not decode is blank";
  EXPECT_EQ(*frames[2], Filled(3, 2, 5));
  EXPECT_EQ(decoded.images[0].ByteCount(), 0u) << "the reader keeps an empty canvas";
}

TEST(FrameReplacement, FewerFramesReleaseTheRestAndNoOldPixelSurvives) {
  TFrameList frames = Document(4, 10, 10, 9);
  // Of four frames only this object remains, resized from 10 x 10 to 2 x 3 and zeroed.
  const T_SHP_Canvas* first = frames[0].get();
  Decoded none;
  TFrameReplacement replacement("a.shp", frames.size(), 1, 2, 3, none.Get());
  replacement.ApplyTo(frames);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].get(), first);
  EXPECT_EQ(*frames[0], Filled(2, 3, 0));
}

TEST(FrameReplacement, NoImagesLeaveNoFrames) {
  TFrameList frames = Document(2, 4, 4, 3);
  Decoded none;
  TFrameReplacement replacement("a.shp", frames.size(), 0, 4, 4, none.Get());
  replacement.ApplyTo(frames);
  EXPECT_TRUE(frames.empty());
}

TEST(FrameReplacement, DecodedCanvasOfAnotherSizeIsLeftBlank) {
  TFrameList frames;
  Decoded decoded;
  // Sixteen pixels where a 3 x 2 frame holds six.
  decoded.images[0] = Filled(4, 4, 8);
  TFrameReplacement replacement("a.shp", 0, 1, 3, 2, decoded.Get());
  replacement.ApplyTo(frames);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(*frames[0], Filled(3, 2, 0));
}

TEST(FrameReplacement, RunningOutOfMemoryLeavesTheDocumentAsItWas) {
  TFrameList frames = Document(2, 5, 5, 6);
  const TFrameList::value_type::pointer first = frames[0].get();
  Decoded none;
  int blanks = 0;
  // Stands in for the blank canvas maker: two calls succeed and the third throws, so the failure
  // comes partway through.
  const auto failOnThird = [&blanks](int width, int height) {
    if (++blanks == 3) throw std::bad_alloc();
    return T_SHP_Canvas(width, height);
  };
  try {
    TFrameReplacement replacement("/some/dir/big.shp", frames.size(), 4, 5, 5, none.Get(),
                                  failOnThird);
    FAIL() << "the replacement was made";
  } catch (const EOutOfMemoryGuard& failure) {
    EXPECT_NE(std::string(failure.what()).find("/some/dir/big.shp"), std::string::npos)
        << failure.what();
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].get(), first);
  EXPECT_EQ(*frames[0], Filled(5, 5, 6));
  EXPECT_EQ(*frames[1], Filled(5, 5, 6));
}

}  // namespace
