/*
 * Answers which surface layer lies under a world point, from a grid of layer weights that
 * SetAlphamap checks and stores. TextureAt asks DominantLayerAt, which asks WeightsAt, which turns
 * the point into a cell and reads it through Weight. Enabled terrains share one list, ordered by
 * when they were enabled, and Active reads its back.
 */
#include "engine/terrain/terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bl {

namespace {
// The list holds plain pointers and owns nothing, so OnDisable must run before a terrain dies.
std::vector<Terrain*>& EnabledTerrains() {
  static std::vector<Terrain*> list;
  return list;
}
}  // namespace

Terrain* Terrain::Active() { return EnabledTerrains().empty() ? nullptr : EnabledTerrains().back(); }

void Terrain::OnEnable() {
  auto& l = EnabledTerrains();
  // Erasing first keeps one entry per terrain, so a second enable just moves it to the back.
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  l.push_back(this);
}

void Terrain::OnDisable() {
  auto& l = EnabledTerrains();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Vector3 Terrain::Position() const { return transform->Position(); }

bool Terrain::SetAlphamap(int width, int height, int layers, std::vector<float> weights) {
  if (width <= 0 || height <= 0 || layers <= 0 ||
      weights.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(layers)) {
    Log::Error("Terrain " + gameObject->Path() + ": alpha map of " + std::to_string(weights.size()) +
               " weights does not fit " + std::to_string(width) + " x " + std::to_string(height) + " x " +
               std::to_string(layers));
    return false;
  }
  width_ = width;
  height_ = height;
  layers_ = layers;
  weights_ = std::move(weights);
  return true;
}

float Terrain::Weight(int x, int z, int layer) const {
  if (x < 0 || z < 0 || layer < 0 || x >= width_ || z >= height_ || layer >= layers_) return 0;
  return weights_[(static_cast<size_t>(z) * width_ + x) * layers_ + layer];
}

std::vector<float> Terrain::WeightsAt(Vector3 world) const {
  std::vector<float> out(layers_, 0.0f);
  if (layers_ == 0 || size.x <= 0 || size.z <= 0) return out;
  Vector3 p = Position();
  // With size.x 100, width 4 and a point 60 units in, 60 / 100 * 4 = 2.4 gives cell 2. The clamp
  // runs on doubles before the cast, because converting an out-of-range or NaN double to int is
  // undefined.
  double fx = std::trunc((world.x - p.x) / size.x * width_);
  double fz = std::trunc((world.z - p.z) / size.z * height_);
  // Off the terrain (or exactly on its far edge) reads the nearest cell.
  int x = static_cast<int>(std::clamp(std::isfinite(fx) ? fx : 0.0, 0.0, static_cast<double>(width_ - 1)));
  int z = static_cast<int>(std::clamp(std::isfinite(fz) ? fz : 0.0, 0.0, static_cast<double>(height_ - 1)));
  for (int l = 0; l < layers_; ++l) out[l] = Weight(x, z, l);
  return out;
}

int Terrain::DominantLayerAt(Vector3 world) const {
  std::vector<float> w = WeightsAt(world);
  int best = 0;
  float max = 0;
  for (int i = 0; i < static_cast<int>(w.size()); ++i)
    if (w[i] > max) {
      max = w[i];
      best = i;
    }
  return best;
}

std::string Terrain::TextureAt(Vector3 world) const {
  int l = DominantLayerAt(world);
  return l < static_cast<int>(layerTextures.size()) ? layerTextures[l] : std::string();
}

}  // namespace bl
