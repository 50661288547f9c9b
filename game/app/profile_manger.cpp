/*
 * Edits the profile directly in the store: each frame writes the input fields there and draws the
 * preview from it, with no separate save step. The buttons only store an index and switch the old
 * glows off; for flags and avatars the next frame lights the chosen one.
 */
#include "game/app/profile_manger.h"

#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game/app/scene_refs.h"
#include "game/framework/store_keys.h"

namespace {
void DeactivateAll(const std::vector<bl::GameObject*>& list) {
  for (bl::GameObject* o : list)
    if (o) o->SetActive(false);
}
template <class V>
bool Holds(const V& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size());
}
}  // namespace

// Must fill the fields before the first OnFrame, which writes their text back and would otherwise
// replace the stored name and age.
void ProfileManger::OnStart() {
  bl::Store& store = bl::Store::Instance();
  if (First_Name) First_Name->SetText(store.GetString(StoreKeys::FirstName));
  if (Age_Input) Age_Input->SetText(store.GetString(StoreKeys::Age));
}

// An index counts only if all three flag lists hold it: with five flags, a stored 7 gives 0. The
// store keeps the 7. The error is logged once, since this runs every frame.
int ProfileManger::FlagIndex() {
  int f = bl::Store::Instance().GetInt(StoreKeys::Flag);
  if (Holds(Flages_Prevwe, f) && Holds(Country_name_Images, f) && Holds(Glow_Falg, f)) return f;
  if (!flagWarned_) {
    bl::Log::Error("Stored flag " + std::to_string(f) + " has no picture; showing flag 0");
    flagWarned_ = true;
  }
  return 0;
}

int ProfileManger::AvatarIndex() {
  int a = bl::Store::Instance().GetInt(StoreKeys::Avatar);
  if (Holds(Avatars, a) && Holds(Glow_Avatars, a)) return a;
  if (!avatarWarned_) {
    bl::Log::Error("Stored avatar " + std::to_string(a) + " has no picture; showing avatar 0");
    avatarWarned_ = true;
  }
  return 0;
}

void ProfileManger::OnFrame() {
  bl::Store& store = bl::Store::Instance();
  // The preview shows what was stored last frame, before this frame's write.
  if (Privw_Name)
    Privw_Name->text = store.GetString(StoreKeys::FirstName) + " " + store.GetString(StoreKeys::LastName);
  if (First_Name) store.SetString(StoreKeys::FirstName, First_Name->GetText());
  if (Age_Input) store.SetString(StoreKeys::Age, Age_Input->GetText());

  int f = FlagIndex();
  // Checked again because the fallback 0 is itself out of range when a list is empty.
  if (Falge && Holds(Flages_Prevwe, f)) Falge->SetSprite(Flages_Prevwe[f]);
  if (Prevawe_Contry_Name && Holds(Country_name_Images, f)) Prevawe_Contry_Name->SetSprite(Country_name_Images[f]);
  if (Holds(Glow_Falg, f) && Glow_Falg[f]) Glow_Falg[f]->SetActive(true);

  int a = AvatarIndex();
  if (Prevawe_avatar && Holds(Avatars, a)) Prevawe_avatar->SetSprite(Avatars[a]);
  if (Holds(Glow_Avatars, a) && Glow_Avatars[a]) Glow_Avatars[a]->SetActive(true);
}

void ProfileManger::Slect_Btns(int P) {
  DeactivateAll(Mid_Panls);
  app_flow::SetActive(Mid_Panls, P, true, "Mid_Panls");
}

void ProfileManger::Flages(int f) {
  DeactivateAll(Glow_Falg);
  bl::Store::Instance().SetInt(StoreKeys::Flag, f);
  // A new choice may log again if it has no picture either.
  flagWarned_ = false;
}

void ProfileManger::Avatars_Btns(int Q) {
  DeactivateAll(Glow_Avatars);
  bl::Store::Instance().SetInt(StoreKeys::Avatar, Q);
  avatarWarned_ = false;
}

void ProfileManger::Frame_Btns(int F) {
  DeactivateAll(Glow_farem);
  bl::Store::Instance().SetInt(StoreKeys::Frame, F);
}
