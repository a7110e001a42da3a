// CGameSprite: behaviour that later issues build in full (TEMPORARY (the creature-behaviour,
// effects-and-projectiles and creature-completion issues, a later issue: creature action handlers);
// see the header's "behaviour stand-ins" block): the state queries, the statistics refresh, the
// weapon choice, and recorders of the creature services the creature core calls.
#include "CGameSprite.h"

#include <algorithm>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CScreenWorld.h"
#include "CUIControlBase.h"

// TEMPORARY (the creature-behaviour issue).
BOOL CGameSprite::IsAlive() { return (GetActiveStats()->m_generalState & STATE_DEAD) == 0; }

// TEMPORARY (the creature-behaviour issue). No session is ever open and time never stops yet, so
// neither check applies. m_bControllable FALSE denies every order (tests of earlier issues).
BOOL CGameSprite::IsControllable(BOOL /*bIgnoreOwner*/)
{
    if (!m_bControllable || !m_bEnabled || !m_bActive || !IsAlive() || m_nNoControlTicks > 0
        || m_typeAI.m_ea > 30 || m_bPanicking) {
        return FALSE;
    }
    const DWORD dwState = GetActiveStats()->m_generalState;
    const DWORD dwBlocking = 0x80 | 0x40 | 0x20 | 0x8 | 0x4 | 0x1 | 0x100000 | 0x80000000u;
    if ((dwState & dwBlocking) != 0 || ((dwState & 0x2) != 0 && m_bBerserkActive)) {
        return FALSE;
    }
    if ((dwState & 0x2000) != 0 && m_typeAI.m_ea != 5 && m_typeAI.m_ea != 7) {
        return FALSE;
    }
    return TRUE;
}

// TEMPORARY (a later issue: creature action handlers).
void CGameSprite::JumpToPoint(const CPoint& pt, BOOL /*bCheckPermission*/)
{
    CStandInLog::Add("CGameSprite::JumpToPoint %ld %ld %ld", static_cast<long>(m_id), static_cast<long>(pt.x),
        static_cast<long>(pt.y));
    // The creature stands where it lands, inside its area's map: its marks in the search map (when
    // it had them) and its exact position go with it, so that a walk started from here steps from
    // here (an exact position left behind makes the first step land away from the node, and the
    // walk then never reaches it).
    CPoint to = pt;
    if (m_pArea != nullptr) {
        const CSize cells = m_pArea->m_search.m_gridSquareDimensions;
        to.x = std::clamp<LONG>(to.x, 0, std::max<LONG>(0, cells.cx * 16 - 1));
        to.y = std::clamp<LONG>(to.y, 0, std::max<LONG>(0, cells.cy * 12 - 1));
    }
    const BOOL bMarked = m_bInSearchMap;
    if (bMarked) {
        RemoveFromSearchMap();
    }
    m_pos = to;
    m_posExact = CPoint(to.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(to.y) * 4096 / 3));
    if (bMarked) {
        AddToSearchMap();
    }
}

// TEMPORARY (a later issue: creature action handlers).
void CGameSprite::SelectWeaponAbility(INT nSlot, INT nAbility, BOOL b1, BOOL b2)
{
    m_aSelectWeaponCalls.push_back(SSelectWeaponCall { nSlot, nAbility, b1, b2 });
    m_equipment.m_selectedWeapon = static_cast<BYTE>(nSlot);
    m_equipment.m_selectedWeaponAbility = static_cast<BYTE>(nAbility);
}

// TEMPORARY (the effects-and-projectiles issue: the object types the effect system sets).
void CGameSprite::SetAllAITypes(const CAIObjectType& type, BOOL bOriginal, BOOL bPersistent)
{
    m_typeAI = type;
    if (bOriginal) {
        m_typeAIOriginal = type;
    }
    if (bPersistent) {
        m_typeAIPersistent = type;
    }
}

// TEMPORARY (the creature-behaviour issue).
void CGameSprite::ProcessAI()
{
    UpdateEffectsAndStats();
    CGameAIBase::ProcessAI();
}

// TEMPORARY (the creature-behaviour issue).
SHORT CGameSprite::ExecuteAction()
{
    switch (m_curAction.m_actionID) {
    case 23:
    case 27:
    case 88:
    case 89:
    case 90: {
        m_bInExecuteAction = TRUE;
        const CPoint dest = m_curAction.m_dest;
        const BOOL bInGoalCell = dest.x / 16 == m_pos.x / 16 && dest.y / 12 == m_pos.y / 12;
        SHORT nResult;
        if (m_actionCount == 0 && bInGoalCell) {
            nResult = ACTION_DONE;
        } else if (m_actionCount == 0) {
            StartWalking(dest, FALSE);
            nResult = ACTION_INTERRUPTABLE;
        } else if (m_pPath != nullptr || m_currentSearchRequest != nullptr) {
            // Walking on, to the end of the path, even once in the goal's cell.
            nResult = ACTION_INTERRUPTABLE;
        } else if (bInGoalCell) {
            nResult = ACTION_DONE;
        } else {
            // The walk ended short (the way was blocked when the path was searched): wait a
            // moment and try again, at most four times, unless the goal itself is closed.
            SHORT nTerrain = 0;
            const BOOL bClosed = m_pArea == nullptr
                || m_pArea->m_search.GetCost(CPoint(dest.x / 16, dest.y / 12), m_walkingTerrainTable, nTerrain, FALSE)
                    == CSearchBitmap::COST_IMPASSABLE;
            CAIAction retry = m_curAction;
            retry.m_specificID2++;
            if (m_curAction.m_specificID == -2 || retry.m_specificID2 >= 5 || bClosed) {
                nResult = ACTION_FAILED;
            } else {
                CAIAction wait(83);
                wait.m_specificID = static_cast<LONG>(rand()) * 8 / 32768 + 1;
                InsertAction(retry);
                InsertAction(wait);
                nResult = ACTION_DONE;
            }
        }
        m_nLastActionResult = nResult;
        m_bInExecuteAction = FALSE;
        return nResult;
    }
    case 84:
        SetDirection(static_cast<SHORT>(m_curAction.m_specificID));
        m_nLastActionResult = ACTION_DONE;
        return ACTION_DONE;
    case 99:
        m_nLastActionResult = ACTION_DONE;
        return ACTION_DONE;
    case CGameDialog::ACTION_TALK: {
        // The conversation opens at once, with this creature talking and the target speaking,
        // as the player asked for it.
        m_bInExecuteAction = TRUE;
        CGameObject* pTarget = GetTargetShare(m_curAction.m_target, CGameObject::TYPE_SPRITE);
        if (pTarget != nullptr) {
            CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
            if (pWorld != nullptr) {
                pWorld->StartDialog(this, static_cast<CGameSprite*>(pTarget), TRUE);
            }
            COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
            pGame->GetObjectArray().ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
        }
        m_nLastActionResult = ACTION_DONE;
        m_bInExecuteAction = FALSE;
        return ACTION_DONE;
    }
    default:
        return CGameAIBase::ExecuteAction();
    }
}

// TEMPORARY (the creature-behaviour issue).
void CGameSprite::FeedBack(WORD nCode, LONG n1, LONG n2, LONG n3, LONG n4, LONG n5, const CString& sText)
{
    CStandInLog::Add("CGameSprite::FeedBack %ld %d %ld %ld %ld %ld %ld %s", static_cast<long>(m_id),
        static_cast<int>(nCode), static_cast<long>(n1), static_cast<long>(n2), static_cast<long>(n3),
        static_cast<long>(n4), static_cast<long>(n5), static_cast<const char*>(sText));
    m_aFeedBackCalls.push_back({ nCode, static_cast<BOOL>(n1) });
}

// TEMPORARY (the creature-behaviour issue).
void CGameSprite::ClearPathQueue()
{
    while (!m_pathQueue.m_paths.IsEmpty()) {
        delete[] static_cast<DWORD*>(m_pathQueue.m_paths.RemoveHead());
    }
    m_pathQueue.m_lengths.RemoveAll();
}

// TEMPORARY (the creature-behaviour issue).
void CGameSprite::UpdateEffectsAndStats()
{
    m_nUpdateEffectsAndStatsCalls++;
    if (!m_bRefreshStats) {
        return;
    }
    m_bRefreshStats = 0;
    m_tempStats = m_derivedStats;
    m_bStatsReady = FALSE;
    m_derivedStats.Reload(m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, m_memorizedSpellsLevelMage,
        m_memorizedSpellsLevelPriest);
    m_derivedStats += m_bonusStats;
    m_bStatsReady = TRUE;
}

// Recorders (TEMPORARY (the creature-completion issue: list moves, sound sets, sound channels and
// overlays, the action bar, sprite effects; MakeLocal: a later issue: the scripted move start)).
void CGameSprite::MakeLocal()
{
    CStandInLog::Add("CGameSprite::MakeLocal %ld", static_cast<long>(m_id));
    m_bGlobal = 0;
}

void CGameSprite::SetSoundChannels() { CStandInLog::Add("CGameSprite::SetSoundChannels %ld", static_cast<long>(m_id)); }

void CGameSprite::UpdateOverlays() { CStandInLog::Add("CGameSprite::UpdateOverlays %ld", static_cast<long>(m_id)); }

void CGameSprite::CacheSoundSetTexts()
{
    CStandInLog::Add("CGameSprite::CacheSoundSetTexts %ld", static_cast<long>(m_id));
}

void CGameSprite::PlaySoundSet(BYTE nSoundType, BOOL /*bFlag*/, LONG /*nArg1*/, LONG /*nArg2*/)
{
    CStandInLog::Add("CGameSprite::PlaySoundSet %ld %d", static_cast<long>(m_id), static_cast<int>(nSoundType));
}

void CGameSprite::UpdateButtonArray()
{
    CStandInLog::Add("CGameSprite::UpdateButtonArray %ld", static_cast<long>(m_id));
}

void CGameSprite::MoveToFrontList() { CStandInLog::Add("CGameSprite::MoveToFrontList %ld", static_cast<long>(m_id)); }

void CGameSprite::MoveToBackList() { CStandInLog::Add("CGameSprite::MoveToBackList %ld", static_cast<long>(m_id)); }

void CGameSprite::StartSpriteEffect(BYTE nEffectType, BYTE nBloodType, BYTE nArg)
{
    CStandInLog::Add("CGameSprite::StartSpriteEffect %ld %d %d %d", static_cast<long>(m_id),
        static_cast<int>(nEffectType), static_cast<int>(nBloodType), static_cast<int>(nArg));
}

// TEMPORARY (the creature-behaviour issue: effect intake): recorded, then filed in list 1 (timed)
// or 2 (equipment).
void CGameSprite::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    RecordAddEffect(pEffect, list, bFlag, bImmediate);
    if (pEffect == nullptr) {
        return;
    }
    if (list == 1) {
        m_timedEffects.AddTail(pEffect);
    } else if (list == 2) {
        m_equipedEffects.AddTail(pEffect);
    } else {
        delete pEffect;
    }
}

// TEMPORARY (the creature-completion issue: selection, hover and tooltip).
void CGameSprite::GetTooltip(CUIControlBase* pControl)
{
    CStandInLog::Add("CGameSprite::GetTooltip %ld %ld", static_cast<long>(m_id),
        pControl != NULL ? static_cast<long>(pControl->m_nID) : -1L);
}

