// CGameRemoteObjectArray: the map from a remote machine's object ids to local ones.
//
// TEMPORARY stand-in (replaced by a later issue: network sessions): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CGameRemoteObjectArray {
public:
    CGameRemoteObjectArray() = default;
};
