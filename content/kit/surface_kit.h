// Pictures and sounds of the shooter's six surfaces: a ground texture each
// here, and (from the shooter's media, shooter_media.h) a bullet-hole decal,
// a bullet-hit sound and three step clips each, under the names of the
// surface table. Safe to call more than once.
#pragma once

namespace kit {

void RegisterSurfaceAssets();

}  // namespace kit
