// The puppets' tests draw through the stage's shaders: their one allowed exception.
#include "stage/CShaderManager.h"
