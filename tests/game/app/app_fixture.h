// The whole game in-process: every module of a run, the real build list, a
// fresh in-memory store, and scripted clicks through the runner.
#pragma once

#include <string>

#include "apps/bluelight/runner.h"
#include "content/build_list.h"
#include "engine/store/store.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/framework/framework.h"
#include "platform/vehicle/car_settings.h"
#include "tests/support/fixture.h"

namespace bltest {

class GameTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    app_flow::ResetStatics();
    AdManager::ResetStatics();
    bl::CarSettings::Reset();
    app::Options options;
    options.fresh = true;
    rt->SetBuildList(content::BuildList());
    app::InstallModules(*rt, options);
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    AdManager::ResetStatics();
  }
  void Start(const std::string& scene = "Init") { rt->LoadNow(bl::Scenes::IndexOf(scene)); }
  bl::Store& Store() { return bl::Store::Instance(); }
  // Clicks like the runner's script does; false when nothing reacted.
  bool Click(const std::string& target) {
    size_t before = bl::Trace::Captured().size();
    app::ScriptAction a;
    a.action = "click";
    a.target = target;
    app::ApplyAction(a);
    Step();
    for (size_t i = before; i < bl::Trace::Captured().size(); ++i)
      if (bl::Trace::Captured()[i].find("\"ev\":\"click\"") != std::string::npos)
        return bl::Trace::Captured()[i].find("\"reacted\":true") != std::string::npos;
    return false;
  }
  bool Active(const std::string& path) {
    bl::GameObject* o = bl::GameObject::FindAny(path);
    return o && o->ActiveInHierarchy();
  }
  // Unscaled time of the first trace line at or after `from` containing `part`; -1 if none.
  double TimeOf(const std::string& part, double from = 0) const {
    for (const auto& l : bl::Trace::Captured()) {
      if (l.find(part) == std::string::npos) continue;
      double t = std::stod(l.substr(l.find("\"t\":") + 4));
      if (t + 1e-6 >= from) return t;
    }
    return -1;
  }
};

}  // namespace bltest
