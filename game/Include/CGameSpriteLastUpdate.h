// CGameSpriteLastUpdate: the state of a creature last sent to the other machines of a session.
//
// The sprite-update message compares the creature's present state with this record group by group
// (path 0x1, position 0x2, state 0x4, hit points and statistic 1 0x8, statistics 2-6 0x10,
// portrait icons 0x20, allegiance 0x40, the 0x80 group, sequence 0x100, facing 0x200, area name
// 0x400), sends the groups that changed and copies them back. With the force-full flag set the
// next message sends every group.
//
// Ownership: the record owns its path and icon arrays (NULL or new[]).
// Threads: the game-loop thread only (the creature's per-tick update and the message's packing).
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CGameSpriteLastUpdate {
public:
    // Area name empty, both arrays NULL, then Reset(FALSE).
    CGameSpriteLastUpdate();
    ~CGameSpriteLastUpdate();
    CGameSpriteLastUpdate(const CGameSpriteLastUpdate&) = delete;
    CGameSpriteLastUpdate& operator=(const CGameSpriteLastUpdate&) = delete;

    // Frees both arrays, sets every other field to 0 and the area name to the empty text, and
    // stores bForceFull in the force-full flag.
    void Reset(BOOL bForceFull);

    // Group 0x1.
    DWORD* m_pPath;
    WORD m_nPath;
    WORD m_nPathIndex;
    LONG m_posDestX;
    LONG m_posDestY;
    BYTE m_nMoveRate;
    // Group 0x100.
    WORD m_nSequence;
    // Group 0x2.
    LONG m_posX;
    LONG m_posY;
    // Group 0x200.
    WORD m_nDirection;
    // Group 0x4.
    DWORD m_dwState;
    // Group 0x8.
    SHORT m_nHitPoints;
    WORD m_nStat1;
    // Group 0x10.
    WORD m_aStats[5];
    // Group 0x20.
    WORD m_nIcons;
    DWORD* m_pIcons;
    // Group 0x40: EA of the type and of the original type, panicking, general of both.
    BYTE m_aAllegiance[5];
    // Group 0x400.
    CString m_sAreaName;
    // Group 0x80.
    BYTE m_nLevelUpNotice;
    LONG m_nConHPBonus;
    BYTE m_aBytes[6];
    // TRUE: the next message sends every group.
    LONG m_bForceFull;
};
