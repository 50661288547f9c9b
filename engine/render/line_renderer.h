// LineRenderer: a polyline through points in world or local space.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {

class LineRenderer : public Component {
 public:
  bool worldSpace = true;
  float width = 0.05f;
  Color color = Color::White();

  int PositionCount() const { return static_cast<int>(points_.size()); }
  void SetPositionCount(int count);
  // An index outside 0..count-1 logs an error and changes nothing.
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> points) { points_ = std::move(points); }
  const std::vector<Vector3>& Positions() const { return points_; }
  // The points in world space, whatever `worldSpace` says.
  std::vector<Vector3> WorldPositions() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vector3> points_;
};

}  // namespace bl
