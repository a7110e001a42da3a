// CMessageSetPath: installs a walking path on a creature (message 'C', subtype 49), so that every
// machine of a session walks the same path. The walking step does not install a found path itself:
// the creature gets it when this message runs on the machine that controls it. Body: the target
// reference, the area name (1-byte length, at most 8), the start node, the node count and the path
// index (2 bytes each), the destination, then the nodes (4 bytes each): 25 + a + 4 n bytes.
//
// A path node is a cell of the area's 320 x 320 search map coded as (320 - 1 - y) * 320 + x.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CGameSprite;

class CMessageSetPath : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 49;
    static constexpr SHORT COMM_TYPE = 1;
    // The longest area name that travels (a resource name).
    static constexpr INT MAX_AREA_NAME = 8;

    CMessageSetPath();
    // pPath holds nPath nodes (copied; NULL or no nodes give an empty path). The area name is the
    // caller's area as it stands now, "NO_AREA" when it has none.
    CMessageSetPath(DWORD nStartNode, const DWORD* pPath, SHORT nPath, SHORT nPathIndex, LONG destX,
        LONG destY, LONG caller, LONG target);
    ~CMessageSetPath() override;

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // What Run does to the creature (held exclusively by the caller).
    void RunOn(CGameSprite* pSprite);

    SHORT m_nPath = 0;
    // Owned by the message until Run hands it to the creature.
    DWORD* m_pPath = nullptr;
    SHORT m_nPathIndex = 0;
    CPoint m_ptDestination;
    DWORD m_nStartNode = 0;
    CString m_sArea;
};

// The same class under its second name.
using CMessageWalkToObject = CMessageSetPath;
