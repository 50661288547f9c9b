#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "tests/support/fixture.h"

namespace bltest {
namespace {

class TransformTest : public RuntimeTest {};

void ExpectNear(bl::Vector3 a, bl::Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// World poses are kept between reads: every kind of change above a leaf
// that was already read must reach it, also when a middle transform was
// changed and not read in between.
TEST_F(TransformTest, KeptWorldPosesFollowEveryChangeAbove) {
  bl::GameObject* root = bl::GameObject::Create("Root");
  bl::GameObject* mid = bl::GameObject::Create("Mid", root);
  bl::GameObject* leaf = bl::GameObject::Create("Leaf", mid);
  mid->transform.SetLocalPosition({0, 1, 0});
  leaf->transform.SetLocalPosition({0, 0, 1});
  bl::Transform& t = leaf->transform;
  ExpectNear(t.Position(), {0, 1, 1});
  ExpectNear(t.InverseTransformPoint({0, 1, 1}), {0, 0, 0});
  uint64_t v = t.Version();

  root->transform.SetLocalPosition({5, 0, 0});
  ExpectNear(t.Position(), {5, 1, 1});
  ExpectNear(t.InverseTransformPoint({5, 1, 1}), {0, 0, 0});  // the kept inverse follows too
  EXPECT_GT(t.Version(), v);
  t.SetPosition({5, 1, 3});  // placed through mid's kept inverse
  ExpectNear(t.LocalPosition(), {0, 0, 3});
  mid->transform.SetLocalPosition({0, 2, 0});
  t.SetPosition({5, 1, 3});
  ExpectNear(t.LocalPosition(), {0, -1, 3});
  mid->transform.SetLocalPosition({0, 1, 0});
  t.SetLocalPosition({0, 0, 1});

  mid->transform.SetLocalScale({2, 2, 2});  // mid dirty and not read...
  root->transform.SetLocalRotation(bl::Quaternion::Euler({0, 90, 0}));  // ...when the root changes
  ExpectNear(t.Position(), {7, 1, 0});
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(t.LossyScale(), {2, 2, 2});

  bl::GameObject* other = bl::GameObject::Create("Other");
  other->transform.SetLocalPosition({0, 10, 0});
  mid->transform.SetParent(&other->transform, false);
  ExpectNear(t.Position(), {0, 11, 2});
  ExpectNear(t.LocalToWorld().MultiplyPoint3x4({0, 0, 0}), {0, 11, 2});
  mid->transform.SetParent(nullptr, true);
  ExpectNear(t.Position(), {0, 11, 2});
  other->transform.SetLocalPosition({0, -10, 0});
  ExpectNear(t.Position(), {0, 11, 2});  // no longer below it
}

}  // namespace
}  // namespace bltest
