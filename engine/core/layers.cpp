/*
 * Keeps one shared table of 32 layer names and translates between names, indices and bit masks.
 * The table starts out blank, so Reset has to run before the built-in names can be found.
 */
#include "engine/core/layers.h"

#include <array>

#include "engine/core/log.h"

namespace bl {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names;
  return names;
}
}  // namespace

void Layers::Reset() {
  for (auto& n : Names()) n.clear();
  Names()[kDefault] = "Default";
  Names()[kIgnoreRaycast] = "Ignore Raycast";
  Names()[kUI] = "UI";
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[i] == name) return i;
  return -1;
}
std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return Names()[layer];
}
void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= 32) {
    Log::Error("Layer index " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  Names()[layer] = std::move(name);
}
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // Unknown names add no bit. After Reset, "Default" and "UI" give 1 | 32 = 33.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

}  // namespace bl
