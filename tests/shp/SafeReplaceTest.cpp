#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shp/Errors.h"
#include "shp/SafeReplace.h"
#include "shp/ShpWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::vector<uint8_t> kOld = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
const std::vector<uint8_t> kNew = {1, 2, 3, 4, 5};

// Hands the bytes over in two pieces, as the writer hands over headers and data.
void ProduceNew(const TByteSink& sink) {
  sink(kNew.data(), 2);
  sink(kNew.data() + 2, kNew.size() - 2);
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Runs the replacement and returns the message of the EInOutError it must raise.
std::string FailureOf(const std::string& path,
                      const std::function<void(const TByteSink&)>& produce = ProduceNew) {
  try {
    ReplaceFileSafely(path, produce);
  } catch (const EInOutError& failure) {
    return failure.what();
  }
  ADD_FAILURE() << "replacing " << path << " did not fail";
  return {};
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

std::vector<uint8_t> Pattern(std::size_t size, int step) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * step + 1);
  return bytes;
}

constexpr uid_t kNobody = 65534;
bool RunByRoot() { return geteuid() == 0; }

// Runs body in a child process as a user without privileges and returns what it reports (or the
// message of the failure it raised). The superuser may write any file, create files in any folder
// and give files away, so under root, as in CI, the child becomes "nobody"; otherwise it stays the
// user running the suite.
std::string AsUnprivilegedUser(const std::function<std::string()>& body) {
  const TChildOutcome outcome = RunInChild([&](int reportFd) {
    std::string report;
    if (RunByRoot() &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      report = "could not become nobody";
    } else {
      try {
        report = body();
      } catch (const std::exception& failure) {
        report = failure.what();
      }
    }
    _exit(WriteReport(reportFd, report) ? 0 : 1);
  });
  if (!WIFEXITED(outcome.Status) || WEXITSTATUS(outcome.Status) != 0)
    return "the child ended abnormally: " + outcome.Said;
  return outcome.Said;
}

// Gives a file to the unprivileged user of AsUnprivilegedUser.
void GiveToUnprivilegedUser(const std::string& path) {
  if (RunByRoot()) {
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

}  // namespace

TEST(SafeReplace, CreatesANewFileWithTheUsualPermissions) {
  TTempDir folder;
  const std::string target = folder.File("fresh");
  ReplaceFileSafely(target, ProduceNew);
  EXPECT_EQ(TTempDir::Read(target), kNew);
  EXPECT_EQ(ModeOf(target), 0666 & ~CurrentUmask());
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"fresh"}));
}

TEST(SafeReplace, ReplacesAnExistingFileKeepingItsPermissionBits) {
  for (mode_t mode : {0600, 0640, 0604, 0755}) {
    TTempDir folder;
    const std::string target = folder.Write("sprite.shp", kOld);
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ReplaceFileSafely(target, ProduceNew);
    EXPECT_EQ(TTempDir::Read(target), kNew);
    EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"sprite.shp"}));
  }
}

// Replacing a link would cut it off from the file it stands for; the file behind it is replaced.
TEST(SafeReplace, FollowsSymbolicLinksToTheFileTheyNameAndKeepsTheLinks) {
  TTempDir folder;
  fs::create_directory(folder.Path() / "real");
  const std::string real = folder.Write("real/sprite.shp", kOld);
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  fs::create_symlink("real/sprite.shp", folder.Path() / "relative");
  fs::create_symlink(real, folder.Path() / "absolute");
  fs::create_symlink("relative", folder.Path() / "chain");
  fs::create_symlink("real/not-yet.shp", folder.Path() / "dangling");

  for (const char* link : {"relative", "absolute", "chain"}) {
    folder.Write("real/sprite.shp", kOld);
    ReplaceFileSafely(folder.File(link), ProduceNew);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / link)) << link;
    EXPECT_EQ(TTempDir::Read(real), kNew) << link;
    EXPECT_EQ(ModeOf(real), 0640u) << link;
  }
  ReplaceFileSafely(folder.File("dangling"), ProduceNew);
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "dangling"));
  EXPECT_EQ(TTempDir::Read(folder.File("real/not-yet.shp")), kNew);
  EXPECT_EQ(Names(folder.Path() / "real"), (std::set<std::string>{"sprite.shp", "not-yet.shp"}));
}

TEST(SafeReplace, FailuresLeaveTheTargetAsItWasAndNoTemporaryFile) {
  TTempDir folder;
  const std::string target = folder.Write("sprite.shp", kOld);
  const std::string notAFolder = folder.Write("plain", kOld);
  fs::create_directory(folder.Path() / "folder.shp");
  fs::create_symlink("loop-b", folder.Path() / "loop-a");
  fs::create_symlink("loop-a", folder.Path() / "loop-b");
  const std::set<std::string> before = Names(folder.Path());

  struct TCase {
    std::string Path;
    std::string Reason;
  };
  const std::vector<TCase> cases = {
      {notAFolder + "/sprite.shp", "Not a directory"},
      {folder.File("missing/sprite.shp"), "No such file or directory"},
      {folder.File("folder.shp"), "Is a directory"},
      {folder.File("loop-a"), "Too many levels of symbolic links"},
  };
  for (const TCase& c : cases) {
    const std::string message = FailureOf(c.Path);
    EXPECT_NE(message.find("\"" + c.Path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
  }

  // A failure of whoever produces the bytes, half way through, is passed on as it was.
  EXPECT_THROW(ReplaceFileSafely(target,
                                 [](const TByteSink& sink) {
                                   sink(kNew.data(), 3);
                                   throw std::runtime_error("interrupted");
                                 }),
               std::runtime_error);

  EXPECT_EQ(TTempDir::Read(target), kOld);
  EXPECT_TRUE(fs::is_empty(folder.Path() / "folder.shp"));
  EXPECT_EQ(Names(folder.Path()), before);
}

// The superuser may write any file, so when the suite runs as root the check runs in a child
// process that has given up its privileges for those of "nobody".
TEST(SafeReplace, RefusesAFileTheUserMayNotWrite) {
  TTempDir folder;
  const std::string target = folder.Write("locked.shp", kOld);
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  if (geteuid() != 0) {
    EXPECT_NE(FailureOf(target).find("Permission denied"), std::string::npos);
  } else {
    // The folder itself stays writable for everyone, so only the file's own mode can refuse.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const uid_t nobody = 65534;
      if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
      try {
        ReplaceFileSafely(target, ProduceNew);
      } catch (const EInOutError& failure) {
        _exit(std::string(failure.what()).find("Permission denied") != std::string::npos ? 0 : 4);
      }
      _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "3: could not become nobody, 4: other message, 5: no failure";
  }
  EXPECT_EQ(TTempDir::Read(target), kOld);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"locked.shp"}));
}

// The write fails for real part way through: a child process whose files may not grow past
// 16 KiB saves a 60 KiB sprite over an existing file.
TEST(SafeReplace, WriteThatRunsOutOfRoomKeepsTheOldFileByteForByte) {
  TTempDir folder;
  std::vector<uint8_t> old(5000);
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7);
  const std::string target = folder.Write("sprite.shp", old);

  T_SHP_Canvas frame(300, 200);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 200; ++y) frame[x][y] = static_cast<uint8_t>(1 + (x + y) % 200);
  const TShpDocumentView document{300, 200, {&frame}};

  const TChildOutcome outcome = RunInChild([&](int reportFd) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16 * 1024, 16 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string report = "saved";
    int status = 1;
    try {
      SaveShpFile(target, document);
    } catch (const EInOutError& failure) {
      report = failure.what();
      status = 0;
    } catch (...) {
      report = "another kind of failure";
    }
    if (!WriteReport(reportFd, report)) status = 2;
    _exit(status);
  });
  const std::string& report = outcome.Said;
  ASSERT_NE(outcome.Status, -1) << report;
  ASSERT_TRUE(WIFEXITED(outcome.Status));
  EXPECT_EQ(WEXITSTATUS(outcome.Status), 0) << report;
  EXPECT_NE(report.find("\"" + target + "\""), std::string::npos) << report;
  EXPECT_NE(report.find("File too large"), std::string::npos) << report;
  EXPECT_EQ(TTempDir::Read(target), old);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"sprite.shp"}));
}

// Where a new file renamed into place would not be the same file to its owner, its other names or
// its folder, the file is overwritten where it is: it keeps its inode, owner, group, mode, links
// and attributes. Where nothing would tell, the rename is used.
TEST(SafeReplace, KeepsTheFileWhatItWasWhenARenameWouldChangeIt) {
  struct TCase {
    const char* What;
    mode_t FolderMode;
    bool OfAnotherUser;  // owned by root (the unprivileged user's otherwise)
    mode_t FileMode;
    bool SecondLink;
    bool Attribute;
    bool InPlace;
  };
  const TCase cases[] = {
      {"own file in a folder that takes new files", 0777, false, 0640, false, false, false},
      {"own file in a folder that refuses new files", 0555, false, 0644, false, false, true},
      {"another user's file in a shared sticky folder", 01777, true, 0666, false, false, true},
      {"another user's file in a writable folder", 0777, true, 0666, false, false, true},
      {"file with a second hard link", 0777, false, 0644, true, false, true},
      {"file with an extended attribute", 0777, false, 0644, false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.OfAnotherUser && !RunByRoot()) {
      std::cout << "skipped without root (no file of another user can be made): " << c.What << "\n";
      continue;
    }
    TTempDir folder;
    const std::string target = folder.Write("sprite.shp", kOld);
    if (!c.OfAnotherUser) GiveToUnprivilegedUser(target);
    ASSERT_EQ(chmod(target.c_str(), c.FileMode), 0);
    if (c.SecondLink) {
      ASSERT_EQ(link(target.c_str(), folder.File("other-name").c_str()), 0);
    }
    if (c.Attribute) {
      ASSERT_EQ(setxattr(target.c_str(), "user.note", "kept", 4, 0), 0) << strerror(errno);
    }
    const std::set<std::string> names = Names(folder.Path());
    ASSERT_EQ(chmod(folder.Path().c_str(), c.FolderMode), 0);
    const struct stat before = StatOf(target);

    EXPECT_EQ(AsUnprivilegedUser([&] {
                ReplaceFileSafely(target, ProduceNew);
                return std::string("saved");
              }),
              "saved");

    const struct stat after = StatOf(target);
    EXPECT_EQ(TTempDir::Read(target), kNew);
    EXPECT_EQ(after.st_ino == before.st_ino, c.InPlace);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (c.SecondLink) {
      EXPECT_EQ(TTempDir::Read(folder.File("other-name")), kNew);
    }
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    if (c.Attribute) {
      char value[8] = {};
      EXPECT_EQ(getxattr(target.c_str(), "user.note", value, sizeof value), 4);
      EXPECT_STREQ(value, "kept");
    }
    EXPECT_EQ(Names(folder.Path()), names);
  }
}

// A file that can only be overwritten where it is keeps its old bytes through every failure:
// those written over are put back, and the failure is reported.
TEST(SafeReplace, FailedOverwriteInPlacePutsTheOldBytesBack) {
  const std::size_t limit = 16 * 1024;
  struct TCase {
    const char* What;
    std::size_t OldSize;
    std::function<void(const TByteSink&)> Produce;
    mode_t FileMode;
    const char* Reason;
  };
  const auto bytes = [](std::size_t size) {
    return [size](const TByteSink& sink) {
      const std::vector<uint8_t> fresh = Pattern(size, 3);
      sink(fresh.data(), fresh.size());
    };
  };
  const TCase cases[] = {
      {"the size limit stops the file growing", 5000, bytes(60000), 0644, "File too large"},
      // The old file is larger than the limit: the overwrite gets 16 KiB in before it fails.
      {"the size limit stops the overwrite part way", 20000, bytes(18000), 0644, "File too large"},
      {"the producer fails part way", 5000,
       [](const TByteSink& sink) {
         sink(kNew.data(), 3);
         throw std::runtime_error("interrupted");
       },
       0644, "interrupted"},
      {"the file may be written but not read", 5000, bytes(100), 0200, "right to read it"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TTempDir folder;
    const std::vector<uint8_t> old = Pattern(c.OldSize, 7);
    const std::string target = folder.Write("sprite.shp", old);
    GiveToUnprivilegedUser(target);
    ASSERT_EQ(chmod(target.c_str(), c.FileMode), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);  // no rename: the file is written in place
    const ino_t inode = StatOf(target).st_ino;

    const std::string report = AsUnprivilegedUser([&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit fileSize{limit, limit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      ReplaceFileSafely(target, c.Produce);
      return std::string("saved");
    });
    EXPECT_NE(report.find(c.Reason), std::string::npos) << report;
    if (std::string(c.Reason) != "interrupted") {
      EXPECT_NE(report.find("\"" + target + "\""), std::string::npos) << report;
    }

    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);  // readable again for the check
    EXPECT_EQ(TTempDir::Read(target), old);
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"sprite.shp"}));
  }
}

// Saving over a pipe, a device or a socket would not store a sprite anywhere (and opening a pipe
// nobody reads would wait for ever): such a target is refused without being opened.
TEST(SafeReplace, RefusesTargetsThatAreNotRegularFilesWithoutOpeningThem) {
  TTempDir folder;
  const std::string fifo = folder.File("pipe.shp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // A reader on the pipe, so that a save that did open it would not block but leave bytes here.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  const std::string socketPath = folder.File("socket.shp");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  // A device of the test's own (a null device), reached through a link: never a system one, which
  // a faulty save run by root would replace.
  std::vector<std::pair<std::string, const char*>> cases = {
      {fifo, "it is a named pipe, not a regular file"},
      {socketPath, "it is a socket, not a regular file"},
  };
  if (mknod(folder.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    fs::create_symlink("null", folder.Path() / "device.shp");
    cases.push_back({folder.File("device.shp"), "it is a character device, not a regular file"});
  } else {
    std::cout << "no device can be made here (" << strerror(errno) << "): not tried\n";
  }
  const std::set<std::string> names = Names(folder.Path());

  for (const auto& [path, reason] : cases) {
    const std::string message = FailureOf(path);
    EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
  }
  char byte;
  EXPECT_LE(read(reader, &byte, 1), 0);
  close(reader);
  close(listener);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_socket(socketPath));
  if (cases.size() == 3) {
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "device.shp"));
    EXPECT_TRUE(fs::is_character_file(folder.File("null")));
  }
  EXPECT_EQ(Names(folder.Path()), names);
}
