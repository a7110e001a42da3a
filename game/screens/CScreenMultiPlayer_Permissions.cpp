// CScreenMultiPlayer: the refreshes of the permissions, options, character and player-choice
// popups, the kick, the arbitration lock, the character summary and the slot requests.
//
// TEMPORARY (the multiplayer-screens-completion issue): the least forms. The four popups show
// with every button but their Done and Cancel disabled; the arbitration lock is never offered;
// the kick, the lock, the summary and the create and remove requests are recorded in
// CStandInLog ("CScreenMultiPlayer::<operation> <slot>"); no portrait opens the summary.
//
// Also the automatic host of the automated runs ("+host" with "+newgame"): see UpdateDemoHost.
#include "CScreenMultiPlayer.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CStandInLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIManager.h"
#include "CUIPanel.h"

namespace {

// Disables every button of a popup but the ones named.
void DisableButtonsBut(CUIPanel* pPanel, std::initializer_list<DWORD> aKept)
{
    if (pPanel == NULL) {
        return;
    }
    POSITION pos = pPanel->m_lControls.GetHeadPosition();
    while (pos != NULL) {
        auto* pButton = dynamic_cast<CUIControlButton*>(static_cast<CUIControlBase*>(pPanel->m_lControls.GetNext(pos)));
        if (pButton == NULL) {
            continue;
        }
        BOOL bKept = FALSE;
        for (DWORD nId : aKept) {
            bKept = bKept || pButton->m_nID == nId;
        }
        pButton->SetEnabled(bKept);
    }
}

} // namespace

void CScreenMultiPlayer::UpdatePermissionsPanel(CUIPanel* pPanel)
{
    DisableButtonsBut(pPanel, { 63 });
}

void CScreenMultiPlayer::UpdateOptionsPanel(CUIPanel* pPanel)
{
    DisableButtonsBut(pPanel, { 7, 8 });
}

void CScreenMultiPlayer::UpdatePlayerChoicePanel(CUIPanel* pPanel)
{
    DisableButtonsBut(pPanel, { 6 });
}

void CScreenMultiPlayer::UpdateCharacterActionPanel(CUIPanel* pPanel)
{
    DisableButtonsBut(pPanel, { 4 });
}

BOOL CScreenMultiPlayer::CanLockArbitration()
{
    return FALSE;
}

void CScreenMultiPlayer::OnKickPlayerButtonClick(INT nPlayerSlot)
{
    CStandInLog::Add("CScreenMultiPlayer::OnKickPlayerButtonClick %d", nPlayerSlot);
}

void CScreenMultiPlayer::KickPlayer(INT nPlayerSlot)
{
    CStandInLog::Add("CScreenMultiPlayer::KickPlayer %d", nPlayerSlot);
}

void CScreenMultiPlayer::OnLockArbitrationButtonClick()
{
    CStandInLog::Add("CScreenMultiPlayer::OnLockArbitrationButtonClick");
}

void CScreenMultiPlayer::LockArbitration()
{
    CStandInLog::Add("CScreenMultiPlayer::LockArbitration");
}

BOOL CScreenMultiPlayer::CanViewCharacter(INT /*nCharacterSlot*/)
{
    return FALSE;
}

void CScreenMultiPlayer::ViewCharacter(INT nCharacterSlot)
{
    CStandInLog::Add("CScreenMultiPlayer::ViewCharacter %d", nCharacterSlot);
}

void CScreenMultiPlayer::ResetViewCharacterPanel(CUIPanel* /*pPanel*/) { }

void CScreenMultiPlayer::OnCreateCharacterButtonClick()
{
    CStandInLog::Add("CScreenMultiPlayer::OnCreateCharacterButtonClick %d", m_nPopupCharacterSlot);
}

void CScreenMultiPlayer::OnRemoveCharacterButtonClick()
{
    CStandInLog::Add("CScreenMultiPlayer::OnRemoveCharacterButtonClick %d", m_nPopupCharacterSlot);
}

// The automated runs' host: only with "+host" and "+newgame" (nobody sits at the host). On the
// host's first lobby tick the premade party fills character slots 0-3 (each followed by status
// signal 11); every tick readies the filled slots it controls or the lobby aid (CDemoLobby) gave;
// once "+maxplayers" players are visible, the aid has given them their slots and the game can
// start, it answers TRUE: the tick then starts as a client would.
BOOL CScreenMultiPlayer::UpdateDemoHost()
{
    if (g_pTessel == NULL || !g_pTessel->m_bCommandHost || !g_pTessel->m_bCommandNewGame) {
        return FALSE;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CTavrelMessage::CNetworkPort& net = g_pTavrelTessel->GetTavrelMessage()->Network();
    if (pGame == NULL || !net.GetSessionOpen() || !net.GetSessionHosting() || m_nEngineState != 1) {
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    if (!m_bDemoPartyCreated) {
        m_bDemoPartyCreated = TRUE;
        // The generation screen's premade party, as for a slot created from the lobby: it fills
        // the empty slots it has characters for and comes back to the lobby.
        if (CScreenCreateChar* pCreateChar = g_pTavrelTessel->m_pEngineCreateChar) {
            pCreateChar->StartCreateChar(0, CScreenCreateChar::STATE_MULTIPLAYER_LOBBY);
            pCreateChar->CreatePremadeParty();
        }
        for (INT n = 0; n < 4; n++) {
            if (pGame->GetCharacterSlot(n) != CGameObjectArray::INVALID_INDEX) {
                settings.SignalCharacterStatus(n, 11, TRUE, TRUE);
            }
        }
    }
    // [Multiplayer] "Demo Controllers" and "Demo Permissions": the slots planned for the players
    // who have joined go to them (the game starts only once they have).
    m_demoLobby.Read(g_pTavrelTessel->GetIniFileName());
    const INT nWanted = g_pTessel->m_nMaxPlayers > 0 ? g_pTessel->m_nMaxPlayers : 1;
    const BOOL bPlanDone = m_demoLobby.Update(settings, nWanted);
    const INT nLocal = net.FindPlayerLocationByID(net.GetLocalPlayerID(), FALSE);
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        const BOOL bOwn = settings.GetCharacterControlledByPlayer(n) == nLocal || m_demoLobby.Gave(n);
        if (pGame->GetCharacterSlot(n) != CGameObjectArray::INVALID_INDEX && bOwn
            && !settings.GetCharacterReady(n)) {
            settings.SetCharacterReady(n, TRUE, TRUE);
        }
    }
    INT nVisible = 0;
    for (INT nSlot = 0; nSlot < CTavrelMessage::MAX_PLAYERS; nSlot++) {
        nVisible += net.GetPlayerID(nSlot) != 0 ? 1 : 0;
    }
    return bPlanDone && nVisible >= nWanted && CanStartGame();
}
