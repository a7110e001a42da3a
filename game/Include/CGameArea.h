// CGameArea: one loaded area (map level) of the game world.
//
// The game object keeps up to 12 of them and builds each one from its area record. An area keeps
// its objects' ids (never pointers) on three vertical lists (front, sorted by y; back; top), fed
// by add lists and removal queues that UpdateVertLists applies; it updates them once per game tick
// and draws them each frame through its viewport, and answers the spatial questions of the game
// (sight, walks, nearest objects, height, tint), keeps the search and visibility maps, its
// variables and named objects, its light, ambient sounds and music, and handles the pointer over
// the visible area.
//
// Threads and locks: the game-loop thread runs the tick and every list change; the main thread
// draws under m_critSect (the area lock) and walks the lists under m_critSectLists; objects are
// taken on THREAD_ASYNCH in the tick and THREAD_SYNCH in the render pass. Lock order: m_critSect
// before m_critSectLists. The path-search thread works on the maps while m_bSearchInProgress is
// set, and unloading waits until it is clear.
#pragma once

#include <atomic>
#include <cstdint>

#include "CAreaFile.h"
#include "CGameAreaNotes.h"
#include "COmnara.h"
#include "CResRef.h"
#include "CSearchBitmap.h"
#include "CSound.h"
#include "CVariableHash.h"
#include "CVidBitmap.h"
#include "CVisibilityMap.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"
#include "afx/CRect.h"
#include "afx/CString.h"

class CAIObjectType;
class CGameEffect;
class CGameObject;
class COmnGame;
class CResWED;
class CVidMode;

// The selection box of a drag on the ground: changed by the input handlers on the game loop and
// drawn by the render on the main thread, so its corners are relaxed atomics (a frame may show a
// box whose corners come from two updates; it is drawn again at the next). The game loop works on
// it as on a CRect.
struct SSelectionBox {
    SSelectionBox(LONG l, LONG t, LONG r, LONG b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }
    SSelectionBox(const SSelectionBox&) = delete;
    SSelectionBox& operator=(const SSelectionBox&) = delete;
    SSelectionBox& operator=(const CRect& r)
    {
        SetRect(r.left, r.top, r.right, r.bottom);
        return *this;
    }
    void SetRect(LONG l, LONG t, LONG r, LONG b)
    {
        left.store(l, std::memory_order_relaxed);
        top.store(t, std::memory_order_relaxed);
        right.store(r, std::memory_order_relaxed);
        bottom.store(b, std::memory_order_relaxed);
    }
    CRect Get() const
    {
        return CRect(left.load(std::memory_order_relaxed), top.load(std::memory_order_relaxed),
            right.load(std::memory_order_relaxed), bottom.load(std::memory_order_relaxed));
    }
    operator CRect() const { return Get(); }
    void NormalizeRect()
    {
        CRect r = Get();
        r.NormalizeRect();
        *this = r;
    }
    LONG Width() const { return Get().Width(); }
    LONG Height() const { return Get().Height(); }
    bool operator==(const CRect& r) const { return Get() == r; }

    std::atomic<LONG> left;
    std::atomic<LONG> top;
    std::atomic<LONG> right;
    std::atomic<LONG> bottom;
};

class CGameArea {
public:
    explicit CGameArea(BYTE nAreaId);
    ~CGameArea();

    CGameArea(const CGameArea&) = delete;
    CGameArea& operator=(const CGameArea&) = delete;

    // ---- Path-search goals (path owner) ----
    // Moves a goal cell that cannot be entered toward the start cell (startX, startY) until one
    // can: tests at most maxSteps cells along the line from the goal, the goal first, stopping at
    // the start, by the snapshot cost of the running search (GetSnapshotCost with bBumpableCost).
    // TRUE with *pGoal replaced by the first cell found; FALSE (goal unchanged) when none is found
    // or the goal is the start. Path-search thread only.
    BOOL AdjustGoalPoint(LONG startX, LONG startY, CPoint* pGoal, BOOL bBumpableCost, SHORT maxSteps);
    // ---- end path-search goals ----

    // ---- Lists, tick and render, save check, time compression (lists owner) ----
    void AddObject(LONG id, BYTE listType);
    void RemoveFromVertList(POSITION pos, BYTE listType, LONG id);
    void UpdateVertLists();
    void AIUpdate();
    void Render(CVidMode* pVidMode, INT nSurface);
    void SetFade(SHORT counter, SHORT length, DWORD colour);
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg);
    void CompressTime(DWORD deltaTime);
    // Takes the id off the add list of listType (the first node holding it); FALSE when the list
    // does not hold it. An object that leaves before its list update joined a vertical list.
    BOOL RemoveFromAddList(LONG id, BYTE listType);
    // Empties the three add lists and the three vertical lists (each object denied and, when it
    // still names this area, removed from it) and the removal queues. The unloading of the area
    // runs it under m_critSect, so that no object keeps a pointer to an area that goes.
    void ClearObjectLists();
    // The id that a list node holds, and the node value of an id.
    static LONG NodeId(void* value) { return static_cast<LONG>(reinterpret_cast<intptr_t>(value)); }
    static void* IdNode(LONG id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
    // The game object: the one that loaded the area, else the application's (NULL without one).
    COmnGame* GetGame() const;
    // Render steps: the selection rectangle or the aimed circle of the targeting mode, and the
    // party members' edge arrows (their selection markers are the object marker's).
    void RenderPointerFeedback(SHORT nTargetMode);
    void RenderPartyMarkers(CVidMode* pVidMode, INT nSurface);
    // ---- end lists ----

    // ---- Pointer, scrolling and music of the tick (tick owner) ----
    // The pointer steps of the tick, run after its click memory: viewport state, the battle music
    // request, the party-death marker count, cursor choice and edge-scroll limits, hover time.
    void AIUpdatePointer();
    // The hover pick, run for every shared object of the front and back passes: the first object
    // under the pointer on an explored tile becomes m_iPicked.
    void AIUpdatePick(CGameObject* pObject);
    // After the passes (visible area only): nothing was under the pointer, the pick is cleared.
    void AIUpdatePickEnd();
    // After the area script: the leader's death silences the music; battle, day and night music.
    void AIUpdateMusic();
    // Parts of AIUpdatePointer: the scroll limits and the drags that follow the view, the stop at
    // the area's border, and the cursor choice.
    void UpdatePointerAndScrolling(COmnGame* pGame, LONG vx, LONG vy, const CRect& rView);
    void StopScrollAtBorder(LONG vx, LONG vy, const CRect& rView);
    void ChoosePointerCursor(COmnGame* pGame);
    // ---- end tick ----

    // ---- Record, load and save, debug dump (record owner) ----
    // Builds the area from a record of areaSize bytes; FALSE (one log line, nothing built) for a
    // record that does not hold together.
    BOOL Unmarshal(const BYTE* pArea, LONG areaSize, BOOL bProgress);
    // A new record (*pArea freed by the caller with delete[]); FALSE with both 0 when the area
    // cannot be written (a count that does not fit its field, one log line). A multiplayer client
    // writes nothing and answers TRUE with both 0.
    BOOL Marshal(BYTE** pArea, DWORD* nArea, BOOL bProgress);
    // Releases everything Unmarshal built; also run by the destructor.
    void ClearMarshal();
    void ProgressUpdate(DWORD nProgress, BOOL bReset);
    BOOL GetEntryPoint(const CString& name, CPoint* pos, SHORT* orientation);
    static BOOL GetEntryPointFromRecord(const CResRef& area, const CString& name, CPoint* pos, SHORT* orientation);
    void DebugDump(const CString& sHeading, BOOL bShow);
    // Stores the flash's counter, threshold and colour under the area's lock (any thread); the
    // render pass fills the viewport with the colour while the counter runs down to the threshold.
    void SetViewportFlash(SHORT nCounter, SHORT nThreshold, DWORD rgbColor);
    // Checks that every section, block, creature and effect block of the record lies inside its
    // areaSize bytes and that the reader's budget holds; FALSE with one log line (resource, type
    // 1010, byte offset) otherwise. Reads nothing outside the bytes.
    static BOOL ValidateRecord(const BYTE* pArea, LONG areaSize, const CResRef& name);
    // The day test of the WED choice: d = time mod 108000 in [29250, 96750).
    static BOOL IsDayForWED(DWORD gameTime);
    // ---- end record ----

    // ---- Sight lines, straight walks, occupancy (sight owner) ----
    // Squared area distance between two points: dx^2 + dy^2 * 16 / 9 (vertical differences count
    // 4/3), in 64 bits.
    static LONGLONG GetSquaredDistance(const CPoint& a, const CPoint& b);
    // Whether a viewer at start sees goal: in range (0 means 448) and the cell line clear for the
    // sight table; with bCheckVisible the start's tile explored, the goal's tile seen now and every
    // tested cell explored.
    BOOL CheckLOS(const CPoint& start, const CPoint& goal, const BYTE* terrainTable, BOOL bCheckVisible, SHORT range);
    // Whether a mover of footprint size nSize walks straight from start to goal (at most 448
    // pixels), in steps of about 12 pixels.
    BOOL CheckWalkable(const CPoint& start, const CPoint& goal, const BYTE* terrainTable, BYTE nSize, BOOL bCheckVisible);
    // Replaces the cell *pCell by the first cell on the line toward (targetX, targetY), starting with
    // the cell itself, that is explored and where a mover of size nSize may stand; FALSE (cell
    // unchanged) when none is found within nSteps cells or before the target.
    BOOL GetPointOnLine(LONG targetX, LONG targetY, CPoint* pCell, BYTE nSize, SHORT nSteps);
    // One creature more / less in the occupancy count (0..15) of the cell pair of the point;
    // points outside the search map change nothing.
    void MarkCreatureCell(const CPoint& pt);
    void UnmarkCreatureCell(const CPoint& pt);
    // The occupancy count of the cell pair of the point (0 outside the search map).
    BYTE GetCreatureCellCount(const CPoint& pt) const;
    // Tiles of the visibility map (32 x 32 pixels) by tile column and row: explored (bit 15) /
    // seen now by a tracked character (bits 0-14); FALSE outside the grid or without a grid.
    BOOL IsTileExplored(LONG tx, LONG ty) const;
    BOOL IsTileSeen(LONG tx, LONG ty) const;
    // ---- end sight ----

    // ---- The area map in its timed mode (CGameArea_Map.cpp) ----
    // Opens the area map screen on this area for the creature in its timed mode: the creature may
    // be shown a point for nDuration ticks; nMode is the mode byte.
    void RequestRevealPick(class CGameSprite* pCreature, LONG nDuration, BYTE nMode);

    // ---- Timed visibility (visibility owner) ----
    // Places a timed sight point of pObject at pos for duration ticks: a record in
    // m_lTimedVisibility revealed with radius 14 in the shared TIMED_VISIBILITY_ID slot.
    void AddTimedVisibility(class CGameAIBase* pObject, CPoint pos, LONG duration);
    // Ends the expired records (re-revealing the others, whose tiles the ending cleared) and
    // marks the creatures the rest see; TRUE when one ended. One tick in 15.
    BOOL UpdateTimedVisibility();
    // Ends every record that pObject placed; TRUE when one ended.
    BOOL RemoveTimedVisibility(class CGameObject* pObject);
    // Marks the creatures within the record's range and sight as recently seen by the party.
    void MarkCreaturesSeen(class CTimedVisibility* pRecord);
    // The start of a timed sight: the area map opens on the caster's area so that the player picks
    // the point; nothing without a map picture.
    void OpenMapForTimedVisibility(class CGameObject* pCaster, LONG duration, BYTE bAnyPoint);
    // Frees every record (the destructor).
    void ClearTimedVisibility();
    // ---- end visibility ----

    // ---- Queries (queries owner) ----
    // The queries walk the front list (sorted by y) and the back list; the top list is never
    // searched. Distances scale y by 4/3 on each point before the difference, in 64-bit squares.
    // Objects are read with THREAD_ASYNCH shares on the game-loop thread; no query changes a list.
    // Every query that takes a terrain table (the sight table of CheckLOS) asserts it is not NULL.

    // The id of the nNth nearest (0 = nearest) matching object around an object on the front
    // list, walking up and down from its node; the farthest found when fewer match; -1 for none.
    LONG GetNearest(LONG startId, const CAIObjectType& type, SHORT range, const BYTE* terrainTable, BOOL bCheckLOS,
        BOOL bSeeInvisible, BOOL bSkipSleeping, BYTE nNth);
    // The same around a point (equal distances: the later-found object wins).
    LONG GetNearestFromPoint(CPoint pt, const CAIObjectType& type, SHORT range, const BYTE* terrainTable,
        BOOL bCheckLOS, BOOL bSeeInvisible, BYTE nNth);
    LONG GetNearestContainerFromPoint(CPoint pt, SHORT range, const BYTE* terrainTable, BOOL bCheckLOS, BYTE nNth);
    // The nearest creature whose first or second dialog is that name.
    LONG GetNearestWithDialog(LONG startId, CResRef dialog, LONG range);
    // The nearest region trigger leading to that area.
    LONG GetNearestExitTo(LONG startId, CResRef areaName, LONG range);
    // The nearest travel region.
    LONG GetNearestExit(LONG startId, SHORT range, const BYTE* terrainTable, BOOL bCheckLOS, BOOL bSkipFlag200);
    // A door without any flag of flagMask: the nNth nearest of all counted doors when more than
    // nNth are counted (range not applied), else the nearest within range.
    LONG GetNearestDoor(LONG startId, SHORT range, const BYTE* terrainTable, DWORD flagMask, BYTE nNth, BOOL bCheckLOS);
    // Append the ids of the matching objects in range to ids (the caller's list, never emptied).
    void GetAllInRangeFromObject(POSITION pos, const CPoint& center, const CAIObjectType& type, SHORT range,
        const BYTE* terrainTable, CPtrList& ids, BOOL bCheckLOS, BOOL bIncludeUntyped);
    void GetAllInRange(const CPoint& center, const CAIObjectType& type, SHORT range, const BYTE* terrainTable,
        CPtrList& ids, BOOL bCheckLOS, BOOL bIncludeUntyped);
    void GetAllInRangeByType(const CPoint& center, const CAIObjectType& type, SHORT range, const BYTE* terrainTable,
        CPtrList& ids, BOOL bCheckLOS, BOOL bIncludeDead, BOOL bIncludeUntyped);
    // Appends the front-list objects (not markers, projectiles or untyped objects) inside bounds
    // (left and top inclusive) and the polygon.
    void GetAllInPolygon(const RECT& bounds, const POINT* poly, SHORT nPoly, const BYTE* terrainTable, CPtrList& ids);
    // Queues a copy of the effect for every front-list object that passes the filters (each in its
    // own CMessageAddEffect); pEffect stays the caller's.
    void ApplyEffectToObjects(
        CGameEffect* pEffect, BOOL bSkipParty, BOOL bCheckSpecific, BYTE specific, CGameObject* pExclude);
    // Removes the lingering spell clouds (projectiles of a type listed in ClearAir, animations 0x05?0).
    void ClearAir();

    // Doors and tiled objects: the viewport's new WED (day or night) goes to every tiled part, in
    // list order; the render applies their requested tile states. Both run on the main thread while
    // the render holds m_critSect.
    void SetWED(CResWED* pResWED);
    void UpdateTiledObjects();
    // ---- end queries ----

    // ---- Light, day and night, music, activation (light owner) ----
    // Height offset (-7..7) and tint (0x00BBGGRR) of an object drawn at pt on a list.
    LONG GetHeightOffset(const CPoint& pt, BYTE listType);
    DWORD GetTintColor(const CPoint& pt, BYTE listType);
    // The world clock's day and night operations (visible area only).
    void SetDay();
    void SetNight();
    void StartDawn();
    void StartDusk();
    void UpdateDawn(BYTE dayLevel, BOOL bTransitionEffect);
    void UpdateDusk(BYTE dayLevel, BOOL bTransitionEffect);
    // timeOfDay in 0..107,999.
    void SetTimeOfDay(DWORD timeOfDay, BOOL bTransitionEffect);
    void SetAmbientVolume(BYTE percent);
    // The song number of a kind (0-9 the table, 256 by the clock), -1 for none.
    SHORT GetSong(SHORT kind);
    void SetSong(SHORT kind, LONG transition, BOOL bAnnounce);
    // Becoming and ceasing to be the visible area.
    void OnActivate();
    void OnDeactivate();
    void UpdateListenerPosition();
    void SetAudioEnvironment();
    void LightningStrike();
    // ---- end light ----

    // ---- Mouse input and group orders (input owner) ----
    // The world screen's mouse events over the viewport, in screen coordinates.
    void OnLButtonDown(const CPoint& screenPt);
    void OnLButtonUp(const CPoint& screenPt);
    void OnLButtonDblClk(const CPoint& screenPt);
    void OnRButtonDown(const CPoint& screenPt);
    void OnRButtonUp(const CPoint& screenPt);
    // Every pointer movement; screenPt.x is -1 when the pointer left the window.
    void OnMouseMove(const CPoint& screenPt);
    // A click on the ground: a move of the selection group (mode 0) or a picked target point
    // (mode 1).
    void OnActionButtonClickGround(const CPoint& areaPt);
    // Hands the click to the object pressed on (m_iLastClicked).
    void ClickObject(const CPoint& areaPt);
    // Sends the group off the area's edge nearest to areaPt.
    void TravelToEdge(const CPoint& areaPt);
    void ClearPick();
    // Forgets every gesture in progress (a dialog starts).
    void CancelPointerState();
    // Parts of the handlers: edge scrolling of a pointer movement, the aimed point action of
    // targeting mode 3, and the rectangle selection of party members.
    void UpdateEdgeScroll(const CPoint& screenPt, LONG vx, LONG vy, const CRect& rView);
    void PointAction(COmnGame* pGame, const CPoint& screenPt);
    void SelectInRect(COmnGame* pGame);
    // ---- end input ----

    // The members, in order.
    CAreaFileHeader m_header;
    CAreaFileMusic m_songs;
    CAreaFileRestEncounter m_restEncounter;
    CPtrList m_lEntryPoints;
    BYTE m_nAreaId;
    // The party members in the area (0xFF before the first): the tick and party changes write it,
    // the render's party markers read it.
    std::atomic<BYTE> m_nCharacters;
    BYTE m_nCreatureCount1;
    BYTE m_bAreaLoaded;
    CResRef m_resRef;
    CResRef m_restMovieDay;
    CResRef m_restMovieNight;
    CResWED* m_pResWED;
    CCriticalSection m_critSect;
    CCriticalSection m_critSectLists;
    COmnGame* m_pGame;
    // The edge scroll: set on the game loop (tick, mouse), read by the render (main thread).
    std::atomic<LONG> m_nScrollState;
    std::atomic<LONG> m_nScrollStateOnce;
    // The keyboard's scroll direction (1 up, clockwise to 8 up-left; 0 none): set on the game loop
    // by the world screen's keys, taken by the next render, which scrolls one step that way.
    std::atomic<INT> m_nKeyScrollDirection { 0 };
    void SetKeyScrollDirection(INT nDirection) { m_nKeyScrollDirection = nDirection; }
    // Set by the render for the viewport's draw: this frame scrolls by a key or a one-shot state,
    // so the game's scroll speed is the keyboard's (read on the render's own thread).
    BOOL m_bScrollingByKey = FALSE;
    BYTE m_bTravelCursor;
    BYTE m_nClickTimer;
    LONG m_iLastClicked;
    // The object under the pointer and its target: set by the tick, read by the creatures'
    // drawing on the main thread (relaxed atomics).
    std::atomic<LONG> m_iPicked;
    std::atomic<LONG> m_iPickedTarget;
    LONG m_bPickDone;
    // The pick of this pass lies on a creature's figure only, not round its feet: a creature
    // pointed at round its feet later in the same pass takes the pick over (the figure of one
    // standing in front may cover another's feet).
    LONG m_bPickByFigure = FALSE;
    LONG m_nPickedTime;
    CPoint m_ptMousePos;
    CVidBitmap m_bmLum;
    CVidBitmap* m_pbmLumNight;
    CVidBitmap m_bmHeight;
    LONG m_nCreatureCount2;
    // Counted down by the tick, cleared by the render; the world screen's frame reads it.
    std::atomic<BYTE> m_nStartDelay;
    // TRUE while the tick runs its objects along the lists (game loop only): a list update asked
    // for then (an autosave's write of the area, from an object's action) waits for the next tick,
    // since it would free and rebuild the nodes the passes stand on.
    BOOL m_bObjectPasses;
    SSelectionBox m_rSelectionBox;
    CPoint m_ptFormationStart;
    // Set and read by the input on the game loop; cleared by the main thread when the window
    // loses the focus (OnDeactivate).
    std::atomic<LONG> m_bFormationDrag;
    BYTE m_terrainTable[16];
    BYTE m_visibleTerrainTable[16];
    LONG m_iAreaAI;
    // ---- scripted objects ----
    // Set to 1 by a scripted object of the area whose current action is neither the empty action
    // nor a wait while actions stay queued.
    LONG m_lActionFlag = 0;
    // ---- end scripted objects ----
    std::atomic<LONG> m_bSearchInProgress;
    LONG m_nLoadPlayerId;
    LONG m_nLoadFirstCheckId;
    DWORD m_nLastProgressYield;
    DWORD m_nLastProgressReport;
    BYTE m_nCreatureCount3;
    SHORT m_nCreatureCount4;
    BYTE m_bLeaveSaved;
    LONG m_nLeaveSavedTime;
    CGameAreaNotes m_notes;
    COmnara m_cOmnara;
    CSearchBitmap m_search;
    CVisibilityMap m_visibility;
    BYTE* m_pCellOccupancy;
    LONG m_bSongStarted;
    LONG m_nSongDelay;
    CPtrList m_lVertSort;
    CPtrList m_lVertSortBack;
    CPtrList m_lVertSortTop;
    CPtrList m_lVertSortAdd;
    CPtrList m_lVertSortBackAdd;
    CPtrList m_lVertSortTopAdd;
    CPtrList m_lVertSortRemove;
    CPtrList m_lVertSortBackRemove;
    CPtrList m_lVertSortTopRemove;
    // The tiled parts (CTiledObject) of the doors and tiled objects; changed only under m_critSect.
    CPtrList m_lTiledObjects;
    CPtrList m_lSaveCreatures;
    CPoint m_lastViewPos;
    BYTE m_bKeepLoaded;
    SHORT m_nSongType;
    // The battle-music counter: changed by the game loop, read by the statics' drawing on the main
    // thread (an atomic).
    std::atomic<LONG> m_nBattleCountdown;
    LONG m_nCombatCountdown;
    CVariableHash m_variables;
    CVariableHash m_namedObjects;
    SHORT m_nFadeCounter;
    SHORT m_nFadeLength;
    DWORD m_fadeColour;
    // The viewport flash (SetViewportFlash): under m_critSect; each render while the counter is
    // positive and not below the threshold counts it down and fills the viewport with the colour.
    SHORT m_nViewportFlashCounter = 0;
    SHORT m_nViewportFlashThreshold = 0;
    DWORD m_rgbViewportFlash = 0;
    // The world screen's tick (game loop only): ticks left before an area the party has left is
    // released, renewed while the party, the master area's role or the destination name hold it.
    INT m_nReleaseCountdown = 0;
    // The portrait hover the world screen's tick records for this area (game loop only): the
    // party member whose portrait the pointer is over, that member's target when it is a
    // controllable creature (else -1), and whether a member was found on this tick.
    LONG m_nPortraitHoverId = -1;
    LONG m_nPortraitHoverTarget = -1;
    BOOL m_bPortraitHoverSet = FALSE;
    CPtrList m_lTimedVisibility;
    CPtrList m_lstAnnounceContents;
    LONG m_tickHistoryA[3];
    LONG m_nTickCounterB;
    // Area projectiles of the counted types (213, 244, 266, 267, 268) updated in this period.
    LONG m_nAreaProjectileCount = 0;
    LONG m_tickHistoryC[3];
    CSound m_sndAmbientDay;
    CSound m_sndAmbientNight;
    BYTE m_nAmbientVolume;
    WORD m_nDayAmbientVolume;
    WORD m_nNightAmbientVolume;

    // ---- Members the owners add (each in its own block) ----
    // ---- lists members ----
    // ---- tick members ----
    // The pointer as an area point ((-1, -1) outside the view) and whether it lies in the
    // viewport, both as the tick's viewport step found them.
    CPoint m_ptPointerArea { -1, -1 };
    BOOL m_bPointerInView = FALSE;
    // ---- record members ----
    // The area script of the record (written back by Marshal).
    CResRef m_areaScript;
    // The object marker made by the load (-1 before).
    LONG m_iObjectMarker = -1;
    // Unmarshal's step report (ProgressUpdate with n when bProgress).
    void ReportStep(BOOL bProgress, DWORD n);
    // ---- sight members ----
    // ---- visibility members ----
    // ---- queries members ----
    // The fog pre-check of the exit and door queries for a searcher at pt.
    BOOL FogAllowsSearch(const CPoint& pt, BOOL bParty);
    // ---- screen members ----
    // Set: the screen-shake message shakes this area only when it is forced.
    LONG m_bNoShake = 0;
    // ---- light members ----
    // Starts one ambient sound (bDawnDusk: only when its volume is not 0) or adjusts its volume.
    void StartAmbientSound(CSound& sound, const CResRef& first, const CResRef& second, WORD volume, BOOL bDawnDusk);
    // ---- input members ----
    // ---- session piles ----
    // The id of the container under pt (the back list from its last entry, then the objects
    // waiting to join it; CGameContainer::IsOver decides), or -1.
    LONG GetPileAtPoint(const CPoint& pt);
    // containers: script action 264: copies this area's piles that hold items into the area
    // sArea, each at its place (pt (0, 0)) or all gathered at pt; for an area that is not loaded
    // the records wait in the game's pending piles.
    void CopyGroundPiles(const CString& sArea, const CPoint& pt);
    // Test control standing in for the drop into an area that is not loaded: queues a pending
    // pile record at pt holding the item records (20 bytes each) in the game's pending piles for
    // the area sArea.
    static void AddToPile(COmnGame* pGame, const CString& sArea, const CPoint& pt, const BYTE* pItems, DWORD nItems);
    // ---- end session piles ----
    // ---- spawn points, rest encounters and creatures across areas ----
    // A rest of the party: TRUE when it is interrupted, *pnTicks then holding the ticks from the
    // start of the rest to the ambush, whose creatures are made just out of the party's sight;
    // FALSE with *pnTicks 0 otherwise (CGameArea_Rest.cpp).
    BOOL CheckRestEncounter(LONG* pnTicks);
    // The rest-encounter chance of the day's or the night's hours (percent per hour of rest).
    WORD GetRestEncounterChance(BOOL bDay) const;
    void SetRestEncounterChance(BOOL bDay, WORD nChance);
    // The step for the creatures of the front list whose action leads into another area
    // (scripted exits, jumps, familiars, chases), on the game loop after the area's update; also
    // the followers' step of an area about to be released (CGameArea_CrossArea.cpp).
    void UpdateCrossAreaActions();
    // Set by the multiplayer area transitions when they have written the area out; cleared by
    // UpdateCrossAreaActions' chase step.
    BYTE m_bTransitionSaved = 0;
    // ---- end spawn points ----
};
