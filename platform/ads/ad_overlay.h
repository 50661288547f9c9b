// AdOverlay: draws what the ad network has on screen on a canvas above
// everything else: banners as labelled rectangles of their sizes at their
// placements, a full-screen card with the format, a countdown and a close
// button, and the consent dialog with its two answers. The network makes it
// (on an object that survives loads) once a UI system is installed.
//
// Banners take no taps, so they never cover the game's own buttons; the
// card and the dialog take every tap, as they do on a phone.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace bl {

class GameObject;
class Text;
class Button;

class AdOverlay : public Component {
 public:
  static constexpr int kSortOrder = 30000;
  // The overlay of the current runtime, made on first use; null without a UI system.
  static AdOverlay* Ensure();

  void OnCreate() override;
  void OnAfterFrame() override;
  // Brings the canvas in line with the network's screen now.
  void Sync();

 private:
  GameObject* Banner(size_t i);

  std::vector<GameObject*> banners_;
  GameObject* card_ = nullptr;
  Text* cardTitle_ = nullptr;
  Text* countdown_ = nullptr;
  Button* close_ = nullptr;
  Text* closeLabel_ = nullptr;
  GameObject* consent_ = nullptr;
  Text* consentTitle_ = nullptr;
  Text* consentText_ = nullptr;
};

}  // namespace bl
