#pragma once
// A fixture beside the test, and the layers below: allowed.
#include "stage/CCamera.h"
