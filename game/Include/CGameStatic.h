// CGameStatic: a static animation of the scenery (object type 0x30): a torch flame, a fountain,
// smoke. It draws the frames of a BAM at a fixed place on its area's front list (sorted with the
// creatures) or back list by a 24-hour schedule, with random starts, a palette of its own,
// translucency, tinting by the area light and mirroring. Built from the static-animation records of
// the area record and written back by the area's writer (Marshal).
//
// Bit 0x08 (FLAG_FROZEN) freezes the static: no frame advance, no restart, and it is still drawn
// at its frame. CMessageSetStaticHidden sets and clears it; to take a static out of view use
// FLAG_SHOWN (CMessageSetObjectEnabled).
//
// Records the video layer could not draw are mended at load, one log line per static each: a
// translucent static with FLAG_BLENDED is drawn blended without the translucency; with
// FLAG_ALL_SEQUENCES a sequence shorter than the start frame starts at its own last frame.
//
// Threads: construction, the check, the update, SetPalette and the messages run on the game-loop
// thread under the object's deny; Render runs on the main thread under a THREAD_SYNCH share, so the
// object table keeps frame advance and drawing apart.
#pragma once

#include <list>

#include "CAreaFile.h"
#include "CGameObject.h"
#include "CResRef.h"
#include "CVidBitmap.h"
#include "CVidCell.h"

class CGameArea;

// The static-animation record of the area record (76 bytes, little-endian), field by field.
struct CAreaFileStatic {
    BYTE m_scriptName[32]; // 0x00: script name, NUL-padded
    WORD m_posX; // 0x20: the animation's centre point
    WORD m_posY; // 0x22
    DWORD m_schedule; // 0x24: one bit per game hour
    BYTE m_animation[8]; // 0x28: the BAM
    WORD m_sequence; // 0x30
    WORD m_stored32; // 0x32: kept and written back (the sequence message writes it 0)
    DWORD m_dwFlags; // 0x34
    WORD m_height; // 0x38: signed; sorts this much lower than drawn
    WORD m_translucency; // 0x3A: low byte the amount when not 0
    WORD m_startRange; // 0x3C: first frame at random below it when not 0
    BYTE m_chance; // 0x3E: percent per opportunity (0 reads as 100)
    BYTE m_period; // 0x3F: seconds between opportunities (0: every update)
    BYTE m_palette[8]; // 0x40: BMP whose palette replaces the BAM's (FLAG_PALETTE)
    DWORD m_stored48; // 0x48: kept and written back

    // Reads AREA_FILE_STATIC_SIZE bytes.
    void Read(const BYTE* p);
    // Writes AREA_FILE_STATIC_SIZE bytes.
    void Write(BYTE* p) const;
};

class CGameStatic : public CGameObject {
public:
    // Flags of the record (offset 0x34); the other bits are kept and written back.
    static constexpr DWORD FLAG_SHOWN = 0x0001;
    static constexpr DWORD FLAG_BLENDED = 0x0002;
    static constexpr DWORD FLAG_AREA_TINT = 0x0004;
    static constexpr DWORD FLAG_FROZEN = 0x0008;
    static constexpr DWORD FLAG_FIRST_FRAME = 0x0010;
    static constexpr DWORD FLAG_NO_WALL_CLIP = 0x0040;
    static constexpr DWORD FLAG_LOW_PERF_HIDE = 0x0080;
    static constexpr DWORD FLAG_BACK_LIST = 0x0100;
    static constexpr DWORD FLAG_ALL_SEQUENCES = 0x0200;
    static constexpr DWORD FLAG_PALETTE = 0x0400;
    static constexpr DWORD FLAG_MIRRORED = 0x0800;
    static constexpr DWORD FLAG_ALWAYS = 0x1000;

    // From its area and record: registers in the object table, joins the area at the record's
    // point with y raised by the height (z the height) and, unless a performance option leaves it
    // out, loads its cells and its palette and is named in the area. When the object table has no
    // room it joins no area and keeps the invalid id (the loader drops it).
    CGameStatic(CGameArea* pArea, const CAreaFileStatic* pStaticObject);
    ~CGameStatic() override;
    CGameStatic(const CGameStatic&) = delete;
    CGameStatic& operator=(const CGameStatic&) = delete;

    void AIUpdate() override;
    // TRUE with *pStrError -1.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    BOOL CompressTime(DWORD deltaTime) override;
    // Leaves the area and the object table; the static deletes itself.
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    BOOL IsProcessed(BOOL bActive, DWORD nFrameCount) override;

    // A new record (the caller deletes it) holding the static's, y lowered again by the height.
    void Marshal(CAreaFileStatic** pStaticObject) const;

    // A non-empty resref sets FLAG_PALETTE, becomes the record's palette name and the palette in
    // use; an empty one clears FLAG_PALETTE and stops the palette at once (the record keeps its
    // old name).
    void SetPalette(const CResRef& palette);

    // The flags word of the record.
    DWORD GetFlags() const { return m_staticObject.m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_staticObject.m_dwFlags = dwFlags; }
    // The record's sequence and the WORD after it.
    WORD GetSequence() const { return m_staticObject.m_sequence; }
    WORD GetFrame() const { return m_staticObject.m_stored32; }
    // The record holds the sequence with 0 after it; the cell shows that sequence.
    void SetSequence(SHORT nSequence);
    CResRef GetPalette() const { return CResRef(m_staticObject.m_palette); }

    // The performance states: hidden for low performance, hidden while brightening is disabled,
    // left out for very low performance.
    BOOL IsHiddenForLowPerformance() const;
    BOOL IsHiddenWithoutBrightening() const;
    BOOL IsLeftOutForVeryLowPerformance() const;
    // Bit h of the schedule rotated left by one place in 24 bits, h the hour index of nGameTime.
    static BOOL IsScheduled(DWORD nSchedule, DWORD nGameTime);
    // The moment nGameTime is an opportunity to start for object id with period nPeriod.
    static BOOL IsOpportunity(BYTE nPeriod, DWORD nGameTime, LONG id);

    CAreaFileStatic m_staticObject;
    CVidCell m_vidCell;
    BOOL m_bAnimating;
    std::list<CVidCell*> m_lExtraCells;
    BOOL m_bPalette;
    CVidBitmap m_paletteBitmap;

private:
    // An opportunity now and the chance drawn succeeds.
    BOOL ChanceToStart() const;
    // Loads the cells (steps 7 to 10 of the construction).
    void LoadImage();
    // Draws one cell; FALSE when the FX lock failed and drawing stops.
    BOOL RenderCell(CGameArea* pArea, CVidCell* pCell, INT nSurface, BOOL bFogged);
};
