/*
 * Checks the game's command line from two sides. The option and script parsers are called in
 * process, where a refusal is judged by a fragment of its error text, so the wording around that
 * fragment may change freely. The process tests start the built executable through a shell and
 * judge it by exit code, captured output and the files it writes. Scripts reach the executable as
 * files in the test temp folder, while the parser tests pass their text directly. The last test
 * compares whole traces, so it depends on a run's output being decided by its seed and script
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "apps/bluelight/options.h"
#include "apps/bluelight/runner.h"
#include "apps/bluelight/script.h"

namespace {

// The exit code is -1 when the pipe could not be opened or the process did not exit normally, for
// example when a signal killed it. No test expects -1, so a crash cannot pass for a refusal.
struct RunResult {
  int code;
  std::string out;
};

// Runs the real executable; stdout is captured, stderr dropped.
RunResult RunBluelight(const std::string& args) {
  // The shell parses this string, so an argument with special characters must bring its own
  // quotes, as '*' does in the replay test.
  std::string cmd = std::string(BL_BINARY_DIR) + "/apps/bluelight/bluelight " + args + " 2>/dev/null";
  RunResult r{0, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, ""};
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Comes after the read loop has reached end of file: closing the pipe earlier could cut off a
  // child that is still writing.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string TempFile(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a child process is given its path.
  std::ofstream(path) << text;
  return path;
}

TEST(RunnerOptionsTest, BadOptionsAreRefusedWithTheirName) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--until"}, "--until needs a value"},
      {{"--store", "--until", "3"}, "--store needs a value, not the option \"--until\""},
      {{"--until", "soon"}, "--until needs a number"},
      {{"--dt", "0"}, "--dt needs seconds from 0.0001 to 1"},
      // So small a frame would take longer to run than any run is meant to.
      {{"--dt", "1e-300", "--until", "0.000001"}, "--dt needs seconds from 0.0001 to 1"},
      {{"--dt", " 0.5"}, "not \" 0.5\""},
      {{"--dt", "0.5 "}, "not \"0.5 \""},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--level", "chase"}, "--level needs chase:N"},
      {{"--level", "race:1"}, "--level needs chase:N"},
      {{"--ads", "fill"}, "--ads needs key=value"},
      {{"--screenshot", "x.png"}, "--screenshot needs T:FILE.png"},
      {{"--bogus"}, "unknown option \"--bogus\""},
  };
  for (const auto& c : cases) {
    app::Options o;
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The accepted side of the limits above: this seed is 2^64 - 1, the largest 64-bit value, and
  // one more is refused in the table. "-0" passes as a number although it starts with a dash.
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--headless", "--level", "parking:3", "--ads", "fill=0,latency=0.5", "--seed",
                                 "18446744073709551615", "--until", "-0", "--trace", "-"},
                                o, error))
      << error;
  EXPECT_EQ(o.levelMode, "parking");
  EXPECT_EQ(o.levelNumber, 3);
  EXPECT_EQ(o.ads["latency"], "0.5");
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.tracePath, "-") << "a lone dash is a value";
}

TEST(RunnerOptionsTest, HugeValuesAreCutInTheMessage) {
  // Three million characters are put in turn into an option name, an option value and an ad key;
  // each message must stay under 400 bytes and still state a size.
  std::string huge(3'000'000, 'x');
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--" + huge},
                                               std::vector<std::string>{"--until", huge},
                                               std::vector<std::string>{"--ads", huge + "=1"}}) {
    app::Options o;
    std::string error;
    // A refusal by either stage counts: the game check runs only if parsing let the arguments
    // through.
    bool parsed = app::ParseOptions(args, o, error) && app::CheckGameOptions(o, error);
    EXPECT_FALSE(parsed);
    EXPECT_LT(error.size(), 400u) << error.substr(0, 100);
    EXPECT_NE(error.find(" bytes)"), std::string::npos) << error.substr(0, 100);
  }
}

TEST(RunnerScriptTest, MalformedLinesNameFileAndLine) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"{\"at\":1,\"do\":\"quit\"}\nnot json\n", "s.jsonl:2: parse error at line 1, column 2"},
      {"[1, 2]", "s.jsonl:1: not a JSON object"},
      {"{\"at\":1e400,\"do\":\"quit\"}", "s.jsonl:1: number overflow parsing '1e400'"},
      {"{\"at\":1,\"do\":\"quit\",}", "s.jsonl:1: parse error at line 1, column 21: syntax error while parsing object key"},
      {"{\"at\":1,\"do\":\"qu\xff\"}", "s.jsonl:1: parse error at line 1, column 17: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
      {"{\"do\":\"quit\"}", "s.jsonl:1: \"at\" must be"},
      {"{\"at\":1,\"do\":\"fly\"}", "unknown action \"fly\""},
      {"{\"at\":1,\"do\":\"click\"}", "click needs a \"target\""},
      {"{\"at\":1,\"do\":\"key_down\",\"key\":\"Warp\"}", "unknown key name \"Warp\""},
      {"{\"at\":1,\"do\":\"drag\",\"x\":1}", "drag needs numbers"},
      {"{\"at\":1,\"do\":\"app\",\"event\":\"sleep\"}", "app needs \"event\""},
      {"{\"at\":1,\"do\":\"tilt\",\"x\":0.5,\"y\":0}", "tilt needs numbers"},
  };
  // The caller supplies the test for key names, so two names are enough here: "W" passes and
  // "Warp" is refused.
  auto known = [](std::string_view k) { return k == "W" || k == "Space"; };
  for (const auto& c : cases) {
    std::vector<app::ScriptAction> actions;
    std::string error;
    EXPECT_FALSE(app::ParseScript(c.text, "s.jsonl", known, actions, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // A name is echoed cut short, whatever its size.
  for (const std::string& line : {"{\"at\":1,\"do\":\"" + std::string(3'000'000, 'f') + "\"}",
                                  "{\"at\":1,\"do\":\"" + std::string(3'000'000, 'f')}) {
    // The first text is valid JSON with an unknown action, the second never closes its string, so
    // both the action message and the parser's message are held to the limit.
    std::vector<app::ScriptAction> actions;
    std::string error;
    EXPECT_FALSE(app::ParseScript(line, "s.jsonl", known, actions, error));
    EXPECT_LT(error.size(), 400u) << error.substr(0, 100);
  }
  // Comment and blank lines yield no action, leaving two. The quit at 2 is written first, yet the
  // key press at 1 must come out at index 0.
  std::vector<app::ScriptAction> actions;
  std::string error;
  ASSERT_TRUE(app::ParseScript("# comment\n\n{\"at\":2,\"do\":\"quit\"}\n{\"at\":1,\"do\":\"key_down\",\"key\":\"W\"}\n",
                               "s.jsonl", known, actions, error))
      << error;
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].action, "key_down") << "actions are sorted by time";
}

TEST(RunnerProcessTest, HeadlessTraceIsValidJsonLines) {
  RunResult r = RunBluelight("--headless --fresh --until 2 --trace -");
  ASSERT_EQ(r.code, 0);
  std::istringstream in(r.out);
  std::string line;
  int lines = 0, scenes = 0;
  while (std::getline(in, line)) {
    // With exceptions turned off, a bad line gives a discarded value, so the assertion can print
    // the line.
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    ASSERT_TRUE(j.contains("t") && j.contains("frame") && j.contains("ev")) << line;
    if (j["ev"] == "scene") ++scenes;
    ++lines;
  }
  EXPECT_GT(lines, 0);
  EXPECT_GE(scenes, 1);
}

TEST(RunnerProcessTest, BadInputExitsTwo) {
  EXPECT_EQ(RunBluelight("--headless --until nope").code, 2);
  EXPECT_EQ(RunBluelight("--headless --script /nonexistent/script.jsonl").code, 2);
  EXPECT_EQ(RunBluelight("--headless --fresh --until 0.1 --script " + ::testing::TempDir()).code, 2)
      << "a folder is no script";
  std::string bad = TempFile("bad_script.jsonl", "{\"at\":1,\"do\":\"quit\"}\n{oops\n");
  EXPECT_EQ(RunBluelight("--headless --fresh --script " + bad).code, 2);
  EXPECT_EQ(RunBluelight("--headless --fresh --start NoSuchScene").code, 2);
  EXPECT_EQ(RunBluelight("--help").code, 0);
}

TEST(RunnerProcessTest, TraceThatCannotBeWrittenEndsTheRunWithExitOne) {
  // Writes to /dev/full fail with "no space left". The command is built here because RunBluelight
  // drops stderr, and the message is looked for in both streams.
  std::string cmd = std::string(BL_BINARY_DIR) + "/apps/bluelight/bluelight --headless --fresh --until 60 --trace /dev/full 2>&1";
  RunResult r{0, ""};
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_NE(r.out.find("cannot write trace file /dev/full (No space left on device)"), std::string::npos) << r.out;
}

TEST(RunnerProcessTest, ScriptQuitEndsTheRunAndDumpWritesTheTree) {
  std::string dump = ::testing::TempDir() + "tree.jsonl";
  // A dump left by an earlier run would otherwise satisfy the check at the end.
  std::remove(dump.c_str());
  std::string script = TempFile("quit_script.jsonl", "{\"at\":0.5,\"do\":\"dump\",\"file\":\"" + dump +
                                                         "\"}\n{\"at\":1,\"do\":\"quit\"}\n");
  RunResult r = RunBluelight("--headless --fresh --until 30 --trace - --script " + script);
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("\"ev\":\"quit\""), std::string::npos);
  // The last time stamp in the trace tells when the run ended; adding 4 skips the characters of
  // "t": and the number is read up to the first character that cannot belong to it. Quitting at 1
  // must leave it below 2, far from the limit of 30.
  std::size_t lastT = r.out.rfind("\"t\":");
  ASSERT_NE(lastT, std::string::npos);
  EXPECT_LT(std::stod(r.out.substr(lastT + 4)), 2.0) << "quit stops the run early";
  std::ifstream in(dump);
  std::string first;
  ASSERT_TRUE(std::getline(in, first));
  EXPECT_NE(first.find("\"path\""), std::string::npos);
}

}  // namespace

TEST(RunnerProcessTest, TheSameSeedAndScriptReplayTheSameTrace) {
  // Half the ad loads fail, by the seed: a chase with its traffic, the skip and its ads.
  std::string script = TempFile("replay_script.jsonl", "{\"at\":5,\"do\":\"click\",\"target\":\"btn_Skip_0\"}\n");
  auto run = [&](int seed) {
    return RunBluelight("--headless --fresh --start Game_Play --level chase:0 --ads fill=0.5 --until 40 "
                        "--trace-active '*' --trace - --seed " + std::to_string(seed) + " --script " + script);
  };
  RunResult a = run(5), b = run(5), c = run(6);
  ASSERT_EQ(a.code, 0);
  // Shows that the scripted click reached the trace, so the comparison below covers a run in which
  // the script took part.
  EXPECT_NE(a.out.find("\"target\":\"btn_Skip_0\""), std::string::npos);
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out) << "another seed, other ad outcomes";
}
