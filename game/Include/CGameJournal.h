// CGameJournal: the journal.
//
// TEMPORARY stand-in (replaced by a later issue: the journal): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CGameJournal {
public:
    CGameJournal() = default;
};
