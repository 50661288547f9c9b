// Scenes: the build list, loading by name or index (also asynchronously),
// the active scene and the scene of objects that survive loads.
//
// A load requested during a frame happens at that frame's end. Unknown names
// and indices are logged as errors and change nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class GameObject;
class Object;

class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  const std::vector<GameObject*>& Roots() const { return roots_; }
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

 private:
  friend class Runtime;
  friend class GameObject;
  friend class Transform;
  std::vector<std::unique_ptr<GameObject>> objects_;  // owner, creation order
  bool holes_ = false;                                // objects_ has null slots to sweep
  std::vector<GameObject*> roots_;                    // tree order
};

struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;
};

// Progress of an asynchronous load: 0..0.9 while loading, held at 0.9 until
// allowSceneActivation, then 1 and isDone once the scene is active.
struct AsyncLoad {
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
  int buildIndex = -1;
};

class Scenes {
 public:
  static void SetBuildList(std::vector<SceneEntry> list);
  static int Count();
  static std::string NameOf(int buildIndex);
  static int IndexOf(std::string_view name);

  static bool Load(std::string_view name);
  static bool Load(int buildIndex);
  static std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name);
  static std::shared_ptr<AsyncLoad> LoadAsync(int buildIndex);

  static Scene& Active();
  static std::string ActiveName();
  static int ActiveIndex();
  static Scene& Persistent();

  // Called after every load with the new active scene; removed with the owner.
  static void AddLoadedListener(const Object* owner, std::function<void(Scene&)> fn);
  static void RemoveLoadedListener(const Object* owner);
};

}  // namespace bl
