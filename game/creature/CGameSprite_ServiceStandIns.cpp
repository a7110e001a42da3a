// CGameSprite: the weapon's swing sound, which later work builds.
// TEMPORARY (a later issue: periphery II, swing sounds): the call is recorded in CStandInLog.
#include "CGameSprite.h"

#include "CStandInLog.h"

namespace {

void ServiceRecord(const char* szName, LONG id)
{
    CStandInLog::Add("CGameSprite::%s %ld", szName, static_cast<long>(id));
}

} // namespace

void CGameSprite::PlaySwingSound(CItem* /*pWeapon*/, CItem* /*pLauncher*/)
{
    ServiceRecord("PlaySwingSound", m_id);
}

BOOL CGameSprite::UseItemCharge(SHORT nSlot, SHORT nAbility)
{
    CStandInLog::Add("CGameSprite::UseItemCharge %ld %d %d", static_cast<long>(m_id), static_cast<int>(nSlot),
        static_cast<int>(nAbility));
    return FALSE;
}

// TEMPORARY (creature action handlers II): the record's proficiency statistics.
SHORT CGameSprite::GetProficiency(BYTE nIndexOrStat)
{
    // Statistics 89 .. 134 are read as they stand; an index 0 .. 7 counts from statistic 89.
    const SHORT nStat = nIndexOrStat >= 89 ? nIndexOrStat : static_cast<SHORT>(89 + nIndexOrStat);
    return static_cast<SHORT>(GetActiveStats()->GetAtOffset(nStat));
}

// TEMPORARY (creature action handlers II): a creature never blocks a save.
BOOL CGameSprite::CanSaveGame(STRREF* /*pStrError*/, BOOL /*bArg*/) { return TRUE; }
