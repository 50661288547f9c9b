/*
 * Looks up the text component on creation, then writes its string directly or drives its string,
 * colour and alpha with tweens. The tween lambdas capture the component pointer, not this object.
 * Without a text component the setters do nothing and the tween methods return a default Tween.
 */
#include "game/framework/base_text.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/graphic.h"

namespace Korvel::UI {

namespace {

// Byte length of the first `count` UTF-8 characters of `s`.
size_t PrefixBytes(const std::string& s, size_t count) {
  size_t i = 0;
  for (size_t n = 0; i < s.size() && n < count; ++n) {
    // Steps over a lead byte, then over its continuation bytes (10xxxxxx), so a cut never splits a
    // character. For "aéb" (1 + 2 + 1 bytes) and a count of 2, i goes to 1, then to 3.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  // Counts the bytes that start a character, which for valid UTF-8 is the same unit PrefixBytes
  // steps by.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void BaseText::OnCreate() {
  textComponent = GetComponent<bl::Text>();
  if (!textComponent) bl::Log::Error("BaseText " + Describe() + " has no text");
}

void BaseText::SetText(std::string_view text) {
  if (textComponent) textComponent->text = std::string(text);
}

void BaseText::SetText(int value) { SetText(std::to_string(value)); }

bl::Tween BaseText::TweenColor(bl::Color to, float duration) {
  bl::Text* t = textComponent;
  if (!t) return {};
  return bl::Tweens::Current()
      .Drive<bl::Color>([t] { return t->color; }, [t](bl::Color c) { t->color = c; }, to, duration)
      .Bind(t);
}

bl::Tween BaseText::TweenFade(float to, float duration) {
  bl::Text* t = textComponent;
  if (!t) return {};
  return bl::Tweens::Current()
      .Drive<float>([t] { return t->Alpha(); }, [t](float a) { t->SetAlpha(a); }, to, duration)
      .Bind(t);
}

bl::Tween BaseText::TweenText(std::string to, float duration) {
  bl::Text* t = textComponent;
  if (!t) return {};
  // Counted here because `to` is moved into the lambda below.
  const size_t total = CharacterCount(to);
  return bl::Tweens::Current()
      .Drive<float>([] { return 0.0f; },
                    [t, to = std::move(to), total](float p) {
                      // The small addend keeps a product that rounds to just under a whole number
                      // from losing a character. With 5 characters, p = 0.5 gives 2.5 and shows 2;
                      // p = 1 shows all 5.
                      size_t shown = static_cast<size_t>(std::floor(p * static_cast<float>(total) + 1e-4f));
                      t->text = to.substr(0, PrefixBytes(to, shown));
                    },
                    1.0f, duration)
      .Bind(t);
}

}  // namespace Korvel::UI
