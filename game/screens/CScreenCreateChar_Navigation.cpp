// CScreenCreateChar: the main panel's step, Back and Import buttons, cancelling a popup, the main
// Cancel (leave or start over) and discarding the creature under construction.
#include "CScreenCreateChar.h"

#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenConnection.h"
#include "CScreenMultiPlayer.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "CVideo.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"

namespace {

// Turns the panel's buttons into popups, steps back or a way out of the screen. The handlers that
// work on the creature fetch it by m_nCharacterId, return if its access is refused, and give the
// access back when done. RestoreSnapshot may replace an imported creature by a new one, so code
// that goes on after it compares the ids again before using the old pointer. Leaving and starting
// over both go through DeleteCharacter, after which m_nCharacterId is invalid until
// StartCreateChar makes a new creature.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// The kit of a bard whose pick-pockets start at a quarter.
constexpr DWORD KIT_QUARTER_PICK_POCKETS = 0x800000;

DWORD StartingExperience()
{
    // The condition covers both tests, so with no game the ordinary starting amount is returned.
    COmnGame* pGame = Game();
    return pGame != NULL && pGame->m_bExpansion ? CScreenCreateChar::EXPANSION_STARTING_EXPERIENCE
                                                : CScreenCreateChar::STARTING_EXPERIENCE;
}

void PrepareBard(CGameSprite* pSprite, CRuleTables& rules)
{
    CCreatureFileHeader& header = pSprite->m_baseStats;
    // Writes the table's value for level 1 afresh, so running this again at the same step does not
    // take a quarter of a quarter.
    rules.GetBardPickPockets(1, &header.m_pickPocket);
    if (pSprite->GetKit() == KIT_QUARTER_PICK_POCKETS) {
        // Whole-number division drops the remainder: 25 becomes 6.
        header.m_pickPocket = static_cast<BYTE>(header.m_pickPocket / 4);
    }
    header.m_lockPicking = 0;
    header.m_findTraps = 0;
    header.m_stealth = 0;
    header.m_hideInShadows = 0;
    header.m_detectIllusion = 0;
    header.m_setTraps = 0;
}

void PrepareRanger(CGameSprite* pSprite, CRuleTables& rules)
{
    CCreatureFileHeader& header = pSprite->m_baseStats;
    rules.GetRangerStealth(1, &header.m_stealth);
    header.m_pickPocket = 0;
    header.m_lockPicking = 0;
    header.m_findTraps = 0;
    header.m_detectIllusion = 0;
    header.m_setTraps = 0;
    // Must come after GetRangerStealth has filled in m_stealth, since it copies the result: a
    // stealth of 15 gives 15 for hiding as well.
    header.m_hideInShadows = header.m_stealth;
}

} // namespace

void CScreenCreateChar::OnStepButtonClick()
{
    CSingleLock lock(&GetRenderLock(), TRUE);
    // The id is kept so that the release at the end names the creature whose access was taken
    // here.
    const LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    // 0 means no popup, so none of the panels chosen below may have that id.
    DWORD nPopup = 0;
    switch (m_nCurrentStep) {
    case 0:
        nPopup = PANEL_GENDER;
        break;
    case 1:
        nPopup = PANEL_RACE;
        break;
    case 2:
        nPopup = PANEL_CLASS;
        break;
    case 3:
        nPopup = PANEL_ALIGNMENT;
        break;
    case 4:
        nPopup = PANEL_ABILITIES;
        break;
    case 6:
        nPopup = PANEL_COLORS;
        break;
    case 7:
        nPopup = PANEL_NAME;
        break;
    case 5: {
        // The skills step.
        COmnGame* pGame = Game();
        const BYTE nClass = pSprite->m_typeAI.GetClass();
        // FALSE for an import of kind 32 or above, whose skills are not chosen again: nPopup then
        // stays 0 and the creature goes straight to the level-up pass.
        const BOOL bOwnChoice = m_nImportedMaxHP == 0 || m_nImportKind < 32;
        if (bOwnChoice && pGame != NULL) {
            switch (nClass) {
            case 4:
            case 20:
                nPopup = PANEL_THIEF_SKILLS;
                break;
            case 5:
                // The skills are set before the popup choice is acted on, and they stay set when
                // the level-up pass is taken instead.
                PrepareBard(pSprite, pGame->GetRuleTables());
                nPopup = PANEL_PROFICIENCIES;
                break;
            case 9:
            case 10:
            case 13:
            case 15:
                // For combined classes m_nDualClass decides: 4 leads to the thief skills, another
                // nonzero value to the proficiencies.
                nPopup = m_nDualClass == 4 ? PANEL_THIEF_SKILLS : PANEL_PROFICIENCIES;
                break;
            case 12:
            case 18:
                PrepareRanger(pSprite, pGame->GetRuleTables());
                nPopup = PANEL_PROFICIENCIES;
                break;
            default:
                TESSEL_ASSERT(nClass >= 1 && nClass <= 20);
                nPopup = PANEL_PROFICIENCIES;
                break;
            }
        }
        // Only a creature with m_nDualClass set uses the popup chosen above. The others leave the
        // switch through the hand-over below and return from there.
        if (m_nDualClass != 0 && bOwnChoice) {
            break; // the chosen popup is summoned below
        }
        // The hand-over to the level-up pass: every level's class abilities, the starting
        // experience, the pass itself.
        lock.Unlock();
        // A copy with its three levels set to 0 makes the creature look as if it came from level
        // 0, so the abilities of all its levels are added. The creature's own derived stats keep
        // their levels.
        CDerivedStats zero;
        zero = pSprite->m_derivedStats;
        zero.m_nLevel1 = 0;
        zero.m_nLevel2 = 0;
        zero.m_nLevel3 = 0;
        pSprite->AddLevelAbilities(zero, TRUE);
        GrantStartingExperience(pSprite, StartingExperience());
        ReleaseCharacterAccess(m_nCharacterId, TRUE, CGameObjectArray::THREAD_ASYNCH);
        // This branch has released the access itself, so it must not reach the release at the end
        // of the method.
        return;
    }
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
    if (nPopup != 0) {
        SummonPopup(nPopup, pSprite);
    }
    ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

void CScreenCreateChar::OnStepBackButtonClick()
{
    LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    // At these two steps the creature goes back to its snapshot before the step number changes, so
    // what the skills step did to it is not carried along.
    if (m_nCurrentStep == 5 || m_nCurrentStep == 6) {
        RestoreSnapshot(pSprite);
        if (m_nCharacterId != nId) {
            // An imported character was imported anew (and its main panel refreshed); the access
            // now held is the new creature's, when it could be had.
            nId = m_nCharacterId;
            // The old pointer must not be used any more; NULL makes the refresh below skip it.
            pSprite = NULL;
        }
    }
    // Tested after the restore, because a new import may have moved the steps.
    if (m_nFirstStep < m_nCurrentStep) {
        StepBack();
        if (pSprite != NULL) {
            UpdateMainPanel(pSprite);
        }
    }
    // The id is invalid when the new import left no creature, and then there is no access to give
    // back.
    if (nId != CGameObjectArray::INVALID_INDEX) {
        ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    }
}

void CScreenCreateChar::OnImportButtonClick()
{
    CSingleLock lock(&GetRenderLock(), TRUE);
    const LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    // The access covers only the opening of the popup; cancelling it later takes access anew in
    // CancelTopPopup.
    SummonPopup(PANEL_IMPORT_SOURCE, pSprite);
    ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

// Undoes or frees what belongs to the top popup, then closes it. If the creature's access is
// refused, it returns with the popup still open, which DismissAllPopups has to allow for.
void CScreenCreateChar::CancelTopPopup()
{
    CSingleLock lock(&GetRenderLock(), TRUE);
    LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == NULL) {
        return;
    }
    CUIPanel* pPanel = GetTopPopup();
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
        return;
    }
    switch (pPanel->m_nID) {
    case PANEL_APPEARANCE: {
        const BYTE nClass = pSprite->m_typeAI.GetClass();
        // Applies to an import without a kit, and only to classes 1 to 6, 11 and 12; the others go
        // directly to DismissPopup.
        if (m_nImportedMaxHP != 0 && pSprite->GetKit() == NO_KIT
            && ((nClass >= 1 && nClass <= 6) || nClass == 11 || nClass == 12)) {
            SwitchPopup(PANEL_KIT, pSprite);
        }
        break;
    }
    case PANEL_HATED_RACE:
        // This popup is opened while a level-up pass is being resumed, so cancelling it takes the
        // whole pass back and not just the race.
        RestoreSnapshot(pSprite);
        if (m_nCharacterId != nId) {
            // An imported character was imported anew: the popup closes over the new creature,
            // whose exclusive access the re-import took (the old one is gone).
            nId = m_nCharacterId;
            // Taken only to obtain the new creature's pointer and given back at once; the
            // exclusive access stays held until the end of the method.
            pSprite = GetCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
            if (pSprite == NULL) {
                return;
            }
            ReleaseCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
        }
        break;
    case PANEL_CUSTOM_PORTRAIT:
        TESSEL_ASSERT(m_pPortraits != NULL);
        delete m_pPortraits;
        // Cleared so that nothing later uses or deletes the freed list again.
        m_pPortraits = NULL;
        break;
    case PANEL_SOUND_SET:
        TESSEL_ASSERT(m_pSounds != NULL);
        delete m_pSounds;
        m_pSounds = NULL;
        break;
    // Import and export share one list of characters, so both free it here.
    case PANEL_IMPORT:
    case PANEL_EXPORT:
        TESSEL_ASSERT(m_pCharacters != NULL);
        delete m_pCharacters;
        m_pCharacters = NULL;
        break;
    default:
        break;
    }
    DismissPopup(pSprite);
    if (nId != CGameObjectArray::INVALID_INDEX) {
        ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    }
}

void CScreenCreateChar::DismissAllPopups()
{
    while (GetTopPopup() != NULL) {
        // The stack must shrink at each pass. With three popups and access refused, the count
        // stays at 3 and the loop stops instead of running forever.
        const INT nBefore = m_lPopupStack.GetCount();
        // Closing goes through CancelTopPopup so that the lists held by the popups are freed as
        // well.
        CancelTopPopup();
        if (m_lPopupStack.GetCount() >= nBefore) {
            // The creature could not be reached: the popups stay; nothing closes them here.
            break;
        }
    }
}

void CScreenCreateChar::CancelCreateChar()
{
    CTavrelTessel* pApp = g_pTavrelTessel;
    TESSEL_ASSERT(pApp != NULL);
    if (pApp == NULL) {
        return;
    }
    CScreenMultiPlayer* pMultiPlayer = pApp->m_pEngineMultiPlayer;
    CScreenStart* pStart = pApp->m_pEngineStart;
    CScreenConnection* pConnection = pApp->m_pEngineConnection;
    COmnGame* pGame = pApp->GetObjectGame();
    TESSEL_ASSERT(pMultiPlayer != NULL);
    TESSEL_ASSERT(pStart != NULL);
    TESSEL_ASSERT(pConnection != NULL);
    TESSEL_ASSERT(pGame != NULL);
    // All four are checked before anything is changed, so a missing one leaves the creature and
    // the game as they were.
    if (pMultiPlayer == NULL || pStart == NULL || pConnection == NULL || pGame == NULL) {
        return;
    }
    if (pVideo != NULL) {
        pVideo->FreeDoubleSizeData();
    }

    if (m_nCurrentStep < 1) {
        switch (m_nEngineState) {
        case STATE_NEW_GAME:
            // Must come before DestroyGame, because discarding works on the game's object array
            // and settings. It also sets m_nEngineState to idle, which does no harm here as the
            // switch has already read it.
            DiscardCreateChar();
            pGame->DestroyGame(1, 0);
            pStart->m_nEngineState = 1;
            SelectEngine(pStart);
            break;
        case STATE_MULTIPLAYER_NEW:
            DiscardCreateChar();
            if (pApp->cNetwork.GetSessionOpen()) {
                pApp->cNetwork.CloseSession(TRUE);
            }
            pGame->DestroyGame(1, 0);
            // The session is gone: the connection screen starts over, as it does from the start
            // screen.
            pConnection->StartConnection(0);
            SelectEngine(pConnection);
            break;
        case STATE_MULTIPLAYER_LOBBY:
            // The game and the session go on; only this slot's creature is given up.
            DiscardCreateChar();
            pMultiPlayer->m_nEngineState = 1;
            pMultiPlayer->UpdateMainPanel(1);
            SelectEngine(pMultiPlayer);
            break;
        case STATE_EXPORT_ONLY:
            DiscardCreateChar();
            pGame->DestroyGame(1, 0);
            pStart->m_nEngineState = 2;
            SelectEngine(pStart);
            break;
        default:
            TESSEL_ASSERT(FALSE);
            break;
        }
        return;
    }

    // Start over for the same slot and state.
    delete m_pOldBaseStats;
    m_pOldBaseStats = NULL;
    delete m_pOldDerivedStats;
    m_pOldDerivedStats = NULL;
    // Called directly and not through DiscardCreateChar, which would reset the slot and state that
    // StartCreateChar needs below.
    DeleteCharacter();
    m_nImportedMaxHP = 0;
    m_nImportedValue = 0;
    m_nDualClass = 0;
    m_nDualClassKit = NO_KIT;
    StartCreateChar(m_nCharacterSlot, m_nEngineState);
    // Read again because DeleteCharacter has made the former id invalid.
    const LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite != NULL) {
        UpdateMainPanel(pSprite);
        ReleaseCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
    }
}

void CScreenCreateChar::DiscardCreateChar()
{
    delete m_pOldBaseStats;
    m_pOldBaseStats = NULL;
    delete m_pOldDerivedStats;
    m_pOldDerivedStats = NULL;
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // Without a game the snapshots are freed, but the slot and state keep their values.
    if (pGame == NULL) {
        return;
    }
    DeleteCharacter();
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    // Reads the slot and the state, so it has to run before both are reset below.
    if (m_nEngineState != STATE_EXPORT_ONLY && settings.GetCharacterStatus(m_nCharacterSlot) != 1) {
        settings.SignalCharacterStatus(m_nCharacterSlot, 9, TRUE, TRUE);
    }
    m_nCharacterSlot = -1;
    m_nEngineState = STATE_IDLE;
}

void CScreenCreateChar::DeleteCharacter()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    const LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite != NULL) {
        // Released before Delete is called, since Delete is given no time limit for its wait.
        ReleaseCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_ASYNCH);
    }
    // Cleared before RestoreSnapshot: a nonzero value marks an import, and restoring an import can
    // create a new creature under another id, while Delete below uses the id read above.
    m_nImportedMaxHP = 0;
    if (pSprite != NULL) {
        RestoreSnapshot(pSprite);
    }
    CGameObject* pObject = NULL;
    // On success the array hands the object back through pObject, and this method then owns and
    // frees it. On failure nothing is freed.
    const BYTE rc = pGame->m_cObjectArray.Delete(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    TESSEL_WARNING(rc == CGameObjectArray::SUCCESS);
    if (rc == CGameObjectArray::SUCCESS) {
        delete pObject;
    }
    // Set whether or not Delete succeeded, so this screen no longer refers to the creature.
    m_nCharacterId = CGameObjectArray::INVALID_INDEX;
}
