#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace bl {

void RenderFrame::Clear() {
  cameras.clear();
  meshes.clear();
  lines.clear();
  particles.clear();
  ui.clear();
}

void NullRenderer::Render(const RenderFrame& frame) {
  ++frames;
  lastMeshes = frame.meshes.size();
  lastLines = frame.lines.size();
  lastParticles = frame.particles.size();
  lastUi = frame.ui.size();
}

const RenderFrame& RenderSystem::BuildFrame() {
  frame_.Clear();
  frame_.width = width;
  frame_.height = height;
  frame_.cameras = Camera::AllCameras();
  frame_.meshes = meshes;
  frame_.lines = lines;
  for (DrawSource* s : sources_) s->CollectDraws(frame_);
  return frame_;
}

void RenderSystem::OnStage(Stage stage) {
  if (stage != Stage::Render) return;
  GetRenderer().Render(BuildFrame());
}

int Screen::Width() {
  RenderSystem* r = Runtime::Get<RenderSystem>();
  return r ? r->width : kDefaultWidth;
}
int Screen::Height() {
  RenderSystem* r = Runtime::Get<RenderSystem>();
  return r ? r->height : kDefaultHeight;
}
void Screen::SetSize(int width, int height) {
  RenderSystem* r = Runtime::Get<RenderSystem>();
  if (!r || width <= 0 || height <= 0) return;
  r->width = width;
  r->height = height;
}

}  // namespace bl
