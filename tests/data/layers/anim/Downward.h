#pragma once
// Reaching down is allowed.
#include "core/libdef.h"
#include "engine/base/Log.h"
