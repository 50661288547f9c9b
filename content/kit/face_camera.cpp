/*
 * Copies the main camera's whole rotation to this object; without a main camera nothing changes.
 */
#include "content/kit/face_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace kit {

void FaceCamera::OnAfterFrame() {
  if (const bl::Camera* camera = bl::Camera::Main()) transform->SetRotation(camera->transform->Rotation());
}

}  // namespace kit
