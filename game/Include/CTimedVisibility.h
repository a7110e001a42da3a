// CTimedVisibility: a sight point placed on an area for a span of game time (a scrying effect
// reveals the chosen point of the area map). The area keeps its records in m_lTimedVisibility,
// which owns them; all of an area's records share one slot of its visibility map
// (TIMED_VISIBILITY_ID) and reveal with radius 14 until they expire or their placer leaves.
//
// The record keeps its own copy of the placer's sight terrain table: the placer may be deleted
// while the record lives.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "afx/CPoint.h"

class CTimedVisibility {
public:
    static constexpr LONG TIMED_VISIBILITY_ID = 0x7FFFFFFE;
    static constexpr SHORT RANGE = 448; // 14 tiles of 32 pixels

    CTimedVisibility(const CPoint& pos, LONGLONG expiryTime, const BYTE* terrainTable, LONG sourceId)
        : m_pos(pos)
        , m_characterId(TIMED_VISIBILITY_ID)
        , m_expiryTime(expiryTime)
        , m_sourceId(sourceId)
        , m_range(RANGE)
    {
        std::memcpy(m_terrainTable, terrainTable, sizeof(m_terrainTable));
    }

    CPoint m_pos; // the revealed point, area pixels
    LONG m_characterId; // always TIMED_VISIBILITY_ID
    LONGLONG m_expiryTime; // game time at which the record ends (64-bit: time + duration never wraps)
    BYTE m_terrainTable[16]; // the placer's sight table (a copy)
    LONG m_sourceId; // the placer's object id
    SHORT m_range;
};
