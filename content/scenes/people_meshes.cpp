/*
 * Puts the officer together from coloured boxes and one lathed cap, all in a single mesh. Sizes
 * are in metres and each box is placed by its centre, so a part's height has to agree with its
 * neighbours'. The first call does the building and later calls return the same mesh.
 */
#include "content/scenes/people_meshes.h"

namespace content {

namespace {

using bl::Color;
using bl::MeshBuilder;
using bl::Quaternion;
using bl::Vector3;

const Color kShirt = Color::Hex(0x8fb1d8);
const Color kTrousers = Color::Hex(0x1b2740);
const Color kJacket = Color::Hex(0x22335a);
const Color kSkin = Color::Hex(0xd8a27a);
const Color kBlack = Color::Hex(0x16161a);
const Color kBadge = Color::Hex(0xe3c04a);

}  // namespace

const bl::SharedMesh& OfficerMesh() {
  static const bl::SharedMesh mesh = [] {
    MeshBuilder b;
    // Left and right parts come from one description, mirrored through the sign of `side`.
    for (float side : {-1.0f, 1.0f}) {
      float x = side * 0.11f;
      b.Box({0.13f, 0.09f, 0.28f}, 0.03f, kBlack, {{x, 0.045f, 0.04f}});                 // shoe
      // Spans y = 0.09 to 0.95: it starts on top of the shoe and ends inside the belt.
      b.Box({0.16f, 0.86f, 0.18f}, 0.05f, kTrousers, {{x, 0.52f, 0}});                   // leg
      // The tilt changes sign with the side. It carries the sleeve's lower end about 0.03
      // outwards, from x = 0.27 to 0.30, where the hand is.
      b.Box({0.12f, 0.6f, 0.12f}, 0.04f, kJacket, {{side * 0.27f, 1.2f, 0}, Quaternion::Euler(0, 0, side * 6)});
      b.Box({0.1f, 0.12f, 0.1f}, 0.04f, kSkin, {{side * 0.3f, 0.85f, 0}});                // hand
      b.Box({0.12f, 0.05f, 0.2f}, 0.02f, kJacket, {{side * 0.17f, 1.5f, 0}});             // epaulette
    }
    b.Box({0.42f, 0.1f, 0.24f}, 0.03f, kBlack, {{0, 0.98f, 0}});                          // belt
    b.Box({0.4f, 0.52f, 0.23f}, 0.07f, kShirt, {{0, 1.28f, 0}});                          // shirt
    b.Box({0.34f, 0.4f, 0.05f}, 0.02f, kJacket, {{0, 1.24f, 0.115f}});                    // vest
    // The vest's front is at z = 0.14; the badge reaches 0.155, so it stands out instead of being
    // buried.
    b.Box({0.06f, 0.07f, 0.02f}, 0.01f, kBadge, {{-0.09f, 1.38f, 0.145f}});               // badge
    b.Box({0.1f, 0.1f, 0.1f}, 0.03f, kSkin, {{0, 1.57f, 0}});                             // neck
    b.Box({0.21f, 0.25f, 0.23f}, 0.08f, kSkin, {{0, 1.71f, 0}});                          // head
    // The profile starts and ends at radius 0, which closes the cap below and above. Its base at y
    // = 1.8 is under the head's top at 1.835, so no gap shows.
    b.Lathe({{0, 0}, {0.135f, 0}, {0.125f, 0.08f}, {0.14f, 0.11f}, {0, 0.11f}}, 14, kTrousers, {{0, 1.8f, -0.01f}});
    b.Box({0.2f, 0.02f, 0.12f}, 0.01f, kBlack, {{0, 1.805f, 0.14f}, Quaternion::Euler(-12, 0, 0)});  // the peak
    b.Box({0.05f, 0.04f, 0.01f}, 0, kBadge, {{0, 1.845f, 0.13f}});                        // cap badge
    return b.Build("officer");
  }();
  return mesh;
}

}  // namespace content
