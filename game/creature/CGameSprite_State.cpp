// CGameSprite: the creature's answers to changes elsewhere: its modal action, its fatigue, the
// memorised spells it loses when a level's slots shrink, and its scripts by level.
//
// Threads: the game-loop thread, under the creature's deny.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdio>

#include "CAIGroup.h"
#include "CAIScript.h"
#include "CGameEffect.h"
#include "CMessageAddEffect.h"
#include "CMessagePlaySoundSet.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"

namespace {

constexpr BYTE CLASS_SORCERER = 19;
constexpr WORD EFFECT_FATIGUE = 93;
constexpr WORD FEEDBACK_FATIGUE = 68;
constexpr SHORT ICON_FATIGUE = 39;
constexpr BYTE SOUND_SET_TIRED = 8;
constexpr DWORD FATIGUE_PERIOD = 18000; // four game hours
// The number of AI ticks between two fatigue checks of one creature. The id picks the tick within
// it, which spreads the party's checks out.
constexpr DWORD FATIGUE_PHASE = 2051;

COmnGame* StateGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Takes ownership of the message: it goes to the handler's queue or, without a tessel, is deleted
// here. Callers must not use the pointer afterwards.
void StateSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The input modes of conversations and cut scenes: no notices, no voice.
BOOL QuietInputMode(DWORD nMode)
{
    return nMode == 0x1016E || nMode == 0x182 || nMode == 0x502 || nMode == 0x3016E;
}

// Walks a memorised list from its tail, taking entries off while nCount lasts: first the cast
// ones, then any (each of those counted out of the quick spells). TRUE when the list ran out
// before nCount did or the second walk ended it (the bar is to be refreshed).
BOOL TrimLevel(CGameSprite& sprite, CPtrList& list, CCreatureFileMemorizedSpellLevel* pLevel, SHORT& nCount)
{
    // Keeps the level's spell count in step with the list. Each RemoveAt needs one call; a level
    // without a record is tolerated.
    auto uncount = [pLevel]() {
        if (pLevel != nullptr) {
            pLevel->m_nSpellCount--;
        }
    };
    POSITION pos = list.GetTailPosition();
    while (pos != nullptr && nCount > 0) {
        const POSITION here = pos;
        // GetPrev moves pos to the previous entry first, so removing the entry at here does not
        // break the walk.
        auto* p = static_cast<CCreatureFileMemorizedSpell*>(list.GetPrev(pos));
        if ((p->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0) {
            list.RemoveAt(here);
            uncount();
            delete p;
            nCount--;
        }
    }
    // Only entries already cast were removed, so no quick spell lost a copy and the bar can stay
    // as it is.
    if (nCount <= 0) {
        return FALSE;
    }
    // Every cast entry is gone by now, so this walk takes memorised ones. With four entries, two
    // of them cast, and nCount 3, the first walk removes two and this one removes one.
    pos = list.GetTailPosition();
    while (pos != nullptr && nCount > 0) {
        const POSITION here = pos;
        auto* p = static_cast<CCreatureFileMemorizedSpell*>(list.GetPrev(pos));
        // Has to run before the delete, since it reads the spell's name from the entry.
        sprite.RefreshQuickSlots(p->m_spellId, -1, FALSE, TRUE);
        list.RemoveAt(here);
        uncount();
        delete p;
        nCount--;
    }
    return TRUE;
}

} // namespace

// Null turns tracing off. The callers here format into a local buffer, so a receiver must copy the
// line if it wants to keep it after returning.
void (*CGameSprite::s_pfnTrace)(const char* szLine) = nullptr;

void CGameSprite::SetModalState(BYTE nState, BOOL bUpdateBar)
{
    if (s_pfnTrace != nullptr) {
        char szLine[96];
        snprintf(szLine, sizeof(szLine), "CGameSprite::SetModalState %ld %d %ld", static_cast<long>(m_id),
            static_cast<int>(nState), static_cast<long>(bUpdateBar));
        s_pfnTrace(szLine);
    }
    // Setting the state already held gives no feedback and no bar update, though the call has been
    // traced.
    if (nState == m_nModalState) {
        return;
    }
    // Feedback ids indexed by the state being left, so going from 2 to 0 reports 53. The range
    // test below keeps other states from reading past the table.
    static const WORD ENDING[5] = { 0, 58, 53, 23, 55 };
    if (m_nModalState >= 1 && m_nModalState <= 4) {
        FeedBack(ENDING[m_nModalState], 0, 0, 0, 0, 0, CString());
    }
    m_nModalState = nState;
    if (bUpdateBar) {
        COmnGame* pGame = StateGame();
        // The bar is refreshed only when this creature leads the group.
        if (pGame != nullptr && pGame->m_group.GetGroupLeader() == m_id) {
            pGame->m_cButtonArray.UpdateButtons();
        }
    }
}

void CGameSprite::CheckFatigue()
{
    COmnGame* pGame = StateGame();
    if (pGame == nullptr || pGame->GetCharacterPortraitNum(m_id) == -1) {
        return;
    }
    // A check falls due on one tick in 2051: for id 4107 it is when m_nAITicks leaves remainder 5.
    if (m_nAITicks % FATIGUE_PHASE != static_cast<DWORD>(m_id) % FATIGUE_PHASE) {
        return;
    }
    const DWORD nNow = pGame->GetWorldTimer().m_gameTime.load(std::memory_order_relaxed);
    const BOOL bQuiet = QuietInputMode(pGame->GetGameSave().m_mode);
    CRuleTables& rules = pGame->GetRuleTables();
    // Whole periods since m_nCreationTime, less the constitution allowance and never below zero.
    // 90000 ticks are 5 periods, so an allowance of 1 gives fatigue 4.
    const LONG nElapsed = static_cast<LONG>((nNow - m_nCreationTime) / FATIGUE_PERIOD);
    const LONG nAllowance = rules.GetConFatigueBonus(static_cast<BYTE>(GetActiveStats()->m_nCON));
    const LONG nFatigue = std::max<LONG>(nElapsed - nAllowance, 0);
    const LONG nStored = m_baseStats.m_fatigue;
    if (nFatigue > nStored) {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, EFFECT_FATIGUE);
        record.param1 = nFatigue;
        record.param2 = 1;
        record.timing = 1;
        CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pos, m_id, CPoint(-1, -1), -1);
        if (pEffect != nullptr) {
            // The stored fatigue is not written here. The rise travels as an effect message, while
            // the luck penalty below is applied to the derived stats at once.
            StateSend(new CMessageAddEffect(m_id, m_id, pEffect, 0));
        }
        const LONG nPenalty = rules.m_tFATIGMOD.GetIntAtPoint(CPoint(0, nFatigue));
        m_derivedStats.m_nLuck
            = static_cast<decltype(m_derivedStats.m_nLuck)>(m_derivedStats.m_nLuck + nPenalty);
        // The icon's presence also guards the notice, so the text is not repeated while the icon
        // is still listed.
        if (nPenalty != 0 && !bQuiet
            && std::find(m_lstPortraitIcons.begin(), m_lstPortraitIcons.end(), ICON_FATIGUE)
                == m_lstPortraitIcons.end()) {
            m_lstPortraitIcons.push_back(ICON_FATIGUE);
            FeedBack(FEEDBACK_FATIGUE, 0, 0, 0, 0, 0, CString());
        }
        if (nFatigue >= 7 && !bQuiet) {
            StateSend(new CMessagePlaySoundSet(SOUND_SET_TIRED, 1, 1, m_id, m_id));
        }
    } else if (nFatigue < nStored && !bQuiet) {
        // Instead of lowering the stored fatigue, the start time moves back so that the elapsed
        // periods equal it: a stored 5 puts it 90000 ticks before now. Should this wrap below
        // zero, the unsigned subtraction above still yields the right span.
        m_nCreationTime = nNow - static_cast<DWORD>(nStored) * FATIGUE_PERIOD;
        if (nStored >= 7) {
            StateSend(new CMessagePlaySoundSet(SOUND_SET_TIRED, 1, 1, m_id, m_id));
        }
    }
}

void CGameSprite::TrimMemorizedSpellsMage(BYTE nLevel, SHORT nCount)
{
    if (nCount <= 0 || nLevel >= MAGE_LEVELS) {
        return;
    }
    if (m_typeAI.GetClass() == CLASS_SORCERER) {
        // nLevel counts from 0 here, but the counting and depleting methods count from 1, hence
        // the added 1. A sorcerer's list entries are not removed here, and castings are depleted
        // only while more are available than the level's slots allow.
        const BYTE nAvailable = GetMemorizedSpellCountMage(static_cast<SHORT>(nLevel + 1), CResRef());
        if (GetActiveStats()->m_memorizationMage[nLevel].m_nMemorizable < nAvailable) {
            for (SHORT n = 0; n < nCount; n++) {
                DepleteMemorizedSpells(static_cast<SHORT>(nLevel + 1), CResRef(), TRUE);
            }
        }
        return;
    }
    if (TrimLevel(*this, m_memorizedSpellsMage[nLevel], m_memorizedSpellsLevelMage[nLevel], nCount)) {
        UpdateButtonArray(255);
    }
}

void CGameSprite::TrimMemorizedSpellsPriest(BYTE nLevel, SHORT nCount)
{
    if (nCount <= 0 || nLevel >= PRIEST_LEVELS) {
        return;
    }
    if (TrimLevel(*this, m_memorizedSpellsPriest[nLevel], m_memorizedSpellsLevelPriest[nLevel], nCount)) {
        UpdateButtonArray(255);
    }
}

// Takes ownership of pScript. A null script is accepted and records a blank name for the level.
void CGameSprite::SetScript(SHORT level, CAIScript* pScript)
{
    if (level == 3 || level < 0 || level > 7) {
        // No level keeps it: it is freed rather than leaked.
        delete pScript;
        return;
    }
    // Read before the base class receives the script, after which this method no longer touches
    // the pointer.
    const CResRef name = pScript != nullptr ? pScript->GetResRef() : CResRef();
    CGameAIBase::SetScript(level, pScript);
    switch (level) {
    case 0:
        CCreatureFileHeader::SetResRef(m_baseStats.m_scripts[0], name);
        break;
    case 2:
        m_resRefSpecificScript = name;
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        // Levels 4 to 7 map to entries 1 to 4 of m_scripts, as entry 0 belongs to level 0. Level 1
        // reaches the base class but has no name recorded here.
        CCreatureFileHeader::SetResRef(m_baseStats.m_scripts[level - 3], name);
        break;
    default:
        break;
    }
}
