// The creators of the shared in-game controls (see CreateUIControl.h).
#include "CreateUIControl.h"

void RegisterSharedUIControls() { }
