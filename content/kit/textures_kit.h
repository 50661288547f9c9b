// Pictures the game's scenes use beyond the built-in textures.
#pragma once

namespace kit {

// "country_0".."country_7": the country names of the profile's flags, drawn
// with a small block font, and the HUD's icons (icons_kit.h). Safe to call
// more than once.
void RegisterGameTextures();
const char* CountryName(int flag);

}  // namespace kit
