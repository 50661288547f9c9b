// TriggerVolumeView: the debug view of the world's trigger volumes.
//
// While the debug view is on (DebugDraw), after each frame's updates it
// outlines every active trigger collider: boxes as boxes, spheres and
// capsules by their spheres. A volume whose object has a tag in `tagColors`
// is drawn in that colour (a game marks its fail volumes red this way), the
// rest in `color`. Add it with rt.AddModule<bl::TriggerVolumeView>().
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/runtime.h"
#include "engine/math/math.h"

namespace bl {

class TriggerVolumeView : public Module {
 public:
  std::map<std::string, Color, std::less<>> tagColors;
  Color color = Color::Hex(0xffd040);

  void OnStage(Stage stage) override;
};

}  // namespace bl
