// The area map screen's own controls (CHU "GUIMAP").
//
// CUIControlButtonMapAreaMap: control 2 of panel 2, the map view. It draws the area's small map
// (one map pixel for 32/3 area pixels, twice that in the double-size interface) with the fog, a
// marker for each party member in the area and the world view's green rectangle; a click or drag
// moves the world view, a right click on explored ground opens the note popup, a pending reveal
// pick is placed by a click. Its drawing is in CScreenMap_Render.cpp.
// CUIControlButtonMapWorld (panel 2, 1): the world map in browsing mode.
// CUIControlButtonMapShowNotes (panel 2, 3): the game's show-notes flag.
// CUIControlButtonMapNote (panel 2, 11 up): a note's marker, made by the area's notes; it draws
// and reacts only while shown (m_bShown), which the map view decides; its sequence is the colour.
// CUIControlButtonMapError (panels 3 and 4, 0 and 1): the message popups' buttons.
// CUIControlButtonMapNoteDone, ...Cancel, ...Delete (panel 5, 0, 2, 3) and
// CUIControlButtonMapNoteColor (panel 5, 4 to 11): the note popup.
//
// Threads: input and the per-tick refresh run on the game-loop thread, Render on the main thread.
// The map view's view state (the view rectangle, the two view points, the image) is changed and
// drawn under its m_critSect; the party entries and the note markers are written under the
// screen's render lock, which the frames hold while they draw.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CVidMosaic.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

class CGameArea;
class CGameObject;
class CScreenMap;
class CVidMode;

class CUIControlButtonMapAreaMap : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    static constexpr int NUM_PARTY_MARKERS = 6;
    struct SPartyMarker {
        INT x;
        INT y;
        LONG id;
    };

    CUIControlButtonMapAreaMap(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapAreaMap() override;

    // Loads the area's map (a night area without one of its own uses its day map), the party
    // entries and the view; the notes laid out the first time. NULL leaves the control blank.
    void SetArea(CGameArea* pArea);
    // A panel point in area pixels, clamped to the image.
    CPoint ScreenToArea(LONG x, LONG y);
    // A point of the image in area pixels.
    CPoint MapToArea(const CPoint& pt) const;
    // The image's top-left on the panel (centred in the control).
    CPoint GetMapOrigin();
    // Moves the world screen's view (clamped; a narrow area centred) and repaints both places.
    void MoveView(const CPoint& pt);
    // Repaints around party entry n, at least 96 area pixels, grown to nSize.
    void InvalidateMarker(BYTE n, WORD nSize);
    // The creature is under the screen point on the map.
    BOOL IsOverMarker(CGameObject* pObject, const POINT& ptScreen);
    // The next frames redraw the markers and the view rectangle only.
    void StartMarkerRefresh();
    // Places, shows or hides the note markers (shown only on explored ground).
    void RefreshNoteMarkers(BOOL bShow);
    // The note markers placed again when that was asked for (m_bRefreshNotes), under the
    // screen's render lock; game-loop thread.
    void ApplyNoteRefresh();
    BOOL HasMapPicture() const { return m_bMapLoaded; }
    BOOL HasArea() const { return m_bMapLoaded && m_pArea != nullptr; }

    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;
    void InvalidateRect() override;
    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
    void OnRButtonClick(int x, int y) override;
    void ActivateToolTip(BOOL bOver) override;

    // ---- drawing (CScreenMap_Render.cpp) ----
    BOOL RenderMarkersOnly(const CPoint& ptOrigin);
    void RenderPartyMarkers(CVidMode* pVidMode, const RECT& rClip);
    BOOL RenderFog(CVidMode* pVidMode, const CPoint& ptOrigin, const RECT& rClip);
    void RenderViewRect(CVidMode* pVidMode, const RECT& rClip, const CRect& rView);

    // ---- members ----
    CVidMosaic m_vmMap;
    CGameArea* m_pArea = nullptr;
    COLORREF m_rgbTint = 0xFFFFFF;
    std::atomic<BYTE> m_bMapLoaded { 0 };
    BYTE m_bDragging = 0;
    BYTE m_bDragMoved = 0;
    CPoint m_ptDragOffset;
    CRect m_rView;
    CCriticalSection m_critSect;
    std::atomic<BYTE> m_nMarkerRefresh { 0 };
    CPoint m_ptViewApplied;
    CPoint m_ptViewPending;
    BYTE m_nPartyMarkers = 0;
    SPartyMarker m_aPartyMarkers[NUM_PARTY_MARKERS];
    LONG m_nNextNoteId = 10;
    std::atomic<BYTE> m_bRefreshNotes { 0 };
    std::atomic<BYTE> m_nMovedMembers { 0 };
    // The per-tick refresh's count: member (count mod 6) is looked at.
    DWORD m_nRefreshTick = 0;

private:
    LONG Factor() const;
    // The image's size (0 x 0 without one).
    CSize MapSize();
    // An area rectangle in map pixels on the screen (right and bottom one pixel out).
    RECT AreaToScreen(const CRect& rArea);
    void InvalidateScreenRect(const RECT& rScreen);
    // The visibility tile under an area point is explored.
    BOOL IsExplored(const CPoint& pt) const;
};

class CUIControlButtonMapWorld : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapWorld(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapWorld() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonMapShowNotes : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapShowNotes(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapShowNotes() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonMapNote : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapNote(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapNote() override;
    void OnMouseMove(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    void SetInactiveRender(BOOL bOn) override;
    void OnRButtonClick(int x, int y) override;
    // The cell sequence (the note's colour) for the next frames.
    void SetSequence(WORD nSequence);

    // The marker is on the map now.
    std::atomic<BYTE> m_bShown { 0 };
    // Its position was moved by the map's origin once.
    INT m_bPlaced = 0;
    // The area whose note it shows, and the area point its position stands for.
    CResRef m_cResArea;
    CPoint m_ptArea;
};

class CUIControlButtonMapError : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapError() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonMapNoteDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapNoteDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapNoteDone() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonMapNoteCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapNoteCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapNoteCancel() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonMapNoteDelete : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapNoteDelete(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapNoteDelete() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonMapNoteColor : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapNoteColor(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapNoteColor() override;
    BOOL OnLButtonDown(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;
    // The colour index is below the marker picture's sequence count.
    BOOL m_bValid = FALSE;
};
