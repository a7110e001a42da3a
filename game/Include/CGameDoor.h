// CGameDoor: a door of the area, secret doors included: a scripted object of type 0x21 on the
// area's front list.
//
// A door has two shapes, open and closed; each has an outline with its bounding box, the search
// cells the door blocks in that shape and an anchor point. Its tiles and wall polygons switch
// through the embedded CTiledObject (state 1 open, 2 closed), applied at the area's next render.
// It can be locked (key, lock difficulty), trapped (trap script, detection and removal
// difficulties), secret, and linked by name to a region trigger that it switches with its state.
//
// Made only through CreateDoor, which answers NULL when the object table refuses the door; a
// refused door leaves nothing behind (no cell marks, tiled-object node or name).
//
// CGameDoor.cpp: the record, construction, opening and closing, status, writing back, the dump.
// CGameDoor_Interaction.cpp: the pointer, the cursor, the outlines and the effects.
//
// Threads: built, toggled, updated and removed on the game-loop thread under the door's deny;
// drawn on the main thread under a share. The trap-highlight time is read by the render while the
// game loop counts it down: a relaxed atomic.
#pragma once

#include <atomic>
#include <vector>

#include "CAreaFile.h"
#include "CGameAIBase.h"
#include "CResRef.h"
#include "CSound.h"
#include "CTiledObject.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "afx/CString.h"

class CGameArea;
class CVidMode;

// The door record of the area record (200 bytes, little-endian), field by field. The four list
// starts are indices into the area's vertex section; boxes are inclusive on all four edges.
struct CAreaFileDoor {
    BYTE m_scriptName[32]; // 0x00
    BYTE m_resId[8]; // 0x20
    DWORD m_dwFlags; // 0x28
    DWORD m_openSelectionPointStart; // 0x2C
    WORD m_openSelectionPointCount; // 0x30
    WORD m_closedSelectionPointCount; // 0x32
    DWORD m_closedSelectionPointStart; // 0x34
    WORD m_openLeft, m_openTop, m_openRight, m_openBottom; // 0x38
    WORD m_closedLeft, m_closedTop, m_closedRight, m_closedBottom; // 0x40
    DWORD m_openSearchSquaresStart; // 0x48
    WORD m_openSearchSquaresCount; // 0x4C
    WORD m_closedSearchSquaresCount; // 0x4E
    DWORD m_closedSearchSquaresStart; // 0x50
    WORD m_stored54; // 0x54: kept and written back (0 reads as 20)
    WORD m_stored56; // 0x56: kept and written back
    BYTE m_openSound[8]; // 0x58
    BYTE m_closeSound[8]; // 0x60
    DWORD m_cursor; // 0x68
    WORD m_trapDetectionDifficulty; // 0x6C
    WORD m_trapRemovalDifficulty; // 0x6E
    WORD m_trapped; // 0x70
    WORD m_trapDetected; // 0x72
    WORD m_trapLaunchX, m_trapLaunchY; // 0x74
    BYTE m_keyType[8]; // 0x78
    BYTE m_trapScript[8]; // 0x80
    DWORD m_secretDetectionDifficulty; // 0x88
    DWORD m_lockDifficulty; // 0x8C
    WORD m_use1X, m_use1Y; // 0x90
    WORD m_use2X, m_use2Y; // 0x94
    DWORD m_lockedText; // 0x98
    BYTE m_linkedTriggerName[32]; // 0x9C
    // 0xBC: 12 reserved bytes, written as zeros

    // Reads AREA_FILE_DOOR_SIZE bytes.
    void Read(const BYTE* p);
    // Writes AREA_FILE_DOOR_SIZE bytes (the reserved bytes zero).
    void Write(BYTE* p) const;
};

class CGameDoor : public CGameAIBase {
public:
    static constexpr DWORD FLAG_OPEN = 0x001;
    static constexpr DWORD FLAG_LOCKED = 0x002;
    static constexpr DWORD FLAG_RESET_TRAP = 0x004;
    static constexpr DWORD FLAG_DETECTABLE = 0x008;
    static constexpr DWORD FLAG_FORCED = 0x010;
    static constexpr DWORD FLAG_SECRET = 0x080;
    static constexpr DWORD FLAG_SECRET_FOUND = 0x100;
    static constexpr DWORD FLAG_SEE_THROUGH = 0x200;
    static constexpr DWORD FLAG_KEY_USED_UP = 0x400;
    static constexpr DWORD FLAG_IGNORE_OCCUPANTS = 0x800;

    // A creature stands at a use point when dx² + dy² × 16 / 9 is at most this ((4 × 16)²).
    static constexpr LONGLONG DOOR_USE_RANGE_SQUARED = 4096;
    // Ticks the trap outline shows after a trap is found.
    static constexpr SHORT TRAP_HIGHLIGHT_TICKS = 400;
    // The triggers the door sends itself: opened or closed while trapped, trap found.
    static constexpr SHORT TRIGGER_OPENED_TRAPPED = 82;
    static constexpr SHORT TRIGGER_CLOSED_TRAPPED = 83;
    static constexpr SHORT TRIGGER_TRAP_FOUND = 84;
    // The feedback a creature gets at a lock it cannot open.
    static constexpr STRREF STR_LOCKED = 15874;
    // The door's action for the party: work the door.
    static constexpr SHORT ACTION_TOGGLE_DOOR = 142;

    // Builds the door from the record and the area's vertex section (nVertices points of 4 bytes
    // at pVertices), registers it and places it. The record's point ranges that leave the section
    // are cleared (one log line each). NULL when pRecord is missing or the object table refused
    // the door. Without an area the door is only registered (a fixture places it itself).
    static CGameDoor* CreateDoor(
        CGameArea* pArea, CAreaFileDoor* pRecord, const BYTE* pVertices, DWORD nVertices);
    ~CGameDoor() override;

    // ---- CGameObject / CGameAIBase slots ----
    void AIUpdate() override;
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    BOOL CompressTime(DWORD deltaTime) override;
    void DebugDump(const CString& sHeading, BOOL bShow) override;
    BOOL IsOver(const CPoint& pt) override;
    void OnLeftClick(const CPoint& pt) override;
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    void SetCursor(LONG nPickedTime) override;
    void AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate) override;

    // ---- the door ----
    // Toggles the door (an open door closes, a closed door opens); bForce skips the lock and key
    // checks and leaves the lock flag alone.
    void SetOpenState(const CAIObjectType& user, BOOL bForce);
    // A received status: moves to the open state given, then takes the flags and trap values.
    void SetDoorStatus(BOOL bOpen, DWORD flags, WORD trapped, WORD trapDetected);
    // The linked region is inactive while the door is closed.
    void UpdateLinkedTrigger(BOOL bClosed);
    // m_ptUse1 when strictly nearer pt than m_ptUse2 (dy counted 4/3), else m_ptUse2.
    const CPoint& GetNearestUsePoint(const CPoint& pt) const;
    void SetTrapHighlightTime(WORD ticks);
    // Queues the door's status (CMessageDoorStatus) for every machine.
    void AnnounceStatus();
    // A new record filled from the door, and the four point lists (open outline, closed outline,
    // open cells, closed cells) that the writer lays into the vertex section; the record's list
    // starts are left 0 for the writer to set.
    void Marshal(CAreaFileDoor* pRecord, std::vector<std::vector<CPoint16>>& lists) const;
    // Where the writer finds each list's first index and count in the written record.
    static const SCarriedListField LIST_FIELDS[4];

    BOOL IsOpen() const { return (m_dwFlags & FLAG_OPEN) != 0; }
    // The squared use distance: dx² + dy² × 16 / 9, in 64 bits.
    static LONGLONG UseDistance(const CPoint& a, const CPoint& b);
    // The sound priority at a listener offset (dx, dy) from the door: 99 at the door, 0 far away.
    static INT SoundPriority(LONGLONG dx, LONGLONG dy);

    CResRef m_resId;
    CRect m_rOpenBounding; // right and bottom exclusive
    CRect m_rClosedBounding;
    DWORD m_cursor;
    DWORD m_dwFlags;
    std::vector<CPoint> m_openPolygon;
    std::vector<CPoint> m_closedPolygon;
    std::vector<CPoint> m_openSearchSquares;
    std::vector<CPoint> m_closedSearchSquares;
    CPoint m_ptUse1;
    CPoint m_ptUse2;
    CResRef m_trapScript;
    CTiledObject m_tiledObject;
    CString m_scriptName;
    CString m_linkedTriggerName;
    WORD m_stored54;
    WORD m_stored56;
    CResRef m_openSound;
    CResRef m_closeSound;
    WORD m_trapDetectionDifficulty;
    WORD m_trapRemovalDifficulty;
    WORD m_trapped;
    WORD m_trapDetected;
    WORD m_trapLaunchX;
    WORD m_trapLaunchY;
    CResRef m_keyType;
    DWORD m_secretDetectionDifficulty;
    DWORD m_lockDifficulty;
    std::atomic<SHORT> m_nTrapHighlightTime;
    CPoint m_ptOpen;
    CPoint m_ptClosed;
    CSound m_doorSound;
    STRREF m_lockedText;
    // The times the door moved to its other shape since it was made (game-loop thread): a
    // watcher that looks once a tick still sees a door shut and opened again within one pass.
    DWORD m_nShapeSwitches = 0;

    // The colour of the outline Render draws this frame (0: none; 0xFFFF00 under the pointer with
    // a party in mode 0, 0x00FF00 as a target of the lock or trap cursors, 0x0000FF a trap,
    // 0xFF00FF highlighted), and whether it follows the closed shape (else the open one).
    COLORREF OutlineColour(CGameArea* pArea, BOOL& bClosedShape) const;

private:
    CGameDoor();
    // The current outline and box.
    const std::vector<CPoint>& CurrentPolygon() const { return IsOpen() ? m_openPolygon : m_closedPolygon; }
    const CRect& CurrentBounding() const { return IsOpen() ? m_rOpenBounding : m_rClosedBounding; }
    // Moves to the other shape: flag, position, tiled state, linked region, cells.
    void SwitchShape(BOOL bOpen);
    void PlayDoorSound(BOOL bOpening);
    // The key check of a toggle without force: TRUE when the user may work the lock.
    BOOL MayUnlock(const CAIObjectType& user);
    void UseKey(const CAIObjectType& user);
    // The drawing of one outline in a colour.
    void DrawOutline(
        CGameArea* pArea, const std::vector<CPoint>& polygon, const CRect& bounding, COLORREF rgb) const;
    BOOL AnyAnchorExplored(CGameArea* pArea) const;
};
