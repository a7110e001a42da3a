// CMessageHandler: the single entry point through which the game hands over a change to be applied.
//
// AddMessage takes ownership of a game message and, by its comm type, queues it to run on this
// machine at the start of the next update, sends it to the machine that controls its target, sends
// it to every other player, or several of these. The first per-frame step (AsynchronousUpdate)
// drains the queue and then dispatches every packet that has arrived; the second
// (SynchronousUpdate) keeps the hosted session's housekeeping and takes the game back when a
// session closes.
//
// Threads: everything runs on the game-loop thread (THREAD_ASYNCH); the queue has no lock.
// IsPriorityMessage reads only the packet it is given (the network thread asks it).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "PlTypes.h"

class CGameObject;
class CMessage;
class CString;

class CMessageHandler {
public:
    // The network operations the handler uses (those of CNetwork of the same names). The handler
    // uses the application's network object unless m_pNetwork names another (a test's double).
    class INetwork {
    public:
        virtual ~INetwork() = default;
        virtual BOOL GetSessionOpen() = 0;
        virtual BOOL GetSessionHosting() = 0;
        virtual DWORD GetLocalPlayerID() = 0;
        virtual INT FindPlayerLocationByID(DWORD dwPlayerId, BOOL bInvisibleToo) = 0;
        virtual INT GetHostPlayerLocation() = 0;
        virtual DWORD GetPlayerID(INT nSlot) = 0;
        virtual void GetPlayerName(INT nSlot, CString& sName) = 0;
        virtual BOOL SendSpecificMessage(const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubType,
            BYTE* pData, DWORD dwSize)
            = 0;
        virtual BOOL IsMessageWaiting() = 0;
        // The next packet (delete[] by the caller), its size and the sender's slot (-1: the extra
        // window); NULL when none.
        virtual BYTE* FetchMessage(INT* pnSlot, DWORD* pdwSize) = 0;
        virtual void CloseSession(BOOL bImmediately) = 0;
    };

    // The mark of a framed packet and the type letter of a game message.
    static constexpr BYTE PACKET_HEADER = 0xFF;
    static constexpr BYTE PACKET_TYPE_GAME = 'C';
    // Flags of the network send: every other player / a framed packet (compressed from 960 bytes).
    static constexpr DWORD SEND_TO_ALL = 0x100;
    static constexpr DWORD SEND_FRAMED = 0x200;
    // Passes of the first step that a dialog reply may wait before the dialog ends.
    static constexpr INT DIALOG_REPLY_COUNTDOWN = 5;

    CMessageHandler();
    // Deletes every queued message.
    ~CMessageHandler();

    CMessageHandler(const CMessageHandler&) = delete;
    CMessageHandler& operator=(const CMessageHandler&) = delete;

    // Takes ownership of pMessage and acts by its comm type (bLocalOnly: run here, send nothing;
    // types 3 and 5 are then deleted). 1 when queued by bLocalOnly or type 6, otherwise the result of
    // the send (0, or -1 when dropped); -1 and nothing done for a comm type outside 1 to 6.
    SHORT AddMessage(CMessage* pMessage, BOOL bLocalOnly);
    // Sends to every other player when a session is open and either bEvenIfNotController or this
    // machine controls the target; then queues (bRunLocally) or deletes the message. Always 0.
    SHORT SendToAll(CMessage* pMessage, BOOL bRunLocally, BOOL bEvenIfNotController);
    // Queues the message when this machine controls the target, otherwise sends it to the
    // controller (to the host when the controller has left; queued when that host is this machine
    // and the send fails). -1 when the message was dropped: no target, the target gone, or a target
    // whose controller is an area's placeholder.
    SHORT SendToController(CMessage* pMessage);
    // Removes and deletes every queued message (a game is destroyed).
    void ClearMessages();
    // TRUE for a game packet (0xFF 'C') of one of the 15 subtypes that survive their sender's
    // departure. Packets shorter than the header are never priority messages.
    BOOL IsPriorityMessage(const BYTE* pData, DWORD nSize);

    // The first per-frame step: drains the queue (messages queued by a running message run in the
    // same drain), then dispatches every packet that has arrived, then the host's bookkeeping and
    // the dialog-reply countdown.
    void AsynchronousUpdate();
    // The second per-frame step: the host's listing and re-arbitration, the close request and a
    // closed session.
    void SynchronousUpdate();

    // Runs the messages not yet run, including those that their runs queue.
    void RunQueuedMessages();

    // ---- receiving (CMessageHandler_Dispatch.cpp) ----
    // The empty message object of a subtype (NULL above 128), for UnmarshalMessage to fill.
    static CMessage* CreateMessage(BYTE nSubtype);
    // Handles one received packet from the player in nSlot (-1: the network layer's extra window):
    // a chat line, a game message (built, unmarshalled, run when the sender may act for its target)
    // or a session packet. The caller keeps the packet.
    void DispatchPacket(INT nSlot, BYTE* pData, DWORD nSize, BOOL bLogged);
    // Whether the sender in nSlot may have a received message run: a message of comm type 2 or 3
    // only when the sender controls its target.
    BOOL SenderMayRun(INT nSlot, CMessage* pMessage);
    // ---- end receiving ----

    // The queue, oldest first. Messages that have run stay here (m_bDone) until the run ones
    // number more than RECORD_LIMIT, so that tests can inspect what the game asked for.
    std::vector<std::unique_ptr<CMessage>> m_lMessages;
    static constexpr size_t RECORD_LIMIT = 512;
    // Removes the oldest entries for which bDone holds until at most nLimit of them are left,
    // keeping the order of the rest: one pass, each kept entry moved at most once.
    template <class T, class F> static void PruneOldest(std::vector<T>& lEntries, size_t nLimit, F bDone)
    {
        size_t nDone = 0;
        for (const T& entry : lEntries) {
            nDone += bDone(entry) ? 1 : 0;
        }
        if (nDone <= nLimit) {
            return;
        }
        size_t nDrop = nDone - nLimit;
        size_t nKept = 0;
        for (size_t n = 0; n < lEntries.size(); n++) {
            if (nDrop > 0 && bDone(lEntries[n])) {
                nDrop--;
                continue;
            }
            if (nKept != n) {
                lEntries[nKept] = std::move(lEntries[n]);
            }
            nKept++;
        }
        lEntries.erase(lEntries.begin() + static_cast<std::ptrdiff_t>(nKept), lEntries.end());
    }

    // The multiplayer settings' arbitration lock seen by the previous second step.
    BYTE m_bPrevArbitrationLock = 0;

    // The message log switch ("LogMessages"): while it is 1 and logging is on, the first step
    // writes its start and end and one line per received packet.
    std::atomic<LONG> m_nTraceMessages { 0 };

    std::atomic<DWORD> m_nAsynchronousUpdates;
    std::atomic<DWORD> m_nSynchronousUpdates;

    // Test hooks, empty in the game: the first is called with every message handed to AddMessage
    // before it is acted on (a message sent to other machines is deleted without reaching the
    // queue), the second at the start of each per-frame step with the application's frame count
    // (bSynchronous: the second step).
    std::function<void(const CMessage& message, BOOL bLocalOnly)> m_fnAddedForTest;
    std::function<void(BOOL bSynchronous, DWORD nFrame)> m_fnUpdateForTest;

    // The session message layer and the multiplayer settings as far as the handler uses them
    // (CTavrelMessage and CMultiplayerSettings). The application's unless m_pSessionLayer names
    // another (a test's double).
    class ISessionLayer {
    public:
        virtual ~ISessionLayer() = default;
        // Whether this machine's player is one of the settings' players (HasPlayerID).
        virtual BOOL HasLocalPlayer() = 0;
        // A chat line: a BYTE length and the sender's name, a BYTE length and the text.
        virtual void OnChatMessage(INT nSlot, BYTE* pData, DWORD nSize) = 0;
        // A session packet (0xFF, a letter other than 'C', a subtype) to the handler of its pair;
        // FALSE when the pair is not routed.
        virtual BOOL OnSessionMessage(INT nSlot, BYTE* pData, DWORD nSize) = 0;
        // Host: hands over the departed players' objects and sends the queued control changes.
        virtual void PurgeDepartedPlayers() = 0;
        // ---- removing players ----
        // Carries out what the network thread's session hooks recorded (before any message).
        virtual void HandleSessionEvents() { }
        virtual void SendObjectUpdates() = 0;
        // The dialog request: pending, reply arrived, the reply countdown; ending the dialog.
        virtual BOOL GetDialogRequestPending() = 0;
        virtual BOOL GetDialogReplyArrived() = 0;
        virtual LONG GetDialogReplyCountdown() = 0;
        virtual void SetDialogReplyCountdown(LONG nCountdown) = 0;
        virtual void SendDialogEnd() = 0;
        // The close request and the session-closed flag raised by the application's session hooks;
        // each answer clears its flag.
        virtual BOOL TakeCloseRequest() = 0;
        virtual BOOL TakeSessionClosed() = 0;
        // Host: the online listing's heartbeat.
        virtual void UpdateListing() = 0;
        // Host: the settings' arbitration lock; setting it tells the peers.
        virtual BOOL GetArbitrationLock() = 0;
        virtual void SetArbitrationLock() = 0;
        // Host: the players go to the pre-game lobby (the application's moves the screens); TRUE
        // when they did, and the lock is then set. Without screens a lock already set stands for
        // the lobby being up.
        virtual BOOL EnterLobby() { return !GetArbitrationLock(); }
        // Host: sends the settings to every player / demands all six character slots.
        virtual void SendSettings() = 0;
        virtual void DemandCharacterSlots() = 0;
    };

    // The network and the session layer the handler uses; NULL: the application's.
    INetwork* m_pNetwork = NULL;
    ISessionLayer* m_pSessionLayer = NULL;
    INetwork& Network();
    ISessionLayer& SessionLayer();

    // Whether this machine controls the object: always outside a session, otherwise when the
    // object's controlling player is the local player.
    BOOL ControlsObject(const CGameObject* pObject);

private:
    // Whether this pass of the first step is logged.
    BOOL IsPassLogged() const;
    // Appends to the queue.
    void Queue(CMessage* pMessage);
    // The first step's receiving part: every waiting packet (CMessageHandler_Dispatch.cpp).
    void ReceiveMessages(BOOL bLogged);
    // The first step's end: the host's bookkeeping and the dialog-reply countdown
    // (CMessageHandler_Session.cpp).
    void AfterReceiving();
    // Whether a controlling player id is the placeholder of an area in memory.
    static BOOL IsAreaControllerId(LONG id);
    // Counts ClearMessages, so that a drain sees the queue emptied under a running message.
    DWORD m_nClears = 0;
};
