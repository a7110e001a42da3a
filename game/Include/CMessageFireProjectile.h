// CMessageFireProjectile: has the other machines launch the same projectile from the shooter at an
// object or a point (message 'C', subtype 26; caller and target the shooter). The machine that
// fired it launched its own copy already.
//
// TEMPORARY stand-in (message families I and II): it holds its arguments and is only recorded.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CMessageFireProjectile : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 26;

    CMessageFireProjectile(WORD nProjectileType, LONG targetId, const CPoint& target, LONG nHeight,
        LONG caller, LONG callerTarget)
        : CMessage(caller, callerTarget)
        , m_nProjectileType(nProjectileType)
        , m_idAimedAt(targetId)
        , m_ptAimedAt(target)
        , m_nHeight(nHeight)
    {
    }

    SHORT GetCommType() const override { return 2; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    WORD m_nProjectileType;
    // The object aimed at (-1 for a point) and the point.
    LONG m_idAimedAt;
    CPoint m_ptAimedAt;
    LONG m_nHeight;
};
