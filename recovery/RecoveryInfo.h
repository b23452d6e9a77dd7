#pragma once
// The small description kept beside each recovery copy: which file the document came from and,
// for the sprite bytes, when they were written, how long they are and their fingerprint.
//
// The description is written before the sprite, and names both the version about to be written
// and the one already on disk; so whether or not the editor dies between the two writes, the
// sprite on disk matches one of the two versions, and anything else means the copy is damaged.
//
// Text, one item a line:
//   shp-editor recovery 1
//   original /home/ann/sprites/tank.shp        (bytes outside printable ASCII, and %, as %XX)
//   current 1718000000000 1234 0123456789abcdef (written, in ms since 1970; size; fingerprint)
//   previous 1717999990000 1200 fedcba9876543210 (optional)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TCopyVersion {
  int64_t WrittenMs = 0;  // milliseconds since 1970-01-01 UTC
  uint64_t Size = 0;
  uint64_t Hash = 0;
  bool operator==(const TCopyVersion&) const = default;
};

struct TRecoveryInfo {
  // Full path of the file the document was loaded from or saved to; empty when it has none.
  std::string Original;
  TCopyVersion Current;
  std::optional<TCopyVersion> Previous;
  bool operator==(const TRecoveryInfo&) const = default;
};

std::string FormatRecoveryInfo(const TRecoveryInfo& info);

// The description in text, or nothing when the text is not one this editor writes (damaged,
// cut short, another format version).
std::optional<TRecoveryInfo> ParseRecoveryInfo(std::string_view text);
