#pragma once
#include "../base/Down.h"
