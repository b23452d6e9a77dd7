// The fingerprint that tells a sound recovery copy from a damaged one.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "recovery/ContentHash.h"

namespace {

// Adds the bytes in the given pieces and whatever is left in a last call, so the pieces need not
// cover everything but must not add up to more than there is. The last call may have a length of
// zero, as with the piece {45} of 45 bytes.
uint64_t HashOf(const std::vector<uint8_t>& bytes, const std::vector<std::size_t>& pieces = {}) {
  TContentHash hash;
  std::size_t at = 0;
  for (const std::size_t piece : pieces) {
    hash.Add(bytes.data() + at, piece);
    at += piece;
  }
  hash.Add(bytes.data() + at, bytes.size() - at);
  return hash.Value();
}

// Counts up from 7, so no value repeats at the sizes used here.
std::vector<uint8_t> Counting(std::size_t size) {
  std::vector<uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), uint8_t{7});
  return bytes;
}

TEST(ContentHash, DependsOnlyOnTheBytesNotOnHowTheyArrive) {
  const std::vector<uint8_t> bytes = Counting(45);
  const uint64_t whole = HashOf(bytes);
  // The cuts fall just before, on and after eight bytes, next to both ends, and include empty
  // pieces.
  const std::vector<std::vector<std::size_t>> splits = {
      {1}, {7}, {8}, {9}, {3, 3, 3}, {0, 16, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {44}, {45}};
  for (const auto& split : splits) EXPECT_EQ(HashOf(bytes, split), whole);
}

TEST(ContentHash, AnyChangedByteOrLengthChangesIt) {
  const std::vector<uint8_t> bytes = Counting(37);
  const uint64_t original = HashOf(bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::vector<uint8_t> changed = bytes;
    // Flips a single bit and keeps the length, so the changed byte alone must show.
    changed[i] ^= 0x80;
    EXPECT_NE(HashOf(changed), original) << "byte " << i;
  }
  // Trailing zero bytes and a cut-off tail both count.
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_NE(HashOf(longer), original);
  EXPECT_NE(HashOf(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), original);
  // No bytes at all against one zero byte: the smallest case in which only the length tells them
  // apart.
  EXPECT_NE(HashOf({}), HashOf({0}));
}

}  // namespace
