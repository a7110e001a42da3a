// CMessageStaticAnimation: gives a static animation another palette (message 'C', subtype 125,
// runs here; sent on when this machine controls it). Body: the target reference and the palette
// name as its 8 raw bytes (upper case, zero-padded): 16 bytes. An empty name turns the static's
// recolouring off (CGameStatic::SetPalette).
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageStaticAnimation : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 125;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageStaticAnimation()
        : CMessage()
    {
    }
    CMessageStaticAnimation(const CString& sPalette, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CResRef m_palette;
};
