// CMessageStartDream: shows a dream on the chapter screen (message 'C', subtype 74, comm type 3).
// No producer of this program sends it; it is received only.
// Body: the target reference (optional) and the dream's name (BYTE length, at most 8 characters):
// 9 + N bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageStartDream : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 74;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;
    static constexpr DWORD BODY_FIXED_SIZE = 9;

    CMessageStartDream()
        : CMessage()
    {
    }
    CMessageStartDream(const CResRef& dream, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dream(dream)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // A name of 9 or more characters, a short body or trailing bytes refuse the body.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The chapter screen becomes the active one and shows the dream.
    BOOL Run() override;

    CResRef m_dream;
};
