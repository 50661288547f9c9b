// Pictures the game's scenes use beyond the built-in textures.
#pragma once

namespace kit {

// "country_0".."country_7": the country names of the profile's flags, drawn
// with a small block font, and the HUD's icons (icons_kit.h). Safe to call
// more than once.
void RegisterGameTextures();
const char* CountryName(int flag);

// Façade pictures, registered by RegisterGameTextures: "facade_flats",
// "facade_shops" and "facade_offices" (style 0, 1, 2). Each is kFacadeBays
// window bays across and kFacadeRows rows up: row 0 is the ground floor
// (doors, shop windows, a lobby), rows 1 to 3 are three looks of an upper
// storey (curtains, blinds, a lit room differ from bay to bay). The wall is
// near white, so a building's own colour tints it; the glass stays dark.
constexpr int kFacadeBays = 4;
constexpr int kFacadeRows = 4;
// The picture of a style; out of range gives style 0's.
const char* FacadeTexture(int style);

}  // namespace kit
