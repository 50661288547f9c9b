/*
 * Checks playback state, built-in clips and the mixer without an audio device. Sources are driven
 * in one of two ways: as long as nothing calls Mix, stepping frames moves playback on, and once
 * Mix has been called, only the mixed samples do. Tests of source state therefore step frames,
 * while tests of loudness pull blocks into a buffer and measure their peaks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/support/fixture.h"

namespace {

class AudioTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::AudioSystem>();
  }
  bl::AudioSource* Source(const char* clip) {
    auto* s = bl::GameObject::Create("Speaker")->AddComponent<bl::AudioSource>();
    s->SetClip(clip);
    return s;
  }
  // The buffer interleaves two channels, so channel 0 reads the even slots (left) and channel 1
  // the odd ones (right).
  static float Peak(const std::vector<float>& v, int channel) {
    float p = 0;
    for (size_t i = channel; i < v.size(); i += 2) p = std::fmax(p, std::fabs(v[i]));
    return p;
  }
};

// Counts sign changes in a window as a rough measure of pitch: a 100 Hz tone crosses zero about 20
// times in 0.1 s. It starts at a + 1 because each sample is compared with the one before, and a
// window past the clip's end is cut short.
int ZeroCrossings(const bl::AudioClip& c, float from, float seconds) {
  int n = 0;
  size_t a = static_cast<size_t>(from * c.sampleRate), b = a + static_cast<size_t>(seconds * c.sampleRate);
  for (size_t i = a + 1; i < b && i < c.samples.size(); ++i)
    if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++n;
  return n;
}

TEST_F(AudioTest, GeneratedClipsAreAudibleAndInRange) {
  for (const auto& name : bl::AudioClips::Names()) {
    const bl::AudioClip* c = bl::AudioClips::Find(name);
    ASSERT_NE(c, nullptr);
    float peak = 0;
    for (float s : c->samples) peak = std::fmax(peak, std::fabs(s));
    EXPECT_GT(c->Length(), 0.02f) << name;
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
  }
  // The siren rises for its first half period: more crossings near the top.
  const bl::AudioClip* siren = bl::AudioClips::Find("siren");
  // Multiplying before dividing keeps the factor of 1.5 in integer arithmetic.
  EXPECT_GT(ZeroCrossings(*siren, 0.4f, 0.1f), ZeroCrossings(*siren, 0.0f, 0.1f) * 3 / 2);
}

TEST_F(AudioTest, SourceStateFollowsPlayStopAndTheClipEnd) {
  auto* s = Source("beep");  // 0.2 s
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  Step(6);  // 0.1 s
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.1f, 0.01f);
  s->Pause();
  // Half a second, longer than the whole clip, passes while paused.
  Step(30);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  s->UnPause();
  Step(12);
  EXPECT_FALSE(s->IsPlaying());  // ran out

  s->loop = true;
  s->Play();
  // One second is five passes of the 0.2 s clip.
  Step(60);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());

  s->pitch = 2;
  s->loop = false;
  s->Play();
  Step(7);  // 0.117 s at double speed is past 0.2 s
  EXPECT_FALSE(s->IsPlaying());

  s->Play();
  s->gameObject->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, MissingClipLogsOnceAndPlaysNothing) {
  auto* s = Source("no_such_clip");
  s->Play();
  s->Play();
  s->PlayOneShot("no_such_clip");
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->OneShotCount(), 0);
  EXPECT_EQ(bl::Log::Count("unknown clip \"no_such_clip\""), 1);
}

TEST_F(AudioTest, PlayOnEnableStartsWithTheObject) {
  auto* o = bl::GameObject::Create("Siren");
  o->SetActive(false);
  auto* s = o->AddComponent<bl::AudioSource>();
  s->SetClip("siren");
  // Set while the object is still inactive, because the flag takes effect when the object is
  // switched on.
  s->playOnEnable = true;
  EXPECT_FALSE(s->IsPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(bl::Audio::PlayingCount(), 1);
}

TEST_F(AudioTest, MixAddsPlayingSourcesWithVolumeDistanceAndPan) {
  std::vector<float> buf(2 * 512);
  auto* s = Source("engine");
  s->loop = true;
  s->Play();
  bl::Audio::Mix(buf.data(), 512, 44100);
  float full = Peak(buf, 0);
  EXPECT_GT(full, 0.05f);

  s->volume = 0.5f;
  bl::Audio::Mix(buf.data(), 512, 44100);
  // Each Mix continues where the last one stopped, so the two blocks hold different parts of the
  // clip and their peaks match only roughly.
  EXPECT_NEAR(Peak(buf, 0), full * 0.5f, full * 0.1f);

  bl::Audio::SetMasterVolume(0);
  bl::Audio::Mix(buf.data(), 512, 44100);
  // The buffer still held the previous block, so exact silence also shows that Mix overwrites its
  // output instead of adding to it.
  EXPECT_EQ(Peak(buf, 0), 0.0f);
  bl::Audio::SetMasterVolume(1);

  // Positional: to the listener's right, far beyond the range is silent.
  bl::GameObject::Create("Ears")->AddComponent<bl::AudioListener>();
  s->spatialBlend = 1;
  s->transform->SetPosition({5, 0, 0});
  bl::Audio::Mix(buf.data(), 512, 44100);
  EXPECT_GT(Peak(buf, 1), Peak(buf, 0) * 5);
  s->transform->SetPosition({0, 0, 1000});
  bl::Audio::Mix(buf.data(), 512, 44100);
  EXPECT_EQ(Peak(buf, 1), 0.0f);
}

TEST_F(AudioTest, MixingMovesPlaybackOnAndEndsClips) {
  auto* s = Source("click");  // 0.05 s
  s->Play();
  // Room for 4410 stereo frames, twice the length of the click.
  std::vector<float> buf(2 * 4410);
  bl::Audio::Mix(buf.data(), 4410, 44100);  // 0.1 s
  EXPECT_FALSE(s->IsPlaying());
  // With a mixer pulling, frames no longer move playback.
  s->loop = true;
  s->Play();
  Step(3);
  EXPECT_FLOAT_EQ(s->Time(), 0.0f);
}

}  // namespace
