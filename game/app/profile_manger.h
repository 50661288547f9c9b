#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace bl {
class Image;
class InputField;
class Text;
}  // namespace bl

// The profile editor: first name and age are written to the store every
// frame from their inputs; the flag and avatar previews follow the stored
// choices every frame.
class ProfileManger : public bl::Component {
 public:
  bl::InputField* First_Name = nullptr;
  bl::InputField* Age_Input = nullptr;
  std::vector<bl::GameObject*> Mid_Panls;
  std::vector<bl::GameObject*> Glow_Falg;
  std::vector<bl::GameObject*> Glow_Avatars;
  std::vector<bl::GameObject*> Glow_farem;
  bl::Text* Privw_Name = nullptr;
  bl::Image* Falge = nullptr;
  bl::Image* Prevawe_avatar = nullptr;
  bl::Image* Prevawe_Contry_Name = nullptr;
  std::vector<std::string> Flages_Prevwe;        // sprite per flag index
  std::vector<std::string> Avatars;              // sprite per avatar index
  std::vector<std::string> Country_name_Images;  // sprite per flag index

  void OnStart() override;
  void OnFrame() override;

  void Slect_Btns(int P);
  void Flages(int f);
  void Avatars_Btns(int Q);
  void Frame_Btns(int F);

 private:
  // A stored index the arrays cannot hold falls back to 0 (logged once).
  int FlagIndex();
  int AvatarIndex();
  bool flagWarned_ = false;
  bool avatarWarned_ = false;
};
