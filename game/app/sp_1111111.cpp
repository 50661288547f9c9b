#include "game/app/sp_1111111.h"

#include "engine/core/scene.h"
#include "game/framework/store_keys.h"

void SP_1111111::OnStart() { bl::Scenes::Load(SceneNames::PP); }
