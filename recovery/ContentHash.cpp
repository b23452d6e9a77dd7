#include "recovery/ContentHash.h"

#include <algorithm>
#include <cstring>

void TContentHash::Add(const uint8_t* data, std::size_t size) {
  if (size == 0) return;
  count_ += size;
  // Finish a word begun by an earlier call.
  if (pendingSize_ > 0) {
    const std::size_t take = std::min(sizeof pending_ - pendingSize_, size);
    std::memcpy(pending_ + pendingSize_, data, take);
    pendingSize_ += take;
    data += take;
    size -= take;
    if (pendingSize_ < sizeof pending_) return;
    uint64_t word;
    std::memcpy(&word, pending_, sizeof word);
    Mix(word);
    pendingSize_ = 0;
  }
  for (; size >= 8; data += 8, size -= 8) {
    uint64_t word;
    std::memcpy(&word, data, sizeof word);
    Mix(word);
  }
  std::memcpy(pending_, data, size);
  pendingSize_ = size;
}

uint64_t TContentHash::Value() const {
  // The unfinished word and the length go in last, so streams that differ only in trailing zero
  // bytes still differ.
  uint64_t tail = 0;
  std::memcpy(&tail, pending_, pendingSize_);
  uint64_t h = (state_ ^ tail) * kPrime;
  h = (h ^ count_) * kPrime;
  // A final scramble so that every input bit reaches the low bits as well.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}
