/*
 * Plays the clips of the enabled sources and mixes them to stereo. Sources and listeners put
 * themselves on the system's lists when enabled and leave them when disabled, so the system
 * reaches a voice only through an enabled source. Voice positions have one driver at a time:
 * Advance at the end of each frame until the first Mix call, and Mix from then on. A source's main
 * voice and its one-shots move separately, and pausing or stopping the source affects the main
 * voice alone.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bl {

namespace {

template <class T>
void Keep(std::vector<T*>& list, T* item, bool add) {
  // Erasing first prevents duplicates and puts an item that is added again at the back, which
  // matters for listeners, where the front one is used.
  std::erase(list, item);
  if (add) list.push_back(item);
}

// Moves a voice on by `step` clip samples; false once a non-looping voice ends.
bool Move(double& position, double step, size_t length, bool loop) {
  position += step;
  if (position < static_cast<double>(length)) return true;
  if (!loop || length == 0) return false;
  // fmod keeps the overshoot, even for a step longer than the clip: position 95 plus 10 in a clip
  // of 100 lands on 5.
  position = std::fmod(position, static_cast<double>(length));
  return true;
}

float SampleAt(const AudioClip& c, double pos, bool loop) {
  size_t n = c.samples.size();
  size_t i = static_cast<size_t>(pos);
  if (i >= n) return 0;
  float f = static_cast<float>(pos - static_cast<double>(i));
  // The last sample blends towards the first when looping, which avoids a step at the seam;
  // otherwise it is held.
  size_t j = i + 1 < n ? i + 1 : (loop ? 0 : i);
  return c.samples[i] + (c.samples[j] - c.samples[i]) * f;
}

}  // namespace

// --- source ---

const AudioClip* AudioSource::Resolve(const std::string& name) {
  const AudioClip* c = AudioClips::Find(name);
  // Only the latest missing name is remembered, so repeating it stays quiet while a different one
  // logs again.
  if (!c && missingLogged_ != name) {
    missingLogged_ = name;
    Log::Error("AudioSource on " + gameObject->Path() +
               (name.empty() ? std::string(": no clip to play") : ": unknown clip \"" + name + "\""));
  }
  return c;
}

void AudioSource::SetClip(std::string name) {
  // Setting the same name again lets the sound play on.
  if (name != clipName_) Stop();
  clipName_ = std::move(name);
}

const AudioClip* AudioSource::Clip() const { return AudioClips::Find(clipName_); }

void AudioSource::Play() {
  // Reset before the lookup, so an unknown clip also ends whatever was playing and clears a pause.
  main_ = {};
  playing_ = paused_ = false;
  const AudioClip* c = Resolve(clipName_);
  if (!c) return;
  main_.clip = c;
  playing_ = true;
}

void AudioSource::Stop() {
  main_ = {};
  playing_ = paused_ = false;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

float AudioSource::Time() const {
  return main_.clip && main_.clip->sampleRate > 0 ? static_cast<float>(main_.position / main_.clip->sampleRate) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  // Has no effect before Play or after Stop, as there is no voice to move. A time past the end is
  // held at the end, where the next Move finishes the voice or wraps it.
  if (main_.clip)
    main_.position = std::clamp(static_cast<double>(seconds) * main_.clip->sampleRate, 0.0,
                                static_cast<double>(main_.clip->samples.size()));
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
  // Only volumeScale is stored; the source's pitch, volume and mute are read while mixing, so
  // later changes reach shots already playing.
  if (const AudioClip* c = Resolve(clip)) oneShots_.push_back({c, 0, volumeScale});
}

void AudioSource::OnEnable() {
  if (auto* a = Runtime::Get<AudioSystem>()) Keep(a->sources, this, true);
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  // The system may not exist, hence the null check; the source's own voices are cleared either
  // way.
  if (auto* a = Runtime::Get<AudioSystem>()) Keep(a->sources, this, false);
  Stop();
  oneShots_.clear();
}

void AudioListener::OnEnable() {
  if (auto* a = Runtime::Get<AudioSystem>()) Keep(a->listeners, this, true);
}
void AudioListener::OnDisable() {
  if (auto* a = Runtime::Get<AudioSystem>()) Keep(a->listeners, this, false);
}

// --- system ---

void AudioSystem::OnStage(Stage stage) {
  // Once a front end pulls sound, its mixing moves playback on instead.
  if (stage == Stage::FrameEnd && !mixerPulls_) Advance(Runtime::Current().time.unscaledDeltaTime);
}

void AudioSystem::Advance(double seconds) {
  if (paused || appPaused_) return;
  for (AudioSource* s : sources) {
    if (s->IsPlaying()) {
      const AudioClip* c = s->main_.clip;
      // Counted in clip samples: 0.02 s at 22050 Hz and pitch 2 moves 882. A negative pitch holds
      // the voice as 0 does.
      double step = seconds * c->sampleRate * std::max(0.0f, s->pitch);
      if (!Move(s->main_.position, step, c->samples.size(), s->loop)) s->Stop();
    }
    std::erase_if(s->oneShots_, [&](AudioSource::Voice& v) {
      return !Move(v.position, seconds * v.clip->sampleRate * std::max(0.0f, s->pitch), v.clip->samples.size(), false);
    });
  }
}

void AudioSystem::Mix(float* out, int frames, int rate) {
  // Set before the early returns, so even a call for no frames, or one while paused, takes
  // playback over from Advance.
  mixerPulls_ = true;
  if (frames <= 0) return;
  // out must hold two floats per frame. It is cleared because voices add to it, and a paused
  // system then yields silence.
  std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * 2);
  if (paused || appPaused_ || rate <= 0) return;
  Transform* ears = listeners.empty() ? nullptr : listeners.front()->transform;
  Vector3 earPos = ears ? ears->Position() : Vector3{};
  Vector3 earRight = ears ? ears->Right() : Vector3::Right();

  auto play = [&](AudioSource* s, AudioSource::Voice& v, bool loop, float gain) {
    const AudioClip& c = *v.clip;
    float blend = Mathf::Clamp01(s->spatialBlend);
    float pan = 0;
    if (blend > 0) {
      Vector3 d = s->transform->Position() - earPos;
      float dist = d.Magnitude();
      float att = dist <= s->minDistance ? 1.0f : dist >= s->maxDistance ? 0.0f : s->minDistance / dist;
      // With minDistance 1, a distance of 4 gives att = 0.25; a blend of 0.5 softens that to
      // 0.625.
      gain *= 1.0f + (att - 1.0f) * blend;
      if (dist > kEpsilon) pan = Vector3::Dot(d / dist, earRight) * blend;
    }
    // Equal-power panning: the squares of both sides add up to gain squared. Centred sound gets
    // about 0.707 on each side, and pan = 1 is right only.
    float left = gain * std::sqrt(0.5f * (1.0f - pan)), right = gain * std::sqrt(0.5f * (1.0f + pan));
    double step = static_cast<double>(c.sampleRate) / rate * std::max(0.0f, s->pitch);
    for (int i = 0; i < frames; ++i) {
      float x = SampleAt(c, v.position, loop);
      out[2 * i] += x * left;
      out[2 * i + 1] += x * right;
      if (!Move(v.position, step, c.samples.size(), loop)) return false;
    }
    return true;
  };

  std::vector<AudioSource*> list = sources;
  for (AudioSource* s : list) {
    // A muted source is still mixed at zero gain, so its position moves on and unmuting resumes in
    // step.
    float gain = s->mute ? 0.0f : s->volume * masterVolume;
    if (s->IsPlaying() && !play(s, s->main_, s->loop, gain)) s->Stop();
    // The predicate does the mixing: each one-shot is played once for this block and erased if it
    // ended.
    std::erase_if(s->oneShots_, [&](AudioSource::Voice& v) { return !play(s, v, false, gain * v.volume); });
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Audio::Mix(float* out, int frames, int rate) {
  if (auto* a = Runtime::Get<AudioSystem>()) {
    a->Mix(out, frames, rate);
  } else if (frames > 0) {
    // Without a system the caller's buffer must still be filled, or it would play whatever was in
    // it.
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * 2);
  }
}
void Audio::SetMasterVolume(float v) {
  if (auto* a = Runtime::Get<AudioSystem>()) a->masterVolume = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
}
float Audio::MasterVolume() {
  auto* a = Runtime::Get<AudioSystem>();
  return a ? a->masterVolume : 1.0f;
}
void Audio::SetPaused(bool paused) {
  if (auto* a = Runtime::Get<AudioSystem>()) a->paused = paused;
}
bool Audio::Paused() {
  auto* a = Runtime::Get<AudioSystem>();
  return a && a->paused;
}
int Audio::PlayingCount() {
  auto* a = Runtime::Get<AudioSystem>();
  if (!a) return 0;
  // Counts main voices only; paused sources and one-shots are left out, muted sources are not.
  return static_cast<int>(std::count_if(a->sources.begin(), a->sources.end(), [](AudioSource* s) { return s->IsPlaying(); }));
}

}  // namespace bl
