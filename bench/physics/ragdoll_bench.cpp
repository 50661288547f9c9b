// Ragdolls: a 0.02 s frame of n humanoid ragdolls (11 bodies, 10 joints
// each) falling from a run and settling on the ground.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/rigs/ragdoll.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace {

constexpr double kFrame = 0.02;
constexpr int kSettleFrames = 100;  // two seconds from the fall, then a fresh crowd

// n characters run for half a second, then fall.
struct Crowd {
  bl::Runtime rt;
  std::vector<bl::GameObject*> characters;

  explicit Crowd(int n) {
    bl::Log::SetQuiet(true);
    rt.AddModule<bl::Physics>();
    rt.AddModule<bl::Animation>();
    bl::GameObject* floor = bl::GameObject::Create("Floor");
    floor->transform.SetPosition({0, -0.5f, 0});
    floor->AddComponent<bl::BoxCollider>()->size = {200, 1, 200};
    for (int i = 0; i < n; ++i) {
      bl::GameObject* o = bl::GameObject::Create("Character");
      o->transform.SetPosition({static_cast<float>(i % 5) * 3, 0, static_cast<float>(i / 5) * 4});
      content::CharacterRig rig = content::BuildCharacterRig(*o);
      content::AddRagdoll(*o, 9);
      rig.animator->SetFloat("Forward", 1);
      rig.animator->SetBool("IsRun", true);
      characters.push_back(o);
    }
    for (int f = 0; f < 25; ++f) {
      for (bl::GameObject* o : characters) o->transform.Translate({0, 0, 5 * static_cast<float>(kFrame)}, true);
      rt.Step(kFrame);
    }
    for (bl::GameObject* o : characters) {
      o->GetComponent<bl::Animator>()->SetEnabled(false);
      for (bl::Rigidbody* rb : o->GetComponentsInChildren<bl::Rigidbody>()) rb->isKinematic = false;
    }
  }
};

void BM_RagdollStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<Crowd> crowd;
  int frame = kSettleFrames;
  for (auto _ : state) {
    if (frame == kSettleFrames) {
      state.PauseTiming();
      crowd.reset();
      crowd = std::make_unique<Crowd>(n);
      frame = 0;
      state.ResumeTiming();
    }
    crowd->rt.Step(kFrame);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * n);
  bl::Log::Clear();
}
BENCHMARK(BM_RagdollStep)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
