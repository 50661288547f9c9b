// The headless run: builds the runtime with every module, loads the first
// scene and steps it at a fixed dt while a script plays and a trace records.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/bluelight/options.h"
#include "apps/bluelight/script.h"

namespace bl {
class GameObject;
class Runtime;
}

namespace app {

// Checks the option values only the game knows (the --ads keys); on failure
// sets a message naming the option.
bool CheckGameOptions(const Options& options, std::string& error);

// Installs the engine and game modules a run needs.
void InstallModules(bl::Runtime& rt, const Options& options);

// Finds a script target: a path, "tag:NAME", or a name that only one object has
// (or only one active object has). On failure sets `why`.
bl::GameObject* FindTarget(const std::string& target, std::string& why);

// Why a tap on the centre of `o` would not reach it: "" when it would.
std::string WhyNoTap(bl::GameObject* o);

// Sets the start values a run asks for (current level numbers) before the first scene.
void ApplyStartValues(const Options& options);

// Key names the input layer knows (for checking scripts).
KeyNameCheck KnownKeyName();

// Feeds key, pointer and click actions to the input layer.
void ApplyInputAction(const ScriptAction& action);

// Applies one script action now.
void ApplyAction(const ScriptAction& action);

// What every run sets up before its first frame and undoes after its last:
// the script, the trace, the seed, the runtime with its build list and
// modules, and the first scene. The headless and the window runs share it.
class RunSetup {
 public:
  RunSetup() = default;
  ~RunSetup();
  RunSetup(const RunSetup&) = delete;
  RunSetup& operator=(const RunSetup&) = delete;

  // Returns 0 when the first scene is loaded, else the exit code (the reason
  // is printed). `frontEnd` adds the front end's modules after the game's and
  // before the first scene is built.
  int Start(const Options& options, bool headless, const std::function<void(bl::Runtime&)>& frontEnd = {});
  bl::Runtime& Runtime() { return *runtime_; }
  // True once a trace line could not be written: the run should end.
  bool TraceFailed() const { return traceError_ != 0; }
  // Stops the runtime (quit notifications) and closes the trace. Returns the
  // exit code: 1 (with a message) when the trace could not be written.
  int Finish();

 private:
  std::unique_ptr<bl::Runtime> runtime_;
  std::FILE* traceFile_ = nullptr;
  std::string tracePath_;
  int traceError_ = 0;  // errno of the first failed trace write
  bool finished_ = false;
};

// Runs headless; returns the process exit code.
int RunHeadless(const Options& options);

// Runs in a window; returns the process exit code.
int RunWindow(const Options& options);

}  // namespace app
