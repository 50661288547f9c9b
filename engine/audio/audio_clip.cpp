/*
 * Synthesises mono clips sample by sample and keeps the named ones in a table that is filled with
 * the built-in sounds on first use. A generator sizes its clip through Blank, writes the samples
 * and in most cases fades the ends with Soften. It returns a plain value, which can be found by
 * name only once it is registered. Mix and Tremolo work on finished clips, so generators can be
 * chained.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/random.h"

namespace bl {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

AudioClip Blank(std::string name, float seconds) {
  AudioClip c;
  c.name = std::move(name);
  c.sampleRate = kRate;
  // The sample count is rounded down, and a negative length gives an empty clip.
  c.samples.assign(static_cast<size_t>(std::max(0.0f, seconds) * kRate), 0.0f);
  return c;
}

// Short fades at both ends so clips start and stop without a click.
void Soften(AudioClip& c) {
  // The fade is 110 samples, about 5 ms, but at most half the clip so that the two ends never
  // overlap. An empty or one-sample clip gives n = 0 and skips the loop with its division.
  size_t n = std::min<size_t>(c.samples.size() / 2, kRate / 200);
  for (size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(n);
    c.samples[i] *= k;
    c.samples[c.samples.size() - 1 - i] *= k;
  }
}

using Table = std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>;

Table& Registry() {
  static Table table = [] {
    Table t;
    // Writes to t directly: Register would enter Registry again while its static is still being
    // initialised.
    auto add = [&t](AudioClip c) {
      std::string n = c.name;
      t[n] = std::make_shared<const AudioClip>(std::move(c));
    };
    add(AudioClips::Sweep("siren", 650, 1300, 1.0f, 2.0f));
    add(AudioClips::Hum("engine", 55, 1.0f));
    add(AudioClips::Noise("shot", 0.3f, 14, 0.2f));
    add(AudioClips::Noise("explosion", 1.5f, 3, 0.85f, 1.0f));
    add(AudioClips::Noise("footstep", 0.12f, 30, 0.7f, 0.5f));
    add(AudioClips::Noise("reload", 0.2f, 20, 0.1f, 0.4f));
    add(AudioClips::Tone("click", 1200, 0.05f, 0.4f, 40));
    add(AudioClips::Tone("beep", 880, 0.2f, 0.4f));
    add(AudioClips::Tone("coin", 1320, 0.25f, 0.4f, 8));
    add(AudioClips::Sweep("alarm", 500, 700, 0.5f, 1.0f, 0.4f));
    add(AudioClips::Tremolo(AudioClips::Noise("helicopter", 1.0f, 0, 0.9f, 0.6f), 12, 0.5f));  // rotor chop
    return t;
  }();
  return table;
}

}  // namespace

// The table owns the clip and the caller borrows it; adding other names does not move it.
const AudioClip* AudioClips::Find(std::string_view name) {
  auto& t = Registry();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (const auto& [n, _] : Registry()) out.push_back(n);
  return out;
}

// Registry runs first, so the built-in clips are in place before this one and a clip of the same
// name replaces them. The name is copied out before the clip is moved.
void AudioClips::Register(AudioClip clip) {
  std::string n = clip.name;
  Registry()[n] = std::make_shared<const AudioClip>(std::move(clip));
}

AudioClip AudioClips::Tone(std::string name, float hz, float seconds, float volume, float decay) {
  AudioClip c = Blank(std::move(name), seconds);
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // The level falls to 1/e every 1 / decay seconds: a decay of 8 over 0.25 s ends at e^-2, about
    // 14 percent.
    c.samples[i] = volume * std::exp(-decay * t) * std::sin(kTwoPi * hz * t);
  }
  Soften(c);
  return c;
}

AudioClip AudioClips::Sweep(std::string name, float lowHz, float highHz, float period, float seconds, float volume) {
  AudioClip c = Blank(std::move(name), seconds);
  float phase = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float u = std::fmod(t / period, 1.0f);
    float tri = u < 0.5f ? u * 2.0f : 2.0f - u * 2.0f;  // up, then down
    float hz = lowHz + (highHz - lowHz) * tri;
    // Phase is summed step by step because hz changes; sin(kTwoPi * hz * t) would jump in phase
    // with each new pitch. From 650 to 1300 Hz with a period of 1 s, t = 0.25 gives tri = 0.5 and
    // 975 Hz.
    phase += kTwoPi * hz / kRate;
    if (phase > kTwoPi) phase -= kTwoPi;
    c.samples[i] = volume * std::sin(phase);
  }
  Soften(c);
  return c;
}

AudioClip AudioClips::Noise(std::string name, float seconds, float decay, float smoothing, float volume) {
  AudioClip c = Blank(std::move(name), seconds);
  RandomStream noise(0x9e3779b9u);  // its own: clips never depend on the game's seed
  float prev = 0;
  // At 1 the filter below would take in no new noise and prev would stay 0, hence the cap.
  float keep = std::fmin(std::fmax(smoothing, 0.0f), 0.99f);
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float white = noise.Value() * 2.0f - 1.0f;
    prev = prev * keep + white * (1.0f - keep);
    float t = static_cast<float>(i) / kRate;
    // Smoothing lowers the level, so the divisor shrinks as keep grows: 0.84 at 0.2, 0.32 at 0.85.
    // Peaks can then pass 1, which the clamp after the loop catches.
    c.samples[i] = volume * std::exp(-decay * t) * prev / std::fmax(0.1f, 1.0f - keep * 0.8f);
  }
  for (float& s : c.samples) s = std::fmax(-1.0f, std::fmin(1.0f, s));
  Soften(c);
  return c;
}

AudioClip AudioClips::Hum(std::string name, float baseHz, float seconds, float volume) {
  // Whole cycles only, so a looping hum has no seam.
  float cycles = std::round(baseHz * seconds);
  // 55.4 Hz for 1 s rounds to 55 cycles and gives about 0.993 s. Less than half a cycle rounds to
  // none and yields an empty clip.
  AudioClip c = Blank(std::move(name), cycles / baseHz);
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float s = 0;
    for (int h = 1; h <= 5; ++h) s += std::sin(kTwoPi * baseHz * h * t) / static_cast<float>(h);
    // The five harmonics' amplitudes add up to about 2.283, so dividing by 2.3 keeps the peak
    // within volume. Soften is left out because its fades would be heard as a dip at each loop.
    c.samples[i] = volume * s / 2.3f;
  }
  return c;
}

AudioClip AudioClips::Glide(std::string name, float fromHz, float toHz, float seconds, float volume, float decay,
                            int harmonics) {
  AudioClip c = Blank(std::move(name), seconds);
  const int h = std::clamp(harmonics, 1, 8);
  float norm = 0;
  for (int k = 1; k <= h; ++k) norm += 1.0f / static_cast<float>(k);
  const float n = static_cast<float>(std::max<size_t>(c.samples.size(), 1));
  float phase = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    float u = static_cast<float>(i) / n;
    // Pitch moves evenly in octaves, as the ear hears a slide.
    float hz = fromHz * std::pow(toHz / std::fmax(fromHz, 1.0f), u);
    // Dropping whole turns leaves each overtone unchanged, since k is a whole number.
    phase = std::fmod(phase + kTwoPi * hz / kRate, kTwoPi);
    float s = 0;
    for (int k = 1; k <= h; ++k) s += std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
    c.samples[i] = volume * std::exp(-decay * static_cast<float>(i) / kRate) * s / norm;
  }
  Soften(c);
  return c;
}

AudioClip AudioClips::Mix(std::string name, std::vector<Part> parts) {
  float seconds = 0;
  for (const Part& p : parts) seconds = std::fmax(seconds, std::fmax(0.0f, p.start) + p.clip.Length());
  AudioClip c = Blank(std::move(name), seconds);
  for (const Part& p : parts) {
    size_t at = static_cast<size_t>(std::fmax(0.0f, p.start) * kRate);
    // Parts made at another rate are stepped through at ours.
    double step = static_cast<double>(p.clip.sampleRate) / kRate;
    // A part at 44100 Hz has step 2, so every second sample is taken and its pitch and duration
    // hold.
    for (size_t i = 0; at + i < c.samples.size(); ++i) {
      size_t src = static_cast<size_t>(static_cast<double>(i) * step);
      if (src >= p.clip.samples.size()) break;
      c.samples[at + i] += p.gain * p.clip.samples[src];
    }
  }
  // Clamped only after all parts are added, so loud parts of opposite sign can still cancel.
  for (float& s : c.samples) s = std::clamp(s, -1.0f, 1.0f);
  return c;
}

AudioClip AudioClips::Tremolo(AudioClip clip, float hz, float depth) {
  float d = std::clamp(depth, 0.0f, 1.0f);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    // The absolute value makes two beats out of each sine cycle, hence the half: 12 beats a second
    // need a 6 Hz sine. The gain runs between 1 - d and 1.
    float beat = std::fabs(std::sin(kTwoPi * hz * 0.5f * static_cast<float>(i) / static_cast<float>(clip.sampleRate)));
    clip.samples[i] *= 1.0f - d + d * beat;
  }
  return clip;
}

}  // namespace bl
