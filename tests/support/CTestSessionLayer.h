// CTestSessionLayer: a double of the session message layer as the message handler reaches it
// (CMessageHandler::ISessionLayer).
//
// It records every call it receives as a line ("chat 2 9", "session 1 M S 202", "purge", ...),
// and holds the flags and the dialog-reply state that the handler reads, for a test to set.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CMessageHandler.h"

class CTestSessionLayer : public CMessageHandler::ISessionLayer {
public:
    BOOL HasLocalPlayer() override { return m_bHasLocalPlayer; }
    void OnChatMessage(INT nSlot, BYTE* pData, DWORD nSize) override;
    BOOL OnSessionMessage(INT nSlot, BYTE* pData, DWORD nSize) override;
    void PurgeDepartedPlayers() override { m_aCalls.push_back("purge"); }
    void SendObjectUpdates() override { m_aCalls.push_back("objects"); }
    BOOL GetDialogRequestPending() override { return m_bDialogPending; }
    BOOL GetDialogReplyArrived() override { return m_bDialogReplyArrived; }
    LONG GetDialogReplyCountdown() override { return m_nDialogCountdown; }
    void SetDialogReplyCountdown(LONG nCountdown) override { m_nDialogCountdown = nCountdown; }
    void SendDialogEnd() override { m_aCalls.push_back("dialog end"); }
    BOOL TakeCloseRequest() override;
    BOOL TakeSessionClosed() override;
    void UpdateListing() override { m_aCalls.push_back("listing"); }
    BOOL GetArbitrationLock() override { return m_bArbitrationLock; }
    void SetArbitrationLock() override;
    void SendSettings() override { m_aCalls.push_back("settings"); }
    void DemandCharacterSlots() override { m_aCalls.push_back("demand slots"); }

    BOOL m_bHasLocalPlayer = TRUE;
    BOOL m_bDialogPending = FALSE;
    BOOL m_bDialogReplyArrived = FALSE;
    LONG m_nDialogCountdown = 0;
    BOOL m_bCloseRequest = FALSE;
    BOOL m_bSessionClosed = FALSE;
    BOOL m_bArbitrationLock = FALSE;
    std::vector<std::string> m_aCalls;
    // Called by OnSessionMessage after recording (a handler that queues a game message).
    std::function<void()> m_fnOnSessionMessage;
};
