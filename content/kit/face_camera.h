// FaceCamera: keeps a small world canvas (a countdown, a label) square to
// the main camera after every frame, so it reads the right way round however
// the thing it hangs on turns.
#pragma once

#include "engine/core/component.h"

namespace kit {

class FaceCamera : public bl::Component {
 public:
  void OnAfterFrame() override;
};

}  // namespace kit
