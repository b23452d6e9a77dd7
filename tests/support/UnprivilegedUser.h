#pragma once
// A second user for tests of what one user must not be able to do to another's files. The
// superuser may read and write any file and give files away, so when the suite runs as root (as
// in CI) the body runs in a child process that has become "nobody"; otherwise it stays the user
// running the suite, and tests that need two different users skip.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

#include "tests/support/ChildProcess.h"

constexpr uid_t kNobody = 65534;
inline bool RunByRoot() { return geteuid() == 0; }

// Runs body in a child process as the unprivileged user and returns what it reports (or the
// message of the failure it raised). Supplementary groups are dropped too, so none of root's
// groups stays with the child.
inline std::string AsUnprivilegedUser(const std::function<std::string()>& body) {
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

// Gives a file or folder to the unprivileged user of AsUnprivilegedUser (when run by root; it
// is that user's already otherwise).
inline bool GiveToUnprivilegedUser(const std::string& path) {
  return !RunByRoot() || chown(path.c_str(), kNobody, kNobody) == 0;
}
