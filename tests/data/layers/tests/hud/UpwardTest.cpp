// A folder's test reaching above its folder: refused as its folder would be.
#include "HudFixture.h"
#include "mission/CSceneManager.h"
