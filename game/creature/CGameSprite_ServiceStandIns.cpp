// CGameSprite: the combat, casting and upkeep services that later work builds.
// TEMPORARY (creature action handlers II: hit-point texts, death, the first player's script,
// extra destruction, the visibility map's upkeep, morale, status holds, disabling states, lists,
// position broadcasts, swing sounds, proficiencies and the
// save check): each is recorded in CStandInLog and answers its neutral value.
#include "CGameSprite.h"

#include "CStandInLog.h"

namespace {

void ServiceRecord(const char* szName, LONG id)
{
    CStandInLog::Add("CGameSprite::%s %ld", szName, static_cast<long>(id));
}

} // namespace

// A forced showing (the party's Tab key) is recorded: "CGameSprite::ShowHitPointText <id> 1 <a> <b>"; the
// per-update call is not.
void CGameSprite::ShowHitPointText(BOOL bForce, LONG nChange, LONG nMax)
{
    if (bForce) {
        CStandInLog::Add("CGameSprite::ShowHitPointText %ld 1 %ld %ld", static_cast<long>(m_id),
            static_cast<long>(nChange), static_cast<long>(nMax));
    }
}

BOOL CGameSprite::ProcessDeath()
{
    return FALSE;
}

void CGameSprite::LoadPlayer1Script() { }

void CGameSprite::CheckExtraDestruction() { }

void CGameSprite::UpdateVisibilityMap() { }

void CGameSprite::MoraleBreak()
{
    ServiceRecord("MoraleBreak", m_id);
}

void CGameSprite::MoraleRecover() { }

BOOL CGameSprite::CheckStatusHold()
{
    return FALSE;
}

void CGameSprite::ClearDisablingStates() { }

void CGameSprite::MaintainLists() { }

void CGameSprite::BroadcastPosition() { }

void CGameSprite::PlaySwingSound(CItem* /*pWeapon*/, CItem* /*pLauncher*/)
{
    ServiceRecord("PlaySwingSound", m_id);
}

