// game/framework: the shooter layer's shared machinery and the game's stored state.
//
//   Korvel::Event<...>, Handler, Bind   channels with (object, method) handlers,
//                                       raised newest first, no allocation
//   Korvel::Events                      the registry of all 58 channels
//   Korvel::Core::Base                  component base: id-tagged sequences, delayed
//                                       actions, position / fade / colour helpers
//   Korvel::UI::CanvasElement           a panel: Show / Hide with real-time timers
//   Korvel::UI::CanvasManager           subscribes every panel below it, starts them hidden
//   Korvel::UI::BaseButton + ButtonColor / ButtonImage / ButtonScale, BaseText
//   Korvel::Core::TweenManager          tween settings, all tweens paused with the app
//   Brassfire::GameManager              pause / resume / finish / replay / home
//   Korvel::Core::ApplicationManager    app focus and pause, scene loads -> channels
//   Korvel::Core::AutoLoader            start-up initialisers, once per runtime
//   Brassfire::DesiredFrameRate         target frame rate
//   Brassfire::CustomExtensions         WrapAngle and other value helpers
//   Brassfire::SaveLoad                 the four shooter settings in the store
//   StoreKeys, SceneNames, Tags         every stored key and code, scene names, tags
//
// Statics outlive a runtime; tests call Korvel::ResetStatics() between cases.
#pragma once

#include "game/framework/application_manager.h"
#include "game/framework/auto_loader.h"
#include "game/framework/base.h"
#include "game/framework/base_button.h"
#include "game/framework/base_text.h"
#include "game/framework/button_color.h"
#include "game/framework/button_image.h"
#include "game/framework/button_scale.h"
#include "game/framework/canvas_element.h"
#include "game/framework/canvas_manager.h"
#include "game/framework/custom_extensions.h"
#include "game/framework/desired_frame_rate.h"
#include "game/framework/event.h"
#include "game/framework/events.h"
#include "game/framework/game_manager.h"
#include "game/framework/save_load.h"
#include "game/framework/store_keys.h"
#include "game/framework/tween_manager.h"

namespace Korvel {

// Tests only: empties every channel and resets the game-state flags.
void ResetStatics();

}  // namespace Korvel
