// The game's resource factory: the object of each of the game's record kinds by type code. The
// application object's factory (CTavrelTessel::AllocResObject) and the test applications call
// this one function first, so that they cannot make different objects.
#pragma once

#include "CRes.h"
#include "PlTypes.h"

// A new resource object of the game's record kind for nType (WED 1001, CHU 1002, ITM 1005,
// SPL 1006, CRE 1009, ARE 1010, DLG 1011, GAM 1013, STO 1014, WMP 1015, EFF 1016, CHR 1018,
// BIO 1022), or null for a type it does not make (the caller's own factory then decides).
CRes* AllocGameResObject(WORD nType);
