// CGameEffectDeath: a death turned into facts for the scripts: the triggers of the killer, the
// victim, the onlookers and the party, and the death counters in game variables.
#include "CGameEffectDeath.h"

#include <cstdint>

#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageSetTrigger.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "SessionServices.h"

namespace {

// The state bits of a creature whose death was counted already: dead, frozen, stone.
constexpr DWORD STATE_COUNTED_DEATH = 0x800 | 0x40 | 0x80;
constexpr BYTE GENERAL_DEAD = 3;

void SendTrigger(const CAITrigger& trigger, LONG callerId, LONG targetId)
{
    SessionServices::SendGameMessage(new CMessageSetTrigger(trigger, callerId, targetId));
}

// One death counter of the game's variables: the increment is carried over a negative counter (one
// below 0 counts as 0), and a missing counter is made at once on this machine with the increment,
// never below 0. Every change also goes out as a message that runs on all machines. Answers the
// increment the counter took, which the caller carries on.
LONG CountDeath(COmnGame* pGame, LONG victimId, const CString& sName, LONG nIncrement)
{
    CVariable* pVariable = pGame->GetVariables().FindKey(sName);
    if (pVariable != nullptr) {
        const LONG nValue = pVariable->m_nValue;
        if (nValue < 0) {
            nIncrement = nIncrement < 0 ? -nValue : nIncrement - nValue;
        }
        SessionServices::SendGameMessage(
            new CMessageSetVariable(CString("GLOBAL"), sName, nIncrement, TRUE, victimId, victimId));
        return nIncrement;
    }
    if (nIncrement < 0) {
        nIncrement = 0;
    }
    CVariable variable;
    const int nLength = sName.GetLength() < 32 ? sName.GetLength() : 32;
    for (int n = 0; n < nLength; n++) {
        variable.m_name[n] = sName[n];
    }
    variable.m_nValue = nIncrement;
    pGame->GetVariables().AddKey(variable);
    SessionServices::SendGameMessage(
        new CMessageSetVariable(CString("GLOBAL"), sName, nIncrement, FALSE, victimId, victimId));
    return nIncrement;
}

} // namespace

const char* CGameEffectDeath::ExtraCountName(BYTE nGender)
{
    switch (nGender) {
    case 8:
        return "EXTRACOUNT";
    case 10:
        return "EXTRACOUNT2";
    case 11:
        return "EXTRACOUNT3";
    case 12:
        return "EXTRACOUNT4";
    case 13:
        return "EXTRACOUNT5";
    case 14:
        return "EXTRACOUNT6";
    case 15:
        return "EXTRACOUNT7";
    case 16:
        return "EXTRACOUNT8";
    case 17:
        return "EXTRACOUNT9";
    case 18:
        return "EXTRACOUNT10";
    default:
        return nullptr;
    }
}

void CGameEffectDeath::RecordKill(CGameSprite* pVictim, LONG killerId, BOOL bUndo)
{
    if (pVictim == nullptr) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const LONG victimId = pVictim->m_id;
    CAIObjectType dead = pVictim->GetAIType();
    dead.m_general = GENERAL_DEAD;
    const BOOL bCounted = (pVictim->m_baseStats.m_generalState & STATE_COUNTED_DEATH) != 0;

    // 2. The killer learns of the kill (a death counted already is no new kill); the victim of its
    // death.
    if (!bUndo) {
        if (killerId == -1) {
            SendTrigger(CAITrigger(TRIGGER_DIED, 0), victimId, victimId);
        } else {
            if (!bCounted) {
                SendTrigger(
                    CAITrigger(TRIGGER_KILLED, dead, static_cast<LONG>(pVictim->m_baseStats.m_xpValue)),
                    victimId, killerId);
            }
            SendTrigger(CAITrigger(TRIGGER_DIED, 0), killerId, victimId);
        }
    }

    // 3. The counters. When a counter below 0 changes the increment, the later counters of the
    // same call take the changed one, as the first counter took it.
    if (!bCounted && pGame != nullptr) {
        LONG nIncrement = bUndo ? -1 : 1;
        const CString sScriptName = pVictim->GetScriptName();
        nIncrement
            = CountDeath(pGame, victimId, CString(CGameAIBase::SPRITE_IS_DEAD) + sScriptName, nIncrement);
        const SHORT nSlot = pGame->GetCharacterSlotFromId(victimId);
        if (nSlot != -1) {
            CString sName;
            sName.Format("%sPLAYER%d", CGameAIBase::SPRITE_IS_DEAD, static_cast<int>(nSlot));
            nIncrement = CountDeath(pGame, victimId, sName, nIncrement);
        }
        const char* szExtra = ExtraCountName(pVictim->GetAIType().m_gender);
        if (pVictim->m_pArea != nullptr && szExtra != nullptr) {
            const CString sArea = pVictim->m_pArea->m_resRef.GetResRefStr();
            CGameArea* pArea = pGame->GetArea(sArea);
            if (pArea != nullptr && pArea->m_variables.FindKey(CString(szExtra)) != nullptr) {
                SessionServices::SendGameMessage(
                    new CMessageSetVariable(sArea, CString(szExtra), -nIncrement, TRUE, victimId, victimId));
            }
        }
    }

    // 4. The onlookers and the party learn of the death.
    if (!bUndo) {
        if (CGameArea* pArea = pVictim->m_pArea) {
            CPtrList ids;
            pArea->GetAllInRange(pVictim->GetPos(), CAIObjectType::ANYONE, pVictim->GetVisualRangeLong(),
                pVictim->GetVisibleTerrainTable(), ids, TRUE, FALSE);
            POSITION pos = ids.GetHeadPosition();
            while (pos != nullptr) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
                SendTrigger(CAITrigger(TRIGGER_DIED_SEEN, dead, 0), victimId, id);
            }
        }
        if (pGame != nullptr && pGame->GetCharacterPortraitNum(victimId) != -1) {
            for (SHORT n = 0; n < COmnGame::MAX_CHARACTERS; n++) {
                const LONG memberId = pGame->m_characterPortraits[n];
                if (memberId != CGameObjectArray::INVALID_INDEX) {
                    SendTrigger(
                        CAITrigger(TRIGGER_PARTY_MEMBER_DIED, pVictim->GetAIType(), 0), victimId, memberId);
                }
            }
        }
    }
}
