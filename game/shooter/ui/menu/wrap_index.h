// Stepping through a chooser's list with wrap-around: past the last entry
// to the first, before the first to the last. An empty list stays at 0.
#pragma once

namespace Brassfire::UI::Menu {

inline int NextIndex(int index, int count) {
  if (count <= 0) return 0;
  return index + 1 >= count ? 0 : index + 1;
}

inline int PreviousIndex(int index, int count) {
  if (count <= 0) return 0;
  return index <= 0 ? count - 1 : index - 1;
}

}  // namespace Brassfire::UI::Menu
