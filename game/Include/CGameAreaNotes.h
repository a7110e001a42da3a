// CGameAreaNotes: an area's map notes.
//
// TEMPORARY stand-in (replaced by a later issue, with the map notes): it keeps the 52-byte note
// records of the area record and hands them back to the writer unchanged.
#pragma once

#include "PlTypes.h"

class CGameAreaNotes {
public:
    CGameAreaNotes();
    ~CGameAreaNotes();
};
