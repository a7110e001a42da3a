// CMessageSetPlayerGameMode (alias CMessageSetPlayerDialogChoice): this machine's player's game
// mode for every machine's CPlayerGameModes (message 'C', subtype 95): 1282 while the player
// conducts a conversation, 386 while the player watches one, -1 outside. The target is an object
// this machine controls (comm type 2 is sent only by its controller). Body: the target reference
// and the word: 12 bytes.
//
// On a receiving machine the word goes into the slot of the player whose packet carried it, never
// into the slot of whoever the target names, so that no player can mark another as busy.
#pragma once

#include "CMessage.h"

class CMessageSetPlayerGameMode : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 95;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;
    // The whole packet: the header, the reference and the word.
    static constexpr DWORD PACKET_SIZE = 15;

    CMessageSetPlayerGameMode()
        : CMessage()
    {
    }
    CMessageSetPlayerGameMode(LONG nMode, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nMode(nMode)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // Without a session slot 0; in one the slot of the sending player (this machine's player for
    // its own queue).
    BOOL Run() override;

    // The word of a player of the session (slot 0 without a session); a player without a slot
    // changes nothing.
    static void SetPlayerWord(DWORD dwPlayerId, LONG nMode);
    // The word of this machine's player, set here without a message.
    static void SetLocalWord(LONG nMode);

    LONG m_nMode = -1;
};

// The alias under which producers of the game mode also know the class.
using CMessageSetPlayerDialogChoice = CMessageSetPlayerGameMode;
