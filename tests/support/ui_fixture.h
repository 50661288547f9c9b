// A runtime with input, render and UI modules and helpers that build a
// screen canvas of the default 1280x720 size at scale 1.
#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/support/fixture.h"

namespace bltest {

class UiTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::InputSystem>();
    rt->AddModule<bl::RenderSystem>();
    rt->AddModule<bl::UiSystem>();
  }
  bl::UiSystem& Ui() { return *rt->GetModule<bl::UiSystem>(); }

  bl::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    bl::GameObject* o = bl::GameObject::Create(name);
    o->layer = bl::Layers::kUI;
    o->AddComponent<bl::UiRect>();
    auto* c = o->AddComponent<bl::Canvas>();
    c->scaleWithScreen = false;
    c->sortOrder = sortOrder;
    c->Refresh();
    return c;
  }
  // A rectangle anchored at the parent's bottom-left corner, pivot bottom-left,
  // so its screen rectangle is (x, y, w, h) on a scale-1 canvas.
  bl::GameObject* MakeRect(bl::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    return bl::Ui::CreateRect(name, parent, {x, y}, {w, h});
  }
  bl::Image* MakeImage(bl::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    return MakeRect(parent, name, x, y, w, h)->AddComponent<bl::Image>();
  }
  void Tap(bl::Vector2 p, int id = 0) {
    bl::Input::FeedPointerDown(id, p);
    bl::Input::FeedPointerUp(id, p);
  }
};

}  // namespace bltest
