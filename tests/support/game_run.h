// Runs the real bluelight binary headless with a script and reads its trace.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bltest {

struct GameRun {
  int code = -1;
  std::string err;
  std::vector<nlohmann::json> trace;

  // Unscaled time of the first event matching `match` at or after `from`; -1 if none.
  template <class F>
  double First(F match, double from = 0) const {
    for (const auto& j : trace)
      if (j["t"].get<double>() + 1e-6 >= from && match(j)) return j["t"].get<double>();
    return -1;
  }
  double Ad(const std::string& op, double from = 0) const {
    return First([&](const nlohmann::json& j) { return j["ev"] == "ad" && j["op"] == op; }, from);
  }
  // When the object at `path` (traced with --trace-active) first turned `value` at or after `from`.
  double Active(const std::string& path, bool value, double from = 0) const {
    return First([&](const nlohmann::json& j) { return j["ev"] == "active" && j["path"] == path && j["value"] == value; },
                 from);
  }
};

// `script` lines are JSON Lines; `tag` names the files in the test's temp
// folder (with the process id, so runs of the suite side by side keep apart).
inline GameRun RunGame(std::vector<std::string> args, const std::string& tag, const std::string& script = "") {
  std::string dir = ::testing::TempDir() + std::to_string(getpid()) + "_";
  std::string tracePath = dir + "run_" + tag + ".jsonl";
  std::string errPath = dir + "run_" + tag + ".err";
  std::remove(tracePath.c_str());
  if (!script.empty()) {
    std::string scriptPath = dir + "run_" + tag + "_script.jsonl";
    std::ofstream(scriptPath) << script;
    args.insert(args.end(), {"--script", scriptPath});
  }
  args.insert(args.begin(), std::string(BL_BINARY_DIR) + "/apps/bluelight/bluelight");
  args.insert(args.end(), {"--trace", tracePath});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  GameRun r;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  std::stringstream err;
  err << std::ifstream(errPath).rdbuf();
  r.err = err.str();
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);) r.trace.push_back(nlohmann::json::parse(line, nullptr, false));
  return r;
}

}  // namespace bltest
