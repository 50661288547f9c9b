/*
 * Menu pieces that poll: on each frame a component asks its callback or the Store for the present
 * state and brings its images, objects or text into line. Nothing has to notify them when a
 * setting changes, and enabling one runs the same pass. Show and SetSprite skip missing pieces and
 * write only on a difference.
 */
#include "content/scenes/menu_state.h"

#include "content/kit/ui_kit.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game/framework/store_keys.h"

namespace content {

void ChoiceHighlight::Add(bl::GameObject* button, std::function<bool()> isChosen) {
  bl::Image* tick = kit::Picture(button, "Tick", "check", kit::kRight, {-22, 0}, {30, 30});
  // Lets a press on the tick go through to the button under it.
  tick->hitTest = false;
  choices.push_back({button->GetComponent<bl::Image>(), tick->gameObject, std::move(isChosen)});
}

void ChoiceHighlight::OnFrame() {
  for (const Choice& c : choices) {
    // An empty callback counts as not chosen. Choices are judged separately, so two callbacks
    // answering true light two buttons.
    bool on = c.isChosen && c.isChosen();
    if (c.image) c.image->color = on ? chosen : idle;
    if (c.tick && c.tick->ActiveSelf() != on) c.tick->SetActive(on);
  }
}

namespace {
void Show(bl::GameObject* o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}
void SetSprite(bl::Image* image, const std::string& sprite) {
  if (image && image->Sprite() != sprite) image->SetSprite(sprite);
}
}  // namespace

void StatePicture::OnFrame() {
  bool on = isOn && isOn();
  if (image) image->color = on ? bl::Color::White() : bl::Color(1, 1, 1, 0.4f);
  Show(slash, !on);
}

std::string ProfileCard::Picture(const char* prefix, int stored, int count) {
  // With a count of 8, a stored 7 gives "avatar_7", while 8 or -1 gives "avatar_0".
  return std::string(prefix) + "_" + std::to_string(stored >= 0 && stored < count ? stored : 0);
}

void ProfileCard::OnFrame() {
  bl::Store& store = bl::Store::Instance();
  SetSprite(avatar, Picture("avatar", store.GetInt(StoreKeys::Avatar), avatars));
  SetSprite(frame, Picture("frame", store.GetInt(StoreKeys::Frame), frames));
  SetSprite(flag, Picture("flag", store.GetInt(StoreKeys::Flag), flags));
  if (name) {
    std::string first = store.GetString(StoreKeys::FirstName);
    std::string line = first.empty() ? std::string("Officer") : "Officer " + first;
    if (name->text != line) name->text = line;
  }
}

// An equality test, so any other stored value hides the mark.
void FinishedMark::OnFrame() { Show(mark, bl::Store::Instance().GetInt(key) == StoreKeys::LevelUnlocked); }

}  // namespace content
