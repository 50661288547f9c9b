// The in-game weapon choice as the ranges build it: what each slot shows,
// and what the touch wheel (tap, one-second hold, slide off, toggle) and
// the held-key wheel (the slot under the mouse, or -1) ask the player for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/range_parts.h"
#include "engine/ui/ui.h"
#include "game/framework/events.h"
#include "game/shooter/ui/weapon_choose.h"
#include "game/shooter/ui/weapon_choose_button.h"
#include "tests/game/shooter/armed_fixture.h"

namespace {

using Brassfire::ControlScheme;
using Brassfire::UI::WeaponChooseButton;
using Korvel::Events;

class WeaponChooseTest : public bltest::ArmedTest {
 protected:
  void SetUp() override {
    ArmedTest::SetUp();
    content::BuildWeaponWheels();
    // Slot 0 a rifle, slot 1 a weapon the icon table does not know, slot 2 a pistol.
    SpawnArmed({{"Rifle", 30, 20, 40}, {"Taser", 5, 5, 0}, {"Pistol", 12, 12, 24}}, "Rifle");
    log = std::make_unique<bltest::RequestLog>();
  }
  bl::GameObject* Wheel(bool touch) {
    return bl::GameObject::FindAny(touch ? "Weapon_Choice_Touch/WeaponChoose" : "Weapon_Choice/WeaponChoose");
  }
  WeaponChooseButton* Button(bool touch, int slot) {
    return Wheel(touch)->transform.Find("Slot_" + std::to_string(slot))->gameObject->GetComponent<WeaponChooseButton>();
  }
  bl::Vector2 Centre(bool touch, int slot) {
    bl::Vector2 c;
    EXPECT_TRUE(bl::Ui::ScreenCenter(bl::UiRect::Of(Button(touch, slot)->gameObject), c));
    return c;
  }
  void UseTouch() {
    ControlScheme::Set(ControlScheme::Scheme::Touch);
    Step();
  }
  std::unique_ptr<bltest::RequestLog> log;
  static constexpr int kFinger = 3;
};

TEST_F(WeaponChooseTest, ShowingTakesASnapshotOfEverySlot) {
  Events::WeaponChooseStartRequest.Call();
  Step();
  const struct {
    int slot;
    const char* text;
    const char* icon;  // "" : none, fully transparent
    int id;
  } rows[] = {{0, "60", "icon_rifle", 0}, {1, "5", "", 1}, {2, "36", "icon_pistol", 2}, {3, "", "", -1}, {7, "", "", -1}};
  for (bool touch : {false, true}) {
    if (touch) {
      Events::WeaponChooseFinishRequest.Call();
      UseTouch();
      Events::WeaponChooseStartRequest.Call();
      Step();
    }
    for (const auto& r : rows) {
      SCOPED_TRACE((touch ? "touch slot " : "desktop slot ") + std::to_string(r.slot));
      WeaponChooseButton* b = Button(touch, r.slot);
      EXPECT_EQ(b->textInfo->text, r.text);
      EXPECT_EQ(b->imageWeapon->Sprite(), r.icon);
      EXPECT_FLOAT_EQ(b->imageWeapon->color.a, std::string(r.icon).empty() ? 0.0f : 1.0f);
      EXPECT_EQ(b->buttonID, r.id);
    }
  }
  // A snapshot: rounds fired while the wheel is open do not show.
  Slot(0)->BulletsInMag = 3;
  Step();
  EXPECT_EQ(Button(true, 0)->textInfo->text, "60");
}

TEST_F(WeaponChooseTest, DesktopAsksForTheSlotUnderTheMouseOrMinusOne) {
  const struct {
    const char* name;
    int slot;  // where the mouse rests on letting go; -1 off the wheel
    std::string asked;
  } rows[] = {{"over a weapon", 2, "SwapWeaponRequested(2)"},
              {"over an empty slot", 5, "SwapWeaponRequested(-1)"},
              {"over nothing", -1, "SwapWeaponRequested(-1)"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    bl::Input::FeedMouseMove({5, 5});
    Step();
    log->Clear();
    Events::WeaponChooseStartRequest.Call();
    Step();
    if (r.slot >= 0) bl::Input::FeedMouseMove(Centre(false, r.slot));
    Step();
    Events::WeaponChooseFinishRequest.Call();
    Step(2);
    std::vector<std::string> asked = log->Raised();
    std::erase_if(asked, [](const std::string& s) { return s.rfind("Weapon", 0) == 0; });
    EXPECT_EQ(asked, std::vector<std::string>{r.asked});
    EXPECT_FALSE(Wheel(false)->ActiveSelf());
  }
}

// One press, one request: a tap swaps, a second held drops, sliding off asks nothing.
TEST_F(WeaponChooseTest, TouchTapSwapsAndASecondsHoldDrops) {
  UseTouch();
  const struct {
    const char* name;
    int heldFrames;  // at 60 per second
    bool slideOff;
    std::vector<std::string> asked;
    bool open;  // the wheel afterwards
  } rows[] = {
      {"tap", 1, false, {"SwapWeaponRequested(2)"}, false},
      {"release at 0.9 s", 54, false, {"SwapWeaponRequested(2)"}, false},
      {"held one second", 62, false, {"DropWeaponRequested(2)"}, false},
      {"held long past one second", 150, false, {"DropWeaponRequested(2)"}, false},
      {"slid off at 0.5 s", 30, true, {}, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    if (Wheel(true)->ActiveSelf()) Events::WeaponChooseStartRequest.Call();  // close it first
    Step();
    Events::WeaponChooseStartRequest.Call();
    Step();
    ASSERT_TRUE(Wheel(true)->ActiveSelf());
    log->Clear();
    auto* panel = Wheel(true)->GetComponent<Brassfire::UI::WeaponChooseMobile>();
    bl::Input::FeedPointerDown(kFinger, Centre(true, 2));
    Step();
    EXPECT_EQ(panel->selectedButtonId, 2);
    if (r.slideOff) {
      Step(r.heldFrames - 1);
      bl::Input::FeedPointerMove(kFinger, {640, 360});  // the wheel's empty middle
      Step(90);
      EXPECT_EQ(panel->selectedButtonId, -1);
      bl::Input::FeedPointerUp(kFinger, {640, 360});
    } else {
      Step(r.heldFrames - 1);
      bl::Input::FeedPointerUp(kFinger, Centre(true, 2));
    }
    Step(2);
    EXPECT_EQ(log->Raised(), r.asked);
    EXPECT_EQ(Wheel(true)->ActiveSelf(), r.open);
  }
}

// Each wheel hears the requests only while its scheme plays: the held key
// (desktop) never opens the touch wheel unseen, so the first tap opens it.
TEST_F(WeaponChooseTest, OnlyTheWheelOfTheSchemeInPlayOpens) {
  Events::WeaponChooseStartRequest.Call();
  Step();
  EXPECT_TRUE(Wheel(false)->ActiveSelf());
  EXPECT_FALSE(Wheel(true)->ActiveSelf());
  Events::WeaponChooseFinishRequest.Call();
  Step(2);
  UseTouch();
  log->Clear();
  Events::WeaponChooseStartRequest.Call();
  Step(2);
  EXPECT_TRUE(Wheel(true)->ActiveSelf());
  EXPECT_FALSE(Wheel(false)->ActiveSelf());
  EXPECT_EQ(log->Raised(), std::vector<std::string>{"WeaponChooseStartRequest"}) << "no swap from the key's wheel";
}

TEST_F(WeaponChooseTest, TouchSecondRequestClosesWithoutAsking) {
  UseTouch();
  Events::WeaponChooseStartRequest.Call();
  Step();
  ASSERT_TRUE(Wheel(true)->ActiveSelf());
  log->Clear();
  Events::WeaponChooseStartRequest.Call();
  Step(2);
  EXPECT_FALSE(Wheel(true)->ActiveSelf());
  EXPECT_EQ(log->Raised(), std::vector<std::string>{"WeaponChooseStartRequest"});
}

}  // namespace
