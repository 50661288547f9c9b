// Random: one seeded generator for the whole run, so a --seed replays a run.
#pragma once

#include <cstdint>

namespace bl {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform in [0, 1].
  static float Value();
  // Float in [min, max]; int in [min, max) as game scripts expect.
  static float Range(float min, float max);
  static int Range(int min, int max);
};

}  // namespace bl
