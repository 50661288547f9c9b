// The real bluelight binary keeps progress in its store file between runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/store/store.h"
#include "tests/support/immutable.h"

// Starts the built game as a child process on throwaway data folders and judges it by exit code,
// standard error, trace file and what is left on disk. Two launchers do this: one captures
// standard error and can cap file sizes, the other discards output and returns just the exit code.
// Between child runs the tests open the same store in-process through a bl::Runtime to plant or
// read back keys. Each such runtime lives in its own block, so it is gone before the next child
// starts on that file.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  // Stays -1 when the fork fails or the child dies from a signal, so a crash can't pass for an
  // exit code.
  int code = -1;
  std::string err;
};

// Runs bluelight with `args`, XDG_DATA_HOME set to `dataHome` and, when
// `fileSizeLimit` is above 0, that limit on the size of files it writes (a
// disk that takes no more; the signal is ignored, so writes fail instead).
ChildRun RunLimited(std::vector<std::string> args, const std::string& dataHome, rlim_t fileSizeLimit,
               const std::string& errFile) {
  std::string binary = BL_BINARY_DIR "/apps/bluelight/bluelight";
  args.insert(args.begin(), binary);
  // These pointers reach into the strings of args, so args must not change from here until the
  // exec. The list ends with a null pointer, as execv requires.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // From here to execv the changes to environment, descriptors and limits touch the child alone;
    // the test process keeps its own.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (fileSizeLimit > 0) {
      // An ignored signal stays ignored across exec. With the default action the first oversized
      // write would kill the game instead of failing with an error it can report.
      signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limit are equal, so an unprivileged child can't raise it again. The cap also
      // covers the standard error file, since that is a regular file too.
      rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves without running the test process's exit handlers
    // or flushing its copied buffers.
    _exit(127);
  }
  ChildRun r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  return r;
}

// Runs bluelight with `args` and XDG_DATA_HOME set to `dataHome`; returns its exit code.
int RunBluelight(std::vector<std::string> args, const std::string& dataHome) {
  std::string binary = BL_BINARY_DIR "/apps/bluelight/bluelight";
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The wanted value goes in first and an inherited XDG_DATA_HOME is dropped below, so the child
  // sees exactly one.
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

// Gives an empty string when the file can't be opened, so a search for expected text then fails
// rather than throwing.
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
  // The folder was created above but not the file, so a store here could only come from the run.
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
  // Three keys are the three set above; nothing of the broken file's text is counted.
  EXPECT_NE(second.find("Store opened: " + store + " (3 keys)"), std::string::npos) << second;
  EXPECT_EQ(second.find("\"level\":\"error\""), std::string::npos) << second;

  {
    bl::Runtime rt;
    bl::Store& s = rt.AddModule<bl::Store>(store);
    EXPECT_EQ(s.GetInt("TotalCash"), 2000);
    // 42.5 has an exact binary form, so plain equality holds if the store keeps the float
    // unchanged.
    EXPECT_EQ(s.GetFloat("TouchS"), 42.5f);
    EXPECT_EQ(s.GetString("Name_Farst"), "Ada");
  }
  fs::remove_all(dir);
}

// Names in the data folder that look like a store set aside.
std::vector<std::string> AsideFiles(const fs::path& folder) {
  // Looks at the folder's direct entries only, not into subfolders.
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

class BluelightStoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("bl_store_file_" + std::to_string(getpid()));
    fs::remove_all(dir);
    dataHome = (dir / "data").string();
    folder = fs::path(dataHome) / "bluelight";
    store = (folder / "store.db").string();
    err = (dir / "err.txt").string();
    fs::create_directories(folder);
  }
  void TearDown() override {
    // Must come before remove_all: entries of an immutable folder can't be deleted, and a test may
    // leave early with the attribute still set.
    bltest::SetImmutable(folder.string(), false);
    fs::remove_all(dir);
  }
  fs::path dir, folder;
  std::string dataHome, store, err;
};

TEST_F(BluelightStoreFile, AFolderADeviceOrAnotherProgramsFileIsRefusedWithExitTwo) {
  std::string documents = (dir / "Documents").string();
  std::string fifo = (dir / "pipe").string();
  std::string notes = (dir / "notes.db").string();
  fs::create_directories(documents);
  mkfifo(fifo.c_str(), 0644);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(notes.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE notes(x); INSERT INTO notes VALUES('keep me')", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string notesBefore = ReadFile(notes);

  // The expected line joins path and message, for example "Store file /dev/null is not a regular
  // file".
  struct Case {
    std::string store;
    std::string message;
  } cases[] = {{documents, "is a directory"},
               {(dir / "data" / ".." / "Documents").string(), "is a directory"},  // named as given
               {fifo, "is not a regular file"},
               {"/dev/null", "is not a regular file"},
               {notes, "is another program's database"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    ChildRun r = RunLimited({"--headless", "--store", c.store, "--until", "0.1"}, dataHome, 0, err);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Store file " + c.store + " " + c.message), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_directory(documents));
  EXPECT_TRUE(fs::is_fifo(fifo));
  // Refusing is not enough: the other program's database must keep every byte, and below, no
  // write-ahead log may appear beside it.
  EXPECT_EQ(ReadFile(notes), notesBefore);
  EXPECT_TRUE(AsideFiles(dir).empty());
  EXPECT_FALSE(fs::exists(notes + "-wal"));
}

TEST_F(BluelightStoreFile, ProgressSurvivesADiskThatTakesNoWritesUntilItDoes) {
  // Each row sets up one obstacle: a 4096-byte cap with a writable folder, or no cap (0) with an
  // immutable folder.
  struct Case {
    const char* what;
    rlim_t fileSizeLimit;
    bool readOnlyFolder;
  } cases[] = {{"file-size limit", 4096, false}, {"read-only folder", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from an empty folder, so the count of 2 keys below comes from this row
    // alone.
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
      bl::Runtime rt;
      bl::Store& s = rt.AddModule<bl::Store>(store);
      s.SetInt("TotalCash", 2000);
      s.SetInt("PP", 4);
    }
    // Set only after the store is written, since nothing can be created in the folder afterwards.
    // Skipping ends the whole test, but the file-size row comes first and has been checked by
    // then.
    if (c.readOnlyFolder && !bltest::SetImmutable(folder.string(), true)) GTEST_SKIP() << "no immutable attribute here";
    ChildRun r = RunLimited({"--headless", "--until", "0.5"}, dataHome, c.fileSizeLimit, err);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Store file " + store + " cannot be written ("), std::string::npos) << r.err;
    EXPECT_TRUE(AsideFiles(folder).empty()) << r.err;
    // Lifts the obstacle so the next run can write again; the file-size cap ended with its child.
    bltest::SetImmutable(folder.string(), false);

    std::string trace = (dir / "trace.jsonl").string();
    r = RunLimited({"--headless", "--until", "0.1", "--trace", trace}, dataHome, 0, err);
    EXPECT_EQ(r.code, 0);
    // The 2 keys are TotalCash and PP, saved before the hindered run, so that run lost neither.
    EXPECT_NE(ReadFile(trace).find("Store opened: " + store + " (2 keys)"), std::string::npos);
    // The launcher truncates the error file at each start, so the earlier run's warning can't show
    // up here.
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
