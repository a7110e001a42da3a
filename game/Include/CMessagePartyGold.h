// CMessagePartyGold: adds to (mode 1) or sets (any other mode) the party gold on every machine
// (message 'C', subtype 31; only on this machine in arena mode). With the feedback flag the gold
// line is shown where it runs outside a session or on the host. Body: the amount (4), the mode (1)
// and the feedback flag (1); no object reference travels.
#pragma once

#include "CMessage.h"

class CMessagePartyGold : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 31;

    CMessagePartyGold()
        : CMessage()
    {
    }
    CMessagePartyGold(BYTE bFeedback, BYTE nMode, LONG nAmount, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nAmount(nAmount)
        , m_nMode(nMode)
        , m_bFeedback(bFeedback)
    {
    }

    // 6 (here only) while the game is in arena mode, else 4 (here and on every other machine).
    SHORT GetCommType() const override;
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    LONG m_nAmount = 0;
    BYTE m_nMode = 0;
    BYTE m_bFeedback = 0;
};
