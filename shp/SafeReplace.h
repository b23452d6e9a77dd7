#pragma once
// Replacing a file so that a failure never costs the user the file they had.
//
// The new content goes to a fresh temporary file in the target's own folder (created exclusively,
// under a name nobody else uses), is written completely and flushed to the disk, and only then is
// renamed over the target, which the system does in one step. Until that rename the old file is
// untouched, so a full disk, a size limit or an error part way through leaves it byte for byte as
// it was and leaves no temporary file behind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Receives bytes in order, a large chunk per call.
using TByteSink = std::function<void(const uint8_t* data, std::size_t size)>;

// Writes the bytes that produce hands to its sink, then puts them in place of path.
//  - An existing target keeps its permission bits (and, where the system allows, its owner); a
//    new file gets the permissions any newly created file gets.
//  - When path is a symbolic link, the file it leads to is replaced and the link stays a link.
//  - On any failure the temporary file is removed, the target is left exactly as it was and
//    EInOutError is raised naming path and giving the system's reason. A failure raised by
//    produce itself is passed on unchanged after the same clean-up.
void ReplaceFileSafely(const std::string& path,
                       const std::function<void(const TByteSink&)>& produce);

// The file a path finally names once symbolic links in its last component are followed, also
// when the last link leads to a file that does not exist yet. Raises EInOutError for a loop of
// links or a link that cannot be read.
std::string ResolveFinalLinks(const std::string& path);
