// CScreenWorldMap: the world-map screen.
//
// Shows map 0 of the game's world map and carries the party from its area to another one. In
// browsing mode (0, opened from the area map) the map is only looked at and the game goes on; in
// travel mode (1, opened when the party walks through an area exit that leads to the map) the game
// stands still, and a click on a reachable area starts the journey (TravelTo), which ends in the
// area transition EnterArea under the loading screen.
//
// The screen's aspects: the object, its engine slots, opening and closing, keys and ticks
// (CScreenWorldMap.cpp); the map view: drawing, scrolling, hit tests, hover and tooltips (_View);
// the journey and its time (_Travel); the area transition (_Enter); the small slot bodies
// (_Controls, with the control classes of CScreenWorldMapControls.h).
//
// Threads: input handlers, the timer, StartWorldMap, StopWorldMap, TravelTo and EnterArea run on
// the game-loop thread; TimerSynchronousUpdate and the map control's drawing (DrawMap) run on the
// main thread. m_aAreaRects is filled by StartWorldMap and emptied by StopWorldMap under
// m_critSect, which DrawMap holds while it reads it. The area captions (m_aAreaCaptions) are
// fetched with the rectangles and kept beside them under the same lock: the drawing reads the
// talk table again only when an area's caption or the talk table's variant changed. The hover,
// press and view members are read by DrawMap as relaxed atomics (a stale value draws one frame
// late, never out of bounds).
#pragma once

#include <atomic>
#include <vector>

#include "CDWordList.h"
#include "CKeyInfo.h"
#include "CResRef.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"
#include "afx/CRect.h"
#include "afx/CString.h"

class CUIControlBase;
class CUIControlTextDisplay;
class CUIPanel;
struct CWorldMapArea;

class CScreenWorldMap : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 91;
    // Panels of "GUIWMAP": single player and session.
    static constexpr DWORD PANEL_SINGLE = 0;
    static constexpr DWORD PANEL_SESSION = 1;
    // Controls of the two panels.
    static constexpr DWORD CONTROL_DONE = 0;
    // The map itself is control 4 of both panels, as the screen's layout and its control classes
    // number it; everything that hands the map the input capture (a session's travel owner coming
    // back to this machine included) names it by this constant. Number 6 of the session panel is
    // the chat box's scroll bar, never the map.
    static constexpr DWORD CONTROL_MAP = 4;
    static constexpr DWORD CONTROL_CHAT_DISPLAY = 5;
    static constexpr DWORD CONTROL_CHAT_SCROLL = 6;
    static constexpr DWORD CONTROL_CHAT_EDIT = 7;
    // Modes.
    static constexpr DWORD MODE_BROWSE = 0;
    static constexpr DWORD MODE_TRAVEL = 1;
    // Scroll directions (m_nScrollDirection); 8 none.
    static constexpr BYTE SCROLL_NONE = 8;
    // The game's cursor states this screen writes.
    static constexpr BYTE CURSOR_STATE_NORMAL = 0;
    static constexpr BYTE CURSOR_STATE_NONE = 4;
    static constexpr BYTE CURSOR_STATE_MAP = 44;
    static constexpr BYTE CURSOR_STATE_SCROLL = 100;
    // Texts.
    static constexpr STRREF STRREF_NO_ROUTE = 5684;
    static constexpr STRREF STRREF_TRAVEL_HOURS = 23084;
    static constexpr STRREF STRREF_AMBUSH = 16493;
    static constexpr STRREF STRREF_DONE_TIP = 16310;
    static constexpr STRREF STRREF_LOADING_A = 9891;
    static constexpr STRREF STRREF_LOADING_B = 9885;
    // One unit of a link's travel time, in game ticks.
    static constexpr DWORD TRAVEL_UNIT_TICKS = 18000;
    static constexpr DWORD TICKS_PER_HOUR = 4500;
    // Travel counts towards fatigue up to 30 hours since the last rest.
    static constexpr DWORD FATIGUE_CAP_TICKS = 135000;
    // The heading of an arrival by encounter.
    static constexpr WORD HEADING_ENCOUNTER = 10;
    // The area whose marker stands for a party area the map does not know.
    static constexpr const char* FALLBACK_AREA = "AR2626";
    // The party marker.
    static constexpr const char* PARTY_MARKER = "WMDAG";

    CScreenWorldMap();
    ~CScreenWorldMap() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override { }
    void EngineInitialized() override { }
    void EngineGameInit() override;
    void EngineGameUninit() override;
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = bDown ? 1 : 0; }
    BOOL GetCtrlKey() override { return m_bCtrlKeyDown; }
    BOOL CheckShiftKey() override { return TRUE; }
    void SetShiftKey(BOOL bDown) override { m_bShiftKeyDown = bDown ? 1 : 0; }
    BOOL GetShiftKey() override { return m_bShiftKeyDown; }
    BOOL CheckCapsLockKey() override { return TRUE; }
    void SetCapsLockKey(BOOL bOn) override { m_nCapsLockState = bOn; }
    BOOL GetCapsLockKey() override { return m_nCapsLockState; }
    BOOL CheckMouseMove() override { return TRUE; }
    BOOL CheckMouseLButton() override { return TRUE; }
    BOOL CheckMouseRButton() override { return TRUE; }
    void OnMouseMove(LONG x, LONG y) override;
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;
    void CleanUp() override { }
    void GetChatEditBoxStatus(CString& sText, LONG& nState) override;
    void SetChatEditBoxStatus(const CString& sText, LONG nState) override;

    // ---- opening, closing and leaving ----
    // Prepares the screen for browsing (0) or travel (1); the caller then selects this engine.
    void StartWorldMap(DWORD nMode, WORD nHeading, BOOL bCanTravel);
    // Closes the map; bTravelled: a journey closed it (no closing announcement).
    void StopWorldMap(BOOL bTravelled);
    // Enter and the Done button; Escape. Browsing goes back to the area map; travel to the world
    // screen, and only while travel is possible.
    void OnDone();
    void OnCancel();
    void FocusChatEdit();
    void ResetChatDisplay() { m_nChatLines = 0; }
    void SetWheelFocus();
    // m_nMode is 1, m_bCanTravel is set and m_bTravelRequested is clear.
    BOOL IsTravelPossible() const { return m_nMode == MODE_TRAVEL && m_bCanTravel && !m_bTravelRequested; }

    // ---- the map view (CScreenWorldMap_View.cpp) ----
    CRect GetAreaRect(DWORD nMap, DWORD nArea);
    LONG HitTestArea(CPoint ptInControl);
    void InvalidateArea(LONG nArea);
    void SetMapView(CPoint pt);
    void CenterOnParty();
    CPoint GetPartyPosition();
    void ScrollByKey(BYTE nKey);
    void CheckEdgeScroll(CPoint ptScreen);
    // The scroll code of a pointer on the screen of size w x h (8 away from the edges).
    static BYTE GetEdgeScrollCode(CPoint ptScreen, LONG w, LONG h);
    // Draws the part of the map under rDirty (map-control coordinates); FALSE without rectangles.
    BOOL DrawMap(CRect rDirty);
    void SetCaptionColor(COLORREF rgb);
    COLORREF GetHoverColor() const;
    WORD GetHoverFrame(WORD nSequence);
    COLORREF GetPressedColor() const;
    WORD GetPressedFrame() const;
    // Fetches the captions of map 0's areas into m_aAreaCaptions (caller holds m_critSect).
    void FetchAreaCaptions();
    // Whether m_aAreaCaptions no longer matches the map's caption references, the talk table's
    // variant or the index display (caller holds m_critSect).
    BOOL AreAreaCaptionsStale();
    // The icon frame and caption colour of an area by the icon-state table.
    void GetAreaIconState(LONG nArea, const CWorldMapArea& area, WORD& nFrame, COLORREF& rgb);
    void UpdateHover();
    void OnMapMouseDown(CPoint ptPanel);
    void OnMapMouseUp(CPoint ptPanel);
    void OnMapMouseMove(CPoint ptPanel);

    // ---- the journey (CScreenWorldMap_Travel.cpp) ----
    void TravelTo(DWORD nArea);
    // The end of a journey (here or announced by the host): the area transition, the map closed,
    // the world screen active and, after an ambush on the way, its text and sound.
    void ArriveFromTravel(
        const CResRef& destination, const CString& sEntry, WORD nHeading, BOOL bEncounter, DWORD nTime);
    // Travel time in ticks to area nArea, or 0xFFFFFFFF when no route reaches it.
    DWORD GetTravelTime(DWORD nArea);
    // The heading of an arrival by the entry flags of the route's last link; FALSE (heading 10)
    // when no flag is set.
    static BOOL GetHeadingFromEntryFlags(DWORD dwFlags, WORD& nHeading);

    // ---- the area transition (CScreenWorldMap_Enter.cpp) ----
    virtual void EnterArea(
        const CResRef& area, CString sEntry, WORD nHeading, BOOL bEncounter, DWORD nTravelTime);
    // The arrival point at an edge of an area of w x h pixels; FALSE for a heading outside the
    // table (0, 4, 8, 12).
    static BOOL GetEdgePoint(WORD nHeading, LONG w, LONG h, CPoint& pt);
    // The formation's orientation in degrees for a heading.
    static SHORT GetFormationOrientation(WORD nHeading);
    // How far a journey of nTravelTime moves a character's last-rest time (0 when it would not).
    static DWORD GetRestAdvance(DWORD nNow, DWORD nTravelTime, DWORD nLastRest);

    // Test hook: when set, the journey's rolls come from it instead of rand().
    static INT (*s_pfnRandHook)();

    // ---- members, in order ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    BYTE m_bCtrlKeyDown = 0;
    BYTE m_bShiftKeyDown = 0;
    INT m_nCapsLockState = 0;
    CScreenPopupStack m_lPopups { m_cUIManager };
    DWORD m_nMode = MODE_BROWSE;
    std::atomic<LONG> m_ptMapViewX { 0 };
    std::atomic<LONG> m_ptMapViewY { 0 };
    CUIControlBase* m_pMapControl = nullptr;
    CVidMosaic m_vmMap;
    CVidCell m_vcAreaIcons;
    CVidCell m_vcPartyMarker;
    CVidFont m_fontCaption;
    COLORREF m_rgbCaption = 0;
    std::atomic<LONG> m_nHoverArea { -1 };
    std::atomic<LONG> m_nPressedArea { -1 };
    std::atomic<BOOL> m_bPressedHighlight { FALSE };
    CPoint m_ptMouseDown;
    CPoint m_ptViewAtMouseDown;
    BOOL m_bMouseDown = FALSE;
    std::atomic<BOOL> m_bDragging { FALSE };
    LONG m_nLeaderId = -1;
    CDWordList* m_pPath = nullptr;
    DWORD m_nHeading = 0;
    LONG m_nCurrentLink = -1;
    CResRef m_cCurrentArea;
    std::vector<CRect> m_aAreaRects;
    // One caption per area of m_aAreaRects, with the reference it came from and its width in the
    // caption font; m_nCaptionVariant and m_bCaptionStrrefOn are the talk table's state then.
    struct SAreaCaption {
        STRREF strref = static_cast<STRREF>(-1);
        CString sText;
        LONG nWidth = 0;
    };
    std::vector<SAreaCaption> m_aAreaCaptions;
    BYTE m_nCaptionVariant = 0;
    BYTE m_bCaptionStrrefOn = 0;
    CCriticalSection m_critSect;
    CUIPanel* m_pMainPanel = nullptr;
    CUIControlTextDisplay* m_pChatDisplay = nullptr;
    INT m_nChatLines = 0;
    std::atomic<BYTE> m_bCanTravel { 0 };
    std::atomic<BYTE> m_bTravelRequested { 0 };
    DWORD m_nToolTipCount = 0;
    CVidFont m_fontVarnel;
    CVidFont m_fontTool;
    BYTE m_nScrollDirection = SCROLL_NONE;

    // The view origin as a point.
    CPoint GetMapView() const { return CPoint(m_ptMapViewX.load(), m_ptMapViewY.load()); }

private:
    // The map control's size, (0, 0) without one.
    CSize GetControlSize() const;
    // One random roll (the hook or rand()).
    static INT Roll();
    // The start step of TravelTo and GetTravelTime: the start area, the return link and the time
    // counted for the current link; FALSE when the party's area is not on the map.
    BOOL GetTravelStart(DWORD nTarget, DWORD& nStart, LONG& nReturnLink, DWORD& nTime);
    // Whether a journey may save: the visible area allows it and this machine is no client.
    void AutoSave();
};
