// The game's ad service as scene content.
#pragma once

class AdManager;

namespace kit {

// The configured ad service on its own root object ("AdManager"), with the
// consent check when asked.
AdManager* AdService(bool consentCheck = true);

}  // namespace kit
