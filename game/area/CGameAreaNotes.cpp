// CGameAreaNotes: an area's map notes (TEMPORARY stand-in, replaced by a later issue).
#include "CGameAreaNotes.h"

CGameAreaNotes::CGameAreaNotes() = default;

CGameAreaNotes::~CGameAreaNotes() = default;
