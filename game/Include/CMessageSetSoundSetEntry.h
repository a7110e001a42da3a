// CMessageSetSoundSetEntry: sets one of a creature's sound-set text references (message 'C',
// subtype 112). Entries 1 to 99; 18 and 26 to 31 make the creature re-read its cached texts. Body:
// the target reference, the index (1 byte), the text reference (4 bytes).
#pragma once

#include "CMessage.h"

class CMessageSetSoundSetEntry : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 112;
    static constexpr SHORT COMM_TYPE = 1;

    CMessageSetSoundSetEntry()
        : CMessage()
    {
    }
    CMessageSetSoundSetEntry(BYTE nIndex, DWORD strRef, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nIndex(nIndex)
        , m_strRef(strRef)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_nIndex = 0;
    DWORD m_strRef = 0;
};

// The same class under its second name.
using CMessageSetStat = CMessageSetSoundSetEntry;
