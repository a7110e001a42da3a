// CSaveFolder: replaces a save folder by a new one in one step, so that neither a crash nor a full
// disk loses the previous save.
#pragma once

#include "PlTypes.h"

class CSaveFolder {
public:
    CSaveFolder() = default;
};
