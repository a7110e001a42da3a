// CScreenMultiPlayer: the six character-slot rows of panel 0 and the refresh of the rest of that
// panel (see the header). Runs under the render lock its callers hold.
#include "CScreenMultiPlayer.h"

#include "CChatBuffer.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "UIControlsMultiPlayer.h"
#include "win32/Kernel.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Callers that dereference this without a test do so after Game() has returned a game, which
// already proves that g_pTavrelTessel is set.
CTavrelMessage::CNetworkPort* Net()
{
    return g_pTavrelTessel != NULL ? &g_pTavrelTessel->GetTavrelMessage()->Network() : NULL;
}

// The local player's slot among the visible players, -1 when not found.
INT LocalPlayerSlot(CTavrelMessage::CNetworkPort& net)
{
    return net.FindPlayerLocationByID(net.GetLocalPlayerID(), FALSE);
}

// Repaints a control's rectangle on its panel.
void Repaint(CUIControlBase* pControl)
{
    if (pControl != NULL) {
        pControl->InvalidateRect();
    }
}

// The text a name button or label shows now.
CString ShownText(CUIControlBase* pControl)
{
    // The two lobby button types are tried before the plain button, so a control that is also a
    // CUIControlButton answers with its own GetText and not with its first text line.
    if (auto* pName = dynamic_cast<CUIControlButtonMultiPlayerPlayer*>(pControl)) {
        return pName->GetText();
    }
    if (auto* pName = dynamic_cast<CUIControlButtonMultiPlayerCharacter*>(pControl)) {
        return pName->GetText();
    }
    if (auto* pButton = dynamic_cast<CUIControlButton*>(pControl)) {
        // With no text lines there is no m_pText[0] to read.
        return pButton->m_nTextLines >= 1 ? pButton->m_pText[0] : CString("");
    }
    if (auto* pLabel = dynamic_cast<CUIControlLabel*>(pControl)) {
        return pLabel->m_sText;
    }
    return CString("");
}

void SetShownText(CUIControlBase* pControl, const CString& sText)
{
    // A NULL control fails both casts, so it is ignored, as is a control of any other type.
    if (auto* pButton = dynamic_cast<CUIControlButton*>(pControl)) {
        pButton->SetText(sText);
    } else if (auto* pLabel = dynamic_cast<CUIControlLabel*>(pControl)) {
        pLabel->SetText(sText);
    }
}

// Both flags move together, so FALSE hides the control altogether. An inactive control with
// SetInactiveRender(TRUE) would still be drawn, which is how the ready toggles are treated.
void SetShown(CUIControlBase* pControl, BOOL bShown)
{
    if (pControl != NULL) {
        pControl->SetActive(bShown);
        pControl->SetInactiveRender(bShown);
    }
}

// One name column of a row: the button where it may be used, the label in its place otherwise.
void FillNameColumn(CUIControlBase* pButton, CUIControlBase* pLabel, BOOL bShow, BOOL bUsable,
    const CString& sLabelText, const CString& sButtonText)
{
    // Button and label work as a pair; if either is missing the column is left untouched.
    if (pButton == NULL || pLabel == NULL) {
        return;
    }
    if (!bShow) {
        if (!ShownText(pButton).IsEmpty()) {
            SetShownText(pButton, CString(""));
        }
        SetShown(pButton, FALSE);
        SetShownText(pLabel, CString(""));
        SetShown(pLabel, FALSE);
        return;
    }
    // Must be read before SetShown overwrites it; the comparison at the end uses it to find out
    // whether button and label have swapped.
    const BOOL bWasActive = pButton->m_bActive;
    SetShown(pButton, bUsable);
    SetShown(pLabel, !bUsable);
    // Only the control on view gets new text. The hidden one keeps its old text until it is shown
    // again, and is written then.
    if (!bUsable) {
        SetShownText(pLabel, sLabelText);
    } else if (ShownText(pButton) != sButtonText) {
        SetShownText(pButton, sButtonText);
    }
    // On a swap one control has to vanish and the other to appear, so both rectangles are
    // repainted.
    if (bWasActive != bUsable) {
        Repaint(pButton);
        Repaint(pLabel);
    }
}

} // namespace

// Works out the three button states from the settings and the network without touching a control.
// The outputs are cleared first, so an early return leaves all three off.
// UpdateCharacterSlotButtons and UpdateCharacterSlot both ask here, which keeps their rows in
// agreement.
void CScreenMultiPlayer::GetCharacterSlotButtonStates(
    INT nCharacterSlot, BOOL* pbReady, BOOL* pbPlayer, BOOL* pbCharacter)
{
    *pbReady = FALSE;
    *pbPlayer = FALSE;
    *pbCharacter = FALSE;
    if (!(0 <= nCharacterSlot && nCharacterSlot < MAX_CHARACTERS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS", NULL);
        return;
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage::CNetworkPort& net = *Net();
    const LONG idCreature = pGame->GetCharacterSlot(nCharacterSlot);
    const BYTE nStatus = settings.GetCharacterStatus(nCharacterSlot);
    // Status 1 covers two cases, told apart by the creature id: a valid id means the slot is
    // filled, INVALID_INDEX means its creature is still to come. Status 2 is a character being
    // created and 0 an empty slot.
    const BOOL bFilled = nStatus == 1 && idCreature != CGameObjectArray::INVALID_INDEX;
    const BOOL bPending = nStatus == 1 && idCreature == CGameObjectArray::INVALID_INDEX;
    const BOOL bCreating = nStatus == 2;
    const BOOL bEmpty = nStatus == 0;
    INT nController = settings.GetCharacterControlledByPlayer(nCharacterSlot);
    // A slot without a controller counts as player 0's. If the local player is player 0, such a
    // slot is therefore his own.
    if (nController == -1) {
        nController = 0;
    }
    const DWORD idController = net.GetPlayerID(nController);
    // Id 0 means no player. Without the first test, an absent controller would match a local id
    // that is also 0.
    const BOOL bMine = idController != 0 && idController == net.GetLocalPlayerID();
    const INT nLocal = LocalPlayerSlot(net);
    // The -1 of a local player who was not found must not reach GetPermission as an index.
    const BOOL bLeader = nLocal != -1 && settings.GetPermission(nLocal, 6);
    const BOOL bHost = net.GetSessionHosting();
    const BOOL bReady = settings.GetCharacterReady(nCharacterSlot);
    const BOOL bLoaded = settings.m_bGameLoaded != 0;
    switch (m_nEngineState) {
    // For the host's own filled slot, loaded and not ready, all three come out TRUE. Once it is
    // marked ready the character button goes off, while the ready toggle stays usable so the mark
    // can be taken back. An empty slot never gets a usable ready toggle.
    case 1:
        *pbReady = bMine && bFilled && bLoaded;
        *pbPlayer = (bLeader || bHost) && (bFilled || bEmpty) && bLoaded;
        *pbCharacter = bMine && !bReady && !bPending && !bCreating && bLoaded;
        break;
    // Here only the player button of a filled slot can be used, and m_bGameLoaded is not asked.
    case 2:
        *pbPlayer = (bLeader || bHost) && bFilled;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

// Applies the button states to all six rows but leaves names, portraits and ready marks alone;
// UpdateCharacterSlot writes those.
void CScreenMultiPlayer::UpdateCharacterSlotButtons()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(0);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    for (INT s = 0; s < MAX_CHARACTERS; s++) {
        BOOL bReady = FALSE;
        BOOL bPlayer = FALSE;
        BOOL bCharacter = FALSE;
        GetCharacterSlotButtonStates(s, &bReady, &bPlayer, &bCharacter);
        const DWORD n = static_cast<DWORD>(s);
        if (CUIControlBase* pReady = pPanel->GetControl(CONTROL_READY0 + n)) {
            pReady->SetActive(bReady);
            pReady->SetInactiveRender(TRUE);
        }
        // Button and label of a column get opposite flags, so exactly one of the two is on view.
        SetShown(pPanel->GetControl(CONTROL_PLAYER0 + n), bPlayer);
        SetShown(pPanel->GetControl(LABEL_PLAYER0 + n), !bPlayer);
        SetShown(pPanel->GetControl(CONTROL_CHARACTER0 + n), bCharacter);
        SetShown(pPanel->GetControl(LABEL_CHARACTER0 + n), !bCharacter);
    }
}

// Collects everything about the slot in locals first and then writes the controls. Any value that
// was not collected keeps its default, which gives a blank row.
void CScreenMultiPlayer::UpdateCharacterSlot(CUIPanel* pPanel, INT nCharacterSlot)
{
    if (!(0 <= nCharacterSlot && nCharacterSlot < MAX_CHARACTERS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS", NULL);
        return;
    }
    COmnGame* pGame = Game();
    if (pPanel == NULL || pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, pPanel == NULL ? "pPanel != NULL" : "pGame != NULL", NULL);
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    // While m_bJoinedLate is set, no slot data is read or logged.
    const BOOL bSynchronised = settings.m_bJoinedLate == 0;
    const BOOL bLoaded = settings.m_bGameLoaded != 0;
    const DWORD n = static_cast<DWORD>(nCharacterSlot);

    CString sCharacter;
    CResRef cPortrait;
    CString sController;
    BOOL bFilled = FALSE;
    BOOL bPending = FALSE;
    BOOL bCreating = FALSE;
    BOOL bEmpty = FALSE;
    BOOL bReady = FALSE;
    BOOL bReadyUsable = FALSE;
    BOOL bPlayerUsable = FALSE;
    BOOL bCharacterUsable = FALSE;
    CString sScriptName;
    if (bSynchronised) {
        const LONG idCreature = pGame->GetCharacterSlot(nCharacterSlot);
        const BYTE nStatus = settings.GetCharacterStatus(nCharacterSlot);
        bFilled = nStatus == 1 && idCreature != CGameObjectArray::INVALID_INDEX;
        bPending = nStatus == 1 && idCreature == CGameObjectArray::INVALID_INDEX;
        bCreating = nStatus == 2;
        bEmpty = nStatus == 0;
        if (bFilled) {
            DescribeCharacter(idCreature, sCharacter, sScriptName, cPortrait);
        }
        sController = SlotControllerName(nCharacterSlot);
        bReady = settings.GetCharacterReady(nCharacterSlot);
        GetCharacterSlotButtonStates(nCharacterSlot, &bReadyUsable, &bPlayerUsable, &bCharacterUsable);
        // The log names the character by its scripting name, which the game's other lines use.
        LogSlot(nCharacterSlot, sScriptName.IsEmpty() ? sCharacter : sScriptName, sController, bFilled);
    }
    // Synchronised settings without a loaded game are still read and logged, but the row is drawn
    // blank.
    const BOOL bShow = bSynchronised && bLoaded;

    // The ready toggle, always drawn.
    if (auto* pReady = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(CONTROL_READY0 + n))) {
        pReady->SetInactiveRender(TRUE);
        if (bShow) {
            pReady->SetActive(bReadyUsable);
            // Compared before SetSelected below, so the sound and the repaint come only when the
            // mark changes and not on each refresh.
            if (pReady->GetSelected() != bReady) {
                PlayGUISound(CResRef("GAM_02"));
                pReady->InvalidateRect();
            }
            pReady->SetSelected(bReady);
        } else {
            pReady->SetActive(TRUE);
            if (pReady->GetSelected()) {
                PlayGUISound(CResRef("GAM_02"));
                pReady->InvalidateRect();
            }
            pReady->SetSelected(FALSE);
        }
    }

    // The controlling player.
    FillNameColumn(pPanel->GetControl(CONTROL_PLAYER0 + n), pPanel->GetControl(LABEL_PLAYER0 + n), bShow,
        bPlayerUsable, sController, sController.IsEmpty() ? FetchString(STRREF_NO_PLAYER) : sController);

    // The character.
    CString sLabel = sCharacter;
    // At most one of the three flags is set, as each needs a different status or creature id. With
    // none set the label keeps the character's name.
    if (bPending) {
        sLabel = FetchString(STRREF_PENDING);
    } else if (bCreating) {
        sLabel = FetchString(STRREF_CREATING);
    } else if (bEmpty) {
        sLabel = FetchString(STRREF_EMPTY_SLOT);
    }
    // The button has its own text for an empty slot, different from the label's. Pending and
    // creating need no button text, because the button is not usable in those cases.
    FillNameColumn(pPanel->GetControl(CONTROL_CHARACTER0 + n), pPanel->GetControl(LABEL_CHARACTER0 + n), bShow,
        bCharacterUsable, sLabel, bEmpty ? FetchString(STRREF_EMPTY_SLOT_BUTTON) : sCharacter);

    // The portrait.
    auto* pPortrait = dynamic_cast<CUIControlButtonMultiPlayerPortrait*>(pPanel->GetControl(CONTROL_PORTRAIT0 + n));
    if (pPortrait == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPortrait != NULL", NULL);
        return;
    }
    pPortrait->SetEnabled(CanViewCharacter(nCharacterSlot));
    // Written on each pass, so the portrait of a creature that has left the slot does not stay up.
    pPortrait->SetPortrait(bShow && bFilled ? cPortrait : CResRef(""));
}

// Brings all of panel 0 up to date: rows, the local player's ready report, chat and the lower
// buttons. The popup stack reaches it through UpdateMainPanel. While the settings are not
// synchronised, the rows and the ready report are skipped but chat and buttons are still handled.
void CScreenMultiPlayer::RefreshMainPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(0);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // Takes the wheel back from popup 8, which points it at a scroll bar of its own.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_CHAT_SCROLL));
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pSettings != NULL", NULL);
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    CTavrelMessage::CNetworkPort& net = pMessage->Network();
    LogPlayers();
    const BOOL bSynchronised = settings.m_bJoinedLate == 0;
    if (bSynchronised) {
        BOOL bAnyPending = FALSE;
        for (INT s = 0; s < MAX_CHARACTERS; s++) {
            UpdateCharacterSlot(pPanel, s);
            if (settings.GetCharacterStatus(s) == 1 && pGame->GetCharacterSlot(s) == CGameObjectArray::INVALID_INDEX) {
                bAnyPending = TRUE;
            }
        }
        const DWORD idLocal = net.GetLocalPlayerID();
        // A single pending slot holds the ready report back until a later refresh finds none. A
        // local id that the settings already hold is not reported again.
        if (!bAnyPending && !settings.HasPlayerID(idLocal)) {
            settings.SetPlayerReady(idLocal, TRUE, TRUE);
        }
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_CHAT_DISPLAY));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    if (pMessage->m_cChatBuffer.GetMessageCount() > 0) {
        m_nChatMessageCount = pMessage->m_cChatBuffer.UpdateTextDisplay(pText, m_nChatMessageCount);
    }
    const struct {
        DWORD nControl;
        BOOL bEnabled;
    } aButtons[] = { { CONTROL_PERMISSIONS, bSynchronised && settings.m_bGameLoaded != 0 },
        { CONTROL_ARBITRATION, CanLockArbitration() }, { CONTROL_DONE, CanStartGame() },
        { CONTROL_PLAYER0, FALSE } };
    for (const auto& button : aButtons) {
        auto* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(button.nControl));
        if (pButton == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
            // One missing button does not keep the others from getting their state, whereas a
            // missing chat display ends the refresh above.
            continue;
        }
        pButton->SetEnabled(button.bEnabled);
    }
}

// Reads name, script name and portrait from the creature while holding a share on it. The caller
// must have made sure that a game exists. If the object cannot be had or is not a sprite, only
// sCharacter is set, to the unknown-character text.
void CScreenMultiPlayer::DescribeCharacter(LONG idCreature, CString& sCharacter, CString& sScriptName, CResRef& cPortrait)
{
    COmnGame* pGame = Game();
    CGameObject* pObject = NULL;
    BYTE rc;
    // SHARED and DENIED are tried again at once, so the call does not return until the share is
    // granted or fails for another reason.
    do {
        rc = pGame->GetObjectArray().GetShare(idCreature, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    CGameSprite* pSprite = rc == CGameObjectArray::SUCCESS ? dynamic_cast<CGameSprite*>(pObject) : NULL;
    if (pSprite != NULL) {
        // A name reference of -1 means there is no string to fetch, and the sprite's own name is
        // used.
        const STRREF strName = pSprite->m_baseStats.m_name;
        sCharacter = strName == static_cast<STRREF>(-1) ? pSprite->GetName() : FetchString(strName);
        sScriptName = pSprite->GetScriptName();
        cPortrait = CResRef(pSprite->m_baseStats.m_portraitSmall);
    } else {
        sCharacter = FetchString(STRREF_UNKNOWN_CHARACTER);
    }
    // Tests rc and not pSprite: an object that turned out not to be a sprite was shared all the
    // same and has to be released.
    if (rc == CGameObjectArray::SUCCESS) {
        pGame->GetObjectArray().ReleaseShare(idCreature, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// Maps -1 to player 0 just as GetCharacterSlotButtonStates does, so the name shown belongs to the
// player whose rights were checked. Game() and Net() are used untested, so callers must have
// checked for a game.
CString CScreenMultiPlayer::SlotControllerName(INT nCharacterSlot)
{
    INT nController = Game()->GetMultiplayerSettings().GetCharacterControlledByPlayer(nCharacterSlot);
    if (nController == -1) {
        nController = 0;
    }
    CString sController;
    Net()->GetPlayerName(nController, sController);
    return sController;
}

// Logs the same facts as UpdateCharacterSlot without needing the panel. LogSlot drops unchanged
// lines, so calling both does not write a slot twice.
void CScreenMultiPlayer::LogCharacterSlots()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || pGame->GetMultiplayerSettings().m_bJoinedLate != 0) {
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        const LONG idCreature = pGame->GetCharacterSlot(n);
        const BOOL bFilled = settings.GetCharacterStatus(n) == 1 && idCreature != CGameObjectArray::INVALID_INDEX;
        CString sCharacter;
        CString sScriptName;
        CResRef cPortrait;
        if (bFilled) {
            DescribeCharacter(idCreature, sCharacter, sScriptName, cPortrait);
        }
        LogSlot(n, sScriptName.IsEmpty() ? sCharacter : sScriptName, SlotControllerName(n), bFilled);
    }
}

// Writes a slot's line only when it differs from the last one kept for that slot. The index is not
// checked here; both callers pass 0 to MAX_CHARACTERS - 1.
void CScreenMultiPlayer::LogSlot(INT nCharacterSlot, const CString& sName, const CString& sPlayer, BOOL bFilled)
{
    const CString sLine = bFilled ? sName + " controlled by " + sPlayer : CString("empty");
    if (m_abSlotLogged[nCharacterSlot] && m_asLoggedSlots[nCharacterSlot] == sLine) {
        return;
    }
    // Remembered even while logging is off, so a change made in that time is not written later
    // when logging is turned on.
    m_abSlotLogged[nCharacterSlot] = TRUE;
    m_asLoggedSlots[nCharacterSlot] = sLine;
    if (g_bLoggingOn) {
        g_logLine.Format("TKMain: lobby slot %d: %s\n", nCharacterSlot, static_cast<const char*>(sLine));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// "TKMain: lobby player <n>: <name>" / "... empty" in the game's log each time the lobby's view of
// a player slot (the visible players) changes, the first view included.
void CScreenMultiPlayer::LogPlayers()
{
    CTavrelMessage::CNetworkPort& net = g_pTavrelTessel->GetTavrelMessage()->Network();
    // Stops at the smaller of the two limits, the network's player slots and the rows kept here.
    for (INT n = 0; n < CTavrelMessage::MAX_PLAYERS && n < MAX_PLAYER_ROWS; n++) {
        CString sName;
        // An id of 0 leaves the name empty, which is logged as an empty slot.
        if (net.GetPlayerID(n) != 0) {
            net.GetPlayerName(n, sName);
        }
        // The flag is needed for the first view: a remembered name starts out empty, so an empty
        // slot would otherwise compare equal and never be logged.
        if (m_abPlayerLogged[n] && m_asLoggedPlayers[n] == sName) {
            continue;
        }
        m_abPlayerLogged[n] = TRUE;
        m_asLoggedPlayers[n] = sName;
        if (g_bLoggingOn) {
            // Slot 2 with the name Ann gives "lobby player 2: Ann"; without a name it gives "lobby
            // player 2 empty", and the last %s adds nothing.
            g_logLine.Format("TKMain: lobby player %d%s%s\n", static_cast<int>(n),
                sName.IsEmpty() ? " empty" : ": ", static_cast<const char*>(sName));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
    }
}
