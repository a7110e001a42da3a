// CMessageColorEffects: repeats a creature's colour-range and colour-effect lists on the other
// machines (message 'C', subtype 11; never runs on the sender), sent by the statistics pass when
// the number of entries of either list differs from the numbers last sent.
//
// Body: the target reference, the byte size r of the range entries (4, signed), the entries (2
// bytes each), the byte size e of the effect entries (4, signed) and the entries (8 bytes each):
// 16 + r + e bytes. A receiver refuses a size that is negative, not a whole number of entries,
// beyond the body or of more entries than a list holds, and an entry whose range selector is above
// 63, with one log line.
//
// The message owns its two lists: copies taken from the creature's derived statistics when it is
// built. Its run paints the seven base colours and the ranges, then clears the colour effects and
// sets the listed ones.
#pragma once

#include "CColorEffects.h"
#include "CColorRanges.h"
#include "CMessage.h"

class CGameSprite;

class CMessageColorEffects : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 11;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    // The received form (the dispatch fills it): both lists empty.
    CMessageColorEffects()
        : CMessage()
    {
    }
    // Copies both colour lists of the creature's derived statistics; a NULL creature leaves them
    // empty.
    CMessageColorEffects(CGameSprite* pSprite, LONG caller, LONG target);
    ~CMessageColorEffects() override;

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CColorRanges m_colorRanges;
    CColorEffects m_colorEffects;
};
