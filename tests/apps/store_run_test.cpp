// The real bluelight binary keeps progress in its store file between runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/store/store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs bluelight with `args` and XDG_DATA_HOME set to `dataHome`; returns its exit code.
int RunBluelight(std::vector<std::string> args, const std::string& dataHome) {
  std::string binary = BL_BINARY_DIR "/apps/bluelight/bluelight";
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env{"XDG_DATA_HOME=" + dataHome};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(BluelightStore, ProgressSurvivesRunsAndABrokenFileIsReplaced) {
  fs::path dir = fs::path(::testing::TempDir()) / ("bl_store_run_" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::string dataHome = (dir / "data").string();
  std::string store = dataHome + "/bluelight/store.db";
  std::string trace = (dir / "trace.jsonl").string();
  fs::create_directories(fs::path(store).parent_path());

  // --fresh never touches the user's file.
  ASSERT_EQ(RunBluelight({"--headless", "--fresh", "--until", "0.1"}, dataHome), 0);
  EXPECT_FALSE(fs::exists(store));

  // The default file is broken: the run goes on with a fresh one.
  std::ofstream(store) << "not a store";
  ASSERT_EQ(RunBluelight({"--headless", "--until", "0.1", "--trace", trace}, dataHome), 0);
  EXPECT_NE(ReadFile(trace).find("moved it to " + store + ".corrupt-"), std::string::npos);

  {
    bl::Runtime rt;
    bl::Store& s = rt.AddModule<bl::Store>(store);
    ASSERT_TRUE(s.Persistent());
    s.SetInt("TotalCash", 2000);
    s.SetFloat("TouchS", 42.5f);
    s.SetString("Name_Farst", "Ada");
  }

  // A second run reads the three keys and leaves them as they were.
  ASSERT_EQ(RunBluelight({"--headless", "--store", store, "--until", "0.1", "--trace", trace}, dataHome), 0);
  std::string second = ReadFile(trace);
  EXPECT_NE(second.find("Store opened: " + store + " (3 keys)"), std::string::npos) << second;
  EXPECT_EQ(second.find("\"level\":\"error\""), std::string::npos) << second;

  {
    bl::Runtime rt;
    bl::Store& s = rt.AddModule<bl::Store>(store);
    EXPECT_EQ(s.GetInt("TotalCash"), 2000);
    EXPECT_EQ(s.GetFloat("TouchS"), 42.5f);
    EXPECT_EQ(s.GetString("Name_Farst"), "Ada");
  }
  fs::remove_all(dir);
}

}  // namespace
