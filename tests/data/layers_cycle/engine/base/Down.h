#pragma once
// Two modules of one rank that include each other: the rule lets it pass, the folder graph does not.
#include "engine/scene/Up.h"
