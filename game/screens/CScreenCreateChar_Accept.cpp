// CScreenCreateChar: Accept (the new character joins its party slot and the screen is left) and
// the debugging party of premade creatures.
#include "CScreenCreateChar.h"

#include "CAIScript.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CScreenCreateCharControls.h"
#include "CScreenMultiPlayer.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"

namespace {

// Exclusive THREAD_ASYNCH access to the creature (retried while SHARED or DENIED), NULL when it
// cannot be reached.
CGameSprite* DenySprite(COmnGame* /*pGame*/, LONG id)
{
    return CScreenCreateChar::GetCharacterAccess(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

// Gives back what DenySprite took. The id, the TRUE flag and the THREAD_ASYNCH mode match that
// call, so every path that got a creature from DenySprite ends here, and a path that got NULL does
// not.
void ReleaseSprite(COmnGame* /*pGame*/, LONG id)
{
    CScreenCreateChar::ReleaseCharacterAccess(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

COmnGame* Game()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
    }
    return pGame;
}

// The premade creatures, one per party slot.
const char* const PREMADE_CREATURES[COMNGAME_MAXCHARACTERS] = { "merlin", "e32", "e33", "e34", "e35", "e36" };

// A party member from a premade creature resource: its memorised spells sorted, its resource
// name, placed in the slot, global, with the interaction dialog of its script name. -1 when the
// resource is missing or empty, or the creature cannot be made.
LONG MakePremadeCreature(COmnGame* pGame, INT nSlot)
{
    // nSlot indexes the table unchecked: the caller keeps it from 0 to COMNGAME_MAXCHARACTERS - 1.
    const CResRef cName(PREMADE_CREATURES[nSlot]);
    CResHelper<CResCreature, CResCreature::RES_TYPE> res { cName };
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    // An empty resource still hands out a data pointer that has to be released; a missing one has
    // nothing to release.
    if (pData == nullptr || res.GetDataSize() == 0) {
        if (pData != nullptr) {
            res.ReleaseData();
        }
        return CGameObjectArray::INVALID_INDEX;
    }
    CGameSprite* pSprite = new CGameSprite(pData, res.GetDataSize());
    // Released before the creature is tested, so the failing and the successful path both leave
    // the resource free.
    res.ReleaseData();
    // At this point no party slot refers to the creature yet, so deleting it leaves no stale id
    // behind.
    if (pSprite->m_id == CGameObjectArray::INVALID_INDEX || !pSprite->IsValid()) {
        delete pSprite;
        return CGameObjectArray::INVALID_INDEX;
    }
    pSprite->SortMemorizedSpells();
    pSprite->SetResRef(cName);
    const LONG id = pSprite->m_id;
    pGame->SetCharacterSlot(nSlot, id);
    pSprite->m_bGlobal = TRUE;
    pSprite->m_interactionDialog
        = CResRef(pGame->GetRuleTables().GetInteractionDialogFile(pSprite->GetScriptName()));
    return id;
}

} // namespace

void CUIControlButtonCharGenAccept::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCreateChar* pCreateChar
        = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    if (pCreateChar == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
    }
    pCreateChar->OnAcceptButtonClick();
}

// In states 1 to 3 the creature is completed, put in its slot and the screen is left. In state 4
// nothing is changed here: popup 21 opens over the creature instead.
void CScreenCreateChar::OnAcceptButtonClick()
{
    // Created unlocked: only the popup branch of state 4 takes it. Its destructor unlocks on every
    // way out, the early return included.
    CSingleLock lock(&m_cUIManager.m_csRender, FALSE);
    const LONG id = m_nCharacterId;
    COmnGame* pGame = Game();
    if (m_nEngineState != 4) {
        // The creature changes under the render lock, as in every handler of the screen; the
        // lock is given back before the screen is left.
        CSingleLock changeLock(&m_cUIManager.m_csRender, TRUE);
        CGameSprite* pSprite = DenySprite(pGame, id);
        // Without access nothing has been changed yet, and the screen stays open.
        if (pSprite == nullptr) {
            return;
        }
        // Must come before the gold message below: FinalizeCharacter fills in the starting gold
        // that the message carries. The effects and stats are likewise recomputed from the
        // finished base values.
        FinalizeCharacter(pSprite);
        pSprite->m_bRefreshStats = TRUE;
        pSprite->UpdateEffectsAndStats();
        pGame->SetCharacterSlot(m_nCharacterSlot, id);
        // Slot 0 is the protagonist, whose id also feeds the text tokens.
        if (m_nCharacterSlot == 0) {
            pGame->SetProtagonistTokens(id);
        }
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessagePartyGold(1, 1, static_cast<LONG>(pSprite->m_baseStats.m_gold), id, id), FALSE);
        // In an open session the slot is also recorded as controlled by the local player, found by
        // its network id.
        if (g_pTessel->cNetwork.GetSessionOpen()) {
            const INT nPlayerSlot
                = g_pTessel->cNetwork.FindPlayerLocationByID(g_pTessel->cNetwork.GetLocalPlayerID(), FALSE);
            if (!(nPlayerSlot >= 0 && nPlayerSlot < COMNGAME_MAXCHARACTERS)) {
                AssertionFailed(__LINE__, __FILE__, "playerSlot >= 0 && playerSlot < COMNGAME_MAXCHARACTERS",
                    "CUIControlButtonCharGenAccept::OnLButtonClick:  Bad Player Slot!");
            }
            pGame->GetMultiplayerSettings().SetCharacterControlledByPlayer(
                m_nCharacterSlot, nPlayerSlot, 1, 0);
        }
        pSprite->m_bGlobal = TRUE;
        ReleaseSprite(pGame, id);
    }
    // Runs after the block above has ended, so neither the creature nor the render lock is held
    // while LeaveAfterAccept switches engines.
    switch (m_nEngineState) {
    case 1:
    case 2:
    case 3:
        LeaveAfterAccept(FALSE);
        break;
    case 4: {
        lock.Lock();
        CGameSprite* pSprite = DenySprite(pGame, id);
        if (pSprite == nullptr) {
            return;
        }
        SummonPopup(21, pSprite);
        ReleaseSprite(pGame, id);
        break;
    }
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
}

// State 1 goes on to the world screen, states 2 and 3 back to the multiplayer screen. bPremade
// matters just in state 1 with the expansion, where a premade party starts without the import and
// experience bonus settings.
void CScreenCreateChar::LeaveAfterAccept(BOOL bPremade)
{
    COmnGame* pGame = Game();
    switch (m_nEngineState) {
    case 1: {
        EndCreateChar();
        pGame->BuildParty();
        pGame->SetupCharacters(0);
        if (CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld) {
            SelectEngine(pWorld);
        }
        pGame->SelectCharacter(pGame->GetCharacterSlot(0), FALSE);
        pGame->UpdateActionBar();
        if (pGame->m_bExpansion) {
            if (bPremade) {
                pGame->StartExpansion(FALSE, FALSE, -1);
            } else {
                // The first argument is TRUE for import kind 0 and FALSE for any other. The kind
                // is reset below, after this read, so that it does not carry over to the next
                // creation.
                pGame->StartExpansion(m_nImportKind == 0, m_bExperienceBonus, m_nExperienceBonus);
            }
            m_nImportKind = 0;
        }
        break;
    }
    case 2:
    case 3: {
        EndCreateChar();
        if (CScreenMultiPlayer* pMultiPlayer = g_pTavrelTessel->m_pEngineMultiPlayer) {
            // This is the multiplayer screen's own state, not the one the switch tests.
            pMultiPlayer->m_nEngineState = 1;
            pMultiPlayer->UpdateMainPanel(1);
            SelectEngine(pMultiPlayer);
        }
        pGame->GetMultiplayerSettings().SetArbitrationLockStatus(TRUE);
        break;
    }
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
}

// Completes the creature's base data on Accept. The caller holds exclusive access to the creature
// and the render lock.
void CScreenCreateChar::FinalizeCharacter(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    CAIObjectType type;
    type.Set(pSprite->GetAIType());
    pSprite->SetScript(7, new CAIScript(CResRef("DPLAYER3")));
    // Reputation is stored as ten times the table value: 12 becomes 120. The byte holds table
    // values up to 25 (250).
    pSprite->m_baseStats.m_reputation
        = static_cast<BYTE>(pGame->GetRuleTables().GetStartingReputation(type.m_align) * 10);
    // This switch settles the priest spells and the next one the mage spells, each covering
    // classes 1 to 20. Class 17 (fighter, mage and cleric) refreshes both, class 7 (fighter and
    // mage) clears priest and refreshes mage, class 2 (fighter) clears both. A new class needs a
    // case in both; a class outside the range gets a warning and keeps its spells as they are.
    switch (type.m_class) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 9:
    case 10:
    case 13:
    case 19:
    case 20:
        pSprite->ClearSpellsPriest();
        break;
    case 3:
    case 6:
    case 8:
    case 11:
    case 12:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        pSprite->RefreshSpellsPriest();
        break;
    default:
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
    switch (type.m_class) {
    case 1:
    case 5:
    case 7:
    case 10:
    case 13:
    case 14:
    case 17:
    case 19:
        pSprite->RefreshSpellsMage();
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
    case 9:
    case 11:
    case 12:
    case 15:
    case 16:
    case 18:
    case 20:
        pSprite->ClearSpellsMage();
        break;
    default:
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
    pSprite->RefreshSpellsInnate();
    // Gold the creature already has is kept. A table result below zero is stored as 0, since the
    // cast to DWORD would turn -5 into 4294967291.
    if (pSprite->m_baseStats.m_gold == 0) {
        const INT nGold = pGame->GetRuleTables().GetStartingGold(pSprite);
        pSprite->m_baseStats.m_gold = nGold > 0 ? static_cast<DWORD>(nGold) : 0;
    }
    // Clears the import and dual-class state for the next creation. A nonzero m_nImportedMaxHP
    // would make the colour panel keep the creature's colours instead of setting the defaults.
    m_nImportedMaxHP = 0;
    m_nImportedValue = 0;
    m_nDualClass = 0;
    m_nDualClassKit = 0x4000;
}

// Fills the party slots in order with premade creatures, then leaves the screen as Accept does.
// State 4 is ignored.
void CScreenCreateChar::CreatePremadeParty()
{
    COmnGame* pGame = Game();
    if (m_nEngineState == 4) {
        return;
    }
    CMultiplayerSettings& cSettings = pGame->GetMultiplayerSettings();
    g_pTessel->cSoundMixer.UpdateMusic();
    const INT nPlayer
        = g_pTessel->cNetwork.GetSessionOpen() ? cSettings.GetCharacterControlledByPlayer(0) : 0;
    INT nFilled = 0;
    BOOL bStop = FALSE;
    for (INT i = 0; i < COMNGAME_MAXCHARACTERS && !bStop; i++) {
        g_pTessel->cSoundMixer.UpdateMusic();
        // The slot this screen was opened for is filled without the status 8 request the other
        // slots make first.
        if (i == m_nCharacterSlot) {
            if (MakePremadeCreature(pGame, i) == CGameObjectArray::INVALID_INDEX) {
                bStop = TRUE;
                break;
            }
            nFilled++;
            cSettings.SignalCharacterStatus(i, 10, TRUE, TRUE);
            continue;
        }
        switch (m_nEngineState) {
        case 1:
            cSettings.SignalCharacterStatus(i, 8, TRUE, TRUE);
            if (MakePremadeCreature(pGame, i) == CGameObjectArray::INVALID_INDEX) {
                // The slot opened for this creature is not left in creation: that would keep
                // the lobby from ever starting the game.
                cSettings.SignalCharacterStatus(i, 9, TRUE, TRUE);
                // The break leaves just the switch; this flag is what ends the loop over the
                // slots.
                bStop = TRUE;
                break;
            }
            nFilled++;
            cSettings.SignalCharacterStatus(i, 10, TRUE, TRUE);
            break;
        case 2:
        case 3:
            // A slot with a nonzero status is passed over, and the filling goes on with the next
            // one.
            if (cSettings.GetCharacterStatus(i) != 0) {
                break;
            }
            cSettings.SignalCharacterStatus(i, 8, TRUE, TRUE);
            // The host answers the request with its settings: wait for them while the session lasts.
            while (g_pTessel->cNetwork.GetSessionOpen()
                && cSettings.GetCharacterControlledByPlayer(i) == nPlayer
                && cSettings.GetCharacterStatus(i) == 0) {
                WaitForHostSettings();
            }
            // The wait also ends when the session closes or the slot passes to another player.
            // Unless the status is now 2, the slot is left alone and the loop continues.
            if (cSettings.GetCharacterStatus(i) == 2) {
                if (MakePremadeCreature(pGame, i) == CGameObjectArray::INVALID_INDEX) {
                    cSettings.SignalCharacterStatus(i, 9, TRUE, TRUE);
                    bStop = TRUE;
                    break;
                }
                nFilled++;
                cSettings.SignalCharacterStatus(i, 10, TRUE, TRUE);
            }
            break;
        default:
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
    }
    // The first missing creature ends the filling; the screen is left only when a slot was filled.
    if (nFilled > 0) {
        LeaveAfterAccept(TRUE);
    }
}

// One polling step, not the whole wait: the caller repeats it and tests the slot's status after
// each call.
void CScreenCreateChar::WaitForHostSettings()
{
    CTavrelMessage* pMessages = g_pTavrelTessel->GetTavrelMessage();
    pMessages->HandleBlockingMessages();
    INT nPlayerSlot = -1;
    std::vector<BYTE> message;
    // Once settings have arrived and been applied, it returns without sleeping, so the caller
    // tests the new status at once.
    if (pMessages->FetchSpecificMessage('M', 'S', &nPlayerSlot, message)) {
        pMessages->OnSettings(nPlayerSlot, message.data(), static_cast<DWORD>(message.size()));
        return;
    }
    // With the session closed there is no pause, as the caller's loop ends on the same test.
    if (g_pTessel->cNetwork.GetSessionOpen()) {
        // The main thread draws while this thread waits: without the frame request the screen
        // would stand still until the host answers.
        g_pTessel->RequestFrame();
        g_pTessel->cSoundMixer.UpdateMusic();
        // Keeps the polling to about 16 rounds a second at most.
        Sleep(60);
    }
}
