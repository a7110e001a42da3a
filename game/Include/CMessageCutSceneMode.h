// CMessageCutSceneMode: enters or leaves the cut-scene mode on every machine (message 'C', subtype
// 15, comm type 4). Body: the target reference (required when sending, not read on receipt) and
// the enter byte (non-zero enters): 9 bytes.
//
// Entering unpauses a paused game where this machine may (the host, or no session), closes the
// world screen's popup, sets the cut-scene input mode, the game's cut-scene flag with its grace
// countdown, the normal pointer and the cursor state 4, stops the visible area's edge scroll and
// makes the world screen the active one. Where the unpause is refused (a client, or a host whose
// pause holds) the pause stays as the session has it and the mode is still entered, with one log
// line. Leaving ends the cut-scene input mode (only when it is the one on), clears the flag and
// holds the world screen's area changes back for AREA_CHANGE_DELAY ticks.
#pragma once

#include "CMessage.h"

class CMessageCutSceneMode : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 15;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;
    static constexpr DWORD BODY_SIZE = 9;
    // Ticks of the world screen's post-cut-scene countdown set on leaving.
    static constexpr INT AREA_CHANGE_DELAY = 15;
    // Ticks of the game's cut-scene grace countdown set on entering.
    static constexpr DWORD GRACE_TICKS = 45;
    // The game's cursor state while a cut scene runs.
    static constexpr BYTE CURSOR_STATE = 4;

    CMessageCutSceneMode()
        : CMessage()
    {
    }
    CMessageCutSceneMode(BYTE bEnter, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bEnter(bEnter)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Nothing to send when the target is gone.
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // The target reference is skipped unread; a short body or trailing bytes refuse it.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_bEnter = 0;
};
