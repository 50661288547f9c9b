/*
 * Checks the weights a blend tree gives its motions for an input position, on a plane or along a
 * line. Each test fills in a tree and calls Prepare, which answers with an empty string when the
 * layout can be blended and a description of the problem otherwise. Only after that are weights
 * requested, and a shared helper compares them by clip name and requires them to add up to 1.
 */
#include "engine/anim/blend_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using bl::BlendTree;
using bl::Vector2;

BlendTree Tree2D(std::vector<std::pair<const char*, Vector2>> motions) {
  BlendTree t;
  t.kind = BlendTree::Kind::Blend2D;
  // The second field is the position on a 1D tree and stays 0 here, since a 2D tree places its
  // motions by the vector.
  for (auto& [clip, at] : motions) t.motions.push_back({clip, 0, at, -1});
  return t;
}

struct WeightCase {
  Vector2 at;
  std::map<std::string, float> want;  // motions left out weigh 0
};

// Needs a tree that has been through Prepare. The buffer has one slot per motion and is reused
// between cases, so a weight that Weights failed to overwrite would show up as a leftover.
void ExpectWeights(const BlendTree& tree, const std::vector<WeightCase>& cases) {
  std::vector<float> w(tree.motions.size());
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at (" << c.at.x << ", " << c.at.y << ")");
    tree.Weights(c.at, w.data());
    float sum = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      // Matching by clip name keeps the check independent of the order of the motions, but clip
      // names must be unique within a tree.
      auto it = c.want.find(tree.motions[i].clip);
      EXPECT_NEAR(w[i], it == c.want.end() ? 0.0f : it->second, 1e-4f) << tree.motions[i].clip;
      sum += w[i];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
  }
}

// Strafe on x, Forward on y: a standing centre and the eight compass points.
TEST(BlendTreeTest, EightDirectionsEachPlayOneClipAndNeighboursShareBetween) {
  BlendTree t = Tree2D({{"idle", {0, 0}}, {"f", {0, 1}}, {"fr", {1, 1}}, {"r", {1, 0}}, {"br", {1, -1}},
                        {"b", {0, -1}}, {"bl", {-1, -1}}, {"l", {-1, 0}}, {"fl", {-1, 1}}});
  ASSERT_EQ(t.Prepare(), "");
  // An input is split along the two directions around it: (0.3, -0.9) is 0.3 of br (1, -1) plus
  // 0.6 of b (0, -1), and idle takes the remaining 0.1. When the shares exceed 1 they are scaled
  // down, so (2, 1) is one r plus one fr and gives 0.5 each.
  ExpectWeights(t, {
                       {{0, 0}, {{"idle", 1}}},
                       {{0, 1}, {{"f", 1}}},
                       {{1, 1}, {{"fr", 1}}},
                       {{1, 0}, {{"r", 1}}},
                       {{1, -1}, {{"br", 1}}},
                       {{0, -1}, {{"b", 1}}},
                       {{-1, -1}, {{"bl", 1}}},
                       {{-1, 0}, {{"l", 1}}},
                       {{-1, 1}, {{"fl", 1}}},
                       // Between two directions at full input: the pair alone.
                       {{0.5f, 1}, {{"f", 0.5f}, {"fr", 0.5f}}},
                       {{1, 0.5f}, {{"r", 0.5f}, {"fr", 0.5f}}},
                       {{-0.5f, -1}, {{"b", 0.5f}, {"bl", 0.5f}}},
                       {{-1, 0.25f}, {{"l", 0.75f}, {"fl", 0.25f}}},
                       // Part-way out: the centre keeps the rest.
                       {{0, 0.5f}, {{"f", 0.5f}, {"idle", 0.5f}}},
                       {{0.25f, 0.5f}, {{"f", 0.25f}, {"fr", 0.25f}, {"idle", 0.5f}}},
                       {{0.3f, -0.9f}, {{"b", 0.6f}, {"br", 0.3f}, {"idle", 0.1f}}},
                       // Past the edge: clamped to it.
                       {{0, 2}, {{"f", 1}}},
                       {{2, 1}, {{"r", 0.5f}, {"fr", 0.5f}}},
                   });
}

TEST(BlendTreeTest, SidesWithoutMotionsAndTreesWithoutACentre) {
  // A soldier walks forward and strafes, never backwards.
  BlendTree soldier = Tree2D({{"aim", {0, 0}}, {"walk", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}});
  ASSERT_EQ(soldier.Prepare(), "");
  // No motion covers the lower half, so only the part of the input along the nearest side counts:
  // (0.5, -0.5) keeps 0.5 of right, and straight back leaves aim alone.
  ExpectWeights(soldier, {
                             {{0, -1}, {{"aim", 1}}},
                             {{0.5f, -0.5f}, {{"right", 0.5f}, {"aim", 0.5f}}},
                             {{-1, -1}, {{"left", 1}}},
                             {{1, 1}, {{"right", 0.5f}, {"walk", 0.5f}}},
                         });
  BlendTree ring = Tree2D({{"f", {0, 1}}, {"r", {1, 0}}, {"b", {0, -1}}, {"l", {-1, 0}}});
  ASSERT_EQ(ring.Prepare(), "");
  // Without a centre there is nothing to take the rest, so small shares are scaled up: (0.2, 0.2)
  // gives 0.2 each, which becomes 0.5 each. At zero no direction wins and all four share equally.
  ExpectWeights(ring, {
                          {{0, 0}, {{"f", 0.25f}, {"r", 0.25f}, {"b", 0.25f}, {"l", 0.25f}}},
                          {{0.2f, 0.2f}, {{"f", 0.5f}, {"r", 0.5f}}},
                          {{0, -0.1f}, {{"b", 1}}},
                      });
}

TEST(BlendTreeTest, LinearTreeBlendsNeighboursInThresholdOrder) {
  BlendTree t;
  t.kind = BlendTree::Kind::Blend1D;
  t.motions = {{"sprint", 2, {}, -1}, {"walk", 0, {}, -1}, {"run", 1, {}, -1}};
  ASSERT_EQ(t.Prepare(), "");
  // Only x matters here. The motions are listed out of order, yet neighbours follow the
  // thresholds: 1.5 lies between run at 1 and sprint at 2. Inputs beyond either end hold the end
  // motion, and NaN falls back to the lowest one instead of spreading into the weights.
  ExpectWeights(t, {
                       {{-1, 0}, {{"walk", 1}}},
                       {{0.25f, 0}, {{"walk", 0.75f}, {"run", 0.25f}}},
                       {{1, 0}, {{"run", 1}}},
                       {{1.5f, 0}, {{"run", 0.5f}, {"sprint", 0.5f}}},
                       {{3, 0}, {{"sprint", 1}}},
                       {{std::nanf(""), 0}, {{"walk", 1}}},
                   });
}

TEST(BlendTreeTest, LayoutsItCannotBlendAreRefused) {
  struct Case {
    BlendTree tree;
    const char* says;
  };
  const Case cases[] = {
      {Tree2D({}), "no motions"},
      {Tree2D({{"a", {0, 1}}, {"b", {0, 1}}}), "'a' and 'b' are both at (0, 1)"},
      {Tree2D({{"walk", {0, 1}}, {"run", {0, 2}}}), "'walk' and 'run' point the same way"},
  };
  // Copied by value because the table is const and Prepare is called on a tree of its own.
  for (Case c : cases) {
    std::string problem = c.tree.Prepare();
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

}  // namespace
