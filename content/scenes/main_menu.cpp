// "Main": the hub. Eight panels by index, both level lists, the profile editor.
#include <algorithm>
#include <string>
#include <vector>

#include "content/kit/icons_kit.h"
#include "content/kit/scene_kit.h"
#include "content/kit/sound_kit.h"
#include "content/kit/textures_kit.h"
#include "content/kit/ui_kit.h"
#include "content/scenes/menu_state.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/app/app.h"
#include "game/framework/store_keys.h"
#include "platform/vehicle/vehicle.h"

namespace content {

namespace {

// Five levels give four lockable tiles (levels 1 to 4, counted from zero) and the trophy, hence
// five entries in each vector of LevelList.
constexpr int kLevels = 5;
// Indexes the "flag_N" and "country_N" sprites and kit::CountryName alike, so raising it needs all
// three to exist for the new index. Eight fill two rows of the editor's grid.
constexpr int kFlags = 8;
constexpr int kAvatars = 8;
constexpr int kFrames = 4;
using kit::kGold;
using kit::kGreen;
using kit::kPanel;
using kit::kRed;

// A balance: the coin's picture, the amount, and the coin's name under it.
bl::Text* Coins(bl::GameObject* parent, const std::string& name, bl::Vector2 pos, const char* sprite,
                const char* coinName) {
  // Icon, amount and name are all placed from `pos`. With pos.x = -300 the icon goes to -360 and
  // both texts to -280, so the whole group moves together when `pos` changes.
  kit::Picture(parent, name + "_Icon", sprite, kit::kTopRight, {pos.x - 60, pos.y}, {40, 40})->hitTest = false;
  auto* t = kit::Label(parent, name, "0", kit::kTopRight, {pos.x + 20, pos.y}, {120, 40}, 30);
  t->alignment = bl::Text::Align::Left;
  bl::Text* label = kit::Label(parent, name + "_Name", coinName, kit::kTopRight, {pos.x + 20, pos.y - 32},
                               {120, 24}, 18, bl::Color::Hex(0xaab8d0));
  label->alignment = bl::Text::Align::Left;
  return t;
}

// The two amount labels of one coin bar, handed back so that BuildMain can store them in the
// menu's fields for that panel.
struct CoinTexts {
  bl::Text* cash;
  bl::Text* cash2;
};
// The suffixes differ because the object names follow the menu's fields: the chase list passes
// "1_2" and "_2", which gives coin_Text_Main1_2 and coin_Text_Main2_2. The main panel passes two
// empty ones.
CoinTexts CoinBar(bl::GameObject* panel, const std::string& suffix1, const std::string& suffix2) {
  // Below the top banners, which take the top 50 pixels.
  return {Coins(panel, "coin_Text_Main" + suffix1, {-300, -95}, "coin_cash", kit::kCashName),
          Coins(panel, "coin_Text_Main2" + suffix2, {-100, -95}, "coin_star", kit::kStarName)};
}

// A list of five levels. Level 0 is open from the start and belongs to no
// entry; completing level n stores its key, which opens entry n, so entry n
// is the button of level n + 1 and entry 4 is the trophy for the last level.
struct LevelList {
  // Parallel vectors: index n means the same entry in all three, so whatever adds an entry must
  // push to each of them.
  std::vector<bl::GameObject*> locks, buttons, marks2;
};
// A list entry: its caption in the upper part, so that the lock's word has
// the band below it to itself.
bl::Button* Tile(bl::GameObject* page, const std::string& name, const std::string& caption, bl::Vector2 anchor,
                 bl::Vector2 pos, bl::Vector2 size, std::function<void()> onClick, bl::Color color) {
  // The button's own label stays empty and the caption is a separate one above the band. For a 190
  // by 190 tile the band is 57, the caption box 133 high and the font min(59.85, 38) = 38, limited
  // by the width; for the 300 by 110 trophy it is min(34.65, 60), limited by the height.
  bl::Button* b = kit::MakeButton(page, name, "", anchor, pos, size, std::move(onClick), color);
  float band = size.y * 0.3f;
  kit::Label(b->gameObject, "Caption", caption, kit::kTop, {0, -(size.y - band) * 0.5f},
             {size.x - 16, size.y - band}, std::min((size.y - band) * 0.45f, size.x * 0.2f));
  return b;
}
// Dims the entry a little and says LOCKED in the band under the caption.
bl::GameObject* Lock(bl::GameObject* parent, bl::Vector2 size) {
  bl::GameObject* lock = kit::Rect(parent, "Lock", kit::kCentre, {0, 0}, size);
  auto* img = lock->AddComponent<bl::Image>();
  img->color = bl::Color(0, 0, 0, 0.35f);
  // The overlay takes no taps, so it does not block the button under it; what keeps a locked entry
  // shut is `interactable`, which BuildLevelList clears.
  img->hitTest = false;
  // The same share of the height that Tile keeps free; change both together or the word runs into
  // the caption. A height of 110 gives a band of 33 and a font of 19.8.
  float band = size.y * 0.3f;
  kit::Label(lock, "Text", "LOCKED", kit::kBottom, {0, band * 0.5f}, {size.x - 16, band}, band * 0.6f,
             bl::Color::Hex(0xffb0b0));
  return lock;
}
// A ring in the top right corner, opposite the tick that Finished puts at the top left, so that
// both can show on one tile. The object is returned for the list's `marks2`.
bl::GameObject* Mark(bl::GameObject* parent) {
  bl::Image* mark = kit::Picture(parent, "Mark", "ring", kit::kTopRight, {-20, -20}, {30, 30}, bl::Color::Hex(0x8fa8cc));
  mark->hitTest = false;
  return mark->gameObject;
}
// A tick in the tile's corner once its level has been finished.
void Finished(bl::GameObject* tile, std::string key) {
  bl::Image* tick = kit::Picture(tile, "Finished", "check", kit::kTopLeft, {26, -26}, {36, 36}, bl::Color::Hex(0x9dffb0));
  tick->hitTest = false;
  tick->gameObject->SetActive(false);  // until the list shows and looks
  // The component goes on the tile and not on the tick, because the tick's own object starts
  // inactive and has to be switched on from outside.
  auto* mark = tile->AddComponent<FinishedMark>();
  mark->key = std::move(key);
  mark->mark = tick->gameObject;
}

// Builds the tiles in level order and the trophy last, since the position in the returned vectors
// is what ties an entry to its level. `select` gets the level counted from zero; `finishedKey`
// turns a level into the store key its tick looks at.
LevelList BuildLevelList(bl::GameObject* page, const std::string& title, const std::function<void(int)>& select,
                         const std::function<std::string(int)>& finishedKey) {
  kit::Label(page, "Title", title, kit::kTop, {0, -100}, {800, 60}, 44);
  LevelList list;
  for (int level = 0; level < kLevels; ++level) {
    // Puts the five tiles at -440, -220, 0, 220 and 440, centred on the page with a gap of 30
    // between tiles 190 wide. Another number of levels needs another start value to stay centred.
    float x = -440.0f + 220.0f * level;
    // The lambda copies `select`: the parameter is a reference that may be gone by the time the
    // button is pressed.
    bl::Button* b = Tile(page, "LevelSelect_" + std::to_string(level), "Level " + std::to_string(level + 1),
                         kit::kCentre, {x, 20}, {190, 190}, [select, level] { select(level); }, bl::Color::Hex(0x2d6cdf));
    Finished(b->gameObject, finishedKey(level));
    // Level 0 has its tick by now but gets no lock and no place in the vectors. Leaving it out is
    // what puts the tile of level 1 at index 0.
    if (level == 0) continue;
    // Without this a tap would still choose the level, as the lock drawn over the tile lets taps
    // through.
    b->interactable = false;
    list.buttons.push_back(b->gameObject);
    list.locks.push_back(Lock(b->gameObject, {190, 190}));
    list.marks2.push_back(Mark(b->gameObject));
  }
  // No level follows the last one, so the trophy selects level 4 again. Pushed after the four
  // tiles, it becomes index 4, the entry that the last level's key opens.
  bl::Button* trophy = Tile(page, "Trophy", "Champion", kit::kBottom, {0, 170}, {300, 110},
                            [select] { select(kLevels - 1); }, bl::Color::Hex(0xb8860b));
  trophy->interactable = false;
  list.buttons.push_back(trophy->gameObject);
  list.locks.push_back(Lock(trophy->gameObject, {300, 110}));
  list.marks2.push_back(Mark(trophy->gameObject));
  return list;
}

// A list panel: the page with its entries, coins and back button, and the
// loading overlay shown when a level is chosen. Names end in `suffix`.
struct ListPanel {
  // `page` and `loading` are siblings under the panel, so the page can be hidden while the overlay
  // shows.
  bl::GameObject* page;
  bl::GameObject* loading;
  LevelList entries;
  CoinTexts coins;
};
// Shared by both modes, which differ only in what is passed in: the titles and suffixes, the two
// callbacks and the key function. It returns the pieces instead of storing them, because the two
// selection components have differently named fields.
ListPanel BuildListPanel(bl::GameObject* panel, const std::string& title, const std::string& suffix,
                         const std::string& coinSuffix1, const std::string& coinSuffix2,
                         const std::function<void(int)>& select, std::function<void()> back,
                         const std::function<std::string(int)>& finishedKey) {
  ListPanel out;
  out.page = kit::Panel(panel, "LevelPanel" + suffix);
  out.entries = BuildLevelList(out.page, title, select, finishedKey);
  out.coins = CoinBar(out.page, coinSuffix1, coinSuffix2);
  kit::MakeButton(out.page, "Levels_Back", "Back", kit::kBottomLeft, {140, 60}, {220, 64}, std::move(back));
  out.loading = kit::Panel(panel, "LoadingPanel" + suffix, bl::Color(0, 0, 0, 0.8f));
  kit::Label(out.loading, "Text", "Loading " + title + "...", kit::kCentre, {0, 0}, {700, 60}, 40);
  out.loading->SetActive(false);
  return out;
}

// Declared here for BuildMain and defined after it. Both unnamed namespaces in this file are one
// and the same, so the definition below matches this declaration.
void BuildProfileEditor(bl::GameObject* panel, Main_menu* menu);

// The officer's card on the main panel: avatar in its frame, flag, name, and
// the way back into the editor.
void ProfileCardOn(bl::GameObject* panel, Main_menu* menu) {
  bl::GameObject* card = kit::Rect(panel, "Profile_Card", kit::kTopLeft, {160, -215}, {260, 230});
  card->AddComponent<bl::Image>()->color = bl::Color::Hex(0x0f2140);
  // The component is given pointers to the three pictures and the label; the sprites numbered 0
  // and the empty name are only what they start with.
  auto* show = card->AddComponent<ProfileCard>();
  show->avatar = kit::Picture(card, "Avatar", "avatar_0", kit::kTop, {-55, -60}, {96, 96});
  // Same centre as the avatar but 108 against 96 wide, so the frame reaches 6 pixels past it on
  // each side. Move or resize the two together.
  show->frame = kit::Picture(card, "Frame", "frame_0", kit::kTop, {-55, -60}, {108, 108});
  show->flag = kit::Picture(card, "Flag", "flag_0", kit::kTop, {65, -45}, {90, 58});
  show->name = kit::Label(card, "Name", "", kit::kTop, {0, -135}, {240, 34}, 24);
  for (bl::Image* i : {show->avatar, show->frame, show->flag}) i->hitTest = false;
  kit::MakeButton(card, "Profile_Edit", "Edit profile", kit::kBottom, {0, 32}, {200, 46}, [menu] {
    menu->Click_Play();
    menu->Profile_Edit();
  });
}

// The settings: each row's picture shows the state, the chosen button is lit.
void SettingsState(bl::GameObject* p5, Main_menu* menu) {
  // Adds a picture and a StatePicture for one settings row. The state is passed as a function
  // rather than a value, so it can be asked again after a button changes it. The slash is a child
  // of the icon and moves with it.
  auto picture = [p5](const char* name, const char* icon, float y, std::function<bool()> isOn) {
    bl::Image* img = kit::Picture(p5, name, icon, kit::kCentre, {-530, y}, {48, 48});
    img->hitTest = false;
    auto* state = p5->AddComponent<StatePicture>();
    state->image = img;
    state->slash = kit::Picture(img->gameObject, "Off", "icon_off", kit::kCentre, {0, 0}, {52, 52})->gameObject;
    state->isOn = std::move(isOn);
  };
  // Reads the volume through the menu at each call, so it follows later changes. On means any
  // volume above zero, and a missing sound counts as off.
  auto soundOn = [menu] { return menu->Click_Sound && menu->Click_Sound->volume > 0; };
  auto musicOn = [menu] { return menu->BG_Music && menu->BG_Music->volume > 0; };
  picture("Sound_State", "icon_sound", 190, soundOn);
  picture("Music_State", "icon_music", 100, musicOn);
  auto* choices = p5->AddComponent<ChoiceHighlight>();
  // The result of Find is used at once, so each button must already be on the panel under exactly
  // this name. That is why BuildMain calls SettingsState after making the On, Off and control
  // buttons; renaming one there means renaming it here.
  auto find = [p5](const char* name) { return p5->transform.Find(name)->gameObject; };
  choices->Add(find("Sounds_ONN"), soundOn);
  // The negation of the same test, so exactly one button of the pair counts as chosen at a time.
  choices->Add(find("Sounds_OFF"), [soundOn] { return !soundOn(); });
  choices->Add(find("BG_Music_ONN"), musicOn);
  choices->Add(find("BG_Music_OFF"), [musicOn] { return !musicOn(); });
  const std::pair<const char*, bl::MobileController> schemes[] = {{"Steering", bl::MobileController::SteeringWheel},
                                                                 {"Tilt", bl::MobileController::Gyro},
                                                                 {"Buttons", bl::MobileController::TouchScreen}};
  // The mode is copied into each lambda with an initialiser, since a structured binding cannot be
  // captured by its plain name before C++20.
  for (const auto& [name, mode] : schemes)
    choices->Add(find(name), [mode = mode] { return bl::CarSettings::Mobile() == mode; });
}

}  // namespace

// Builds the whole menu at once: the menu component and its sounds, eight panels, then the
// contents of each, wired to the component that owns it. Panels are hidden only when everything is
// in place, and moving between them later is a matter of switching them on and off.
void BuildMain(bl::Scene& /*scene*/) {
  kit::RegisterGameTextures();
  kit::MenuCamera(bl::Color::Hex(0x0d1a30));

  bl::GameObject* root = bl::GameObject::Create("Main_menu");
  auto* menu = root->AddComponent<Main_menu>();
  menu->BG_Music = kit::Sound(root, "BG_Music", "engine", true, 0.5f, true);
  menu->Click_Sound = kit::Sound(root, "Click_Sound", "click", false, 0.5f, false);

  bl::GameObject* canvas = kit::Canvas("Canvas");
  kit::Panel(canvas, "Background", bl::Color::Hex(0x0d1a30));
  std::vector<bl::GameObject*> panels;
  // The index is both the panel's place in `menu->Panels` and the end of its name, which the key
  // paths at the end of this function spell out. Reordering panels therefore affects the menu's
  // own indexing and those paths.
  for (int i = 0; i < 8; ++i) panels.push_back(kit::Panel(canvas, "Panels_" + std::to_string(i), kPanel));
  menu->Panels = panels;
  // Turns a member function of the menu into a button callback that plays the click first and then
  // calls it. The pointer and the operation are captured by value, so the callback stays usable
  // after BuildMain returns.
  auto click = [menu](auto op) { return [menu, op] { menu->Click_Play(); (menu->*op)(); }; };

  // 0: main menu.
  bl::GameObject* p0 = panels[0];
  kit::Label(p0, "Title", "BLUELIGHT", kit::kTop, {0, -160}, {900, 120}, 96, bl::Color::Hex(0x5ab0ff));
  CoinTexts c0 = CoinBar(p0, "", "");
  menu->coin_Text_Main = c0.cash;
  menu->coin_Text_Main2 = c0.cash2;
  ProfileCardOn(p0, menu);
  kit::MakeButton(p0, "Play", "PLAY", kit::kCentre, {0, 10}, {360, 100}, click(&Main_menu::Play), kGreen);
  kit::MakeButton(p0, "Setting_panel", "Settings", kit::kCentre, {-200, -120}, {300, 80},
                  click(&Main_menu::Setting_panel));
  kit::MakeButton(p0, "Exit_panel", "Exit", kit::kCentre, {200, -120}, {300, 80}, click(&Main_menu::Exit_panel), kRed);
  kit::MakeButton(p0, "RateUs", "Rate us", kit::kBottomLeft, {140, 60}, {220, 64}, click(&Main_menu::RateUs));
  // Open_Link takes an argument, and `click` only fits operations without one, hence a lambda of
  // its own.
  kit::MakeButton(p0, "Open_Link", "Privacy", kit::kBottomRight, {-140, 60}, {220, 64},
                  [menu] { menu->Open_Link("https://bluelight.example/privacy"); });

  // 1 and 6: the two level lists (chase first, parking second). Each list
  // starts (and opens its entries) the first time its panel shows.
  auto* chase = panels[1]->AddComponent<LevelSelection>();
  // The selection component is made before its list so that the tiles can capture it; its fields
  // are filled from the result just below. The key function decides whose progress the ticks show:
  // UnlockLevel here, UnlockLevelPC for parking.
  ListPanel cl = BuildListPanel(panels[1], "Police Chase", "", "1_2", "_2", [chase](int n) { chase->LevelSelect(n); },
                                click(&Main_menu::Levels_Back), StoreKeys::UnlockLevel);
  chase->LevelPanel = cl.page;
  chase->LoadingPanel = cl.loading;
  // These three must come from the same LevelList, as index n names one entry in all of them: its
  // lock, its button and its ring.
  chase->Lockbtn = cl.entries.locks;
  chase->UnLockbtn = cl.entries.buttons;
  chase->UnLockbtn2 = cl.entries.marks2;
  menu->coin_Text_Main1_2 = cl.coins.cash;
  menu->coin_Text_Main2_2 = cl.coins.cash2;

  auto* parking = panels[6]->AddComponent<LevelSelection_Police_CarParking>();
  ListPanel pl = BuildListPanel(panels[6], "Car Parking", "_PC", "1_3", "_3",
                                [parking](int n) { parking->LevelSelect(n); },
                                [menu, parking] {
                                  // Back belongs to the parking list and not to the menu, so
                                  // `click` cannot wrap it and the sound is played by hand.
                                  menu->Click_Play();
                                  parking->Back();
                                },
                                StoreKeys::UnlockLevelPC);
  parking->LevelPanel_PC = pl.page;
  parking->LoadingPanel_PC = pl.loading;
  parking->Lockbtn_PC = pl.entries.locks;
  parking->UnLockbtn_PC = pl.entries.buttons;
  parking->UnLockbtn2_PC = pl.entries.marks2;
  menu->coin_Text_Main1_3 = pl.coins.cash;
  menu->coin_Text_Main2_3 = pl.coins.cash2;

  // 2: loading overlay.
  kit::Label(panels[2], "Text", "Loading...", kit::kCentre, {0, 0}, {600, 60}, 44);

  // 3: mode selection.
  kit::Label(panels[3], "Title", "Choose a mode", kit::kTop, {0, -80}, {800, 60}, 48);
  kit::MakeButton(panels[3], "M1_", "Police Chase", kit::kCentre, {-400, 0}, {360, 130}, click(&Main_menu::M1_),
                  bl::Color::Hex(0x2d6cdf));
  kit::MakeButton(panels[3], "M2_", "Car Parking", kit::kCentre, {0, 0}, {360, 130}, click(&Main_menu::M2_),
                  bl::Color::Hex(0x7a4fd6));
  kit::MakeButton(panels[3], "M3_", "Shooting range", kit::kCentre, {400, 0}, {360, 130}, click(&Main_menu::M3_),
                  bl::Color::Hex(0xb8602d));
  kit::MakeButton(panels[3], "Mode_Back", "Back", kit::kBottomLeft, {140, 60}, {220, 64}, click(&Main_menu::Mode_Back));

  // 4: exit confirmation.
  kit::Label(panels[4], "Question", "Leave the force already?", kit::kCentre, {0, 130}, {900, 60}, 44);
  // The object names of the dialog buttons are also used as paths in the key table below, such as
  // "Canvas/Panels_4/Exit_Yes", so a rename must be made in both places.
  kit::MakeButton(panels[4], "Exit_Yes", "Yes", kit::kCentre, {-160, 10}, {260, 90}, click(&Main_menu::Exit_Yes), kRed);
  kit::MakeButton(panels[4], "Exit_NO", "No", kit::kCentre, {160, 10}, {260, 90}, click(&Main_menu::Exit_NO), kGreen);

  // 5: settings.
  bl::GameObject* p5 = panels[5];
  kit::Label(p5, "Title", "Settings", kit::kTop, {0, -70}, {800, 60}, 48);
  kit::Label(p5, "SoundLabel", "Sound", kit::kCentre, {-380, 190}, {240, 50}, 32);
  kit::MakeButton(p5, "Sounds_ONN", "On", kit::kCentre, {-120, 190}, {180, 64}, click(&Main_menu::Sounds_ONN), kGreen);
  kit::MakeButton(p5, "Sounds_OFF", "Off", kit::kCentre, {80, 190}, {180, 64}, click(&Main_menu::Sounds_OFF), kRed);
  kit::Label(p5, "MusicLabel", "Music", kit::kCentre, {-380, 100}, {240, 50}, 32);
  kit::MakeButton(p5, "BG_Music_ONN", "On", kit::kCentre, {-120, 100}, {180, 64}, click(&Main_menu::BG_Music_ONN), kGreen);
  kit::MakeButton(p5, "BG_Music_OFF", "Off", kit::kCentre, {80, 100}, {180, 64}, click(&Main_menu::BG_Music_OFF), kRed);
  kit::Label(p5, "ControlsLabel", "Car controls", kit::kCentre, {-380, 0}, {240, 50}, 32);
  kit::MakeButton(p5, "Steering", "Wheel", kit::kCentre, {-120, 0}, {180, 64}, click(&Main_menu::Steering));
  kit::MakeButton(p5, "Tilt", "Tilt", kit::kCentre, {80, 0}, {180, 64}, click(&Main_menu::Tilt));
  kit::MakeButton(p5, "Buttons", "Buttons", kit::kCentre, {280, 0}, {180, 64}, click(&Main_menu::Buttons));
  SettingsState(p5, menu);
  kit::MakeButton(p5, "Setting_Save", "Save", kit::kBottom, {0, 80}, {300, 80}, click(&Main_menu::Setting_Save), kGreen);

  // 7: profile creation.
  BuildProfileEditor(panels[7], menu);
  // Panels 0 and 7 are left out and stay active, so this function does not itself choose between
  // the main panel and the profile editor.
  for (int i = 1; i <= 6; ++i) panels[i]->SetActive(false);

  // Escape goes back (from the main panel: to the exit question); Return
  // takes the dialog's choice, unless a text field has the keys.
  kit::DesktopKeys({
      {{"Escape"},
       {"Canvas/Panels_4/Exit_NO", "Canvas/Panels_5/Setting_Save", "Canvas/Panels_1/LevelPanel/Levels_Back",
        "Canvas/Panels_6/LevelPanel_PC/Levels_Back", "Canvas/Panels_3/Mode_Back", "Canvas/Panels_0/Exit_panel"}},
      {{"Return"}, {"Canvas/Panels_4/Exit_Yes", "Canvas/Panels_5/Setting_Save", "Canvas/Panels_7/Profile_Save"}, true},
  });
}

namespace {
// Fills ProfileManger with the fields, preview pictures and parallel lists it works on, then makes
// one button per choice that passes its index back. An index must mean the same thing throughout:
// button, glow and sprite name all use it.
void BuildProfileEditor(bl::GameObject* panel, Main_menu* menu) {
  auto* prof = panel->AddComponent<ProfileManger>();
  kit::Label(panel, "Title", "Create your officer", kit::kTop, {0, -50}, {800, 60}, 44);
  prof->First_Name = kit::Input(panel, "First_Name", "First name", kit::kTopLeft, {260, -170}, {400, 60});
  prof->Age_Input = kit::Input(panel, "Age_Input", "Age", kit::kTopLeft, {260, -280}, {400, 60});

  // Live preview on the left.
  bl::GameObject* preview = kit::Rect(panel, "Preview", kit::kBottomLeft, {260, 200}, {400, 260});
  preview->AddComponent<bl::Image>()->color = bl::Color::Hex(0x0f2140);
  prof->Prevawe_avatar = kit::Picture(preview, "Prevawe_avatar", "avatar_0", kit::kCentre, {-100, 20}, {140, 140});
  // The chosen frame round the avatar (the editor keeps no field for it).
  auto* framed = preview->AddComponent<ProfileCard>();
  // Only the frame of this ProfileCard is set; the avatar, flag and name in the preview are given
  // to ProfileManger instead. At 156 against 140 the frame reaches 8 pixels past the avatar on
  // each side.
  framed->frame = kit::Picture(preview, "Preview_Frame", "frame_0", kit::kCentre, {-100, 20}, {156, 156});
  framed->frame->hitTest = false;
  prof->Falge = kit::Picture(preview, "Falge", "flag_0", kit::kCentre, {100, 50}, {140, 90});
  prof->Prevawe_Contry_Name = kit::Picture(preview, "Prevawe_Contry_Name", "country_0", kit::kCentre, {100, -30},
                                           {160, 40});
  prof->Privw_Name = kit::Label(preview, "Privw_Name", "", kit::kBottom, {0, 30}, {380, 40}, 28);

  // Pushed in index order, so that element i belongs to the button that calls Flages(i).
  for (int i = 0; i < kFlags; ++i) {
    prof->Flages_Prevwe.push_back("flag_" + std::to_string(i));
    prof->Country_name_Images.push_back("country_" + std::to_string(i));
  }
  for (int i = 0; i < kAvatars; ++i) prof->Avatars.push_back("avatar_" + std::to_string(i));

  // Pages on the right: flags, avatars, frames.
  const char* pageNames[3] = {"Flags", "Avatars", "Frames"};
  // The three pages share one rectangle, so only one may show at a time; the flags do at first.
  // The tabs stand at -560, -370 and -180, centred over the pages. This loop must run before the
  // ones below, which index Mid_Panls.
  for (int p = 0; p < 3; ++p) {
    kit::MakeButton(panel, "Slect_Btns_" + std::to_string(p), pageNames[p], kit::kTopRight, {-560 + 190.0f * p, -130},
                    {180, 56}, [prof, p] { prof->Slect_Btns(p); }, bl::Color::Hex(0x3a5f94));
    bl::GameObject* page = kit::Rect(panel, "Mid_Panls_" + std::to_string(p), kit::kTopRight, {-370, -370}, {640, 420});
    prof->Mid_Panls.push_back(page);
    page->SetActive(p == 0);
  }
  // Four to a row, and the integer division gives the row: i = 5 is column 1 of row 1, at (-80,
  // -70).
  auto grid = [](int i) { return bl::Vector2{-240.0f + 160.0f * (i % 4), 100.0f - 170.0f * (i / 4)}; };
  for (int f = 0; f < kFlags; ++f) {
    // The glow shares the button's centre and is 14 pixels larger each way, which leaves a gold
    // rim of 7 around the flag when it is switched on. It is made before the button and starts
    // hidden.
    bl::GameObject* glow = kit::Picture(prof->Mid_Panls[0], "Glow_Falg_" + std::to_string(f), "white", kit::kCentre,
                                        grid(f), {150, 110}, kGold)->gameObject;
    glow->GetComponent<bl::Image>()->hitTest = false;
    glow->SetActive(false);
    prof->Glow_Falg.push_back(glow);
    bl::Button* b = kit::MakeButton(prof->Mid_Panls[0], "Flages_" + std::to_string(f), "", kit::kCentre, grid(f),
                                    {136, 96}, [prof, f] { prof->Flages(f); }, bl::Color::White());
    b->GetComponent<bl::Image>()->SetSprite("flag_" + std::to_string(f));
    kit::Label(b->gameObject, "Country", kit::CountryName(f), kit::kBottom, {0, -18}, {150, 28}, 18);
  }
  for (int a = 0; a < kAvatars; ++a) {
    bl::GameObject* glow = kit::Picture(prof->Mid_Panls[1], "Glow_Avatars_" + std::to_string(a), "white",
                                        kit::kCentre, grid(a), {150, 150}, kGold)->gameObject;
    glow->GetComponent<bl::Image>()->hitTest = false;
    glow->SetActive(false);
    // Kept in the same order as the buttons, so glow a belongs to avatar a.
    prof->Glow_Avatars.push_back(glow);
    bl::Button* b = kit::MakeButton(prof->Mid_Panls[1], "Avatars_Btns_" + std::to_string(a), "", kit::kCentre,
                                    grid(a), {136, 136}, [prof, a] { prof->Avatars_Btns(a); }, bl::Color::White());
    b->GetComponent<bl::Image>()->SetSprite("avatar_" + std::to_string(a));
  }
  for (int f = 0; f < kFrames; ++f) {
    bl::GameObject* glow = kit::Picture(prof->Mid_Panls[2], "Glow_farem_" + std::to_string(f), "white", kit::kCentre,
                                        grid(f), {150, 150}, kGold)->gameObject;
    glow->GetComponent<bl::Image>()->hitTest = false;
    glow->SetActive(false);
    prof->Glow_farem.push_back(glow);
    auto* glowRef = glow;
    bl::Button* b = kit::MakeButton(prof->Mid_Panls[2], "Frame_Btns_" + std::to_string(f), "", kit::kCentre, grid(f),
                                    {136, 136}, [prof, f, glowRef] {
                                      prof->Frame_Btns(f);
                                      // Comes after Frame_Btns, so that whatever that call does to
                                      // the glows cannot undo it.
                                      glowRef->SetActive(true);  // the frame choice lights itself
                                    },
                                    bl::Color::White());
    b->GetComponent<bl::Image>()->SetSprite("frame_" + std::to_string(f));
  }

  // Saving hides the editor under the loading overlay; the main panel follows.
  kit::MakeButton(panel, "Profile_Save", "Save", kit::kBottomRight, {-200, 70}, {300, 80},
                  [menu, panel] {
                    menu->Click_Play();
                    menu->Profile_Save();
                    // Last, so that the editor is still active while Profile_Save runs.
                    panel->SetActive(false);
                  },
                  kGreen);
}

}  // namespace

}  // namespace content
