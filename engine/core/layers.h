// Layers: 32 named slots; masks are bit sets of them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bl {

class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  static constexpr uint32_t kAll = 0xffffffffu;
  // All but "Ignore Raycast".
  static constexpr uint32_t kDefaultQueryMask = ~(1u << kIgnoreRaycast);

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Names a free slot (8..31 by convention); logs an error when out of range.
  static void Define(int layer, std::string name);
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  static void Reset();
};

}  // namespace bl
