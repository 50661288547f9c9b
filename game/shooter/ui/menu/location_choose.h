// LocationChoose: the choice of range, a picture and a line of text each.
//
// Shown on RequestMenuLocation. Refreshing (on showing and after each step)
// puts the shown entry's text and picture up. Play asks the loading screen
// for the entry's scene (RequestMenuDownloading with its build index); Back
// returns to the weapon preview. locationIndex keeps its value while the
// menu scene lives.
#pragma once

#include <string>
#include <vector>

#include "game/framework/canvas_element.h"

namespace bl {
class Image;
class Text;
}  // namespace bl

namespace Brassfire::UI::Menu {

struct LocationInfo {
  std::string image;   // sprite name
  int sceneIndex = 0;  // build index of the range's scene
  std::string info;
};

class LocationChoose : public Korvel::UI::CanvasElement {
 public:
  bl::Text* locationInfoText = nullptr;
  bl::Image* locationImage = nullptr;
  std::vector<LocationInfo> locations;
  int locationIndex = 0;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  // Bound to the buttons.
  void OnNext();
  void OnPrevious();
  void OnPlay();
  void OnBack();

 private:
  const LocationInfo* Shown() const;
  void Refresh();
};

}  // namespace Brassfire::UI::Menu
