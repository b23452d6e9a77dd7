#pragma once
// Part of a test run in a forked child, for what must not happen to the test process itself:
// giving up privileges, a file-size limit, being killed outright.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

struct TChildOutcome {
  std::string Said;  // everything the child wrote to its report descriptor
  int Status = -1;   // as waitpid gives it; -1 when no child could be made or waited for
};

// Forks; the child runs `child(reportFd)`, which ends the process itself (_exit or a signal). The
// parent gathers what the child wrote to reportFd until it closed, then how it ended.
template <typename TChild>
TChildOutcome RunInChild(TChild&& child) {
  int fds[2];
  if (pipe(fds) != 0) return {"no pipe", -1};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {"no child", -1};
  }
  if (pid == 0) {
    close(fds[0]);
    child(fds[1]);
    _exit(127);
  }
  close(fds[1]);
  TChildOutcome outcome;
  char chunk[256];
  for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;)
    outcome.Said.append(chunk, static_cast<std::size_t>(n));
  close(fds[0]);
  if (waitpid(pid, &outcome.Status, 0) != pid) outcome.Status = -1;
  return outcome;
}

// Writes all of text to fd; false when it could not.
inline bool WriteReport(int fd, const std::string& text) {
  return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}
