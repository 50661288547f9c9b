// The zombies of "Range_1" and its generator of soldier waves.
#pragma once

namespace content {

// Two zombies on the ledge and the generator beside the soldiers; the
// soldiers' navigation mesh (Range1Soldiers) is theirs too.
void Range1Zombies();

}  // namespace content
