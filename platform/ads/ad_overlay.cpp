/*
 * Draws the ad network's banners, full-screen card and consent dialog as UI objects on a canvas of
 * their own. Ensure finds or builds the root, OnCreate builds the card and dialog hidden, and Sync
 * copies the network's snapshot onto them, adding banner nodes as needed. The buttons only pass
 * presses to the network, whose new state shows at the next Sync. Nodes are kept and reused, and
 * Sync writes most values only when they differ.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/ui/ui.h"
#include "platform/ads/ad_network.h"

namespace bl {

namespace {

// With both anchors at one point, `size` is the node's full size; with anchors spanning the
// parent, as in Fill, a zero size matches the parent.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                 Vector2 position, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->layer = Layers::kUI;
  UiRect* r = o->AddComponent<UiRect>();
  r->SetAnchors(anchorMin, anchorMax);
  r->SetPivot(pivot);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(position);
  return o;
}

// Fills its parent.
GameObject* Fill(GameObject* parent, const std::string& name) {
  return Node(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Text* Label(GameObject* parent, const std::string& name, float fontSize, Color color) {
  Text* t = Fill(parent, name)->AddComponent<Text>();
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

Image* Panel(GameObject* o, Color color, bool takesTaps) {
  Image* i = o->AddComponent<Image>();
  i->color = color;
  i->hitTest = takesTaps;
  return i;
}

// The label is the button's first child, which is how OnCreate finds the close button's text
// again.
Button* TextButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& text, std::function<void()> onClick) {
  GameObject* o = Node(parent, name, anchor, anchor, {0.5f, 0.5f}, position, size);
  Panel(o, Color{0.95f, 0.95f, 0.95f, 1}, true);
  Button* b = o->AddComponent<Button>();
  b->AddClick(std::move(onClick));
  Label(o, "Label", 28, Color{0.1f, 0.1f, 0.1f, 1})->text = text;
  return b;
}

// Sync runs every frame, so an unchanged string is not assigned again.
void SetText(Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

void SetActive(GameObject* o, bool active) {
  if (o && o->ActiveSelf() != active) o->SetActive(active);
}

}  // namespace

AdOverlay* AdOverlay::Ensure() {
  if (!Ui::System()) return nullptr;
  // The root is kept across scene loads, so it is looked for among the persistent roots. One
  // already being destroyed is passed over and a new overlay is built.
  for (GameObject* root : Scenes::Persistent().Roots())
    if (root->name == "AdOverlay" && !root->IsDestroying())
      if (auto* o = root->GetComponent<AdOverlay>()) return o;
  GameObject* root = GameObject::Create("AdOverlay");
  root->layer = Layers::kUI;
  GameObject::KeepAcrossLoads(root);
  root->AddComponent<UiRect>();
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas->scaleWithScreen = false;  // one canvas unit per screen pixel, like the ad network's rectangles
  canvas->Refresh();
  // Added last, so the rect and canvas are in place for the nodes the overlay hangs below itself.
  return root->AddComponent<AdOverlay>();
}

void AdOverlay::OnCreate() {
  card_ = Fill(gameObject, "AdCard");
  Panel(card_, Color{0.08f, 0.1f, 0.16f, 1}, true);
  // The whole card is a button that reports an ad click; the close button is a separate node on
  // top of it.
  card_->AddComponent<Button>()->AddClick([] {
    if (AdNetwork* net = AdNetwork::Get()) net->PressAd();
  });
  cardTitle_ = Label(Node(card_, "AdFormat", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 80}),
                     "Text", 48, Color::White());
  countdown_ = Label(Node(card_, "AdCountdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {900, 50}),
                     "Text", 30, Color{0.8f, 0.85f, 0.9f, 1});
  // Anchored to the top right corner: a 140x56 button centred 90 left and 50 down leaves 20 units
  // free at the side and 22 above.
  close_ = TextButton(card_, "AdClose", {1, 1}, {-90, -50}, {140, 56}, "Close", [] {
    if (AdNetwork* net = AdNetwork::Get()) net->PressClose();
  });
  closeLabel_ = close_->gameObject->transform.Children()[0]->gameObject->GetComponent<Text>();
  card_->SetActive(false);

  // Created after the card, so as the later sibling it draws over it.
  consent_ = Fill(gameObject, "ConsentDialog");
  Panel(consent_, Color{0, 0, 0, 0.6f}, true);
  GameObject* box = Node(consent_, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 360});
  Panel(box, Color{0.97f, 0.97f, 0.97f, 1}, true);
  consentTitle_ = Label(Node(box, "Title", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -24}, {660, 60}), "Text", 36,
                        Color{0.1f, 0.1f, 0.1f, 1});
  consentText_ = Label(Node(box, "Body", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {660, 140}), "Text", 24,
                       Color{0.2f, 0.2f, 0.2f, 1});
  TextButton(box, "ConsentAgree", {0.5f, 0}, {150, 60}, {240, 64}, "Consent", [] {
    if (AdNetwork* net = AdNetwork::Get()) net->AnswerConsent(true);
  });
  TextButton(box, "ConsentDecline", {0.5f, 0}, {-150, 60}, {240, 64}, "Do not consent", [] {
    if (AdNetwork* net = AdNetwork::Get()) net->AnswerConsent(false);
  });
  consent_->SetActive(false);
}

GameObject* AdOverlay::Banner(size_t i) {
  // Fills the pool up to index i, so a node's place in banners_ matches its number: asking for 2
  // with an empty pool makes three.
  while (banners_.size() <= i) {
    // Anchors and pivot at the bottom left match the origin of the network's banner rectangles, so
    // Sync can use their x and y as they are.
    GameObject* b = Node(gameObject, "AdBanner_" + std::to_string(banners_.size()), {0, 0}, {0, 0}, {0, 0}, {0, 0},
                         {320, 50});
    Panel(b, Color{1, 0.93f, 0.6f, 1}, false);
    Label(b, "Label", 18, Color{0.2f, 0.2f, 0.2f, 1});
    // Banners draw under the card and the dialog.
    b->transform.SetSiblingIndex(static_cast<int>(banners_.size()));
    banners_.push_back(b);
  }
  return banners_[i];
}

void AdOverlay::Sync() {
  AdNetwork* net = AdNetwork::Get();
  // Without a network the overlay keeps showing what it last had.
  if (!net) return;
  AdScreen s = net->Screen();
  for (size_t i = 0; i < s.banners.size(); ++i) {
    const BannerOnScreen& b = s.banners[i];
    GameObject* o = Banner(i);
    SetActive(o, true);
    UiRect* r = UiRect::Of(o);
    if (r->AnchoredPosition() != Vector2{b.rect.x, b.rect.y}) r->SetAnchoredPosition({b.rect.x, b.rect.y});
    if (r->SizeDelta() != Vector2{b.rect.width, b.rect.height}) r->SetSizeDelta({b.rect.width, b.rect.height});
    SetText(o->transform.Children()[0]->gameObject->GetComponent<Text>(), b.label);
  }
  // Surplus nodes are hidden and kept, ready for when the number of banners grows again.
  for (size_t i = s.banners.size(); i < banners_.size(); ++i) SetActive(banners_[i], false);

  SetActive(card_, s.card.has_value());
  if (s.card) {
    SetText(cardTitle_, s.card->title);
    // Rounds up, so 1.2 s left reads 2. The small subtraction keeps 1.0000001 from reading 2, and
    // matches the network's tolerance: the count reaches 0 in the same Sync that enables the close
    // button.
    int left = static_cast<int>(std::ceil(s.card->secondsLeft - 1e-6));
    SetText(countdown_, left > 0 ? "Ad ends in " + std::to_string(left) : "Ad finished");
    close_->interactable = s.card->closable;
    SetText(closeLabel_, s.card->closable ? "Close" : std::to_string(left));
  }
  SetActive(consent_, s.consent.has_value());
  if (s.consent) {
    SetText(consentTitle_, s.consent->title);
    SetText(consentText_, s.consent->text);
  }
}

void AdOverlay::OnAfterFrame() { Sync(); }

}  // namespace bl
