// CGameSprite: the per-pass services and the combat and casting services that later work builds.
// TEMPORARY (a later issue: creature action handlers I: markers, cut-scene speed, dialog wait,
// item expiry, periodic effects, puppets, modal actions, berserk, remarks, morale, fatigue,
// lists; creature action handlers II: casting and swing sounds, wild surges, item charges, death,
// disabling states and ability bonuses): each is recorded in CStandInLog and answers its
// neutral value.
#include "CGameSprite.h"

#include "CStandInLog.h"

namespace {

void ServiceRecord(const char* szName, LONG id)
{
    CStandInLog::Add("CGameSprite::%s %ld", szName, static_cast<long>(id));
}

} // namespace

void CGameSprite::UpdateMarkers(CAIAction* pAction, POSITION /*posNext*/)
{
    CStandInLog::Add("CGameSprite::UpdateMarkers %ld %d", static_cast<long>(m_id),
        pAction != nullptr ? static_cast<int>(pAction->m_actionID) : -1);
}

void CGameSprite::SetDestinationMarker(CAIAction* pAction, POSITION /*posNext*/)
{
    CStandInLog::Add("CGameSprite::SetDestinationMarker %ld %d", static_cast<long>(m_id),
        pAction != nullptr ? static_cast<int>(pAction->m_actionID) : -1);
}

void CGameSprite::UpdateCutSceneSpeed() { }

// The creature may be spoken to: the player's conversation (action 139) asks it first.
BOOL CGameSprite::CheckDialogWait()
{
    return TRUE;
}

void CGameSprite::CheckItemExpiry() { }

void CGameSprite::CheckPeriodicStatEffect() { }

void CGameSprite::CheckPuppetMaster() { }

void CGameSprite::ProcessModalAction() { }

void CGameSprite::UpdateBerserk() { }

void CGameSprite::CheckHappinessRemark() { }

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

void CGameSprite::ApplyAbilityBonuses()
{
    ServiceRecord("ApplyAbilityBonuses", m_id);
}

void CGameSprite::ApplyCastingEffects(CSpell* /*pSpell*/, INT nAbility, const CPoint& target)
{
    CStandInLog::Add("CGameSprite::ApplyCastingEffects %ld %d %ld %ld", static_cast<long>(m_id),
        static_cast<int>(nAbility), static_cast<long>(target.x), static_cast<long>(target.y));
}

void CGameSprite::PlaySpellCompletionSound(CSpell* /*pSpell*/, INT nAbility)
{
    CStandInLog::Add(
        "CGameSprite::PlaySpellCompletionSound %ld %d", static_cast<long>(m_id), static_cast<int>(nAbility));
}

void CGameSprite::WildSurge(CSpell* /*pSpell*/, CGameObject* pTarget, const CPoint& target, LONG nSurgeNumber)
{
    CStandInLog::Add("CGameSprite::WildSurge %ld %ld %ld %ld %ld", static_cast<long>(m_id),
        pTarget != nullptr ? static_cast<long>(pTarget->m_id) : -1L, static_cast<long>(target.x),
        static_cast<long>(target.y), static_cast<long>(nSurgeNumber));
}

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

// TEMPORARY (a later issue: creature action handlers): the record's proficiency statistics.
SHORT CGameSprite::GetProficiency(BYTE nIndexOrStat)
{
    // Statistics 89 .. 134 are read as they stand; an index 0 .. 7 counts from statistic 89.
    const SHORT nStat = nIndexOrStat >= 89 ? nIndexOrStat : static_cast<SHORT>(89 + nIndexOrStat);
    return static_cast<SHORT>(GetActiveStats()->GetAtOffset(nStat));
}

// TEMPORARY (a later issue: creature action handlers): a creature never blocks a save.
BOOL CGameSprite::CanSaveGame(STRREF* /*pStrError*/, BOOL /*bArg*/) { return TRUE; }
