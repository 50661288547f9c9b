/*
 * Steps an index through the list of places and keeps the text and picture in line with it. Both
 * the display and Play go through the same bounds check, so neither reads outside the list. Play
 * and Back hand over by raising a request and then hiding.
 */
#include "game/shooter/ui/menu/location_choose.h"

#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/shooter/ui/menu/wrap_index.h"

namespace Brassfire::UI::Menu {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void LocationChoose::Subscribe() { Events::RequestMenuLocation += Bind<&CanvasElement::Show>(this); }
void LocationChoose::Unsubscribe() { Events::RequestMenuLocation -= Bind<&CanvasElement::Show>(this); }

void LocationChoose::OnStartShowing() {
  CanvasElement::OnStartShowing();
  Refresh();
}

// Null means there is no entry to show: an empty list, a negative index, or one past the end, such
// as 3 with three entries. The pointer leads into the vector, so use it at once and do not keep it
// across a change to the list.
const LocationInfo* LocationChoose::Shown() const {
  if (locationIndex < 0 || locationIndex >= static_cast<int>(locations.size())) return nullptr;
  return &locations[static_cast<size_t>(locationIndex)];
}

void LocationChoose::Refresh() {
  const LocationInfo* shown = Shown();
  if (!shown) return;
  if (locationInfoText) locationInfoText->text = shown->info;
  if (locationImage) locationImage->SetSprite(shown->image);
}

void LocationChoose::OnNext() {
  // With three entries, 2 steps on to 0.
  locationIndex = NextIndex(locationIndex, static_cast<int>(locations.size()));
  Refresh();
  Events::MenuClickSound.Call();
}

void LocationChoose::OnPrevious() {
  locationIndex = PreviousIndex(locationIndex, static_cast<int>(locations.size()));
  Refresh();
  Events::MenuClickSound.Call();
}

void LocationChoose::OnPlay() {
  Events::MenuClickSound.Call();
  // With no entry there is no scene to load; the screen stays.
  const LocationInfo* shown = Shown();
  if (!shown) return;
  Events::RequestMenuDownloading.Call(shown->sceneIndex);
  Hide();
}

void LocationChoose::OnBack() {
  Events::MenuClickSound.Call();
  Events::RequestMenuWeapon.Call();
  Hide();
}

}  // namespace Brassfire::UI::Menu
