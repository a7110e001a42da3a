// CGameSprite: behaviour that later issues build in full (TEMPORARY (later issues: creature action
// handlers, effect opcode classes I and II); see the header's "behaviour stand-ins" block): the
// jump, the weapon choice, the object types, and recorders of the creature services the creature
// core calls.
#include "CGameSprite.h"

#include <algorithm>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "COmnGame.h"
#include "CSpell.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CScreenWorld.h"
#include "CUIControlBase.h"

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

// TEMPORARY (a later issue: effect opcode classes I and II: the object types the effects set).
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

// Recorders (TEMPORARY (MakeLocal: a later issue: the scripted move start)).
void CGameSprite::MakeLocal()
{
    CStandInLog::Add("CGameSprite::MakeLocal %ld", static_cast<long>(m_id));
    m_bGlobal = 0;
}

// The object type back from its saved copy; the original keeps its own general byte. Each
// statistics rebuild runs it, and it is recorded in CStandInLog so that rebuilds can be counted.
void CGameSprite::ResetAIType()
{
    m_typeAI = m_typeAIPersistent;
    const BYTE nGeneral = m_typeAIOriginal.m_general;
    m_typeAIOriginal = m_typeAIPersistent;
    m_typeAIOriginal.m_general = nGeneral;
    CStandInLog::Add("CGameSprite::ResetAIType %ld", static_cast<long>(m_id));
}

// TEMPORARY (a later issue: creature action handlers): hiding.

void CGameSprite::Hide()
{
    CStandInLog::Add("CGameSprite::Hide %ld", static_cast<long>(m_id));
    if (m_nSequence != SEQ_HIDE) {
        SetSequence(SEQ_HIDE);
    }
}

// ---- death ----

// TEMPORARY (a later issue: bouncing and moving animation objects).
void CGameSprite::SpawnBouncingPieces(BYTE nPieceKind)
{
    CStandInLog::Add("CGameSprite::SpawnBouncingPieces %ld %d", static_cast<long>(m_id), static_cast<int>(nPieceKind));
}

// TEMPORARY (a later issue: creature action handlers II).
void CGameSprite::LeaveParty() { CStandInLog::Add("CGameSprite::LeaveParty %ld", static_cast<long>(m_id)); }

// TEMPORARY (a later issue: creature action handlers II).
void CGameSprite::DropItems(BOOL bOnlyFlagged, BOOL bOnlyInventory)
{
    CStandInLog::Add("CGameSprite::DropItems %ld %ld %ld", static_cast<long>(m_id), static_cast<long>(bOnlyFlagged),
        static_cast<long>(bOnlyInventory));
}

SHORT CGameSprite::LeaveAreaLUA(
    const CString& sArea, LONG x, LONG y, SHORT nFacing, const CResRef& /*loadingPicture*/, LONG /*nArg*/)
{
    CStandInLog::Add("CGameSprite::LeaveAreaLUA %ld %s %ld %ld %d", static_cast<long>(m_id),
        static_cast<const char*>(sArea), static_cast<long>(x), static_cast<long>(y), static_cast<int>(nFacing));
    return m_nLeaveAreaLUAAnswer;
}
