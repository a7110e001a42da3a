// CMoveList (see the header).
#include "CMoveList.h"

#include "CGameArea.h"
#include "CStandInLog.h"

void CMoveList::ToEffects(CGameArea* pArea)
{
    CStandInLog::Add("CMoveList::ToEffects %s", pArea != nullptr ? pArea->m_resRef.GetTerminated().c_str() : "(none)");
}

void CMoveList::ClearSaveFlags() { CStandInLog::Add("CMoveList::ClearSaveFlags"); }
