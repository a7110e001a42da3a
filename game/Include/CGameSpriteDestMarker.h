// CGameSpriteDestMarker: a creature's destination marker: the point where its last group move
// sends it (-1, -1 for none) and whether the marker is shown.
//
// The selection group writes it on the game-loop thread while the main thread draws it, so the
// point and its flag travel together in one relaxed atomic word: a reader always sees a point
// with the flag that was written with it. x takes the low 32 bits, y the next 31 (area pixels lie
// far inside that range; a y outside it is clamped), the flag the top bit.
#pragma once

#include <atomic>
#include <cstdint>

#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameSpriteDestMarker {
public:
    CGameSpriteDestMarker() { Set(CPoint(-1, -1), FALSE); }
    CGameSpriteDestMarker(const CGameSpriteDestMarker&) = delete;
    CGameSpriteDestMarker& operator=(const CGameSpriteDestMarker&) = delete;

    // The point and the flag together (any thread).
    void Get(CPoint& pt, BOOL& bShown) const
    {
        const uint64_t v = m_value.load(std::memory_order_relaxed);
        pt.x = static_cast<LONG>(static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFFu)));
        // Sign-extend the 31 bits of y.
        const uint32_t yBits = static_cast<uint32_t>((v >> 32) & 0x7FFFFFFFu);
        pt.y = static_cast<LONG>(static_cast<int32_t>(yBits << 1) >> 1);
        bShown = (v >> 63) != 0 ? TRUE : FALSE;
    }
    CPoint GetPoint() const
    {
        CPoint pt;
        BOOL bShown;
        Get(pt, bShown);
        return pt;
    }
    BOOL IsShown() const { return (m_value.load(std::memory_order_relaxed) >> 63) != 0 ? TRUE : FALSE; }

    // Writers (the game-loop thread only: SetPoint and SetShown keep the other half).
    void Set(const CPoint& pt, BOOL bShown) { m_value.store(Pack(pt, bShown), std::memory_order_relaxed); }
    void SetPoint(const CPoint& pt) { Set(pt, IsShown()); }
    void SetShown(BOOL bShown) { Set(GetPoint(), bShown); }

private:
    static uint64_t Pack(const CPoint& pt, BOOL bShown)
    {
        constexpr LONG Y_MAX = 0x3FFFFFFF;
        const LONG y = pt.y > Y_MAX ? Y_MAX : (pt.y < -Y_MAX - 1 ? -Y_MAX - 1 : pt.y);
        return static_cast<uint64_t>(static_cast<uint32_t>(pt.x))
            | (static_cast<uint64_t>(static_cast<uint32_t>(y) & 0x7FFFFFFFu) << 32)
            | (static_cast<uint64_t>(bShown ? 1 : 0) << 63);
    }

    std::atomic<uint64_t> m_value;
};
