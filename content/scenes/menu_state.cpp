#include "content/scenes/menu_state.h"

#include "content/kit/ui_kit.h"
#include "engine/ui/ui.h"

namespace content {

void ChoiceHighlight::Add(bl::GameObject* button, std::function<bool()> isChosen) {
  bl::Image* tick = kit::Picture(button, "Tick", "check", kit::kRight, {-22, 0}, {30, 30});
  tick->hitTest = false;
  choices.push_back({button->GetComponent<bl::Image>(), tick->gameObject, std::move(isChosen)});
}

void ChoiceHighlight::OnFrame() {
  for (const Choice& c : choices) {
    bool on = c.isChosen && c.isChosen();
    if (c.image) c.image->color = on ? chosen : idle;
    if (c.tick && c.tick->ActiveSelf() != on) c.tick->SetActive(on);
  }
}

}  // namespace content
