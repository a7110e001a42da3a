// CMessageSaveGame: saves the game under the reserved save name of a kind (message 'C', subtype
// 90): 0 "000000000-Auto-Save", 1 Quick, 2 Final, 3 to 5 the same for the expansion campaign
// (COmnGame::GetReservedSaveName). In a session only the host saves; a kind above 5 saves nothing.
//
// Body: the kind alone (1 byte); no object reference.
#pragma once

#include "CMessage.h"

class CMessageSaveGame : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 90;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;
    static constexpr BYTE LAST_KIND = 5;

    CMessageSaveGame()
        : CMessage()
    {
    }
    CMessageSaveGame(BYTE nSlot, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSlot(nSlot)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // The save kind, 0 to 5.
    BYTE m_nSlot = 0;
};
