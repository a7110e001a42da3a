// CGameTrigger: a polygonal region of the map that reacts to creatures and to the player. A
// proximity region (trap) fires trigger 76 when a party member (or, with FLAG_ANY_CREATURE, any
// creature) walks into it; an information point shows its text as floating text when clicked; an
// exit sends the party through it. The region runs its own script on the triggers it receives.
//
// - CGameTrigger.cpp: the record, construction, writing back, the per-tick creature check, the
//   update, time compression, the trap highlight time and the debug dump.
// - CGameTrigger_Interaction.cpp: the pointer (hit test, click, cursor), the outline and the
//   effects that act on a region.
//
// Other pieces call the travel member `m_travelRegionTarget` / `SetTravelRegion`; here the group's
// order is SetTravelTrigger (CAIGroup::SetTravelRegion).
//
// Threads: everything but Render runs on the game loop under the area's deny on the region; Render
// runs on the main thread under a share and reads the outline, the box, the trap fields and the
// highlight countdown (a relaxed atomic, as the game's region switch and the targeting state).
#pragma once

#include <atomic>

#include "CAreaFileTrigger.h"
#include "CGameAIBase.h"
#include "CResRef.h"

class CGameArea;

class CGameTrigger : public CGameAIBase {
public:
    // Region kinds (m_triggerType).
    static constexpr WORD PROXIMITY = 0;
    static constexpr WORD INFO = 1;
    static constexpr WORD TRAVEL = 2;
    // Flags (m_dwFlags); all other bits are kept as read.
    static constexpr DWORD FLAG_RESET_TRAP = 0x002;
    static constexpr DWORD FLAG_PARTY_REQUIRED = 0x004;
    static constexpr DWORD FLAG_DETECTABLE = 0x008;
    static constexpr DWORD FLAG_TUTORIAL = 0x020;
    static constexpr DWORD FLAG_ANY_CREATURE = 0x040;
    static constexpr DWORD FLAG_DEACTIVATED = 0x100;
    static constexpr DWORD FLAG_USE_POINT = 0x400;
    static constexpr DWORD FLAG_INACTIVE = 0x800;
    // Squared travel ranges (vertical difference scaled by 4/3) of the named-area and the
    // area-exit travel actions: (4 cells)² and (12 cells)² of 16 pixels.
    static const LONG TRAVEL_RANGE_SQUARED_NEAR;
    static const LONG TRAVEL_RANGE_SQUARED_FAR;
    // Ticks of the red outline after detect traps found the trap.
    static constexpr SHORT DETECTED_HIGHLIGHT_TICKS = 400;

    // Builds a region from its record (pVertices: the area's whole vertex section, nVertices
    // points). A vertex list that leaves the section is dropped with one log line. Answers NULL
    // when the object table refused the region, which then leaves nothing behind.
    static CGameTrigger* CreateTrigger(
        CGameArea* pArea, const CAreaFileTrigger& record, const BYTE* pVertices, DWORD nVertices);
    ~CGameTrigger() override;

    // A new record for the writer, which owns it (its points in m_points).
    void Marshal(CAreaFileTrigger** pTriggerObject);
    // Sets the highlight countdown; a change is announced unless a peer's message is applying it.
    void SetTrapHighlightTime(SHORT nTicks);

    // Overrides, in slot order.
    void AIUpdate() override;
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    BOOL CompressTime(DWORD deltaTime) override;
    void DebugDump(const CString& sHeading, BOOL bShow) override;
    BOOL IsOver(const CPoint& pt) override;
    void OnLeftClick(const CPoint& pt) override;
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    BOOL IsProcessed(BOOL bActive, DWORD nFrameCount) override;
    void SetCursor(LONG nPickedTime) override;
    void AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate) override;
    // Inside the box (right and bottom exclusive) and, with an outline, inside it (edges count).
    virtual BOOL IsPointInside(const CPoint& pt);
    // The colour of the outline Render draws this frame (0: none; 0x00FF00 a found trap under the
    // trap cursor, 0x0000FF a highlighted trap, 0xFF0000 every region while regions are shown).
    COLORREF OutlineColour() const;

    // Switched off: FLAG_DEACTIVATED or FLAG_INACTIVE.
    BOOL IsSwitchedOff() const { return (m_dwFlags & (FLAG_DEACTIVATED | FLAG_INACTIVE)) != 0; }
    // A proximity region with an armed trap that has been found.
    BOOL IsTrapFound() const { return m_triggerType == PROXIMITY && m_trapped != 0 && m_trapDetected != 0; }
    CString GetScriptName() const;

    WORD m_triggerType;
    CRect m_rBounding; // right and bottom exclusive
    DWORD m_cursor;
    CResRef m_destArea;
    char m_destEntryPoint[32];
    DWORD m_dwFlags;
    STRREF m_infoText;
    CPoint* m_pPolygon; // owned, null without vertices
    WORD m_nPolygon;
    WORD m_nRadius;
    CResRef m_trapScript;
    char m_scriptName[32];
    WORD m_trapDetectionDifficulty;
    WORD m_trapRemovalDifficulty;
    WORD m_trapped;
    WORD m_trapDetected;
    CPoint m_ptTrapLaunch;
    CResRef m_keyType;
    // Read by the render pass outside the region's share.
    std::atomic<SHORT> m_nTrapHighlightTime;
    LONG m_floatingTextId;
    CPoint m_ptUse;

private:
    CGameTrigger(CGameArea* pArea, const CAreaFileTrigger& record, const BYTE* pVertices, DWORD nVertices);
    // The creature check of an armed proximity region.
    void CheckCreatures();
    void ShowInfoText();

    BOOL m_bRegistered;
};
