// engine/terrain: a terrain's surface layers, enough for surface-dependent
// footsteps.
//
//   Terrain            component: world position (its object's), size, an
//                      alpha map (width x height cells, a weight per layer)
//                      and a texture per layer
//   Terrain::Active()  the terrain enabled last, or null
//   WeightsAt(point)   the layer weights of the alpha-map cell under a point
//   DominantLayerAt    the layer with the largest weight (ties and all-zero
//                      weights keep the lower index, so layer 0)
//
// Textures are named by the id the renderer generated them under; footstep
// tables compare those ids.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {

class Terrain : public Component {
 public:
  Vector3 size{100, 30, 100};
  std::vector<std::string> layerTextures;

  static Terrain* Active();

  Vector3 Position() const;
  // Weights by cell, row by row along z: index = (z * width + x) * layers + layer.
  // A list of the wrong length is refused with an error line.
  bool SetAlphamap(int width, int height, int layers, std::vector<float> weights);
  int AlphamapWidth() const { return width_; }
  int AlphamapHeight() const { return height_; }
  int AlphamapLayers() const { return layers_; }
  float Weight(int x, int z, int layer) const;

  // Cell x = trunc((p.x - P.x) / size.x * width), z likewise; points off the
  // terrain read its nearest edge cell.
  std::vector<float> WeightsAt(Vector3 world) const;
  int DominantLayerAt(Vector3 world) const;
  // Texture of the dominant layer; empty when the layer has none.
  std::string TextureAt(Vector3 world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int width_ = 0, height_ = 0, layers_ = 0;
  std::vector<float> weights_;
};

}  // namespace bl
