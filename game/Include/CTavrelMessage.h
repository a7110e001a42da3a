// CTavrelMessage: the session message layer.
//
// TEMPORARY stand-in (the messages-and-network issue; its message families: a later issue:
// multiplayer session services): it holds the
// real chat history and the two flags that the session hooks set, records in CStandInLog what it
// is asked to send, and answers the matchmaking queries with fixed texts that tests may change.
//
// Threads: the session hooks run on the network thread, the message queue on the game-loop
// thread; the flags are atomic, the chat history locks itself, the reply texts are set before
// the threads run.
#pragma once

#include <atomic>
#include <deque>

#include "CChatBuffer.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CProgressBar;

class CTavrelMessage {
public:
    CTavrelMessage();
    ~CTavrelMessage();

    // Sends the game's version to a player that joined. Recorded with the name.
    void SendVersion(const CString& sPlayerName);
    // Sends the multiplayer settings to one player (empty name: to all). Recorded.
    void SendSettings(const CString& sPlayerName);
    // Notes a departed player, whose objects are handed over on the next message pass. Recorded.
    void MarkPlayerDeparted(DWORD dwPlayerId);
    // Sends the loading progress to every player. Recorded with progress and target.
    void SendProgressBarStatus(const CProgressBar& cProgress);
    // From a client: sends a signal to the host. Recorded.
    void SendSignal(BYTE nSignalType, BYTE nSignal);
    // Sends a chat line ("name: text" goes to that player, else to all); the local player's own
    // lines go into the chat history under its name. Recorded.
    void SendChatMessage(const CString& sLine);

    // The reply texts of the matchmaking queries: basic, info, rules and players.
    void GetBasicQueryReply(CString& sReply);
    void GetInfoQueryReply(CString& sReply);
    void GetRulesQueryReply(CString& sReply);
    void GetPlayersQueryReply(CString& sReply);

    // The network layer asked to close the session; the message queue's second step closes it.
    std::atomic<BOOL> m_bCloseRequested;
    // The session has closed; the message queue's second step takes the game back.
    std::atomic<BOOL> m_bSessionEnded;

    CChatBuffer m_cChatBuffer;

    // Test controls: the four reply texts and the local player's name in the chat.
    CString m_sBasicReply;
    CString m_sInfoReply;
    CString m_sRulesReply;
    CString m_sPlayersReply;
    CString m_sLocalPlayerName;

    // ---- game session ----
    // Reads [Multiplayer] "Client Timeout" of the game's ini file into m_nClientTimeout: default
    // 200; 30 or less and 10000 or more give 200.
    void LoadClientTimeout();
    DWORD m_nClientTimeout = 200;
    // ---- end game session ----
    // ---- world clock ----
    // From a client: asks the host to move the game time on by nDelta ticks. Recorded
    // ("CTavrelMessage::RequestTimeChange <ticks>").
    void RequestTimeChange(DWORD nDelta);
    // From the host: tells every player the game time, with the flag of a jump. Recorded
    // ("CTavrelMessage::TimeSynchronize <time> <flag>").
    void TimeSynchronize(DWORD nTime, BOOL bAdvanced);
    // ---- end world clock ----
    // ---- areas (area loading) ----
    // TEMPORARY (a later issue: multiplayer session services).
    // Tells every player to load the area (recorded: "CTavrelMessage::SendLoadAreaNotice <area>
    // <type> <code>").
    void SendLoadAreaNotice(const CString& sArea, WORD nType, WORD nCode);
    // A client asks the host for a resource (bSend) and/or waits for its data (bWait); recorded
    // ("CTavrelMessage::DemandResourceFromServer <name> <type> <send> <wait>"). FALSE outside a
    // client's session; otherwise the scripted answers in order (TRUE once used up).
    BOOL DemandResourceFromServer(const CString& sName, WORD nType, BOOL bSend, BOOL bWait);
    std::deque<BOOL> m_aDemandAnswers;
    // ---- end areas ----
    // ---- creatures entering areas ----
    // TEMPORARY (a later issue: multiplayer session services): tells every peer of a new local
    // object (message 'O','A') with its data (the creature's part of the object-add record).
    // Recorded ("CTavrelMessage::SendObjectAdd <id> <type> <size>"); the data stays the caller's.
    void SendObjectAdd(LONG id, BYTE nObjectType, const BYTE* pData, DWORD nSize);
    // Set while a received character slot is applied: creatures entering then announce nothing.
    BOOL m_bApplyingCharacterSlot = FALSE;
    // ---- end creatures entering areas ----
};
