// CGameArea: the area map in its timed mode.
#include "CGameArea.h"

#include "CGameSprite.h"
#include "CStandInLog.h"

// TEMPORARY (the spell books, area map, store and load/save controls issue): the area map screen
// that lets the creature pick a point is built there; until then the request is recorded in
// CStandInLog ("CGameArea::RequestRevealPick <area> <creature id> <ticks> <mode>").
void CGameArea::RequestRevealPick(CGameSprite* pCreature, LONG nDuration, BYTE nMode)
{
    CStandInLog::Add("CGameArea::RequestRevealPick %s %ld %ld %d", static_cast<const char*>(m_resRef.GetResRefStr()),
        static_cast<long>(pCreature != nullptr ? pCreature->m_id : -1), static_cast<long>(nDuration),
        static_cast<int>(nMode));
}
