// CMessageRemoveGameListEntry: removes one creature resref from one of the game's summoning pools
// on the other machines after this one drew it (message 'C', subtype 81, to the others only; no
// object travels, target and caller are -1). Body: the resref (8 bytes, zero-padded), the
// alignment index (1) and the level index (1): 10 bytes. Indices above 8 change nothing.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageRemoveGameListEntry : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 81;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageRemoveGameListEntry()
        : CMessage()
    {
    }
    CMessageRemoveGameListEntry(const CResRef& resRef, BYTE nAlignment, BYTE nLevelIndex, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_resRef(resRef)
        , m_nAlignment(nAlignment)
        , m_nLevelIndex(nLevelIndex)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CResRef m_resRef;
    BYTE m_nAlignment = 0;
    BYTE m_nLevelIndex = 0;
};
