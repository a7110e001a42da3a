// CGameSprite: behaviour that later issues build in full (TEMPORARY (later issues: effect opcode
// classes I and II, and those each recorder names); see the header's "behaviour stand-ins"
// block): the object types, and recorders of the creature services the creature core calls.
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

// TEMPORARY (a later issue: periphery II): burrowing.

void CGameSprite::Burrow()
{
    CStandInLog::Add("CGameSprite::Burrow %ld", static_cast<long>(m_id));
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
void CGameSprite::DropItems(BOOL bOnlyFlagged, BOOL bOnlyInventory)
{
    CStandInLog::Add("CGameSprite::DropItems %ld %ld %ld", static_cast<long>(m_id), static_cast<long>(bOnlyFlagged),
        static_cast<long>(bOnlyInventory));
}
