/*
 * Takes a run from its checked options to its exit code. RunSetup::Start reads the script, opens
 * the trace, builds the runtime with its modules and loads the first scene; RunHeadless then steps
 * that runtime at a fixed frame time until a quit, a failed trace write or the time limit, and
 * Finish takes everything down. Script actions run inside a step: a module hands those that are
 * due to ApplyAction, which deals with app events, placing, dumps and quitting itself and passes
 * the rest to ApplyInputAction. Log lines and script actions also go to the trace when one is
 * open.
 */
#include "apps/bluelight/runner.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/bluelight/bot/bot.h"
#include "apps/bluelight/fps_meter.h"
#include "content/build_list.h"
#include "engine/core/core.h"
#include "engine/core/parse.h"
#include "engine/store/store.h"

namespace app {

namespace {

// Plays the script's actions in the input stage of the frame they are due.
class ScriptPlayer : public bl::Module {
 public:
  explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
  void OnStage(bl::Stage stage) override {
    if (stage != bl::Stage::Input) return;
    // The slack of 1e-9 below keeps an action from slipping a frame when summed frame times fall
    // just short, such as 1.9999999999 for an action at 2. Several due actions run in one frame,
    // in list order; the walk only moves forward, so it needs the list sorted by time, as
    // ParseScript leaves it.
    double now = bl::Runtime::Current().time.unscaledTime;
    while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) ApplyAction(actions_[next_++]);
  }
  bool Done() const { return next_ >= actions_.size(); }

 private:
  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
};

// Walks the tree depth first and takes inactive objects too, since FindTarget decides between
// them. An object being destroyed is left out, but its children are still visited.
void CollectByName(bl::GameObject* o, const std::string& name, std::vector<bl::GameObject*>& out) {
  if (o->name == name && !o->IsDestroying()) out.push_back(o);
  for (bl::Transform* c : o->transform.Children()) CollectByName(c->gameObject, name, out);
}

// Writes one JSON line per object, a parent before its children, inactive objects included. A
// component that is switched off appears as its type name followed by " (disabled)".
void DumpObject(bl::GameObject* o, std::ostream& out) {
  nlohmann::json j;
  j["path"] = o->Path();
  j["active"] = o->ActiveInHierarchy();
  j["activeSelf"] = o->ActiveSelf();
  j["tag"] = o->tag;
  j["layer"] = o->layer;
  bl::Vector3 p = o->transform.Position();
  j["position"] = {p.x, p.y, p.z};
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& c : o->Components()) comps.push_back(c->TypeName() + (c->Enabled() ? "" : " (disabled)"));
  j["components"] = comps;
  out << j.dump() << "\n";
  for (bl::Transform* c : o->transform.Children()) DumpObject(c->gameObject, out);
}

}  // namespace

bl::GameObject* FindTarget(const std::string& target, std::string& why) {
  bl::Runtime& rt = bl::Runtime::Current();
  // The tag form is tested before the path form, so "tag:a/b" is looked up as the tag "a/b" and
  // not as a path.
  if (target.rfind("tag:", 0) == 0) {
    bl::GameObject* o = bl::GameObject::FindWithTag(target.substr(4));
    if (!o) why = "no active object has tag " + bl::Quoted(target.substr(4));
    return o;
  }
  if (target.find('/') != std::string::npos) {
    bl::GameObject* o = bl::GameObject::FindAny(target);
    if (!o) why = "no object has the path " + bl::Quoted(target);
    return o;
  }
  std::vector<bl::GameObject*> found;
  // A bare name is searched for in both the active and the persistent scene, so two objects in
  // different scenes can make it ambiguous.
  for (bl::Scene* s : {&rt.ActiveScene(), &rt.PersistentScene()})
    for (bl::GameObject* r : s->Roots()) CollectByName(r, target, found);
  if (found.empty()) {
    why = "no object is named " + bl::Quoted(target);
    return nullptr;
  }
  if (found.size() == 1) return found[0];
  // Several matches are still usable if exactly one is active: of three objects named Accept with
  // one active, that one is returned. With none or two active the result is null, and `why` asks
  // for a path.
  bl::GameObject* active = nullptr;
  int activeCount = 0;
  for (bl::GameObject* o : found)
    if (o->ActiveInHierarchy()) {
      active = o;
      ++activeCount;
    }
  if (activeCount == 1) return active;
  why = std::to_string(found.size()) + " objects are named " + bl::Quoted(target) + "; use a path";
  return nullptr;
}

void ApplyAction(const ScriptAction& a) {
  const std::string& d = a.action;
  // Emitted before the action is applied, so the trace also shows an action that then fails, and
  // its own event comes ahead of whatever it sets off.
  bl::Trace::Emit("script", {{"do", d}, {"line", a.line}});
  if (d == "quit") {
    bl::App::Quit();
  } else if (d == "app") {
    if (a.event == "background") bl::App::NotifyPause(true);
    if (a.event == "foreground") bl::App::NotifyPause(false);
    if (a.event == "focus_lost") bl::App::NotifyFocus(false);
    if (a.event == "focus_gained") bl::App::NotifyFocus(true);
  } else if (d == "place") {
    std::string why;
    // Both objects are looked up before anything moves. A failed lookup is logged with its script
    // line and the run goes on with the scene unchanged.
    bl::GameObject* target = FindTarget(a.target, why);
    if (!target) {
      bl::Log::Error("Script line " + std::to_string(a.line) + ": place: " + why);
      return;
    }
    bl::GameObject* at = FindTarget(a.atObject, why);
    if (!at) {
      bl::Log::Error("Script line " + std::to_string(a.line) + ": place: " + why);
      return;
    }
    target->transform.SetPositionAndRotation(at->transform.Position(), at->transform.Rotation());
  } else if (d == "dump") {
    // Opening the file this way empties it, so a second dump to the same name replaces the first.
    std::ofstream out(a.file);
    if (!out) {
      bl::Log::Error("Script line " + std::to_string(a.line) + ": cannot write dump file " + a.file);
      return;
    }
    bl::Runtime& rt = bl::Runtime::Current();
    for (bl::Scene* s : {&rt.ActiveScene(), &rt.PersistentScene()})
      for (bl::GameObject* r : s->Roots()) DumpObject(r, out);
  } else {
    ApplyInputAction(a);
  }
}

// Covers the early returns in Start: an opened trace is still closed, and the trace sink, which
// captures `this`, does not outlive the object.
RunSetup::~RunSetup() { Finish(); }

// Every refusal returns 2 before InstallModules is reached, so no module is built for a run that
// cannot start.
int RunSetup::Start(const Options& o, bool headless, const std::function<void(bl::Runtime&)>& frontEnd) {
  std::vector<ScriptAction> actions;
  if (!o.scriptPath.empty()) {
    std::error_code ec;
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    if (std::filesystem::is_directory(o.scriptPath, ec)) {
      std::fprintf(stderr, "bluelight: script file %s is a directory\n", o.scriptPath.c_str());
      return 2;
    }
    std::ifstream in(o.scriptPath);
    if (!in) {
      std::fprintf(stderr, "bluelight: cannot read script file %s\n", o.scriptPath.c_str());
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!ParseScript(ss.str(), o.scriptPath, KnownKeyName(), actions, error)) {
      std::fprintf(stderr, "bluelight: %s\n", error.c_str());
      return 2;
    }
  }
  // A folder, a device or another program's database is never opened as the store.
  if (!o.fresh) {
    std::string refusal = bl::Store::Refusal(StorePath(o));
    if (!refusal.empty()) {
      std::fprintf(stderr, "bluelight: %s; choose another file with --store\n", refusal.c_str());
      return 2;
    }
  }
  if (!o.tracePath.empty()) {
    traceFile_ = o.tracePath == "-" ? stdout : std::fopen(o.tracePath.c_str(), "w");
    if (!traceFile_) {
      std::fprintf(stderr, "bluelight: cannot write trace file %s\n", o.tracePath.c_str());
      return 2;
    }
    tracePath_ = o.tracePath;
    bl::Trace::SetSink([this](const std::string& line) {
      // After the first failed write the sink falls silent and keeps that error. TraceFailed then
      // ends the headless loop, and Finish reports the reason.
      if (traceError_ != 0) return;
      if (std::fputs(line.c_str(), traceFile_) == EOF || std::fputc('\n', traceFile_) == EOF)
        traceError_ = errno ? errno : EIO;
    });
    bl::Log::SetListener([](const bl::LogLine& l) {
      bl::Trace::Emit("log", {{"level", bl::Log::LevelName(l.level)}, {"text", l.text}});
    });
  }
  if (!o.traceActive.empty()) bl::Trace::SetActiveGlob(o.traceActive);
  if (headless && !o.screenshots.empty()) bl::Log::Warning("--screenshot needs the window; ignored in a headless run");

  bl::App::SetHeadless(headless);
  runtime_ = std::make_unique<bl::Runtime>();
  if (o.seed) bl::Random::Seed(*o.seed);
  runtime_->SetBuildList(content::BuildList());
  int first = o.startScene.empty() ? 0 : bl::Scenes::IndexOf(o.startScene);
  if (first < 0) {
    std::fprintf(stderr, "bluelight: option --start names an unknown scene \"%s\"\n", o.startScene.c_str());
    // Dropped here so that Finish, which tests runtime_, sends no quit notifications to a runtime
    // that has no modules or scene.
    runtime_.reset();
    return 2;
  }
  InstallModules(*runtime_, o);
  // Added even when there is no script; with an empty list it does nothing.
  runtime_->AddModule<ScriptPlayer>(std::move(actions));
  if (frontEnd) frontEnd(*runtime_);
  // The level numbers are set after InstallModules, whose auto-loaded objects could otherwise
  // overwrite them, and before LoadNow, so that the first scene is built with them.
  ApplyStartValues(o);
  runtime_->LoadNow(first);
  return 0;
}

int RunSetup::Finish() {
  // Only the first call can report a trace failure; later ones, including the destructor's, do
  // nothing and return 0.
  if (finished_) return 0;
  finished_ = true;
  // The runtime goes first, while the sink and the listener are still set, so events raised by
  // quitting and by the modules' destruction still reach the trace.
  if (runtime_) {
    runtime_->NotifyQuit();
    runtime_.reset();
  }
  // The sink writes to traceFile_, so it has to be gone before the file is closed.
  bl::Trace::SetSink(nullptr);
  bl::Log::SetListener(nullptr);
  if (!traceFile_) return 0;
  // Buffered lines reach the file only now: a full disk shows here.
  errno = 0;
  // stdout belongs to the whole process, so it is flushed and left open; a file this object opened
  // itself is closed.
  bool closed = traceFile_ == stdout ? std::fflush(stdout) == 0 : std::fclose(traceFile_) == 0;
  // An earlier write error is kept, as it is the first cause. EIO stands in when the library sets
  // no errno.
  if (!closed && traceError_ == 0) traceError_ = errno ? errno : EIO;
  traceFile_ = nullptr;
  if (traceError_ == 0) return 0;
  std::fprintf(stderr, "bluelight: cannot write trace file %s (%s)\n", tracePath_.c_str(), std::strerror(traceError_));
  return 1;
}

int RunHeadless(const Options& options) {
  Options o = options;
  RunSetup run;
  bot::Bot* player = nullptr;
  std::vector<bot::Goal> plan = o.bot ? bot::PlanFor(o) : std::vector<bot::Goal>{};
  // Start calls this after the game's modules are in and before the first scene loads. The runtime
  // owns the bot, so `player` is valid only until Finish.
  auto addBot = [&](bl::Runtime& rt) {
    if (o.bot) player = &rt.AddModule<bot::Bot>(plan);
  };
  if (int code = run.Start(o, true, addBot)) return code;
  bl::Runtime& rt = run.Runtime();
  // An explicit --until wins, even 0. Otherwise a bot run gets an hour of game time and a plain
  // run gets a minute.
  double until = o.until >= 0 ? o.until : o.bot ? 3600.0 : 60.0;
  FpsMeter fps;
  auto start = std::chrono::steady_clock::now();
  // The half step makes the frame count independent of rounding. With dt 1/60 and a limit of 1,
  // the 60th step starts at 59/60 and is allowed; after it the time is about 1, and adding 1/120
  // ends the loop even if the sum came out slightly below 1.
  while (!bl::App::QuitRequested() && !run.TraceFailed() && rt.time.unscaledTime + o.dt * 0.5 < until) {
    auto before = std::chrono::steady_clock::now();
    rt.Step(o.dt);
    if (!o.fps) continue;
    auto after = std::chrono::steady_clock::now();
    // Headless nothing is drawn: all of a frame is simulating. Stderr, as stdout may carry the trace.
    if (fps.Add(std::chrono::duration<double>(after - before).count(), 0, std::chrono::duration<double>(after - start).count()))
      std::fprintf(stderr, "%s\n", fps.Line().c_str());
  }
  if (!player) return run.Finish();
  // The table goes where the trace does not.
  std::string table = player->TableText();
  // This and the table text must be read before Finish, which destroys the bot along with the
  // runtime.
  bool all = player->AllCompleted();
  int code = run.Finish();
  std::fputs(table.c_str(), o.tracePath == "-" ? stderr : stdout);
  std::fflush(stdout);
  // A trace failure (1) outranks an uncompleted level (3), so 3 also tells the caller that the
  // trace was written.
  return code != 0 ? code : all ? 0 : 3;
}

}  // namespace app
