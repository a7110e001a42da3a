// CGameEffectBase: one effect of a creature file's effect table, kept as its image, 264 bytes as in the file.
//
// Layout (little-endian): held whole; the viewer reads no field of it.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"
#include "vcl/SysUtils.h"

struct CGameEffectBase {
    static constexpr DWORD SIZE = 264;

    BYTE aData[SIZE] = {};
};
