// CScreenMultiPlayer: the create and remove requests of popup 3. Both signal the wanted status
// change of the slot (the host applies it at once, a client forwards it) and wait in place,
// serving the host's settings messages, until the slot's status moves or the wait cannot succeed.
#include "CScreenMultiPlayer.h"

#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "TsAssert.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// The SIGNAL_ values are what SignalCharacterStatus takes, while the STATUS_ values are what
// GetCharacterStatus is compared with. The two sets must not be mixed: a create request is sent as
// 8 and its success is read back as 2.
constexpr BYTE SIGNAL_CREATE = 8;
constexpr BYTE SIGNAL_REMOVE = 12;
constexpr BYTE STATUS_EMPTY = 0;
constexpr BYTE STATUS_FILLED = 1;
constexpr BYTE STATUS_CREATING = 2;
constexpr DWORD SLOT_WAIT_SLEEP_MS = 60;
constexpr BYTE GOLD_ADD = 1;
constexpr BYTE GOLD_FEEDBACK = 1;
// A new game's reputation (stored as ten times the value: -10).
constexpr SHORT NEW_GAME_REPUTATION = -1;

// Gives NULL before the tessel object exists. Both button handlers test for that;
// WaitForSlotStatus does not, so it must be called only after such a test.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Callers put this first in their conditions, so that an out-of-range slot is reported here and
// never reaches the settings or the game as an index.
BOOL CheckSlot(INT nSlot)
{
    if (!(0 <= nSlot && nSlot < CScreenMultiPlayer::MAX_CHARACTERS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS", NULL);
        return FALSE;
    }
    return TRUE;
}

} // namespace

// Returns no result because it ends for several reasons: the status moved, the slot changed hands,
// the session closed or the limit passed. The caller has to read the status again to learn which.
// Both callers hold the render lock throughout the wait.
void CScreenMultiPlayer::WaitForSlotStatus(INT nCharacterSlot, BYTE nStartStatus)
{
    COmnGame* pGame = Game();
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    CTavrelMessage::CNetworkPort& net = pMessage->Network();
    const INT nLocal = net.FindPlayerLocationByID(net.GetLocalPlayerID(), FALSE);
    const INT nHost = net.GetHostPlayerSlot();
    CString sHost;
    if (nHost != -1) {
        net.GetPlayerName(nHost, sHost);
    }
    // The host may refuse the signal without answering: the wait gives up after a while.
    const DWORD nStart = GetTickCount();
    for (;;) {
        // Tested before any sleep, so a change that was applied at once costs no delay. A slot
        // that the local player no longer controls also ends the wait, since its status is then no
        // longer ours to wait for.
        if (settings.GetCharacterControlledByPlayer(nCharacterSlot) != nLocal
            || settings.GetCharacterStatus(nCharacterSlot) != nStartStatus) {
            return;
        }
        while (net.PeekSpecificMessage(sHost, CTavrelMessage::MSG_TYPE_SETTINGS, CTavrelMessage::MSG_SUBTYPE_SETTINGS_FULL)) {
            pMessage->HandleBlockingMessages();
            std::vector<BYTE> aMessage;
            if (!net.FetchSpecificMessage(
                    sHost, CTavrelMessage::MSG_TYPE_SETTINGS, CTavrelMessage::MSG_SUBTYPE_SETTINGS_FULL, aMessage)) {
                // Leaves only the inner loop; the session and time checks below still run.
                break;
            }
            pMessage->OnSettings(nHost, aMessage.data(), static_cast<DWORD>(aMessage.size()));
        }
        // Tested after the queued settings were applied, so a status that arrived just before the
        // session closed is still seen by the caller.
        if (!net.GetSessionOpen()) {
            return;
        }
        // The unsigned difference stays right when the tick counter wraps: a start of 0xFFFFFFF0
        // and a present count of 0x10 give 32 ms.
        if (GetTickCount() - nStart >= SLOT_WAIT_LIMIT_MS) {
            CTavrelMessage::LogLine("WaitForSlotStatus: slot %d: the host did not answer within %u s", nCharacterSlot,
                static_cast<unsigned>(SLOT_WAIT_LIMIT_MS / 1000));
            return;
        }
        net.RequestFrame();
        Sleep(SLOT_WAIT_SLEEP_MS);
    }
}

void CScreenMultiPlayer::OnCreateCharacterButtonClick()
{
    COmnGame* pGame = Game();
    CScreenCreateChar* pCreateChar = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineCreateChar : NULL;
    if (pCreateChar == NULL || pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, pCreateChar == NULL ? "pCreateChar != NULL" : "pGame != NULL", NULL);
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    m_cUIManager.m_csRender.Lock();
    const INT nSlot = m_nPopupCharacterSlot;
    if (CheckSlot(nSlot) && settings.GetCharacterStatus(nSlot) == STATUS_EMPTY) {
        settings.SignalCharacterStatus(nSlot, SIGNAL_CREATE, TRUE, TRUE);
        WaitForSlotStatus(nSlot, STATUS_EMPTY);
        // After a refusal or a time-out the status is not STATUS_CREATING, and the popup simply
        // stays open.
        if (settings.GetCharacterStatus(nSlot) == STATUS_CREATING) {
            // The lock is given up while the popup closes and the engine changes, then taken
            // again, so that the one Unlock at the end matches on both paths.
            m_cUIManager.m_csRender.Unlock();
            OnDoneButtonClick();
            pCreateChar->StartCreateChar(nSlot, CScreenCreateChar::STATE_MULTIPLAYER_LOBBY);
            SelectEngine(pCreateChar);
            m_cUIManager.m_csRender.Lock();
        }
    }
    m_cUIManager.m_csRender.Unlock();
}

void CScreenMultiPlayer::OnRemoveCharacterButtonClick()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    m_cUIManager.m_csRender.Lock();
    const INT nSlot = m_nPopupCharacterSlot;
    // The id is fetched before the signal because the clean-up below needs it. A bad slot yields
    // INVALID_INDEX, so one test covers both a bad slot and an empty one.
    const LONG idCreature = CheckSlot(nSlot) ? pGame->GetCharacterSlot(nSlot) : CGameObjectArray::INVALID_INDEX;
    if (idCreature != CGameObjectArray::INVALID_INDEX && settings.GetCharacterStatus(nSlot) == STATUS_FILLED) {
        settings.SignalCharacterStatus(nSlot, SIGNAL_REMOVE, TRUE, TRUE);
        WaitForSlotStatus(nSlot, STATUS_FILLED);
        if (settings.GetCharacterStatus(nSlot) == STATUS_EMPTY) {
            m_cUIManager.m_csRender.Unlock();
            OnDoneButtonClick();
            if (nSlot == 0) {
                pGame->SetReputation(NEW_GAME_REPUTATION, FALSE);
            }
            CGameObjectArray& objects = pGame->GetObjectArray();
            CGameObject* pObject = NULL;
            if (objects.GetShareWhileBusy(idCreature, CGameObjectArray::THREAD_ASYNCH, &pObject)
                == CGameObjectArray::SUCCESS) {
                if (auto* pSprite = dynamic_cast<CGameSprite*>(pObject)) {
                    // The creature's gold leaves the party with it: 250 gold is sent as an
                    // addition of -250. The amount is read while the share is held.
                    g_pTavrelTessel->GetMessageHandler()->AddMessage(new CMessagePartyGold(GOLD_FEEDBACK, GOLD_ADD,
                                                                         -static_cast<LONG>(pSprite->m_baseStats.m_gold),
                                                                         idCreature, idCreature),
                        FALSE);
                }
                // The share has to go before Delete asks for the same object with an infinite
                // wait.
                objects.ReleaseShare(idCreature, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
            // Cleared before the object is deleted, so that the slot never names a creature that
            // is gone.
            pGame->ClearCharacterSlot(nSlot);
            pObject = NULL;
            const BYTE rc = objects.Delete(idCreature, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
            if (rc == CGameObjectArray::SUCCESS) {
                // Delete takes the object out of the array and hands back the pointer; freeing the
                // memory is left to this method, and happens only on success.
                delete pObject;
            } else {
                WarningFailed(__LINE__, __FILE__, "rc == CGameObjectArray::SUCCESS", NULL);
            }
            m_cUIManager.m_csRender.Lock();
        }
    }
    m_cUIManager.m_csRender.Unlock();
}
