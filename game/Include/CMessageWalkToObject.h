// CMessageWalkToObject: hands a creature the path it walks (message 'C', subtype 49), so that
// every machine of a session walks the same path. It copies the path and the name of the caller's
// area when it is made.
//
// TEMPORARY stand-in (the messages-and-network issue): it runs on the local queue only.
// Run ignores a creature that is not in the named area or not on the start cell; otherwise the
// creature takes a copy of the path (CGameSprite::SetPath), the path index and its terrain sound.
#pragma once

#include <vector>

#include "CMessage.h"
#include "CResRef.h"

class CMessageWalkToObject : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 49;

    // pPath holds nPath cell codes (copied; NULL or 0 nodes make an empty copy).
    CMessageWalkToObject(DWORD nStartCell, const DWORD* pPath, SHORT nPath, SHORT nPathIndex, LONG destX, LONG destY,
        LONG caller, LONG target);

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Hands the path to the creature.
    void Run(CGameObject* pTarget) override;

    DWORD m_nStartCell;
    std::vector<DWORD> m_aPath;
    SHORT m_nPathIndex;
    LONG m_destX;
    LONG m_destY;
    // The caller's area when the message was made (empty when it had none).
    CResRef m_areaName;
};
