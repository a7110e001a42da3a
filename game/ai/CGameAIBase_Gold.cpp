// CGameAIBase: the actions that move gold between the party's purse and the acting object, and the
// actions that start a timer held in a game variable. Every change of the purse and every timer
// value travels as a message, so that each machine of a session applies it.
#include "CGameAIBase.h"

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessagePartyGold.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "SessionServices.h"

namespace {

constexpr INT GOLD_SCOPE_LENGTH = 6;
// Ticks of the game clock a second.
constexpr LONGLONG GOLD_TICKS_PER_SECOND = 15;
// The message's mode that adds its amount.
constexpr BYTE GOLD_ADD = 1;
constexpr BYTE GOLD_FEEDBACK = 1;
// The actions of this file.
constexpr SHORT GOLD_ACTION_FROM_CREATURE = 118;
constexpr SHORT TIMER_ACTION_REAL_TIME = 268;

COmnGame* GoldGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// The creature's gold, kept in its record and in the statistics in use.
DWORD CreatureGold(CGameSprite* pSprite) { return pSprite->GetActiveStats()->m_nGold; }

void ChangeCreatureGold(CGameSprite* pSprite, DWORD nAmount, BOOL bAdd)
{
    CDerivedStats* pStats = pSprite->GetActiveStats();
    if (bAdd) {
        pSprite->m_baseStats.m_gold += nAmount;
        pStats->m_nGold += nAmount;
    } else {
        pSprite->m_baseStats.m_gold -= nAmount;
        pStats->m_nGold -= nAmount;
    }
}

void SetVariableName(CVariable& variable, const CString& sName)
{
    const int nLength = sName.GetLength() < static_cast<int>(CVariableHash::NAME_LENGTH)
        ? sName.GetLength()
        : static_cast<int>(CVariableHash::NAME_LENGTH);
    for (int n = 0; n < nLength; n++) {
        variable.m_name[n] = sName[n];
    }
}

} // namespace

SHORT CGameAIBase::TakePartyGold()
{
    COmnGame* pGame = GoldGame();
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    // At most what the purse holds; a creature receives it, any other object takes it away.
    DWORD nAmount = static_cast<DWORD>(m_curAction.m_specificID);
    if (pGame->m_gameSave.m_nPartyGold < nAmount) {
        nAmount = pGame->m_gameSave.m_nPartyGold;
    }
    if (GetObjectType() == TYPE_SPRITE) {
        ChangeCreatureGold(static_cast<CGameSprite*>(static_cast<CGameObject*>(this)), nAmount, TRUE);
    }
    SessionServices::SendGameMessage(
        new CMessagePartyGold(GOLD_FEEDBACK, GOLD_ADD, -static_cast<LONG>(nAmount), m_id, m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::GivePartyGold()
{
    // A creature paying (118) gives at most what it holds; otherwise the gold is made from nothing.
    DWORD nAmount = static_cast<DWORD>(m_curAction.m_specificID);
    if (GetObjectType() == TYPE_SPRITE && m_curAction.m_actionID == GOLD_ACTION_FROM_CREATURE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(static_cast<CGameObject*>(this));
        if (CreatureGold(pSprite) < nAmount) {
            nAmount = CreatureGold(pSprite);
        }
        ChangeCreatureGold(pSprite, nAmount, FALSE);
    }
    SessionServices::SendGameMessage(
        new CMessagePartyGold(GOLD_FEEDBACK, GOLD_ADD, static_cast<LONG>(nAmount), m_id, m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::GivePartyGoldFromVariable()
{
    CString sName = m_curAction.m_string1;
    CString sScope = m_curAction.m_string2;
    sName.MakeUpper();
    sScope.MakeUpper();
    // A table that cannot be reached and a missing variable give 0.
    DWORD nValue = 0;
    CVariableHash* pTable = GetVariableTable(sScope, nullptr);
    if (pTable != nullptr) {
        CVariable* pVariable = pTable->FindKey(sName);
        if (pVariable != nullptr) {
            nValue = static_cast<DWORD>(pVariable->m_nValue);
        }
    }
    DWORD nAmount = nValue;
    if (GetObjectType() == TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(static_cast<CGameObject*>(this));
        if (CreatureGold(pSprite) < nAmount) {
            nAmount = CreatureGold(pSprite);
        }
        ChangeCreatureGold(pSprite, nAmount, FALSE);
    }
    SessionServices::SendGameMessage(
        new CMessagePartyGold(GOLD_FEEDBACK, GOLD_ADD, static_cast<LONG>(nAmount), m_id, m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::SetTimerVariable()
{
    COmnGame* pGame = GoldGame();
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    // 1. Scope and name from the whole text in upper case.
    CString sWhole = m_curAction.m_string1;
    sWhole.MakeUpper();
    const CString sScope = sWhole.Left(GOLD_SCOPE_LENGTH);
    const CString sName = sWhole.GetLength() > GOLD_SCOPE_LENGTH ? sWhole.Mid(GOLD_SCOPE_LENGTH) : CString();
    // 2. The end of the timer, summed in 64 bits and kept as its low 32 bits.
    const DWORD nNow = m_curAction.m_actionID == TIMER_ACTION_REAL_TIME
        ? pGame->m_nRealTime
        : static_cast<DWORD>(pGame->m_worldTime.m_gameTime.load(std::memory_order_relaxed));
    const LONGLONG nSum = static_cast<LONGLONG>(m_curAction.m_specificID) * GOLD_TICKS_PER_SECOND + nNow;
    const LONG nValue = static_cast<LONG>(static_cast<DWORD>(static_cast<ULONGLONG>(nSum) & 0xFFFFFFFFu));
    // 3. The table; LOCALS of an object that is no creature and an area that is not loaded change
    // nothing and send nothing.
    CString sMessageScope = sScope;
    CVariableHash* pTable = GetVariableTable(sScope, &sMessageScope);
    if (pTable == nullptr) {
        return ACTION_DONE;
    }
    // 4. Set, or add a new variable.
    CVariable* pVariable = pTable->FindKey(sName);
    if (pVariable != nullptr) {
        pVariable->m_nValue = nValue;
    } else {
        CVariable variable;
        SetVariableName(variable, sName);
        variable.m_nValue = nValue;
        pTable->AddKey(variable);
    }
    // 5. Every machine stores the same value, under the area's own name for MYAREA.
    SessionServices::SendGameMessage(new CMessageSetVariable(sMessageScope, sName, nValue, 0, m_id, m_id));
    return ACTION_DONE;
}
