// The descriptor holder must close what it holds exactly once, on every path: a leak per failed
// load would run the editor out of descriptors, and a second close could shut a file that has
// since been given the same number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/FileDescriptor.h"
#include "tests/support/TempDir.h"

namespace {

bool IsOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptor, ClosesWhatItHoldsOnceOnEveryPath) {
  TTempDir folder;
  const std::string file = folder.Write("data.bin", {1, 2, 3});

  int fd = -1;
  {
    const TFileDescriptor held = TFileDescriptor::OpenForReading(file);
    ASSERT_TRUE(held.IsOpen());
    fd = held.Get();
    EXPECT_TRUE(IsOpenDescriptor(fd));
  }
  EXPECT_FALSE(IsOpenDescriptor(fd)) << "leaving the scope closes it";

  TFileDescriptor first = TFileDescriptor::OpenForReading(file);
  fd = first.Get();
  TFileDescriptor second = std::move(first);
  EXPECT_FALSE(first.IsOpen());
  EXPECT_EQ(second.Get(), fd);
  EXPECT_EQ(second.Close(), 0);
  EXPECT_FALSE(second.IsOpen());
  EXPECT_FALSE(IsOpenDescriptor(fd));
  EXPECT_EQ(second.Close(), 0) << "closing again touches nothing";

  TFileDescriptor kept = TFileDescriptor::OpenForReading(file);
  fd = kept.Release();
  { const TFileDescriptor emptied = std::move(kept); }
  EXPECT_TRUE(IsOpenDescriptor(fd)) << "a released descriptor belongs to the caller";
  ::close(fd);
}

TEST(FileDescriptor, OpeningForReadingFailsWithTheReasonAndNeverWaits) {
  TTempDir folder;
  errno = 0;
  EXPECT_FALSE(TFileDescriptor::OpenForReading(folder.File("missing")).IsOpen());
  EXPECT_EQ(errno, ENOENT);

  // A named pipe without a writer would block a plain open for reading for ever.
  const std::string pipe = folder.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(TFileDescriptor::OpenForReading(pipe).IsOpen());
}

}  // namespace
