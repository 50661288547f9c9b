/*
 * Static entry points for scene work that keep no state of their own: the build list, the scenes
 * and the listeners live in the current Runtime, so one must exist before a call. Loads by name
 * are resolved to a build index here, against the list as it stands at that moment, and then take
 * the same RequestLoad path as loads by index.
 */
#include "engine/core/scene.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace bl {

void Scenes::SetBuildList(std::vector<SceneEntry> list) { Runtime::Current().SetBuildList(std::move(list)); }
int Scenes::Count() { return static_cast<int>(Runtime::Current().BuildList().size()); }
std::string Scenes::NameOf(int buildIndex) {
  const auto& list = Runtime::Current().BuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return "";
  return list[buildIndex].name;
}
// The first match wins, so with duplicate names the later entry can be reached only by its index.
// Comparison is exact, including case.
int Scenes::IndexOf(std::string_view name) {
  const auto& list = Runtime::Current().BuildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Scenes::Load(std::string_view name) {
  int idx = IndexOf(name);
  if (idx < 0) {
    Log::Error("Scene \"" + std::string(name) + "\" is not in the build list");
    return false;
  }
  return Runtime::Current().RequestLoad(idx, nullptr);
}
bool Scenes::Load(int buildIndex) { return Runtime::Current().RequestLoad(buildIndex, nullptr); }

// The returned pointer is never null. For an unknown name only failed is set and isDone stays
// false, so a caller that waits must check both.
std::shared_ptr<AsyncLoad> Scenes::LoadAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  int idx = IndexOf(name);
  if (idx < 0) {
    Log::Error("Scene \"" + std::string(name) + "\" is not in the build list");
    op->failed = true;
    return op;
  }
  Runtime::Current().RequestLoad(idx, op);
  return op;
}
// RequestLoad's bool result is dropped here, so the caller has only the returned object to go by.
std::shared_ptr<AsyncLoad> Scenes::LoadAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>();
  Runtime::Current().RequestLoad(buildIndex, op);
  return op;
}

Scene& Scenes::Active() { return Runtime::Current().ActiveScene(); }
std::string Scenes::ActiveName() { return Runtime::Current().ActiveScene().name; }
int Scenes::ActiveIndex() { return Runtime::Current().ActiveScene().buildIndex; }
Scene& Scenes::Persistent() { return Runtime::Current().PersistentScene(); }

void Scenes::AddLoadedListener(const Object* owner, std::function<void(Scene&)> fn) {
  Runtime::Current().AddLoadedListener(owner, std::move(fn));
}
void Scenes::RemoveLoadedListener(const Object* owner) { Runtime::Current().RemoveLoadedListener(owner); }

}  // namespace bl
