// CMessageColorEffects: repeats a creature's colour-range and colour-effect lists on the other
// machines (message 'C', subtype 11), sent by the statistics pass when the number of entries of
// either list differs from the numbers last sent.
//
// The message owns its two lists: copies taken from the creature's derived statistics when it is
// built. Its run packs both lists as the wire body does (2- and 8-byte entries), reads them back
// and applies them to the target's animation: the seven base colours and the ranges, then the
// colour effects.
//
// TEMPORARY stand-in (the message-families-II issue): comm type 3 and the wire body (the target
// reference, then each list's byte size and its packed entries) once the family travels; until
// then the message runs on the local queue, packing and unpacking in place of the wire.
#pragma once

#include "CColorEffects.h"
#include "CColorRanges.h"
#include "CMessage.h"

class CGameSprite;

class CMessageColorEffects : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 11;

    // Copies both colour lists of the creature's derived statistics; a NULL creature leaves them
    // empty.
    CMessageColorEffects(CGameSprite* pSprite, LONG caller, LONG target);
    ~CMessageColorEffects() override;

    // TEMPORARY (the message-families-II issue): comm type 3 once the body travels.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    using CMessage::Run;
    // Under the base Run's exclusive access to the target: packs, unpacks and applies the lists.
    void Run(CGameObject* pTarget) override;

    CColorRanges m_colorRanges;
    CColorEffects m_colorEffects;
};
