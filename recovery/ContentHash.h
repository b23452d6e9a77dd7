#pragma once
// A fast 64-bit fingerprint of a byte stream, used to tell a recovery copy that is exactly what
// this editor wrote from one that was damaged or changed on disk afterwards. It is not a defence
// against someone forging a copy: it only has to notice accidents.
//
// Eight bytes at a time are mixed in with an xor and a multiplication by an odd constant, both
// of which can be undone; so changing any single eight-byte word of the stream always changes
// the result, whatever the other words hold.
#include <cstddef>
#include <cstdint>

class TContentHash {
 public:
  // Adds bytes in order; the result depends only on the concatenation, not on how the bytes were
  // split between calls.
  void Add(const uint8_t* data, std::size_t size);
  uint64_t Value() const;
  uint64_t ByteCount() const { return count_; }

 private:
  void Mix(uint64_t word) { state_ = (state_ ^ word) * kPrime; }

  static constexpr uint64_t kPrime = 0x100000001b3ULL;
  uint64_t state_ = 0xcbf29ce484222325ULL;
  uint64_t count_ = 0;
  uint8_t pending_[8] = {};
  std::size_t pendingSize_ = 0;
};
