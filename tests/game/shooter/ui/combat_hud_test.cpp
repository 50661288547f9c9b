// The combat HUD and the radar as "Range_1" builds them: the crosshair
// rules, the hit markers' bearings, the rounds text, the health bar, the
// headshot notice, the vehicle buttons, the radar's geometry, and a layout
// with no two visible rectangles on top of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/kit/shooter_media.h"
#include "content/scenes/range_1_hud.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_damagable.h"
#include "game/shooter/ui/zombie_radarable_object.h"
#include "tests/game/shooter/range_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::PlayerBehaviour;
using Korvel::Events;
namespace UI = Brassfire::UI;

// Works on the HUD of the loaded range: panels are looked up by name, and Blip adds marked objects
// around the officer for the radar tests.
class CombatHudTest : public bltest::RangeTest {
 protected:
  // The screen size is static, so a test that changes it would pass it on to the next one.
  // Resetting it here also covers a test that stops at a failed ASSERT.
  void TearDown() override {
    bl::Screen::SetSize(bl::Screen::kDefaultWidth, bl::Screen::kDefaultHeight);
    RangeTest::TearDown();
  }
  template <class T>
  T* Panel(const char* name) {
    return GameObject::FindAny(std::string("Shooter_HUD/") + name)->GetComponent<T>();
  }
  // A marker at `offset` from the officer (who stands at (26, 0, 4) facing +z).
  UI::RadarableObject* Blip(const std::string& name, Vector3 offset) {
    // The offset is added along the world's axes and does not turn with the officer, so +z means
    // ahead only while he faces +z. The template is set inside the batch so that the component
    // starts with it; the two frames after it let the marker appear and be placed.
    rt->BeginBatch();
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(player->transform->Position() + offset);
    o->AddComponent<UI::RadarableObject>()->RadarableImageTemplate = content::RadarMarker(kit::picture::RadarEnemy);
    rt->EndBatch();
    Step(2);
    return o->GetComponent<UI::RadarableObject>();
  }
  // Measured from the radar's centre: x to the officer's right, y straight ahead of him.
  static bl::Vector2 At(const UI::RadarableObject* b) {
    Vector3 p = b->Marker()->transform.LocalPosition();
    return {p.x, p.y};
  }
};

TEST_F(CombatHudTest, TheCrosshairHidesForAFirstPersonScopeAndWhileRunningIfAskedTo) {
  auto* c = Panel<UI::PlayerCrosshair>("Crosshair");
  ASSERT_TRUE(c->gameObject->ActiveSelf()) << "shown with the scene";
  Brassfire::PlayerWeapon* pistol = player->CurrentWeaponBehaviour();
  struct Case {
    const char* why;
    bool aiming, firstPerson, running, showWhileRunning, unarmed;
    bool peaceful;
  } cases[] = {
      {"at rest", false, false, false, true, false, true},
      {"aiming over the shoulder", true, false, false, true, false, true},
      {"aiming a first-person scope", true, true, false, true, false, false},
      {"running, shown while running", false, false, true, true, false, true},
      {"running, hidden while running", false, false, true, false, false, false},
      {"unarmed", false, false, false, true, true, false},
  };
  // The panel's OnFrame is called directly and no engine frame runs within a case, so the flags
  // set here still hold at the checks. Running hides the crosshair only when showWhileRunning is
  // off; a first-person scope or empty hands hide it too.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    c->showCrosshairWhileRunning = k.showWhileRunning;
    pistol->ScopeSettings.IsFPS = k.firstPerson;
    player->IsAiming = k.aiming;
    player->IsUnarmedMode = k.unarmed;
    c->OnFrame();
    player->IsRunning = k.running;  // his own frame sets it; the panel reads it after
    c->OnFrame();
    EXPECT_EQ(c->peacefulCrosshair->Enabled(), k.peaceful);
    EXPECT_FALSE(c->enemyCrosshair->Enabled()) << "scenery under the aim";
    // The last case is the unarmed one, so without this the soldier check below would run with the
    // crosshair hidden.
    player->IsAiming = player->IsRunning = player->IsUnarmedMode = false;
  }
  // The aim on a part of a soldier (his head's hit zone) turns it.
  GameObject* sentry = GameObject::Find("Soldier_Sentry");
  ASSERT_NE(sentry, nullptr);
  GameObject* head = sentry->GetComponentInChildren<Brassfire::EnemyDamagable>()->gameObject;
  // The hit object has to be a child and not the soldier's root, or the check would not show that
  // a hit on a part counts.
  ASSERT_NE(head, sentry);
  player->FireHitObject = head;
  c->OnFrame();
  EXPECT_TRUE(c->enemyCrosshair->Enabled());
  EXPECT_FALSE(c->peacefulCrosshair->Enabled());

  Events::GamePaused.Call();
  Step(2);
  EXPECT_FALSE(c->gameObject->ActiveSelf());
}

// MarkerRoll gives a turn about z, where positive is counter-clockwise: a shooter on the right
// gives -90, one on the left 90.
TEST_F(CombatHudTest, AHitMarkerPointsAtTheShooterAndGoesAfterASecond) {
  auto* m = Panel<UI::PlayerHitMarker>("HitMarker");
  const Vector3 at = player->transform->Position();
  struct Case {
    const char* where;
    Vector3 offset;
    float roll;
  } cases[] = {{"ahead", {0, 0, 10}, 0}, {"behind", {0, 0, -10}, 180}, {"right", {10, 0, 0}, -90}, {"left", {-10, 0, 0}, 90}};
  for (const Case& c : cases) {
    const float roll = m->MarkerRoll(at + c.offset);
    // Straight behind may come out as 180 or -180, which are the same turn, so both are accepted.
    EXPECT_NEAR(std::fabs(roll) == 180 ? 180 : roll, c.roll, 1e-3f) << c.where;
  }
  // A soldier's bullet from the right: one arrow, turned -90 about z.
  bl::ObjectTemplate shot{"Shot", [](GameObject& b) {
                            auto* eb = b.AddComponent<Brassfire::EnemyBullet>();
                            eb->damage = 25;
                            eb->hitLayers = Brassfire::ShooterLayers::EnemyBullet;
                          }};
  // The bullet starts 2.5 m to his right at 1.2 m height and flies left into him. Its damage of 25
  // takes him from 1000 to 975.
  GameObject::Spawn(shot, at + Vector3{2.5f, 1.2f, 0}, bl::Quaternion::LookRotation(Vector3::Left()));
  RunFor(0.2);
  ASSERT_FLOAT_EQ(player->GetCurrentHP(), 975);
  ASSERT_EQ(m->transform->ChildCount(), 1);
  const Vector3 roll = m->transform->Child(0)->LocalEulerAngles();
  // The angle may be read back as -90 or 270. Adding 360 and taking the remainder turns both into
  // 270.
  EXPECT_NEAR(std::fmod(roll.z + 360, 360), 270, 1) << "-90 about z";
  RunFor(1.0);
  EXPECT_EQ(m->transform->ChildCount(), 0);
}

// The text shows the spares first, then the rounds in the magazine. Changing BulletsAmount is
// followed by the reload event, which refreshes the text; the shot then takes 12 to 11 at once,
// with no frame run in between.
TEST_F(CombatHudTest, TheRoundsTextAndTheHealthBarFollowThePlayer) {
  auto* count = Panel<UI::PlayerBulletsCount>("BulletsCount");
  ASSERT_TRUE(count->gameObject->ActiveSelf()) << "shown with the pistol in hand";
  Brassfire::PlayerWeapon* pistol = player->CurrentWeaponBehaviour();
  EXPECT_EQ(count->bulletsCountText->text, "48/12");
  pistol->BulletsAmount = 0;
  Events::PlayerReloaded.Call();
  EXPECT_EQ(count->bulletsCountText->text, "0/12");
  Events::FireRequested.Call();
  EXPECT_EQ(count->bulletsCountText->text, "0/11");

  auto* hp = Panel<UI::PlayerHP>("HP");
  // Full health is 1000, so 750 leaves a quarter of the bar. The second blow takes the last 250
  // and kills him, which the hidden panels below depend on.
  for (auto [damage, fill] : {std::pair{750.0f, 0.25f}, {250.0f, 0.0f}}) {
    player->DecreaseHP(damage);
    EXPECT_FLOAT_EQ(hp->healthBar->FillAmount(), fill);
  }
  Step(2);
  EXPECT_FALSE(count->gameObject->ActiveSelf()) << "hidden at his death";
  EXPECT_FALSE(hp->gameObject->ActiveSelf());
}

TEST_F(CombatHudTest, LeavingACarWithNoWeaponInHandKeepsTheRoundsHidden) {
  auto* count = Panel<UI::PlayerBulletsCount>("BulletsCount");
  Events::PlayerGetInVehicle.Call();
  Step(2);
  EXPECT_FALSE(count->gameObject->ActiveSelf());
  // The weapon is taken away while the text is already hidden, so only the get-out event could
  // bring it back.
  player->weaponSettings.CurrentWeapon = nullptr;
  Events::PlayerGetOutVehicle.Call();
  Step(2);
  EXPECT_FALSE(count->gameObject->ActiveSelf());
}

// The notice rises for 0.35 s, holds for 1.5 s and falls for 0.35 s. The second headshot comes at
// 1.35 s, inside the hold, so a fade of 0 right after it means a restart and not the end of the
// first flash. A soldier's and a zombie's headshot share the one notice.
TEST_F(CombatHudTest, AHeadshotFlashesTheNoticeAndANewOneRestartsIt) {
  auto* h = Panel<UI::EnemyHeadshot>("Headshot");
  EXPECT_FLOAT_EQ(h->info->GetFade(), 0);
  Events::EnemyHeadshot.Call();
  RunFor(0.35);
  EXPECT_NEAR(h->info->GetFade(), 1, 1e-3f);
  RunFor(1.0);
  Events::ZombieHeadshot.Call();
  EXPECT_FLOAT_EQ(h->info->GetFade(), 0) << "restarted from nothing";
  RunFor(0.35 + 1.5 + 0.35);
  EXPECT_NEAR(h->info->GetFade(), 0, 1e-3f);
}

TEST_F(CombatHudTest, TheVehicleButtonsFollowTheCarInReachAndTheDrive) {
  auto* v = Panel<UI::VehicleDetection>("VehicleDetection");
  EXPECT_FALSE(v->getInVehichleUI->ActiveSelf());
  EXPECT_FALSE(v->getOutVehicleUI->ActiveSelf());
  // Inside this test the name Step means this struct and hides the fixture's frame call. The
  // buttons are therefore checked straight after each event, and each row starts from the state
  // the row before it left.
  struct Step {
    Korvel::Event<>* event;
    const char* name;
    bool in, out;
  } steps[] = {{&Events::PlayerDetectVehicle, "detect", true, false},
               {&Events::PlayerUndetectVehicle, "undetect", false, false},
               {&Events::PlayerGetInVehicle, "get in", false, true},
               {&Events::PlayerGetOutVehicle, "get out", false, false}};
  for (const auto& s : steps) {
    s.event->Call();
    EXPECT_EQ(v->getInVehichleUI->ActiveSelf(), s.in) << s.name;
    EXPECT_EQ(v->getOutVehicleUI->ActiveSelf(), s.out) << s.name;
  }
  // Made only now, so it counts just the click. Being local, it unhooks before TearDown resets the
  // framework's statics.
  bltest::RequestLog log;
  v->OnUseVehicleClick();
  EXPECT_EQ(log.Count("UseVehicleRequested"), 1);
}

TEST_F(CombatHudTest, RadarMarkersSitByBearingAndDistanceAndWaitOnTheRim) {
  auto* radar = UI::Radar::GetInstance();
  ASSERT_NE(radar, nullptr);
  // The farthest a marker's centre may go from the middle, so that at the rim its whole picture
  // still fits inside the radar.
  const float room = radar->GetRadarImage()->Rect()->Size().y * 0.5f - 6;  // less the marker's half height
  // The range is 50 m, so 25 m ahead lands at half of `room`, and 50 m lands on the rim. The one
  // 120 m behind is held at the rim too. For the raised one, height counts in the distance,
  // sqrt(10² + 10²) = 14.1 m, but not in the bearing, so it stays straight up.
  UI::RadarableObject* ahead = Blip("Ahead", {0, 0, 25});
  UI::RadarableObject* rim = Blip("Rim", {50, 0, 0});
  UI::RadarableObject* far = Blip("Far", {0, 0, -120});
  UI::RadarableObject* above = Blip("Above", {0, 10, 10});
  EXPECT_NEAR(At(ahead).x, 0, 1e-3f);
  EXPECT_NEAR(At(ahead).y, room / 2, 1e-3f) << "straight up, half way";
  EXPECT_NEAR(At(rim).x, room, 1e-3f) << "exactly at range: on the rim, to the right";
  EXPECT_NEAR(At(far).y, -room, 1e-3f) << "beyond range: on the rim, behind";
  EXPECT_NEAR(At(above).y, std::sqrt(200.0f) * room / 50, 1e-3f) << "at the distance for 14.1 m, straight up";
  EXPECT_NEAR(At(above).x, 0, 1e-3f);

  // Bearings follow his facing: once he looks along +x, the object 25 m along +z is on his left at
  // the same distance, so its half of `room` moves from y to -x.
  player->transform->SetRotation(bl::Quaternion::Euler(0, 90, 0));  // he turns right
  radar->UpdateRadarableObjectsPositions();
  EXPECT_NEAR(At(ahead).x, -room / 2, 1e-3f) << "what was ahead is now on his left";
  EXPECT_NEAR(At(ahead).y, 0, 1e-3f);
}

TEST_F(CombatHudTest, RemovingOneMarkerLeavesTheOthersAndAGoneObjectTakesItsOwn) {
  auto* radar = UI::Radar::GetInstance();
  // The scene already has entries of its own, so the counts are taken relative to this.
  const size_t before = radar->RadarableObjects().size();  // the range's boards
  UI::RadarableObject* a = Blip("A", {5, 0, 5});
  UI::RadarableObject* b = Blip("B", {-5, 0, 5});
  UI::RadarableObject* c = Blip("C", {0, 0, -5});
  GameObject* markerA = a->Marker();
  // The first and the last of the three go in the same frame, with B between them. A removal that
  // relied on a position noted before the other one would take the wrong entry. Three added and
  // two removed leave one more than before, and B moves to the back.
  a->DestroyRadarableObject();
  c->DestroyRadarableObject();  // the same frame
  Step();
  EXPECT_EQ(radar->RadarableObjects().size(), before + 1);
  EXPECT_EQ(GameObject::Find("Radar_Marker") != nullptr, true);
  EXPECT_EQ(radar->RadarableObjects().back(), b);
  EXPECT_NE(markerA, b->Marker());
  // Here the object itself is destroyed without DestroyRadarableObject being called, and its entry
  // still has to leave the list.
  GameObject::Destroy(b->gameObject);
  Step();
  EXPECT_EQ(radar->RadarableObjects().size(), before) << "no entry left for an object that is gone";

  Events::GamePaused.Call();
  Step(2);
  EXPECT_FALSE(radar->gameObject->ActiveSelf());
  Events::GameResumed.Call();
  Step(2);
  EXPECT_TRUE(radar->gameObject->ActiveSelf());
}

// The kills are announced by calling the event directly, without harming the soldiers. Each marker
// hears both calls and must react only to its own enemy; soldier 1, between the two killed, shows
// whether one reacts to the wrong call. The markers have to be gone at once, as no frame runs
// before the checks.
TEST_F(CombatHudTest, EachSoldierHasAMarkerAndHisDeathTakesOnlyHis) {
  std::vector<Brassfire::EnemyRadarableObject*> soldiers;
  for (GameObject* root : GameObject::FindAny("Shooter_HUD")->GetScene()->Roots())
    if (auto* m = root->GetComponent<Brassfire::EnemyRadarableObject>()) soldiers.push_back(m);
  ASSERT_GE(soldiers.size(), 3u);
  for (auto* s : soldiers) EXPECT_NE(s->Marker(), nullptr) << s->gameObject->name;
  Events::EnemyKilled.Call(soldiers[0]->enemy);
  Events::EnemyKilled.Call(soldiers[2]->enemy);  // the same frame
  EXPECT_EQ(soldiers[0]->Marker(), nullptr);
  EXPECT_NE(soldiers[1]->Marker(), nullptr);
  EXPECT_EQ(soldiers[2]->Marker(), nullptr);
  const auto& listed = UI::Radar::GetInstance()->RadarableObjects();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), soldiers[1]), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), soldiers[0]), 0);
}

// A zombie's marker goes with his own death, not a soldier's nor another zombie's.
TEST_F(CombatHudTest, EachZombieHasAMarkerAndOnlyHisDeathTakesIt) {
  std::vector<Brassfire::ZombieRadarableObject*> zombies;
  Brassfire::EnemyRadarableObject* soldier = nullptr;
  for (GameObject* root : GameObject::FindAny("Shooter_HUD")->GetScene()->Roots()) {
    if (auto* m = root->GetComponent<Brassfire::ZombieRadarableObject>()) zombies.push_back(m);
    // Keeps the last soldier found; which one it is does not matter, since his death only has to
    // leave the zombies' markers alone.
    if (auto* m = root->GetComponent<Brassfire::EnemyRadarableObject>()) soldier = m;
  }
  ASSERT_GE(zombies.size(), 2u);
  ASSERT_NE(soldier, nullptr);
  for (auto* z : zombies) {
    // A marker without its zombie could not be matched to a death, so the checks below would prove
    // nothing.
    ASSERT_NE(z->zombie, nullptr) << z->gameObject->name;
    EXPECT_NE(z->Marker(), nullptr) << z->gameObject->name;
  }
  Events::EnemyKilled.Call(soldier->enemy);
  EXPECT_NE(zombies[0]->Marker(), nullptr) << "a soldier's death";
  Events::ZobmieKilled.Call(zombies[1]->zombie);
  EXPECT_NE(zombies[0]->Marker(), nullptr) << "another zombie's death";
  EXPECT_EQ(zombies[1]->Marker(), nullptr);
  const auto& listed = UI::Radar::GetInstance()->RadarableObjects();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), zombies[0]), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), zombies[1]), 0);
}

TEST_F(CombatHudTest, WithoutARadarOrWithAMarkerLackingAPictureEachObjectLogsOnce) {
  // This template's root gets a rectangle but no picture, so the object must log the error and
  // stay without a marker.
  bl::ObjectTemplate bare{"Bare", [](GameObject& root) { bl::Ui::EnsureRect(&root); }};
  rt->BeginBatch();
  auto* o = GameObject::Create("No_Picture")->AddComponent<UI::RadarableObject>();
  o->RadarableImageTemplate = bare;
  rt->EndBatch();
  Step(2);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "RadarableObject: RadarableImagePrefab has to have Image Component."));
  EXPECT_EQ(o->Marker(), nullptr);

  // The radar goes with the HUD, and GetInstance must then give null and not a pointer to the
  // destroyed one. Blip's template does have a picture, so the error that follows can only come
  // from the missing radar.
  GameObject::Destroy(GameObject::FindAny("Shooter_HUD"));
  Step();
  EXPECT_EQ(UI::Radar::GetInstance(), nullptr) << "a destroyed radar counts as none";
  Blip("Lost", {0, 0, 5});
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "No radar on the scene."));
}

// Visible pictures and texts of the HUD (not those inside another of them).
std::vector<std::pair<std::string, bl::Rect>> VisibleRects(GameObject* hud) {
  std::vector<std::pair<std::string, bl::Rect>> out;
  for (bl::Graphic* g : hud->GetComponentsInChildren<bl::Graphic>()) {
    if (!g->IsActiveAndEnabled() || g->color.a < 0.05f) continue;
    bool nested = false;
    // Climbs through the parents and stops at the first one that is itself visible. A picture
    // under a disabled or transparent parent still counts as its own, and a label on a visible
    // button does not, as it would always overlap that button.
    for (bl::Transform* t = g->transform->Parent(); t && !nested; t = t->Parent())
      if (auto* pg = t->gameObject->GetComponent<bl::Graphic>(); pg && pg->IsActiveAndEnabled() && pg->color.a >= 0.05f)
        nested = true;
    if (nested) continue;
    bl::Vector3 c[4];
    g->Rect()->GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so their difference gives width and height; this
    // holds for rectangles that are not rotated.
    out.push_back({g->gameObject->Path(), {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y}});
  }
  return out;
}

TEST_F(CombatHudTest, AtBothScreenSizesNoTwoVisibleRectanglesOverlap) {
  auto* v = Panel<UI::VehicleDetection>("VehicleDetection");
  // Brings up the get-in button, so that it takes part in the layout check.
  v->OnPlayerDetectVehicle();
  for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    bl::Screen::SetSize(w, h);
    // The layout needs frames to follow the new screen size before the rectangles are read.
    Step(2);
    auto rects = VisibleRects(GameObject::FindAny("Shooter_HUD"));
    // With an empty list both loops below would pass without checking anything.
    ASSERT_GE(rects.size(), 5u) << "crosshair, rounds, health, radar, get-in";
    for (size_t i = 0; i < rects.size(); ++i) {
      const bl::Rect& a = rects[i].second;
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= w && a.y + a.height <= h) << rects[i].first << " on screen";
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const bl::Rect& b = rects[j].second;
        // The comparisons are strict, so rectangles that only touch do not overlap: one from 0 to
        // 10 and the next from 10 on are fine.
        const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        EXPECT_FALSE(overlap) << rects[i].first << " and " << rects[j].first;
      }
    }
  }
}

}  // namespace
