// CSaveFolder (see the header).
#include "CSaveFolder.h"
