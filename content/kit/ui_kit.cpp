/*
 * Builds menu and HUD objects in steps: UiObject makes a game object on the UI layer, Rect gives
 * it a size and a place, and the label, picture, button and input builders add their components on
 * top of Rect. Canvas and Panel add their own UiRect instead of going through Rect. The returned
 * object or component is the caller's handle for further changes. DesktopKeys stands apart and has
 * to run after the buttons it names exist, because it looks their paths up once, during the call.
 */
#include "content/kit/ui_kit.h"

#include "engine/core/core.h"
#include "engine/core/layers.h"
#include "engine/input/key.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace kit {

namespace {
// MenuCamera and DesktopKeys don't come through here, so their objects keep the layer that Create
// gives them.
bl::GameObject* UiObject(const std::string& name, bl::GameObject* parent) {
  bl::GameObject* o = bl::GameObject::Create(name, parent);
  o->layer = bl::Layers::kUI;
  return o;
}
}  // namespace

bl::GameObject* MenuCamera(bl::Color background) {
  bl::GameObject* cam = bl::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<bl::Camera>()->background = background;
  return cam;
}

bl::GameObject* Canvas(const std::string& name, int sortOrder, bl::GameObject* parent) {
  bl::GameObject* o = UiObject(name, parent);
  o->AddComponent<bl::UiRect>();
  auto* c = o->AddComponent<bl::Canvas>();
  c->sortOrder = sortOrder;
  c->referenceResolution = {1280, 720};
  // Refresh comes last so that it runs with the sort order and reference resolution already set.
  c->Refresh();
  return o;
}

bl::GameObject* Panel(bl::GameObject* parent, const std::string& name, bl::Color background) {
  bl::GameObject* o = UiObject(name, parent);
  auto* r = o->AddComponent<bl::UiRect>();
  // The anchors sit on opposite corners of the parent, so a zero size delta leaves the panel as
  // large as the parent.
  r->SetAnchors({0, 0}, {1, 1});
  r->SetPivot({0.5f, 0.5f});
  r->SetSizeDelta({0, 0});
  r->SetAnchoredPosition({0, 0});
  if (background.a > 0) {
    auto* img = o->AddComponent<bl::Image>();
    img->color = background;
  }
  return o;
}

bl::GameObject* Rect(bl::GameObject* parent, const std::string& name, bl::Vector2 anchor, bl::Vector2 pos,
                     bl::Vector2 size) {
  bl::GameObject* o = UiObject(name, parent);
  auto* r = o->AddComponent<bl::UiRect>();
  // Both anchors are the same point, so the size delta is the size itself. With kTopRight, pos
  // (-100, -40) and size (160, 60) the rectangle spans 20 to 180 left of the parent's right edge
  // and 10 to 70 below its top.
  r->SetAnchors(anchor, anchor);
  r->SetPivot({0.5f, 0.5f});
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}

bl::Text* Label(bl::GameObject* parent, const std::string& name, const std::string& text, bl::Vector2 anchor,
                bl::Vector2 pos, bl::Vector2 size, float fontSize, bl::Color color) {
  auto* t = Rect(parent, name, anchor, pos, size)->AddComponent<bl::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

bl::Image* Picture(bl::GameObject* parent, const std::string& name, const std::string& sprite, bl::Vector2 anchor,
                   bl::Vector2 pos, bl::Vector2 size, bl::Color color) {
  auto* img = Rect(parent, name, anchor, pos, size)->AddComponent<bl::Image>();
  img->color = color;
  if (!sprite.empty()) img->SetSprite(sprite);
  return img;
}

bl::Button* MakeButton(bl::GameObject* parent, const std::string& name, const std::string& caption,
                       bl::Vector2 anchor, bl::Vector2 pos, bl::Vector2 size, std::function<void()> onClick,
                       bl::Color color) {
  bl::GameObject* o = Rect(parent, name, anchor, pos, size);
  auto* img = o->AddComponent<bl::Image>();
  img->color = color;
  auto* b = o->AddComponent<bl::Button>();
  if (onClick) b->AddClick(std::move(onClick));
  // The caption's box is as large as the button and its font follows the height: a button 60 high
  // gets size 27.
  if (!caption.empty()) Label(o, "Caption", caption, kCentre, {0, 0}, size, size.y * 0.45f);
  return b;
}

void DesktopKeys(const std::vector<KeyBinding>& bindings) {
  auto* keys = bl::GameObject::Create("Desktop_Keys")->AddComponent<bl::ShortcutKeys>();
  for (const KeyBinding& kb : bindings) {
    std::vector<bl::Key> codes;
    for (const std::string& k : kb.keys) codes.push_back(bl::KeyFromName(k));
    std::vector<bl::Button*> buttons;
    for (const std::string& path : kb.paths) {
      // A missing object and an object without a Button end in the same log line; the binding goes
      // on with the buttons found, in the order of the paths.
      bl::GameObject* o = bl::GameObject::FindAny(path);
      bl::Button* b = o ? o->GetComponent<bl::Button>() : nullptr;
      if (b)
        buttons.push_back(b);
      else
        bl::Log::Error("Desktop keys: no button at " + path);
    }
    keys->Bind(std::move(codes), std::move(buttons), kb.notWhileTyping);
  }
}

bl::InputField* Input(bl::GameObject* parent, const std::string& name, const std::string& hint, bl::Vector2 anchor,
                      bl::Vector2 pos, bl::Vector2 size) {
  bl::GameObject* o = Rect(parent, name, anchor, pos, size);
  auto* back = o->AddComponent<bl::Image>();
  back->color = bl::Color(1, 1, 1, 0.9f);
  // The hint is centred 16 above the field's top edge, so its 24 high box covers 4 to 28 above the
  // field.
  Label(o, "Hint", hint, kTopLeft, {size.x * 0.5f, 16}, {size.x, 24}, 18, bl::Color(0.8f, 0.86f, 0.95f, 1));
  auto* field = o->AddComponent<bl::InputField>();
  field->textComponent = Label(o, "Text", "", kCentre, {0, -4}, size, size.y * 0.45f, bl::Color::Black());
  field->frame = back;
  return field;
}

bl::Text* IconLabel(bl::GameObject* parent, const std::string& name, const std::string& sprite,
                    const std::string& text, bl::Vector2 anchor, bl::Vector2 pos, bl::Vector2 size, float fontSize,
                    bl::Color color) {
  bl::GameObject* row = Rect(parent, name, anchor, pos, size);
  float icon = size.y * 0.9f;
  Picture(row, "Icon", sprite, {0, 0.5f}, {icon / 2, 0}, {icon, icon})->hitTest = false;
  // The text takes what the icon and a gap of 8 leave. In a 260x50 row the icon is 45 wide, so the
  // text is 207 wide and centred at 156.5.
  bl::Text* t = Label(row, "Text", text, {0, 0.5f}, {icon + 8 + (size.x - icon - 8) / 2, 0},
                      {size.x - icon - 8, size.y}, fontSize, color);
  t->alignment = bl::Text::Align::Left;
  return t;
}

void RewardLine(bl::GameObject* panel, const std::vector<std::pair<std::string, std::string>>& items,
                bl::Vector2 pos) {
  const float width = 260, gap = 30;
  // Centre of the first item, with the whole row centred on pos.x. Two items take 550, so at pos.x
  // 0 they sit at -145 and 145.
  float x = pos.x - (items.size() * width + (items.size() - 1) * gap) / 2 + width / 2;
  for (size_t i = 0; i < items.size(); ++i, x += width + gap)
    IconLabel(panel, "Reward_" + std::to_string(i), items[i].first, items[i].second, kCentre, {x, pos.y},
              {width, 50}, 36, kGoldText);
}

}  // namespace kit
