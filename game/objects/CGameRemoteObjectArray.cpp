// CGameRemoteObjectArray (see the header).
#include "CGameRemoteObjectArray.h"
