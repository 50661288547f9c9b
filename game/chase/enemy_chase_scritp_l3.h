#pragma once

#include "engine/core/component.h"

// enemy_Chase_ScritpL3: the catch of levels 2 and 3.
//   level 2: the criminal car stops, the police car brakes (drag 12); 1 s
//     later the scenery changes, at 2 s the driving view goes, and 10 s
//     after the contact the level is complete (no shooting);
//   level 3: both criminal cars stop; at 2 s shooting begins;
//   any other level: only traffic, arrow and siren go.
class enemy_Chase_ScritpL3 : public bl::Component {
 public:
  void OnContactEnter(const bl::Contact& contact) override;

 private:
  bl::Routine Catch();
};
