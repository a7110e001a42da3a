// COmnGame: the game object. It owns the rule tables as its first member (built before anything
// else of it and torn down last) and the object handle table.
//
// TEMPORARY stand-in: issue 21 (the game session) replaces it. It keeps what the rule queries and
// the game records use: the rule tables, the expansion flag (non-zero while the expansion campaign
// is played), the two difficulty percentages of the game options, the object handle table, the
// world clock, the temporary save folder, and the party's item operations; and what the
// application shell and its screens use: the party in portrait order, the options record, the
// cursor state, the input mode, the real-time counter, the game-set-up and expansion flags, the
// loading-screen picture, the multiplayer settings with their resend flag, the global variables
// (for the current chapter), and the calls ApplyVolumeSettings, SynchronousUpdate, UpdatePortrait
// and GetCharacterPortraitNum, which are recorded in CStandInLog:
// - the party is a table of six creatures that tests fill (SetCharacter); GetCharacterPortraitNum
//   answers a creature's place in it;
// - CheckItemSlot and SwapItemPersonalInventory answer scripted results (TRUE once the script is
//   used up) and record every call. A successful swap puts the item into the slot of the party
//   member and hands back what was there.
// For the interface's shared controls it also keeps the party-AI flag, the action bar, the
// selection group and a settable visible area, and records RenderPortrait ("COmnGame::RenderPortrait
// <n> <x> <y> <w> <h> <pressed> <dragging> <world> <clip l t r b> <double>"), OnPortraitLClick,
// CenterOnPortrait, SwapCharacters (which swaps the two portrait ids), SelectAllCharacters and
// CenterViewOnGroup.
// For the area objects it keeps the targeting state of the pending action (mode, cursor, count,
// item icon, action word, picked ids and points), the party group's last ground order and the
// current formation.
// The game object is reached through the application object (CTavrelTessel::GetObjectGame).
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "CAIGroup.h"
#include "CGameObjectArray.h"
#include "COmnButtonArray.h"
#include "CResRef.h"
#include "CRuleTables.h"
#include "CTimerWorld.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CGameArea;
class CPathSearch;
struct CPathNode;
class CGameSprite;
class CItem;

// The game's options record (what the Lua console sees as GetOptions): the fields the application
// shell reads and writes, in the record's order. All 32-bit except the two area-effect fields.
// Construction gives the defaults of the program options.
class CGameOptions {
public:
    CGameOptions();

    LONG m_gore;
    LONG m_scrollSpeed;
    LONG m_displayVerbalText;
    LONG m_guiFeedBackLevel;
    LONG m_soundMusicVolume;
    LONG m_soundFXVolume;
    LONG m_soundDialogVolume;
    LONG m_soundMovieVolume;
    LONG m_soundAmbientsVolume; // the ambient volume, not bound to the console
    LONG m_soundFootStepsOn;
    LONG m_soundVoicesNo;
    LONG m_graphicsTranslucentShadows;
    LONG m_graphicsForceMirroringOff;
    LONG m_graphicsTranslucentEffects;
    LONG m_toolTips; // tooltip delay in ticks; 0x7FFFFFFF = tooltips off
    LONG m_nBoredTime;
    LONG m_nCommandSoundsFrequency;
    LONG m_bAlwaysDither;
    LONG m_nKeyBoardScrollAmount;
    LONG m_nEffectTextLevel;
    LONG m_nTutorialState;
    LONG m_nAttackSounds;
    LONG m_nAutoPauseState;
    LONG m_bAutoPauseCenter;
    LONG m_nDifficultyLevel;
    LONG m_nDifficultyMultiplier;
    LONG m_nMPDifficultyMultiplier;
    LONG m_bInfravision;
    LONG m_bStupidQuickItemStuff;
    LONG m_bWeatherEnabled;
    LONG m_bCheatsEnabled;
    LONG m_bEnvironmentalAudio;
    LONG m_bRestHealParty;
    LONG m_bTerrainHugging;
    LONG m_bHPOverHead;
    LONG m_bDebugMode;
    LONG m_bForceDialogPause;
    LONG m_bUse3dAnimations;
    LONG m_bCriticalHitScreenShake;
    LONG m_bLowPerformance;
    LONG m_bHotkeysOnToolTips;
    LONG m_bVeryLowPerformance;
    LONG m_bDisplayExtraCombatInfo;
    SHORT m_nAreaEffectsDensity;
    LONG m_bDuplicateFloatingText;
    LONG m_bDisableCastingGlows;
    LONG m_bLowMemSounds1;
    LONG m_bLowMemSounds2;
    LONG m_bDisableVEFVidCells;
    LONG m_bDisableDisplayText;
    SHORT m_nAreaEffectsRefreshProb;
};

// The session settings of a multiplayer game.
//
// TEMPORARY stand-in (replaced by issue 21): SetDefaultPermissions and OnPlayerLeave are recorded
// in CStandInLog ("CMultiplayerSettings::SetDefaultPermissions 4 0",
// "CMultiplayerSettings::OnPlayerLeave 7").
class CMultiplayerSettings {
public:
    CMultiplayerSettings();

    // Gives a player slot (0-5) the default permissions, sending the settings when bSend is set.
    void SetDefaultPermissions(INT nPlayerSlot, BOOL bSend);
    // Releases what the player held (character slots, permissions).
    void OnPlayerLeave(LONG nPlayerId);
};

// The save-state block of the game object: here only the input mode word (0x1016E and 0x3016E
// are the cut-scene modes).
class CGameSave {
public:
    CGameSave()
        : m_mode(0xFFFFFFFFu)
    {
    }

    DWORD m_mode;
    // Non-zero while a cut scene runs.
    BYTE m_cutScene = 0;
};

// The path-search node limit in use: [Program Options] "Path Search Nodes" as read when the
// first game object of the run was built (default 32000; below 2000 or above 400000 gives 32000).
// The application writes it back at an ordinary quit.
extern LONG g_nPathSearchNodes;

class COmnGame {
public:
    static constexpr INT MAX_CHARACTERS = 6;

    // One recorded CheckItemSlot or SwapItemPersonalInventory call.
    struct SItemSlotCall {
        BOOL bSwap; // FALSE: CheckItemSlot
        INT nPortrait;
        INT nSlot;
        CResRef itemRes; // the item handed in (empty for none)
        WORD wCount; // swap only
        BOOL bFlag; // swap only
        BOOL bAnswer;
    };

    COmnGame();
    ~COmnGame();

    COmnGame(const COmnGame&) = delete;
    COmnGame& operator=(const COmnGame&) = delete;

    CRuleTables& GetRuleTables() { return m_ruleTables; }
    CGameOptions& GetOptions() { return m_cOptions; }
    CMultiplayerSettings& GetMultiplayerSettings() { return m_multiplayerSettings; }
    CGameSave& GetGameSave() { return m_gameSave; }

    // Starts the path-search thread (PathSearchThread) on this game object; when it cannot be
    // started, the search semaphore is closed and set to NULL (requests then wait unserved).
    void StartSearchThread();
    // Applies the volume options to the sound mixer (recorded).
    void ApplyVolumeSettings();
    // The per-frame step the loading screen runs on each progress call (recorded).
    void SynchronousUpdate();
    // Has the portrait button of that party position on that panel of the active screen
    // redrawn (recorded).
    void UpdatePortrait(SHORT nPortrait, DWORD nPanel);
    // The value of the global variable "CHAPTER", 0 when it does not exist.
    LONG GetCurrentChapter();
    // The area shown now (m_pVisibleArea, NULL unless a test sets one).
    CGameArea* GetVisibleArea() { return m_pVisibleArea; }
    // The selection group and the action bar.
    CAIGroup* GetGroup() { return &m_cGroup; }
    COmnButtonArray* GetButtonArray() { return &m_cButtonArray; }

    // The party portraits (recorded).
    void RenderPortrait(SHORT nPortrait, const POINT& ptPos, const SIZE& size, BOOL bPressed, BOOL bDragging,
        BOOL bWorldScreen, const RECT& rClip, BOOL bDoubleSize);
    void OnPortraitLClick(SHORT nPortrait);
    void CenterOnPortrait(SHORT nPortrait);
    // Swaps two party positions in portrait order (both below m_nCharacters; recorded).
    void SwapCharacters(SHORT nPortrait1, SHORT nPortrait2);
    void SelectAllCharacters(BOOL bSelect);
    void CenterViewOnGroup();
    // Sets a global variable (stand-in control for the tests).
    void SetGlobalVariable(const char* szName, LONG nValue) { m_variables[szName] = nValue; }
    CGameObjectArray& GetObjectArray() { return m_cObjectArray; }

    // The folder of the temporary save (the game's path string, e.g. "hd0:\temp\").
    const CString& GetDirTempSave() const { return m_sDirTempSave; }

    // The party position (0-5) of the object of that id, or -1 outside the party.
    INT GetCharacterPortraitNum(LONG id) const;
    // Whether the item may go into that slot of the party member (scripted; recorded).
    BOOL CheckItemSlot(INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError);
    // Puts the item into the slot of the party member, handing back what was there (scripted;
    // recorded). On FALSE the item stays with the caller.
    BOOL SwapItemPersonalInventory(
        INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError, WORD wCount, BOOL bFlag);

    // Built first, destroyed last.
    CRuleTables m_ruleTables;
    // Non-zero while the expansion campaign is played; read by the rule queries at each call.
    BYTE m_bExpansion;
    // [Game Options] "Difficulty Level" as a percentage (1 -> -50, 2 -> -25, 3 -> 0, 4 -> 50,
    // 5 -> 100) and its multiplayer copy.
    INT m_nDifficultyMultiplier;
    INT m_nMPDifficultyMultiplier;
    CGameObjectArray m_cObjectArray;
    CTimerWorld m_worldTime;
    // The temporary save folder ("hd0:\temp\" unless a test sets another).
    CString m_sDirTempSave;

    // A game is set up (between InitGame and DestroyGame).
    BOOL m_bGameLoaded;
    // Cursor state: 4 the normal pointer, 101 while a tooltip is shown.
    BYTE m_nIconIndex;
    CMultiplayerSettings m_multiplayerSettings;
    // The multiplayer settings are sent again on the message queue's next step (set when a
    // player joins the host).
    BOOL m_bResendMultiplayerSettings;
    // The party in portrait order (object ids, CGameObjectArray::INVALID_INDEX when empty) and
    // the number of its members.
    LONG m_characterPortraits[MAX_CHARACTERS];
    SHORT m_nCharacters;
    CGameSave m_gameSave;
    CGameOptions m_cOptions;
    // Global game variables by name (scope GLOBAL).
    std::map<std::string, LONG> m_variables;
    // Loading-screen picture of the next load (0-5 pictures of the set, 6 the named one) and the
    // named picture.
    BYTE m_nLoadingScreen;
    CResRef m_loadingScreenResRef;
    // The party's scripts run while it is set; the world screen's party-AI button flips it.
    BYTE m_bPartyAI;
    CAIGroup m_cGroup;
    COmnButtonArray m_cButtonArray;
    CGameArea* m_pVisibleArea;
    // Real-time counter, advanced by the screens' timer update at half the frame rate.
    DWORD m_nRealTime;
    // The expansion campaign runs (rule lookups use the expansion tables).
    DWORD m_bExpansionCampaign;

    // Targeting of the pending action: mode 0 none, 1 pick ground points, 2 pick objects, 3 aim
    // a point action.
    SHORT m_nTargetMode;
    // The pending action's cursor (255: the item icon in mode 2, the default 20 in mode 1), the
    // number of targets still to pick, the icon of the pending item, the action's state word.
    BYTE m_nTargetCursor;
    signed char m_nTargetCount;
    CResRef m_targetItemIcon;
    DWORD m_nTargetAction;
    // The picks of the pending action: object ids (as values) and owned CPoint entries.
    CPtrList m_lTargetIds;
    CPtrList m_lTargetPoints;
    // Empties both pick lists (deleting the points).
    void ClearTargetLists();
    // The party group's last ground move order ((-1, -1) and -1: none) and the current formation.
    CPoint m_ptLastMove;
    LONG m_nLastMoveTarget;
    SHORT m_nFormation;

    // ---- the area's pointer, selection and orders ----
    // The cursor the game wants over the area: 0 arrow, 4 the object under the pointer chooses,
    // 8 formation drag, 101 tooltip wait.
    BYTE m_nAreaCursor = 4;
    // Game-wide combat counter (battle music while positive) and the party-death countdown.
    LONG m_nCombatCounter = 0;
    LONG m_nDeathCountdown = 0;
    // The allied creatures and the familiars (object ids as values).
    CPtrList m_lstAllies;
    CPtrList m_lstFamiliars;
    // The selection (recorded: "COmnGame::UnselectAll", "COmnGame::SelectCharacter <id> <first>",
    // "COmnGame::UpdateActionBar").
    void UnselectAll();
    void SelectCharacter(LONG id, BOOL bFirst);
    void UpdateActionBar();
    // A point or object handed to the pending action (recorded: "COmnGame::ActOnPoint <x> <y>",
    // "COmnGame::ActOnObject <id>"); TRUE when the action needs no more targets. The answers come
    // from m_aActAnswers, TRUE once it is used up.
    BOOL ActOnPoint(const CPoint& pt);
    BOOL ActOnObject(LONG id);
    std::deque<BOOL> m_aActAnswers;

    // Stand-in controls: the party (not owned; sets the creature's party position), the scripted
    // answers and the call log.
    void SetCharacter(INT nPortrait, CGameSprite* pSprite);
    std::deque<BOOL> m_aCheckItemSlotAnswers;
    std::deque<BOOL> m_aSwapAnswers;
    std::vector<SItemSlotCall> m_aItemSlotCalls;
    CGameSprite* m_apCharacters[MAX_CHARACTERS];
    // Items a successful swap took for a place without a creature (owned).
    std::vector<CItem*> m_aSwappedAway;

    // ---- path search ----
    // The path-search protocol. m_csSearch guards both request lists, the state of every queued
    // request, m_bSearchQuit, m_hSearchSemaphore and the hand-over of results; it is never held
    // while a search runs. Creatures queue requests (owned by the lists while queued) and release
    // the semaphore (count 0..1), which wakes the thread. m_bExtendedSearch (atomic: the running
    // search polls it) lets searches go on to their maximum node limit; it is cleared while front
    // requests wait. The thread closes the semaphore and sets it to NULL when it ends; the
    // destructor sets m_bSearchQuit and waits for that before anything else is torn down.
    // All built by the constructor.
    CCriticalSection m_csSearch;
    CPtrList m_lstSearchFront;
    CPtrList m_lstSearchBack;
    std::atomic<LONG> m_bExtendedSearch { TRUE };
    BOOL m_bSearchQuit = FALSE;
    HANDLE m_hSearchSemaphore = nullptr;
    // The search's node grid (320 x 320 node pointers, owned) and the search itself (owned).
    CPathNode** m_pPathSearchGrid = nullptr;
    CPathSearch* m_pPathSearch = nullptr;
    // StartSearchThread has started the thread (without one the destructor closes the semaphore).
    BOOL m_bSearchThreadStarted = FALSE;
    // The destructor's search part, run first: ends the thread (quit flag, one release, then a
    // 1 ms poll until the thread has set the semaphore to NULL), frees the search and its grid and
    // empties both lists.
    void EndSearchThread();

    // ---- area slots (record owner) ----
    static constexpr INT MAX_AREAS = 12;
    // The loaded area of that name, or null.
    CGameArea* GetArea(const CString& sResRef);
    // The area of that name: the loaded one, or a new one in a free slot built from its ARE
    // resource (with progress); null when no slot is free, the resource is missing or the area
    // refuses its record (the new area is then destroyed).
    CGameArea* LoadArea(const CString& sResRef);
    // Makes the area of that slot the visible one (a slot without an area: none).
    void SetVisibleArea(BYTE nArea);
    // Deletes every loaded area (the destructor runs it).
    void DestroyAreas();
    // Adds a creature to the allied creatures (an id already there is not added twice).
    void AddCharacterToAllies(LONG id);

    CGameArea* m_gameAreas[MAX_AREAS] = {};
    BYTE m_visibleArea = 0;
    // The area whose name the rule table MastArea holds (null until one loads).
    CGameArea* m_pGameAreaMaster = nullptr;
    std::vector<LONG> m_allies;
    // ---- end area slots ----
    // ---- area queries and music (area queries owner) ----
    // Non-zero in an arena (player-against-player) game.
    BYTE m_bArenaMode = 0;
    // ---- end area queries and music ----
};
