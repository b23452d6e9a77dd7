#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shp/Errors.h"
#include "shp/SafeReplace.h"
#include "shp/ShpWriter.h"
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

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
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
    if (write(pipeFds[1], report.data(), report.size()) < 0) status = 2;
    _exit(status);
  }
  close(pipeFds[1]);
  std::string report;
  char chunk[256];
  for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) report.append(chunk, n);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << report;
  EXPECT_NE(report.find("\"" + target + "\""), std::string::npos) << report;
  EXPECT_NE(report.find("File too large"), std::string::npos) << report;
  EXPECT_EQ(TTempDir::Read(target), old);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"sprite.shp"}));
}
