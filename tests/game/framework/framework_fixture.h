// A fresh runtime and fresh framework statics (channels, flags, initialisers) per test.
#pragma once

#include "engine/tween/tween.h"
#include "game/framework/framework.h"
#include "tests/support/fixture.h"

namespace bltest {

class FrameworkTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::Tweens>();
    Korvel::ResetStatics();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    Korvel::ResetStatics();
  }
};

}  // namespace bltest
