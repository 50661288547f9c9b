/*
 * Builds the car and wheel meshes out of extruded side outlines, boxes and lathed rings. A shape's
 * numbers come from ProfileOf, which both BuildBody and BuildTrim read, so the trim sits on the
 * same nose, tail and roof as the shell. CarMeshesOf and the two wheel functions hold the results
 * in function statics: the first call builds, later calls return the same mesh. Outlines are (z,
 * y) pairs in metres, while box positions are (x, y, z).
 */
#include "platform/vehicle/car_models.h"

#include <vector>

namespace bl {

namespace {

const Color kGlass = Color::Hex(0x23303d);
const Color kTrimDark = Color::Hex(0x26282c);
const Color kChrome = Color::Hex(0xb8bcc2);
const Color kHeadLamp = Color::Hex(0xf4f0d8);
const Color kTailLamp = Color::Hex(0x7a1414);

// ProfileOf fills this by position, so the order of the fields matters. Outline points run round
// the shape in order.
struct Profile {
  std::vector<Vector2> body;       // side view (z, y) of the painted shell
  std::vector<Vector2> greenhouse; // side view of the glass
  // A roofLength of 0 means there is no separate roof, and BuildBody then leaves the box out.
  float roofZ, roofLength, roofY;  // the painted roof over the glass
  // BuildTrim hangs the bumpers, lamps, grille and push bar on these two z values. The hatchback
  // is the one shape that replaces them, with 2.0 and -1.95.
  float front = 2.15f, rear = -2.15f;
};

Profile ProfileOf(CarShape shape) {
  switch (shape) {
    case CarShape::Hatchback:
      return {{{-1.95f, 0.3f}, {2.0f, 0.3f}, {2.05f, 0.55f}, {1.95f, 0.88f}, {0.95f, 1.0f}, {-1.95f, 1.0f},
               {-2.0f, 0.6f}},
              {{0.95f, 0.98f}, {0.2f, 1.45f}, {-1.7f, 1.45f}, {-1.9f, 0.98f}},
              -0.75f, 1.9f, 1.47f, 2.0f, -1.95f};
    case CarShape::Van:
      // The van's painted shell itself rises to 2.05 m, so its roof numbers are zero and its glass
      // outline covers just the cab.
      return {{{-2.15f, 0.32f}, {2.15f, 0.32f}, {2.2f, 0.6f}, {2.1f, 1.05f}, {1.5f, 1.2f}, {1.5f, 2.05f},
               {-2.15f, 2.05f}, {-2.2f, 0.6f}},
              {{2.05f, 1.1f}, {1.52f, 1.95f}, {1.0f, 1.95f}, {1.0f, 1.1f}},
              0, 0, 0};
    // These three share the outline returned after the switch and differ only in the livery added
    // by BuildTrim. A value outside the enum ends up there too.
    case CarShape::Saloon:
    case CarShape::Taxi:
    case CarShape::Police:
      break;
  }
  return {{{-2.15f, 0.32f}, {2.15f, 0.32f}, {2.2f, 0.55f}, {2.1f, 0.9f}, {0.9f, 1.0f}, {-1.6f, 1.0f},
           {-2.1f, 0.96f}, {-2.2f, 0.6f}},
          {{0.9f, 0.98f}, {0.1f, 1.47f}, {-1.0f, 1.47f}, {-1.65f, 0.98f}},
          -0.45f, 1.2f, 1.49f};
}

constexpr float kBodyWidth = 1.72f;  // the wheels stand a little proud of it

SharedMesh BuildBody(CarShape shape) {
  Profile p = ProfileOf(shape);
  MeshBuilder b;
  b.Extrude(p.body, kBodyWidth, Color::White());
  if (p.roofLength > 0)
    b.Box({kBodyWidth - 0.2f, 0.07f, p.roofLength}, 0.03f, Color::White(), {{0, p.roofY, p.roofZ}});
  return b.Build("car_body");
}

SharedMesh BuildTrim(CarShape shape) {
  Profile p = ProfileOf(shape);
  MeshBuilder b;
  bool van = shape == CarShape::Van;
  // On the cars the glass is 1.56 m wide and sits inside the 1.72 m body line. The van's glass
  // overlaps its tall shell, so it is made 1.74 m wide to show 1 cm beyond the paint on each side.
  b.Extrude(p.greenhouse, van ? kBodyWidth + 0.02f : kBodyWidth - 0.16f, kGlass);
  if (van)  // the windscreen across the front of the tall body
    b.Box({kBodyWidth - 0.2f, 0.7f, 0.04f}, 0, kGlass, {{0, 1.55f, 1.51f}, Quaternion::Euler(-10, 0, 0)});
  // For the saloon the bumpers go at z 2.19 and -2.19. They are 6 cm wider than the body, so they
  // wrap past its sides.
  for (float z : {p.front + 0.04f, p.rear - 0.04f})
    b.Box({kBodyWidth + 0.06f, 0.2f, 0.16f}, 0.05f, kTrimDark, {{0, 0.42f, z}});
  b.Box({0.8f, 0.16f, 0.04f}, 0.01f, kTrimDark, {{0, 0.66f, p.front + 0.04f}});  // grille
  for (float x : {-0.62f, 0.62f}) {
    b.Box({0.36f, 0.12f, 0.05f}, 0.02f, kHeadLamp, {{x, 0.76f, p.front + 0.02f}});
    b.Box({0.34f, 0.13f, 0.04f}, 0.01f, kTailLamp, {{x * 1.05f, 0.85f, p.rear - 0.01f}});
  }
  // Side sills and mirrors.
  for (float side : {-1.0f, 1.0f}) {
    // Half the body width is 0.86, so the sills go at x 0.87 and -0.87, just outside the paint.
    b.Box({0.04f, 0.12f, 2.3f}, 0.01f, kTrimDark, {{side * (kBodyWidth / 2 + 0.01f), 0.4f, 0}});
    if (!van) b.Box({0.16f, 0.1f, 0.08f}, 0.02f, kTrimDark, {{side * (kBodyWidth / 2 + 0.06f), 1.05f, 0.8f}});
  }
  switch (shape) {
    case CarShape::Taxi:
      b.Box({0.6f, 0.16f, 0.24f}, 0.04f, Color::Hex(0xf6f2d0), {{0, 1.6f, -0.4f}});
      for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 16; ++i) {  // the checker band along the doors
          // Sixteen squares make 8 columns of 2 rows. For i = 5, col is 2 and row is 1; the sum 3
          // is odd, so the square is black, at y 0.76 and z -0.36. The steps of 0.22 and 0.08
          // equal the box size, so the squares meet without gaps.
          int col = i / 2, row = i % 2;
          b.Box({0.02f, 0.08f, 0.22f}, 0, (col + row) % 2 ? Color::Black() : Color::White(),
                {{side * (kBodyWidth / 2 + 0.005f), 0.68f + 0.08f * static_cast<float>(row),
                  -0.8f + 0.22f * static_cast<float>(col)}});
        }
      break;
    case CarShape::Police:
      for (float side : {-1.0f, 1.0f})  // the white door panels
        b.Box({0.02f, 0.34f, 2.0f}, 0.01f, Color::Hex(0xf2f2f2), {{side * (kBodyWidth / 2 + 0.005f), 0.7f, -0.15f}});
      b.Box({1.2f, 0.1f, 0.32f}, 0.03f, kTrimDark, {{0, 1.56f, -0.2f}});  // light bar base
      // These dark red and blue lenses belong to the trim mesh that every police car shares, so
      // they cannot flash one by one; LightBar switches separate objects.
      b.Box({0.5f, 0.09f, 0.26f}, 0.03f, Color::Hex(0x5a1a1a), {{-0.3f, 1.63f, -0.2f}});
      b.Box({0.5f, 0.09f, 0.26f}, 0.03f, Color::Hex(0x1a2a5a), {{0.3f, 1.63f, -0.2f}});
      b.Box({1.7f, 0.16f, 0.12f}, 0.04f, kTrimDark, {{0, 0.5f, p.front + 0.14f}});  // push bar
      break;
    case CarShape::Van:
      for (float side : {-1.0f, 1.0f})  // side windows of the cab
        b.Box({0.02f, 0.45f, 0.6f}, 0, kGlass, {{side * (kBodyWidth / 2 + 0.005f), 1.55f, 1.15f}});
      b.Box({0.02f, 1.2f, 0.02f}, 0, kTrimDark, {{0, 1.3f, -2.16f}});  // the rear doors' seam
      break;
    case CarShape::Saloon:
    case CarShape::Hatchback:
      break;
  }
  return b.Build("car_trim");
}

// Tyre, rim and spokes round the y axis, then turned so the axle runs along x.
SharedMesh BuildWheel(float radius, float width, float rim) {
  MeshBuilder wheel;
  // The shoulder rounds off the tread. For the car wheel h is 0.13 and the shoulder 0.329, and the
  // full 0.35 radius runs from -0.091 to 0.091 across the width.
  float h = width / 2, r = radius, shoulder = radius * 0.94f;
  // The last point repeats the first, which closes the ring along its inner wall at the rim.
  wheel.Lathe({{rim, -h}, {shoulder, -h}, {r, -h * 0.7f}, {r, h * 0.7f}, {shoulder, h}, {rim, h}, {rim, -h}}, 20,
              Color::Hex(0x1c1c1e));
  // This outline starts and ends at radius 0, so the disc is filled to the axis.
  wheel.Lathe({{0, -h * 0.8f}, {rim, -h * 0.8f}, {rim, h * 0.8f}, {0, h * 0.8f}}, 20, kChrome);
  // Each box crosses the centre, so three of them, 60 degrees apart, look like six spokes on each
  // face. Their length of 1.8 rim radii keeps them inside the rim.
  for (float y : {-h * 0.8f, h * 0.8f})
    for (float deg : {0.0f, 60.0f, 120.0f})
      wheel.Box({rim * 1.8f, 0.02f, 0.04f}, 0, Color::Hex(0x55585e), {{0, y, 0}, Quaternion::Euler(0, deg, 0)});
  wheel.Lathe({{0, -h * 0.85f}, {rim * 0.3f, -h * 0.85f}, {rim * 0.3f, h * 0.85f}, {0, h * 0.85f}}, 10, kTrimDark);
  SharedMesh axleY = wheel.Build("wheel_y");
  MeshBuilder b;
  // A quarter turn about z takes the y axis onto x. Turning the finished wheel keeps tyre, disc
  // and spokes together.
  b.Merge(*axleY, {{}, Quaternion::Euler(0, 0, 90)});
  return b.Build("wheel");
}

}  // namespace

// The rows must stay in the order of CarShape, because the enum value is the index. A new shape
// needs a row here and both fives raised.
const CarMeshes& CarMeshesOf(CarShape shape) {
  static const CarMeshes meshes[5] = {
      {BuildBody(CarShape::Saloon), BuildTrim(CarShape::Saloon)},
      {BuildBody(CarShape::Hatchback), BuildTrim(CarShape::Hatchback)},
      {BuildBody(CarShape::Van), BuildTrim(CarShape::Van)},
      {BuildBody(CarShape::Taxi), BuildTrim(CarShape::Taxi)},
      {BuildBody(CarShape::Police), BuildTrim(CarShape::Police)},
  };
  int i = static_cast<int>(shape);
  // A value outside the table gets the saloon: 7 becomes index 0.
  return meshes[i >= 0 && i < 5 ? i : 0];
}

// The tyre is 0.13 m deep here (0.35 less 0.22) and 0.09 m on the bike wheel.
const SharedMesh& CarWheelMesh() {
  static const SharedMesh mesh = BuildWheel(0.35f, 0.26f, 0.22f);
  return mesh;
}

const SharedMesh& BikeWheelMesh() {
  static const SharedMesh mesh = BuildWheel(0.35f, 0.12f, 0.26f);
  return mesh;
}

}  // namespace bl
