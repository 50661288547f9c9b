// Every key the game stores, with the codes stored under them.
//
// Each script that reads or writes the store takes its key from here, so no
// key is typed twice. Absent keys read as 0 / "" unless a default is named.
// The codes are the game's own: a saved profile is 33, an accepted privacy
// policy and the last level of either mode are 4; unlocks and auto-shoot are 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace StoreKeys {

// Profile (main menu).
inline constexpr std::string_view Profile = "prof";         // int, ProfileSaved once saved
inline constexpr std::string_view FirstName = "Name_Farst";  // string, as typed
inline constexpr std::string_view LastName = "Name_Last";    // string, nothing writes it
inline constexpr std::string_view Age = "Age";               // string, as typed
inline constexpr std::string_view Flag = "Falg";             // int, index into the flag arrays
inline constexpr std::string_view Avatar = "Avatar";         // int, index into the avatar arrays
inline constexpr std::string_view Frame = "Frame";           // int, index of the avatar frame

// Privacy gate.
inline constexpr std::string_view PrivacyPolicy = "PP";  // int, PrivacyAccepted once accepted

// Coins.
inline constexpr std::string_view TotalCash = "TotalCash";    // int, first balance
inline constexpr std::string_view TotalCash2 = "TotalCash2";  // int, second balance

// Level progress.
inline constexpr std::string_view UnlockLevelPrefix = "UnlockLevel_";      // + chase level n, int
inline constexpr std::string_view UnlockLevelPCPrefix = "UnlockLevel_PC";  // + parking level n, int
inline constexpr std::string_view ChaseLastLevel = "Blue1";                // int, LastLevelDone
inline constexpr std::string_view ParkingLastLevel = "Blue";               // int, LastLevelDone

// Parking settings.
inline constexpr std::string_view MyControl = "MyControl";  // int: 0 wheel, 1 buttons, 2 tilt
inline constexpr std::string_view Level = "Level";          // string, "0" when the parking list starts

// Shooter settings (only through SaveLoad).
inline constexpr std::string_view Weapon = "Weapon";    // string, weapon tag
inline constexpr std::string_view TouchS = "TouchS";    // float, default 30
inline constexpr std::string_view TouchAS = "TouchAS";  // float, default 14
inline constexpr std::string_view AutoShot = "AutoShot";  // int, AutoShootOn means on

// Codes.
inline constexpr int32_t ProfileSaved = 33;
inline constexpr int32_t PrivacyAccepted = 4;
inline constexpr int32_t LastLevelDone = 4;
inline constexpr int32_t LevelUnlocked = 1;
inline constexpr int32_t AutoShootOn = 1;
inline constexpr int32_t AutoShootOff = 0;

// Defaults that are not the store's own 0 / "".
inline constexpr float TouchSDefault = 30.0f;
inline constexpr float TouchASDefault = 14.0f;

// "UnlockLevel_" + n and "UnlockLevel_PC" + n, n in decimal.
inline std::string UnlockLevel(int level) { return std::string(UnlockLevelPrefix) + std::to_string(level); }
inline std::string UnlockLevelPC(int level) { return std::string(UnlockLevelPCPrefix) + std::to_string(level); }

}  // namespace StoreKeys

// Scene names the game loads by name.
namespace SceneNames {
inline constexpr std::string_view SP0 = "SP0";
inline constexpr std::string_view SP1 = "SP1";
inline constexpr std::string_view PP = "PP";
inline constexpr std::string_view Main = "Main";
inline constexpr std::string_view GamePlay = "Game_Play";
inline constexpr std::string_view GamePlayParking = "Game_Play_P_Parking";
inline constexpr std::string_view ModesSelection = "Modes_Selection";
inline constexpr std::string_view ShooterMenu = "Shooter_Menu";
}  // namespace SceneNames

// Tags (and the barrier's animator parameter) the scene scripts compare.
namespace Tags {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view TrafficCar = "traffic_Car";
inline constexpr std::string_view TrigCar = "trig_Car";
inline constexpr std::string_view Fail = "fail";
inline constexpr std::string_view Finish = "Finish";
inline constexpr std::string_view Car = "Car";
inline constexpr std::string_view Stoper = "stoper";
inline constexpr std::string_view StoperParameter = "stoper";  // animator bool on a barrier's first child
}  // namespace Tags
