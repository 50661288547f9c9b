// Pictures and sounds of the shooter's six surfaces: a ground texture, a
// bullet-hole decal and three step clips each, under the names of the
// surface table. Safe to call more than once.
#pragma once

namespace kit {

void RegisterSurfaceAssets();

}  // namespace kit
