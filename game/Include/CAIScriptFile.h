// CAIScriptFile: the script compiler used by dialog parsing.
//
// TEMPORARY stand-in (replaced by a later issue: AI scripting): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CAIScriptFile {
public:
    CAIScriptFile() = default;
};
