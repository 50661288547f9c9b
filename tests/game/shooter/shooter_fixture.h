// A fresh runtime with input, UI, tweens, physics and an in-memory store,
// and fresh framework and shooter statics, per test. Canvases are scale 1,
// so reference pixels are screen pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "game/framework/framework.h"
#include "game/shooter/shooter.h"
#include "tests/support/ui_fixture.h"

namespace bltest {

class ShooterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    rt->AddModule<bl::Tweens>();
    rt->AddModule<bl::Store>();
    rt->AddModule<bl::Physics>();
    Korvel::ResetStatics();
    Brassfire::ResetShooterStatics();
  }
  void TearDown() override {
    UiTest::TearDown();
    Korvel::ResetStatics();
    Brassfire::ResetShooterStatics();
  }
};

// Counts the raises of request channels by name.
class RequestLog {
 public:
  RequestLog();
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  int Count(const std::string& channel) const;
  // Raises in order, "SwapWeaponRequested(-1)" for those with a slot.
  const std::vector<std::string>& Raised() const { return raised_; }
  void Clear() { raised_.clear(); }

 private:
  struct Probe;
  std::vector<Probe*> probes_;
  std::vector<std::string> raised_;
};

}  // namespace bltest
