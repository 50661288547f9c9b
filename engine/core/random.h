// Random: one seeded generator for the whole run, so a --seed replays a run;
// a fresh Runtime starts it again from the default seed.
//
// RandomStream: a small generator of one's own (a particle system's sparks, a
// generated sound, a level's props). The same seed gives the same numbers on
// every run and machine, and drawing from it never moves the run's generator.
#pragma once

#include <cstdint>

namespace bl {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 12345;
  static void Seed(uint64_t seed);
  // Uniform in [0, 1].
  static float Value();
  // Float in [min, max]; int in [min, max) as game scripts expect.
  static float Range(float min, float max);
  static int Range(int min, int max);
};

class RandomStream {
 public:
  explicit constexpr RandomStream(uint32_t seed) : state_(seed) {}
  // The next 32 bits (a linear congruential step).
  constexpr uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_;
  }
  // Uniform in [0, 1), from the top 24 bits.
  constexpr float Value() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

 private:
  uint32_t state_;
};

}  // namespace bl
