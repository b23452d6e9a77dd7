#pragma once
// Running the built shp-tool as a user does. The PNGs it deals in are read and written with
// tests/support/PngFiles.h.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shp/Canvas.h"
#include "tests/support/PngFiles.h"
#include "tests/support/TempDir.h"

extern char** environ;

struct TToolResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file name in quotes, as the messages show it.
inline std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  quoted.append(name).push_back('"');
  return quoted;
}

// Runs shp-tool with the arguments; its output goes through files in scratch. With a file size
// limit the tool runs as under `ulimit -f`: no file it writes may grow past that many bytes.
inline TToolResult RunTool(const TTempDir& scratch, const std::vector<std::string>& arguments,
                           rlim_t fileSizeLimit = RLIM_INFINITY) {
  const std::string outFile = scratch.File(".tool-out"), errFile = scratch.File(".tool-err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> all = {SHP_TOOL_PATH};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  TToolResult result;
  pid_t child = 0;
  // The child takes the limit it is started with; this process has it only for that moment.
  rlimit own{};
  getrlimit(RLIMIT_FSIZE, &own);
  rlimit limited{std::min(fileSizeLimit, own.rlim_max), own.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limited);
  const int spawned = posix_spawn(&child, SHP_TOOL_PATH, &actions, nullptr, argv.data(), environ);
  setrlimit(RLIMIT_FSIZE, &own);
  if (spawned == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.Out = ReadText(outFile);
  result.Err = ReadText(errFile);
  std::remove(outFile.c_str());
  std::remove(errFile.c_str());
  return result;
}
