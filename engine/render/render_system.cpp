/*
 * Turns the lists that components register in into a frame for the renderer. BuildFrame refills
 * the single frame_ and returns a reference to it, so its contents hold until the next call;
 * without a renderer only counts are recorded. Screen reads and sets the size on the same system.
 */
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
  debug = nullptr;
}

void NullRenderer::Render(const RenderFrame& frame) {
  Count(frame.meshes.size(), frame.lines.size(), frame.debug);
  lastParticles = frame.particles.size();
  lastUi = frame.ui.size();
}

void NullRenderer::Count(size_t meshes, size_t lines, const DebugItems* debug) {
  ++frames;
  lastMeshes = meshes;
  lastLines = lines;
  // Render fills these two in after calling Count, so the order there matters.
  lastParticles = 0;
  lastUi = 0;
  debugLines.clear();
  if (debug) debugLines = debug->lines;
  lastDebugLabels = debug ? debug->labels.size() : 0;
}

const RenderFrame& RenderSystem::BuildFrame() {
  frame_.Clear();
  frame_.width = width;
  frame_.height = height;
  // By depth, keeping enable order among equals; sorted in place, no allocation.
  frame_.cameras = cameras;
  // Insertion sort; the strict comparison leaves equal depths alone, so depths 2, 0, 0 become 0,
  // 0, 2 with the zeros in their old order.
  for (size_t i = 1; i < frame_.cameras.size(); ++i)
    for (size_t k = i; k > 0 && frame_.cameras[k - 1]->depth > frame_.cameras[k]->depth; --k)
      std::swap(frame_.cameras[k - 1], frame_.cameras[k]);
  frame_.meshes = meshes;
  frame_.lines = lines;
  for (DrawSource* s : sources_) s->CollectDraws(frame_);
  if (debug.enabled) frame_.debug = &debug;
  return frame_;
}

void RenderSystem::OnStage(Stage stage) {
  if (stage != Stage::Render) return;
  // Headless: the UI, particle and camera lists would be thrown away unseen.
  if (renderer_)
    renderer_->Render(BuildFrame());
  else
    null_.Count(meshes.size(), lines.size(), debug.enabled ? &debug : nullptr);
  // Comes after rendering because the frame points at debug itself, not at a copy.
  debug.Expire(Runtime::Current().time.unscaledTime);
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
