#pragma once

#include <string>

#include "engine/core/component.h"

// "PP": the privacy gate. Once accepted ("PP" = 4) it passes through to
// "Main" on every start; until then it waits for the accept button.
class P_P : public bl::Component {
 public:
  bl::GameObject* Loading = nullptr;  // the loading overlay

  void OnStart() override;
  void Accepted();
  void Open_Link(const std::string& link);

 private:
  bl::Routine delay_Load();
};
