// CGameSprite: joining the party (action 19). The creature becomes a party member in everything
// it keeps itself: allegiance, scripts, dialog, dream script, fatigue, gold, portrait, quick-item
// buttons, class abilities, visibility and the multiplayer character slot; the members are told
// by a trigger. A full party puts the creature on the game's join queue instead: it gets the
// allegiance, scripts and dialog now and the rest when a place frees up (CompletePartyJoin).
#include "CGameSprite.h"

#include "CAIScript.h"
#include "CAITrigger.h"
#include "CButtonData.h"
#include "CGameArea.h"
#include "CKeyTable.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

constexpr const char* JOIN_DEFAULT_DIALOG = "multig";
constexpr const char* JOIN_DEFAULT_SCRIPT = "DEFAULT";
constexpr const char* JOIN_PLAYER_SCRIPT = "DPLAYER2";
constexpr const char* JOIN_PLAYER_SCRIPT_ALT = "DPLAYER3";
// Creature flags: the level-7 script choice, and the bit set on joining.
constexpr DWORD JOIN_FLAG_ALT_SCRIPT = 0x800;
constexpr DWORD JOIN_FLAG_JOINED = 0x8000;
// The byte at record offset 0x44 on joining.
constexpr BYTE JOIN_RECORD_BYTE_44 = 100;
constexpr BYTE JOIN_EA_PARTY = 2;
constexpr SHORT JOIN_TRIGGER_JOINED = 4;
constexpr BYTE JOIN_STATUS_JOINED = 11;
constexpr WORD JOIN_RES_BMP = 1;
constexpr SHORT JOIN_FIRST_QUICK_ITEM_SLOT = 15;
constexpr SHORT JOIN_LOCATION_ITEM = 3;
// The party-gold message: add the amount, with the gold feedback.
constexpr BYTE JOIN_GOLD_ADD = 1;

void JoinSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

CAIScript* JoinScript(const char* szName, BOOL bPlayerScript)
{
    CAIScript* pScript = new CAIScript();
    if (szName != nullptr && *szName != '\0') {
        pScript->Read(CResRef(szName), bPlayerScript);
    }
    return pScript;
}

// The trigger of the join to every member in portrait order.
void JoinTellParty(COmnGame& game, CGameSprite& sprite)
{
    const CAITrigger trigger(JOIN_TRIGGER_JOINED, sprite.m_typeAI, 0);
    for (SHORT n = 0; n < game.m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
        JoinSend(new CMessageSetTrigger(trigger, sprite.m_id, game.m_characterPortraits[n]));
    }
}

} // namespace

SHORT CGameSprite::JoinParty()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return ACTION_FAILED;
    }
    if (g_bLoggingOn) {
        g_logLine.Format("TKMain: %s %d -\n", static_cast<const char*>(GetScriptName()), 19);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    // The join dialog: the creature's row of PDIALOG, "multig" without one.
    const CString sScriptName = GetScriptName();
    const CString sJoin = pGame->m_ruleTables.GetJoinDialogFile(sScriptName);
    const CResRef joinDialog = sJoin == pGame->m_ruleTables.m_tPDIALOG.GetDefault() ? CResRef(JOIN_DEFAULT_DIALOG)
                                                                                     : CResRef(sJoin);
    auto storeDialog = [&]() {
        m_dialog = joinDialog;
        if (SessionServices::InSession()) {
            SessionServices::SendGameMessage(new CMessageSetDialogResRef(m_dialog, m_id, m_id));
        }
    };
    if (pGame->GetCharacterPortraitNum(m_id) != -1) {
        storeDialog();
        return ACTION_FAILED;
    }
    auto dreamScript = [&]() {
        const CString sDream = pGame->m_ruleTables.GetDreamScriptFile(sScriptName);
        CAIScript* pDream = JoinScript(sDream, FALSE);
        delete m_pDreamScript;
        m_pDreamScript = pDream;
    };
    const char* szLevel7 = (m_baseStats.m_flags & JOIN_FLAG_ALT_SCRIPT) != 0 ? JOIN_PLAYER_SCRIPT_ALT : JOIN_PLAYER_SCRIPT;
    const DWORD nNow = static_cast<DWORD>(pGame->m_worldTime.m_gameTime);

    // 1-4.
    if (!m_bGlobal) {
        MakeGlobal();
    }
    SortMemorizedSpells();
    CDerivedStats old;
    old = m_derivedStats;
    old.m_nLevel1 = 0;
    old.m_nLevel2 = 0;
    old.m_nLevel3 = 0;
    RemoveLevelAbilities(old);
    AddLevelAbilities(old, FALSE);
    m_bRefreshStats = TRUE;
    m_baseStats.m_flags |= JOIN_FLAG_JOINED;

    // 5. A full party: the join queue.
    if (!pGame->AddCharacterToParty(m_id, -1)) {
        pGame->AddCharacterToJoinQueue(m_id);
        ClearActions(FALSE);
        ClearPath();
        m_lastRestTime = nNow;
        m_baseStats.m_fatigue = 0;
        SetAllEA(JOIN_EA_PARTY);
        SetScript(1, JoinScript(nullptr, FALSE));
        SetScript(2, JoinScript(nullptr, FALSE));
        SetScript(4, JoinScript(nullptr, FALSE));
        SetScript(5, JoinScript(nullptr, FALSE));
        SetScript(6, JoinScript(nullptr, FALSE));
        SetScript(7, JoinScript(szLevel7, TRUE));
        storeDialog();
        dreamScript();
        JoinTellParty(*pGame, *this);
        g_pTavrelTessel->m_cTavrelMessage.UpdatePartyOverflow();
        return ACTION_DONE;
    }

    // Member. 1-3.
    ClearActions(FALSE);
    ClearPath();
    m_lastRestTime = nNow;
    m_baseStats.m_fatigue = 0;
    m_baseStats.m_reputation = JOIN_RECORD_BYTE_44;
    JoinSend(new CMessagePartyGold(TRUE, JOIN_GOLD_ADD, static_cast<LONG>(m_baseStats.m_gold), m_id, m_id));
    m_baseStats.m_gold = 0;
    m_derivedStats.m_nGold = 0;
    // 4.
    if (m_cStatistics.m_bestKillName == 0) {
        m_cStatistics.m_bestKillName = static_cast<STRREF>(-1);
    }
    // 5. The large portrait's "M" variant when there is one.
    CResRef portrait(m_baseStats.m_portraitLarge);
    CString sPortrait = portrait.GetResRefStr();
    if (!sPortrait.IsEmpty() && sPortrait[sPortrait.GetLength() - 1] == 'L') {
        sPortrait.SetAt(sPortrait.GetLength() - 1, 'M');
        const CResRef medium(sPortrait);
        CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
        if (pKeys != nullptr && pKeys->FindKey(medium, JOIN_RES_BMP, FALSE) != nullptr) {
            medium.CopyToBytes(m_baseStats.m_portraitLarge);
        }
    }
    // 6-9.
    m_cStatistics.StartPartyTime();
    UpdatePartyVisibility(TRUE);
    if (m_pArea != nullptr) {
        CSingleLock lock(&pGame->m_partyOrderLock, TRUE);
        m_pArea->m_nCharacters = m_pArea->m_nCharacters == 255 ? 1 : static_cast<BYTE>(m_pArea->m_nCharacters + 1);
    }
    SetAllEA(JOIN_EA_PARTY);
    // 10-12.
    SetScript(1, JoinScript(nullptr, FALSE));
    SetScript(2, JoinScript(nullptr, FALSE));
    SetScript(4, JoinScript(JOIN_DEFAULT_SCRIPT, TRUE));
    SetScript(5, JoinScript(nullptr, FALSE));
    SetScript(6, JoinScript(nullptr, FALSE));
    SetScript(7, JoinScript(szLevel7, TRUE));
    storeDialog();
    dreamScript();
    // 13. The quick-item buttons from the items of their slots.
    for (SHORT nSlot = JOIN_FIRST_QUICK_ITEM_SLOT; nSlot < JOIN_FIRST_QUICK_ITEM_SLOT + NUM_QUICK_ITEMS; nSlot++) {
        CButtonDataList* pList = GetItemAbilityList(nSlot, JOIN_LOCATION_ITEM, -1);
        const CButtonData* pFirst = pList != nullptr ? pList->GetRecord(0) : nullptr;
        if (pFirst != nullptr) {
            CButtonData& button = m_quickItems[nSlot - JOIN_FIRST_QUICK_ITEM_SLOT];
            button = pFirst->m_count != 0 || pFirst->m_bUsableWithoutCount != 0 ? *pFirst : CButtonData();
        }
        delete pList;
    }
    // 14-16.
    JoinTellParty(*pGame, *this);
    g_pTavrelTessel->m_cTavrelMessage.UpdatePartyOverflow();
    if (SessionServices::IsHost()) {
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        for (INT k = 0; k < COMNGAME_MAXCHARACTERS; k++) {
            if (pGame->GetCharacterSlot(k) == m_id) {
                settings.SetCharacterControlledByPlayer(k, 0, FALSE, FALSE);
                settings.SignalCharacterStatus(k, JOIN_STATUS_JOINED, TRUE, FALSE);
                settings.SetCharacterReady(k, TRUE, FALSE);
            }
        }
        g_pTavrelTessel->m_cTavrelMessage.SendSettings(CString());
    }
    return ACTION_DONE;
}
