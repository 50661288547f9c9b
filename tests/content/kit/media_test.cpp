// Every sound and picture the game names is generated, audible and visible.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "apps/bluelight/runner.h"
#include "content/build_list.h"
#include "content/kit/shooter_media.h"
#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/shooter/layers_and_surfaces.h"
#include "tests/support/fixture.h"

namespace {

// Why a clip would not be heard, or "" when it would.
std::string SilentWhy(const std::string& name) {
  const bl::AudioClip* c = bl::AudioClips::Find(name);
  if (!c) return "missing";
  float peak = 0;
  for (float s : c->samples) peak = std::fmax(peak, std::fabs(s));
  if (c->Length() < 0.02f) return "shorter than 20 ms";
  if (peak < 0.05f) return "silent (peak " + std::to_string(peak) + ")";
  if (peak > 1.0f) return "clipping";
  return "";
}

// Why a picture would show nothing (or only a blank square), or "".
std::string EmptyWhy(const std::string& name) {
  const bl::Texture* t = bl::Textures::Find(name);
  if (!t) return "missing";
  size_t pixels = static_cast<size_t>(t->width) * static_cast<size_t>(t->height), seen = 0;
  if (pixels == 0 || t->rgba.size() < pixels * 4) return "no pixels";
  for (size_t i = 0; i < pixels; ++i) seen += t->rgba[i * 4 + 3] > 16;
  if (seen * 50 < pixels) return "almost all transparent";
  return "";
}

TEST(ShooterMediaTest, EverySoundIsAudibleAndEveryPictureShowsSomething) {
  content::RegisterMedia();
  content::RegisterMedia();  // a second start-up call changes nothing
  std::set<std::vector<float>> clips;
  for (const std::string& name : kit::ShooterSounds()) {
    EXPECT_EQ(SilentWhy(name), "") << name;
    if (const bl::AudioClip* c = bl::AudioClips::Find(name)) clips.insert(c->samples);
  }
  // Each weapon, surface and action sounds its own way.
  EXPECT_EQ(clips.size(), kit::ShooterSounds().size());
  std::set<std::vector<uint8_t>> pictures;
  for (const std::string& name : kit::ShooterPictures()) {
    EXPECT_EQ(EmptyWhy(name), "") << name;
    if (const bl::Texture* t = bl::Textures::Find(name)) pictures.insert(t->rgba);
  }
  EXPECT_EQ(pictures.size(), kit::ShooterPictures().size());
  // Silhouettes and decals are shapes, not filled squares: their corners are see-through.
  for (std::string_view k : kit::kWeaponKinds)
    EXPECT_EQ(bl::Textures::Find(kit::picture::WeaponIcon(k))->Pixel(0, 0).a, 0) << k;
  for (const Brassfire::Surface& s : Brassfire::kSurfaces)
    EXPECT_EQ(bl::Textures::Find(s.decal)->Pixel(0, 63).a, 0) << s.name;
}

class SceneMediaTest : public bltest::RuntimeTest {};

// Builds every scene of the build list as a run does and looks at what its
// sound sources, images and meshes name.
TEST_F(SceneMediaTest, EverySceneNamesOnlyGeneratedSoundsAndPictures) {
  app::Options options;
  options.fresh = true;
  app::InstallModules(*rt, options);
  rt->SetBuildList(content::BuildList());
  for (int i = 0; i < static_cast<int>(rt->BuildList().size()); ++i) {
    rt->LoadNow(i);
    const std::string scene = rt->BuildList()[static_cast<size_t>(i)].name;
    int named = 0;
    for (bl::Component* c : rt->AllComponents()) {
      if (auto* s = dynamic_cast<bl::AudioSource*>(c); s && !s->ClipName().empty()) {
        EXPECT_EQ(SilentWhy(s->ClipName()), "") << scene << ": " << s->gameObject->Path() << " " << s->ClipName();
        ++named;
      }
      if (auto* img = dynamic_cast<bl::Image*>(c); img && !img->Sprite().empty()) {
        EXPECT_EQ(EmptyWhy(img->Sprite()), "") << scene << ": " << img->gameObject->Path() << " " << img->Sprite();
        ++named;
      }
      if (auto* m = dynamic_cast<bl::MeshRenderer*>(c); m && !m->GetMaterial().mainTexture.empty()) {
        EXPECT_EQ(EmptyWhy(m->GetMaterial().mainTexture), "") << scene << ": " << m->gameObject->Path();
        ++named;
      }
    }
    if (scene == "Main" || scene == "Game_Play") {
      EXPECT_GT(named, 0) << scene;
    }
  }
  for (const bl::LogLine& l : bl::Log::Lines()) EXPECT_EQ(l.text.find("Unknown"), std::string::npos) << l.text;
}

}  // namespace
