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

#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shp/Errors.h"
#include "shp/InPlaceBackup.h"
#include "shp/SafeReplace.h"
#include "shp/ShpWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnprivilegedUser.h"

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

// The superuser may write any file, so the check runs as the unprivileged user.
TEST(SafeReplace, RefusesAFileTheUserMayNotWrite) {
  TTempDir folder;
  const std::string target = folder.Write("locked.shp", kOld);
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  // The folder itself stays writable for everyone, so only the file's own mode can refuse.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
  const std::string report = AsUnprivilegedUser([&] {
    ReplaceFileSafely(target, ProduceNew);
    return std::string("saved");
  });
  EXPECT_NE(report.find("Permission denied"), std::string::npos) << report;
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
struct TIdentityCase {
  const char* What;
  mode_t FolderMode;
  bool OfAnotherUser;  // owned by root (the unprivileged user's otherwise)
  mode_t FileMode;
  bool SecondLink;
  bool Attribute;
  bool InPlace;
};

void PrintTo(const TIdentityCase& c, std::ostream* out) { *out << c.What; }

class SafeReplaceIdentity : public ::testing::TestWithParam<TIdentityCase> {};

TEST_P(SafeReplaceIdentity, KeepsTheFileWhatItWasWhenARenameWouldChangeIt) {
  const TIdentityCase& c = GetParam();
  if (c.OfAnotherUser && !RunByRoot())
    GTEST_SKIP() << "needs root: no file of another user can be made without it";
  TTempDir folder;
  const std::string target = folder.Write("sprite.shp", kOld);
  if (!c.OfAnotherUser) {
    ASSERT_TRUE(GiveToUnprivilegedUser(target));
  }
  ASSERT_EQ(chmod(target.c_str(), c.FileMode), 0);
  if (c.SecondLink) {
    ASSERT_EQ(link(target.c_str(), folder.File("other-name").c_str()), 0);
  }
  if (c.Attribute && setxattr(target.c_str(), "user.note", "kept", 4, 0) != 0)
    GTEST_SKIP() << "this file system takes no extended attribute: " << strerror(errno);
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

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeReplaceIdentity,
    ::testing::Values(
        TIdentityCase{"own file in a folder that takes new files", 0777, false, 0640, false, false,
                      false},
        TIdentityCase{"own file in a folder that refuses new files", 0555, false, 0644, false,
                      false, true},
        TIdentityCase{"another user's file in a shared sticky folder", 01777, true, 0666, false,
                      false, true},
        TIdentityCase{"another user's file in a writable folder", 0777, true, 0666, false, false,
                      true},
        TIdentityCase{"file with a second hard link", 0777, false, 0644, true, false, true},
        TIdentityCase{"file with an extended attribute", 0777, false, 0644, false, true, true}),
    [](const ::testing::TestParamInfo<TIdentityCase>& info) {
      // "own file in a folder" becomes OwnFileInAFolder.
      std::string name;
      bool wordStart = true;
      for (const char* c = info.param.What; *c; ++c) {
        const unsigned char letter = static_cast<unsigned char>(*c);
        if (letter == '\'') continue;  // "user's" stays one word
        if (std::isalnum(letter))
          name += static_cast<char>(wordStart ? std::toupper(letter) : letter);
        wordStart = !std::isalnum(letter);
      }
      return name;
    });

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
    ASSERT_TRUE(GiveToUnprivilegedUser(target));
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
struct TSpecialFile {
  const char* Kind;
  const char* Reason;
};

void PrintTo(const TSpecialFile& c, std::ostream* out) { *out << c.Kind; }

class SafeReplaceSpecialFile : public ::testing::TestWithParam<TSpecialFile> {};

TEST_P(SafeReplaceSpecialFile, IsRefusedWithoutBeingOpened) {
  const std::string kind = GetParam().Kind;
  TTempDir folder;
  const std::string path = folder.File("target.shp");
  int reader = -1, listener = -1;
  if (kind == "pipe") {
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    // A reader on the pipe, so that a save that did open it would not block but leave bytes.
    reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
  } else if (kind == "socket") {
    listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  } else {
    // A device of the test's own (a null device), reached through a link: never a system one,
    // which a faulty save run by root would replace.
    if (mknod(folder.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
      GTEST_SKIP() << "no device can be made here: " << strerror(errno);
    fs::create_symlink("null", path);
  }
  const std::set<std::string> names = Names(folder.Path());

  const std::string message = FailureOf(path);
  EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
  if (reader >= 0) {
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0);
    close(reader);
    EXPECT_TRUE(fs::is_fifo(path));
  }
  if (listener >= 0) {
    close(listener);
    EXPECT_TRUE(fs::is_socket(path));
  }
  if (kind == "device") {
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_character_file(folder.File("null")));
  }
  EXPECT_EQ(Names(folder.Path()), names);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SafeReplaceSpecialFile,
    ::testing::Values(TSpecialFile{"pipe", "it is a named pipe, not a regular file"},
                      TSpecialFile{"socket", "it is a socket, not a regular file"},
                      TSpecialFile{"device", "it is a character device, not a regular file"}),
    [](const ::testing::TestParamInfo<TSpecialFile>& info) {
      return std::string(info.param.Kind);
    });

// --- Overwriting in place: the backup, and the steps that change the file --------------------

// Puts test versions of the in-place calls in for the life of the object; the system's own come
// back afterwards.
class TReplacedCalls {
 public:
  TReplacedCalls() : saved_(InPlaceCalls()) {}
  ~TReplacedCalls() { InPlaceCalls() = saved_; }
  TInPlaceCalls& operator*() { return InPlaceCalls(); }
  TInPlaceCalls* operator->() { return &InPlaceCalls(); }

 private:
  TInPlaceCalls saved_;
};

// The same for the backup folder.
class TBackupFolder {
 public:
  explicit TBackupFolder(std::string folder) : saved_(InPlaceBackupFolder()) {
    SetInPlaceBackupFolder(std::move(folder));
  }
  ~TBackupFolder() { SetInPlaceBackupFolder(saved_); }

 private:
  std::string saved_;
};

// A file that can only be overwritten where it is: a second hard link keeps the rename away,
// also from root, and the folder still takes new files.
std::string InPlaceTarget(const TTempDir& folder, const std::vector<uint8_t>& bytes) {
  const std::string target = folder.Write("sprite.shp", bytes);
  EXPECT_EQ(link(target.c_str(), folder.File("other-name").c_str()), 0);
  return target;
}

// When the last step fails after the file was cut shorter, the bytes cut off are written back too:
// the file comes back byte for byte. A sync failing after the writes stands in for a disk error
// that shows only at the end.
TEST(SafeReplace, AFailureAfterTheFileWasCutShorterPutsEveryByteBack) {
  struct TCase {
    const char* What;
    std::size_t OldSize;
    std::size_t NewSize;
  };
  const TCase cases[] = {
      {"shorter", 5000, 100},
      {"same size", 5000, 5000},
      {"longer", 100, 5000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TTempDir folder;
    const std::vector<uint8_t> old = Pattern(c.OldSize, 7);
    const std::string target = InPlaceTarget(folder, old);
    const ino_t inode = StatOf(target).st_ino;
    TReplacedCalls calls;
    int syncs = 0;
    calls->Sync = [&syncs](int fd) {
      if (++syncs == 1) {
        errno = EIO;
        return -1;
      }
      return fsync(fd);
    };
    const std::vector<uint8_t> fresh = Pattern(c.NewSize, 3);
    const std::string message =
        FailureOf(target, [&fresh](const TByteSink& sink) { sink(fresh.data(), fresh.size()); });
    EXPECT_NE(message.find("Input/output error"), std::string::npos) << message;
    EXPECT_EQ(syncs, 2) << "the put-back is flushed too";
    EXPECT_EQ(TTempDir::Read(target), old);
    EXPECT_EQ(StatOf(target).st_ino, inode);
    // Put back, the file needs no backup any more.
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"sprite.shp", "other-name"}));
  }
}

// Should putting the old bytes back fail as well, the message says where they are kept.
TEST(SafeReplace, AFailedPutBackNamesTheBackup) {
  TTempDir folder;
  const std::vector<uint8_t> old = Pattern(5000, 7);
  const std::string target = InPlaceTarget(folder, old);
  TReplacedCalls calls;
  calls->Sync = [](int) {
    errno = EIO;
    return -1;
  };
  const std::string message = FailureOf(target);
  const std::set<std::string> names = Names(folder.Path());
  ASSERT_EQ(names.size(), 3u);
  std::string backup;
  for (const std::string& name : names)
    if (name.starts_with(".sprite.shp.backup-")) backup = folder.File(name);
  ASSERT_FALSE(backup.empty());
  EXPECT_NE(message.find("its previous content is kept in \"" + backup + "\""), std::string::npos)
      << message;
  EXPECT_EQ(TTempDir::Read(backup), old);
}

// Ends the process in the middle of an overwrite in place: the first write of the new bytes
// stops half way, or the last step (the sync) is done and the process ends before the backup is
// removed. Either way the old bytes are in a backup that the notes name.
TEST(SafeReplace, AnOverwriteInPlaceKilledPartWayLeavesTheOldBytesInAReportedBackup) {
  enum class TWhere { BesideTheFile, InTheBackupFolder };
  struct TCase {
    const char* What;
    bool KillInWrite;  // else after the sync
    TWhere Backup;
  };
  const TCase cases[] = {
      {"killed in the write, folder takes files", true, TWhere::BesideTheFile},
      {"killed after the sync, folder takes files", false, TWhere::BesideTheFile},
      {"killed in the write, folder takes no file", true, TWhere::InTheBackupFolder},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TTempDir temp;
    ASSERT_EQ(chmod(temp.Path().c_str(), 0777), 0);
    fs::create_directory(temp.Path() / "art");
    const std::string folder = (temp.Path() / "art").string();
    const std::vector<uint8_t> old = Pattern(20000, 7);
    const std::string target = (temp.Path() / "art" / "sprite.shp").string();
    temp.Write("art/sprite.shp", old);
    ASSERT_EQ(link(target.c_str(), (temp.Path() / "art" / "other-name").c_str()), 0);
    ASSERT_TRUE(GiveToUnprivilegedUser(target));
    ASSERT_TRUE(GiveToUnprivilegedUser(folder));
    if (c.Backup == TWhere::InTheBackupFolder) {
      ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    }
    const std::string backups = (temp.Path() / "state" / "backups").string();
    const std::vector<uint8_t> fresh = Pattern(20000, 3);

    const TChildOutcome outcome = RunInChild([&](int) {
      if (RunByRoot() &&
          (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(3);
      SetInPlaceBackupFolder(backups);
      if (c.KillInWrite)
        InPlaceCalls().Write = [](int fd, const void* data, std::size_t size, off_t offset) {
          pwrite(fd, data, size / 2, offset);
          fsync(fd);
          kill(getpid(), SIGKILL);
          return ssize_t{-1};
        };
      else
        InPlaceCalls().Sync = [](int fd) {
          fsync(fd);
          kill(getpid(), SIGKILL);
          return -1;
        };
      try {
        ReplaceFileSafely(target, [&](const TByteSink& sink) { sink(fresh.data(), fresh.size()); });
      } catch (...) {
      }
      _exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(outcome.Status) && WTERMSIG(outcome.Status) == SIGKILL)
        << "status " << outcome.Status;
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);

    EXPECT_EQ(TTempDir::Read(target) == fresh, !c.KillInWrite);
    const std::string listed = AsUnprivilegedUser([&] {
      std::string text;
      for (const TLeftBackup& backup : LeftBackups(backups))
        text += backup.File + '\n' + backup.Backup + '\n';
      return text;
    });
    const std::size_t split = listed.find('\n');
    ASSERT_NE(split, std::string::npos) << "no backup reported";
    EXPECT_EQ(listed.substr(0, split), target);
    const std::string backup = listed.substr(split + 1, listed.size() - split - 2);
    EXPECT_EQ(fs::path(backup).parent_path().string(),
              c.Backup == TWhere::BesideTheFile ? folder : backups);
    EXPECT_EQ(TTempDir::Read(backup), old);
    // Reported again at every start until the user deals with it: never removed silently.
    EXPECT_EQ(AsUnprivilegedUser([&] { return std::to_string(LeftBackups(backups).size()); }), "1");
    EXPECT_TRUE(fs::exists(backup));
  }
}

// A complete overwrite in place leaves neither a backup nor a note; a note whose backup the user
// removed is cleared without a word.
TEST(SafeReplace, ACompleteOverwriteInPlaceLeavesNoBackup) {
  TTempDir temp;
  const std::string target = InPlaceTarget(temp, Pattern(3000, 7));
  const std::string backups = temp.File("backups");
  TBackupFolder folder(backups);
  ReplaceFileSafely(target, ProduceNew);
  EXPECT_EQ(TTempDir::Read(target), kNew);
  EXPECT_EQ(Names(temp.Path()), (std::set<std::string>{"backups", "other-name", "sprite.shp"}));
  EXPECT_TRUE(fs::is_empty(backups));
  struct stat status {};
  ASSERT_EQ(stat(backups.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  // What a crash leaves: a backup never removed.
  std::string left;
  {
    const TInPlaceBackup backup(target, kOld);
    left = backup.Path();
  }
  EXPECT_EQ(LeftBackups(backups), (std::vector<TLeftBackup>{{target, left}}));
  fs::remove(left);
  EXPECT_TRUE(LeftBackups(backups).empty());
  EXPECT_TRUE(fs::is_empty(backups));
}

// Without a backup there is no overwrite in place: a backup folder open to others is refused,
// and the file stays as it was.
TEST(SafeReplace, NoOverwriteInPlaceWithoutABackup) {
  TTempDir temp;
  const std::string backups = temp.File("backups");
  fs::create_directory(backups);
  ASSERT_EQ(chmod(backups.c_str(), 0777), 0);
  fs::create_directory(temp.Path() / "art");
  const std::string target = temp.Write("art/sprite.shp", kOld);
  ASSERT_TRUE(GiveToUnprivilegedUser(target));
  ASSERT_EQ(chmod((temp.Path() / "art").c_str(), 0555), 0);  // no backup beside it either
  const std::string report = AsUnprivilegedUser([&] {
    SetInPlaceBackupFolder(backups);
    ReplaceFileSafely(target, ProduceNew);
    return std::string("saved");
  });
  EXPECT_NE(report.find("no backup of its content can be kept"), std::string::npos) << report;
  EXPECT_NE(report.find("\"" + backups + "\""), std::string::npos) << report;
  EXPECT_EQ(TTempDir::Read(target), kOld);
  EXPECT_TRUE(fs::is_empty(backups));
}
