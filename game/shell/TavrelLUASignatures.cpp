// TEMPORARY skeleton: the signature table is being written.
#include "lua/PlToLua.h"
