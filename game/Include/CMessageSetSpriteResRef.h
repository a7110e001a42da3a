// CMessageSetSpriteResRef: sets the follow area of a global creature (m_resRefArea) on the other machines
// (message 'C', subtype 115, comm type 3). Body: the target reference (optional: the null reference when the
// target is gone; an unknown object arrives with target -1 and changes nothing), the name as a length byte (0
// to 8) and its characters.
#pragma once

#include "CMessage.h"
#include "Tessel/CResRef.h"

class CMessageSetSpriteResRef : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 115;
    static constexpr SHORT COMM_TYPE = 3;

    CMessageSetSpriteResRef()
        : CMessage()
    {
    }
    CMessageSetSpriteResRef(const CResRef& resRef, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CResRef m_resRef;
};
