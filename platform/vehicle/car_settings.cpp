/*
 * Keeps the mobile controller mode in one file-level variable behind static methods, so every
 * caller reads and writes the same value. No lock guards it.
 */
#include "platform/vehicle/car_settings.h"

#include <string>

#include "engine/core/log.h"

namespace bl {

namespace {
MobileController g_mode = MobileController::TouchScreen;
}

void CarSettings::SetMobileController(int mode) {
  // The range is checked before the cast, so -1 or 3 never becomes a mode without a name.
  if (mode < 0 || mode > 2) {
    Log::Error("Car controller mode " + std::to_string(mode) + " is not 0, 1 or 2; kept " + Name(g_mode));
    return;
  }
  g_mode = static_cast<MobileController>(mode);
  Log::Info(std::string("Car controller mode set to ") + Name(g_mode) + " (" + std::to_string(mode) + ")");
}

MobileController CarSettings::Mobile() { return g_mode; }

const char* CarSettings::Name(MobileController mode) {
  switch (mode) {
    case MobileController::TouchScreen: return "touch screen";
    case MobileController::Gyro: return "gyro";
    case MobileController::SteeringWheel: return "steering wheel";
  }
  return "touch screen";
}

void CarSettings::Reset() { g_mode = MobileController::TouchScreen; }

}  // namespace bl
