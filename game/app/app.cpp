/*
 * Resets the process-wide statics, which otherwise keep their values between scenes.
 */
#include "game/app/app.h"

namespace app_flow {

void ResetStatics() {
  LevelSelection::LevelNo = 0;
  LevelSelection_Police_CarParking::LevelNo = 0;
  Main_menu::ResetStatics();
}

}  // namespace app_flow
