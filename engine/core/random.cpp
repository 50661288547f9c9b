/*
 * Draws random numbers from one static generator that Seed restarts.
 */
#include "engine/core/random.h"

#include <random>

namespace bl {

namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 g(Random::kDefaultSeed);
  return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }
float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Gen()); }
float Random::Range(float min, float max) {
  if (max < min) return min;
  return min + (max - min) * Value();
}
int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(Gen());
}

}  // namespace bl
