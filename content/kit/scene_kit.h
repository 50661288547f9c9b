// Building blocks of the 3D scenes, and the colours the scenes share.
//
//   Block    a solid drawn box standing on a point (the middle of its bottom)
//   Wall     a solid box along the x or z axis between two ground points
//   Kerb     a low, raised Wall the car's body hits
//   Volume   an undrawn trigger box with a tag (fail zones, stop zones)
// Positions and sizes are in the parent's space.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace kit {

inline const bl::Color kGreen = bl::Color::Hex(0x2e9e5b);         // go-on buttons
inline const bl::Color kRed = bl::Color::Hex(0xb83a3a);           // leave buttons
inline const bl::Color kGold = bl::Color::Hex(0xffd34d);          // coins, the target bay
inline const bl::Color kPanel = bl::Color::Hex(0x1a2f52, 0.96f);  // menu and parking panels
inline const bl::Color kConcrete = bl::Color::Hex(0x9a9a94);
inline const bl::Color kKerb = bl::Color::Hex(0xc8c0a8);

bl::GameObject* Block(bl::GameObject* parent, const std::string& name, bl::Vector3 base, bl::Vector3 size,
                      bl::Color color, float yaw = 0);
bl::GameObject* Wall(bl::GameObject* parent, const std::string& name, bl::Vector3 from, bl::Vector3 to,
                     float height = 1.6f);
bl::GameObject* Kerb(bl::GameObject* parent, const std::string& name, bl::Vector3 from, bl::Vector3 to);
bl::GameObject* Volume(bl::GameObject* parent, const std::string& name, bl::Vector3 centre, bl::Vector3 size,
                       const std::string& tag);

}  // namespace kit
