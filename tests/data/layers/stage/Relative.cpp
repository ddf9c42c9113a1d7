// An upward include written as a path from here: the layer check must see through it.
#include "../chara/CChara.h"
