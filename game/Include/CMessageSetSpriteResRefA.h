// CMessageSetSpriteResRefA: sets a creature's first (small) portrait on the other machines (message 'C',
// subtype 117, comm type 5). Body: the target reference (optional: the null reference when the target is
// gone; an unknown object arrives with target -1 and changes nothing), the name as a length byte (0 to 8) and
// its characters.
#pragma once

#include "CMessage.h"
#include "Tessel/CResRef.h"

class CMessageSetSpriteResRefA : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 117;
    static constexpr SHORT COMM_TYPE = 5;

    CMessageSetSpriteResRefA()
        : CMessage()
    {
    }
    CMessageSetSpriteResRefA(const CResRef& resRef, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CResRef m_resRef;
};
