#pragma once
// A lower layer reaching up: the layer check must refuse this fixture.
#include "core/libdef.h"
#include "screens/CTitle.h"
