// SessionFixture (see the header).
#include "SessionFixture.h"
