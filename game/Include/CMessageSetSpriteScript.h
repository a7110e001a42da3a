// CMessageSetSpriteScript: gives a creature a new extra script (m_pExtraScript), read from the named compiled
// script; only received and run (message 'C', subtype 87, comm type 3). Body: the target reference (optional:
// the null reference when the target is gone; an unknown object arrives with target -1 and changes nothing),
// the name as a length byte (0 to 8) and its characters.
#pragma once

#include "CMessage.h"
#include "Tessel/CResRef.h"

class CMessageSetSpriteScript : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 87;
    static constexpr SHORT COMM_TYPE = 3;

    CMessageSetSpriteScript()
        : CMessage()
    {
    }
    CMessageSetSpriteScript(const CResRef& resRef, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A new script is read first; the creature's old extra script goes only after that. A
    // script that does not exist installs an empty one.
    BOOL Run() override;

    CResRef m_resRef;
};
