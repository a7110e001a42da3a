// COmnGame: the game session object. One instance, built by the application object after the
// screens and kept for the whole run; it holds one game at a time, from InitGame to DestroyGame:
// the rule tables, the world clock, the object tables, the twelve area slots, the party, the
// selection group, the options and key map, the journal, the world map, the variables, the
// path-search hand-off and the render-path hooks.
//
// Threads: everything runs on the game-loop thread except SynchronousUpdate (main thread, once
// per frame) and the path-search thread, which only takes requests from the two request lists
// under m_searchLock.
//
// The members are declared in the order of construction; destruction runs in reverse. The rule
// tables come first (built before anything else of the object, destroyed last).
#pragma once

#include <atomic>
#include <deque>
#include <vector>

#include "CAIGroup.h"
#include "CAIIdList.h"
#include "CAIScriptFile.h"
#include "CGameJournal.h"
#include "CGameObjectArray.h"
#include "CGameOptions.h"
#include "CGamePermission.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSave.h"
#include "CMoveList.h"
#include "CMultiplayerSettings.h"
#include "COmnButtonArray.h"
#include "COmnVRamPool.h"
#include "CPlayerGameModes.h"
#include "CResRef.h"
#include "CRuleTables.h"
#include "CTimerWorld.h"
#include "CVVCHash.h"
#include "CVariableHash.h"
#include "CWorldMap.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "Tessel/CVidBitmap.h"
#include "Tessel/CVidCell.h"
#include "Tessel/CVidPalette.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CPtrArray.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"
#include "afx/CStringList.h"

class CGameAIBase;
class CGameArea;
class CGameSprite;
class CItem;
class CPathSearch;
class CStore;
class CVidMode;
class CVidPalette;
struct CPathNode;

constexpr INT COMNGAME_MAX_AREAS = 12;
constexpr INT COMNGAME_MAXCHARACTERS = 6;
constexpr INT COMNGAME_KEYMAP_SIZE = 387;

// The number of stock loading-screen pictures (6; 16 while the expansion campaign runs). An area
// load picks a picture below it; the value itself asks for the named picture m_loadingScreenResRef.
extern BYTE g_nLoadScreenCount;

// The path-search node limit in use: [Program Options] "Path Search Nodes" as read when the
// first game object of the run was built (default 32000; below 2000 or above 400000 gives 32000).
// The application writes it back at an ordinary quit.
extern LONG g_nPathSearchNodes;

// Names shared by the game object's code: the fog-of-war animation of the render path, the
// identifier list of m_svTriggerIds, the chapter and dream variables, the small and large
// portraits of a character without one.
extern const CString COMNGAME_FOG_OF_WAR;
extern const CString COMNGAME_TRIGGER_IDS;
extern const CString COMNGAME_CHAPTER;
extern const CString COMNGAME_DREAM;
extern const CString COMNGAME_NO_PORTRAIT_SMALL;
extern const CString COMNGAME_NO_PORTRAIT_LARGE;
// The count of loading-screen pictures as the program starts (6); area transitions pass it to
// LoadArea as the picture number.
extern BYTE g_nLoadScreenCountAtStart;

class COmnGame {
public:
    static constexpr INT MAX_AREAS = COMNGAME_MAX_AREAS;
    static constexpr INT MAX_CHARACTERS = COMNGAME_MAXCHARACTERS;

    COmnGame();
    ~COmnGame();

    COmnGame(const COmnGame&) = delete;
    COmnGame& operator=(const COmnGame&) = delete;

    // ---- accessors ----
    CRuleTables& GetRuleTables() { return m_ruleTables; }
    CTimerWorld& GetWorldTimer() { return m_worldTime; }
    CGameOptions& GetOptions() { return m_cOptions; }
    CGameSave& GetGameSave() { return m_gameSave; }
    CWorldMap& GetWorldMap() { return m_cWorldMap; }
    CMultiplayerSettings& GetMultiplayerSettings() { return m_multiplayerSettings; }
    CVariableHash& GetVariables() { return m_variables; }
    CAIGroup* GetGroup() { return &m_group; }
    COmnButtonArray* GetButtonArray() { return &m_cButtonArray; }
    CGameObjectArray& GetObjectArray() { return m_cObjectArray; }

    // ---- periphery: debug animation keys ----
    // One row of the debug animation list.
    struct SDebugAnimation {
        const char* szName;
        WORD nAnimationId;
    };
    static constexpr INT DEBUG_ANIMATION_COUNT = 264;
    // Row nIndex of the list (row 0 for an index outside it).
    static const SDebugAnimation& GetDebugAnimation(INT nIndex);
    // A debug step on the group leader (the world screen's debug keys name it
    // GetDebugAnimationName): '1' steps its armour level ('1' to '4'), '6' and '7' step it
    // backwards or forwards through the list, replacing its animation; each step names the new
    // state in the message window. Other keys and an empty selection change nothing. Game-loop
    // thread; the leader is denied meanwhile.
    void OnDebugAnimationKey(BYTE key);

    // =====================================================================================
    // Members, in the order of construction.
    // =====================================================================================
    CRuleTables m_ruleTables;                                    // 1
    CCriticalSection m_searchLock;                               // 2
    CTimerWorld m_worldTime;                                     // 3
    BOOL m_bGameLoaded = FALSE;                                  // 4
    BYTE m_bInLoadGame = 0;                                      // 5
    BYTE m_bInLoadArea = 0;                                      // 6
    LONG m_nLoadAreaPlayerId = 0;                                // 7
    DWORD m_nLoadAreaFirstIndex = 0;                             // 8
    BYTE m_bFromNewGame = 0;                                     // 9
    BYTE m_bInDestroyGame = 0;                                   // 10
    BYTE m_bPendingLoadGame = 0;                                 // 11
    BYTE m_bInAreaTransition = 0;                                // 12
    DWORD m_bPartyDeath = 0;                                     // 13
    CPtrList m_lstTargetIds;                                     // 14 ids as values
    CPtrList m_lstTargetPts;                                     // 15 owned CPoint
    // Targeting mode (0 none, 1 a point, 2 an object) and the targets still to pick: the game
    // loop changes them, the render path reads them (the pointer feedback and the cursor), so
    // they are atomics; relaxed order is enough, nothing else is published with them.
    std::atomic<SHORT> m_nState { 0 };                           // 16
    std::atomic<signed char> m_nTargetsRemaining { -1 };         // 17
    BYTE m_nActionButtonMode = 0xFF;                             // 18
    CResRef m_targetingResRef;                                   // 19
    std::atomic<BYTE> m_nIconIndex { 4 }; // 20 main thread and game loop (relaxed)
    LONG m_iContainer = -1;                                      // 21
    LONG m_iContainerSprite = -1;                                // 22
    CGamePermission m_singlePlayerPermissions;                   // 23
    CMultiplayerSettings m_multiplayerSettings;                  // 24
    CPlayerGameModes m_playerGameModes;                          // 25
    COmnButtonArray m_cButtonArray;                              // 26
    COmnVRamPool m_cVRamPool;                                    // 27
    std::atomic<DWORD> m_bGetScreenShot { 0 };                   // 28
    CString m_sScreenShotName;                                   // 29 (under m_screenShotNameLock)
    CVidBitmap m_rgbMasterBitmap;                                // 30 "MPALETTE"
    CGameObjectArray m_cObjectArray;                             // 31
    CGameRemoteObjectArray m_cRemoteObjectArray;                 // 32
    // Set by the game loop (a party's travel), read by the main thread's frames: relaxed.
    std::atomic<BYTE> m_nVisibleArea { 0 };                      // 33
    BYTE m_bInLoadCharacters = 0;                                // 34
    CGameArea* m_gameAreas[COMNGAME_MAX_AREAS] = {};             // 35
    CGameArea* m_pGameAreaMaster = nullptr;                      // 36
    LONG m_characters[COMNGAME_MAXCHARACTERS];                   // 37
    LONG m_characterPortraits[COMNGAME_MAXCHARACTERS];           // 38
    SHORT m_nCharacters = 0;                                     // 39
    CPtrList m_lstGlobalCreatures;                               // 40 ids as values
    CPtrArray m_aPartyOverflow;                                  // 41 ids as values
    SHORT m_nPartyOverflowCount = 0;                             // 42
    // Ids (as values) of the creatures that left the party or whose character slot was cleared,
    // each once; the party-membership status triggers accept them.
    CPtrArray m_aDepartedCharacters;
    SHORT m_nReputation = 0;                                     // 43
    CPathSearch* m_pPathSearch = nullptr;                        // 44
    CPathNode** m_pPathSearchBuffer = nullptr;                   // 45 node grid of the search
    CAIGroup m_group;                                            // 46
    CPtrList m_lstAllies;                                        // 47 ids as values
    CPtrList m_lstFamiliars;                                     // 48 ids as values
    CResRef m_familiarResRefs[9];                                // 49
    CPtrList m_lstFamiliarResRefs[9][9];                         // 50 owned CResRef
    // A familiar is present and alive: written by the familiar's watch effect at each of its
    // updates, read by the effect that summons one.
    BOOL m_bFamiliarSummoned = FALSE;
    // The game's owned object slots (objects it deletes): emptied when a game starts and when the
    // game object goes; only CMessageFreeGameSlotObject reaches them.
    static constexpr INT GAME_SLOT_OBJECTS = 100;
    CGameObject* m_apGameSlotObjects[GAME_SLOT_OBJECTS] = {};
    // Deletes the object of every owned slot and empties the slots.
    void ClearGameSlotObjects();
    CString m_sTempDir;                                          // 51
    CString m_sTempSaveDir;
    CString m_sScriptsDir;
    CString m_sSoundsDir;
    CString m_sPortraitsDir;
    CString m_sCharactersDir;
    CString m_sSaveGame;
    CString m_sSaveDir;
    CString m_sMPSaveDir;
    CString m_sArenasDir;
    CGameSave m_gameSave;                                        // 52
    CGameOptions m_cOptions;                                     // 53
    CGameJournal m_cJournal;                                     // 54
    CWorldMap m_cWorldMap;                                       // 55
    BYTE m_pKeymap[COMNGAME_KEYMAP_SIZE] = {};                   // 56
    BYTE m_pKeymapFlags[COMNGAME_KEYMAP_SIZE] = {};              // 57
    CVariableHash m_variables;                                   // 58
    CVariableHash m_namedCreatures;                              // 59
    STR_RES m_strAreaTravelA;                                    // 60
    STR_RES m_strAreaTravelB;                                    // 61
    BYTE m_bWorldScreenFlag = 0;                                 // 62
    CVidCell m_vcLocator;                                        // 63 "locater"
    CPtrList m_lstSearchRequestsFront;                           // 64
    CPtrList m_lstSearchRequests;                                // 65
    std::atomic<LONG> m_bSearchIdle { TRUE };                    // 66
    std::atomic<LONG> m_bExitSearchThread { FALSE };             // 67
    HANDLE m_hSearchThreadSemaphore = nullptr;                   // 68 (under m_searchLock)
    CCriticalSection m_disposableItemsLock;                      // 69
    CPtrList m_lstDisposableItems;                               // 70 owned CItem
    SHORT m_nDebugArmorLevel = 49;                               // 71
    SHORT m_nDebugAnimationIndex = -1;
    CAIIdList m_svTriggerIds;                                    // 72 "SVTRIOBJ"
    LONG m_iProtagonist = -1;                                    // 73
    BYTE m_bPartyAI = 0;                                         // 74
    BYTE m_bShowMapNotes = 0;                                    // 75
    BYTE m_nLoadingScreen = 0;                                   // 76
    // The game's interaction state byte (4: the pointer's normal handling), set by the panels
    // that stop the game, and the host's record of the player who owns the running dialog.
    std::atomic<BYTE> m_nInteractionState { 4 };
    void SetInteractionState(BYTE nState) { m_nInteractionState = nState; }
    BYTE m_bDialogOwnerSet = 0;
    LONG m_nDialogOwnerPlayerId = 0;
    LONG m_nDialogOwnerValue = 0;
    // The characters that still must leave the party (never below 0): while positive the game
    // tick opens the party choice.
    SHORT m_nPartyChoicesPending = 0;
    CResRef m_loadingScreenResRef;                               // 77
    DWORD m_nProgressLastDraw = 0;                               // 78
    DWORD m_nProgressLastSend = 0;                               // 79
    DWORD m_nLastSaveTime = 0;                                   // 80
    DWORD m_nRealTime = 0;                                       // 81
    CPoint m_ptLastOrder { -1, -1 };                             // 82
    // Region triggers: the world screen's debug switch that outlines every region (read by the
    // render pass).
    std::atomic<BYTE> m_bShowTriggerRegions { 0 };
    // Stopped time (effect 231, started by CMessageSetGameAreaValue): while m_nTimeStopTicks is
    // not 0 only m_idTimeStopCaster (-1 none) and creatures that act in stopped time update;
    // m_nTimeStopGreyTicks keeps the viewport's world grey meanwhile, and m_nSepiaTicks (set to
    // 2 while the visible area is a dream area) keeps it warm-toned. Also known as the
    // time-stop counter and the time-stop owner. The world tick counts all three counters down
    // on the game loop; the drawing threads read them, so they are relaxed atomics.
    std::atomic<LONG> m_nTimeStopTicks { 0 };
    std::atomic<LONG> m_idTimeStopCaster { -1 };
    std::atomic<LONG> m_nTimeStopGreyTicks { 0 };
    std::atomic<LONG> m_nSepiaTicks { 0 };
    // Time is stopped for the object: the countdown runs and the object is not the caster.
    BOOL IsTimeStoppedFor(LONG id) const
    {
        return m_nTimeStopTicks.load(std::memory_order_relaxed) != 0
            && m_idTimeStopCaster.load(std::memory_order_relaxed) != id;
    }
    LONG m_iLastOrderTarget = -1;
    BYTE m_bClickState = 0;
    CVidPalette m_rangePalette54 { 0 };                          // 83
    CVidPalette m_rangePalette65 { 0 };                          // 84
    // The paper-doll cache: for each part (0 weapon, 1 body, 2 shield, 3 helmet) the picture name
    // last exported to its bitmap and the seven range colours of that export; entries start
    // empty. Read and written only by the paper-doll renders, which run on the main thread.
    static constexpr INT PAPER_DOLL_PARTS = 4;
    static constexpr INT PAPER_DOLL_BODY = 1;
    CString m_asPaperDollNames[PAPER_DOLL_PARTS];
    BYTE m_aPaperDollColors[PAPER_DOLL_PARTS][7] = {};
    DWORD m_nDeathCountdown = 0;                                 // 85
    // A search folder marked for removal: the world screen's next tick takes it out of the
    // resource manager and clears the mark (game loop only).
    BOOL m_bRemoveSearchDir = FALSE;
    CString m_sRemoveSearchDir;
    // The paused flag the world screen's pause toggle keeps beside its own (0 at game start).
    BYTE m_bGamePaused = 0;
    // The party's destination area: an area of this name is never released by the tick.
    CString m_sDestinationArea;
    DWORD m_bDreamedLastRest = 0;                                // 86
    BYTE m_bRestNotHealed = 0;                                   // 87
    CMoveList m_cMoveList;                                       // 88
    CMoveList m_cMoveListSaved;                                  // 89
    CPtrList m_lstPendingPileItems;                              // 90 owned pile records
    CString m_sPendingPileArea;                                  // 91
    CPoint m_ptPendingPile { 0, 0 };                             // 92
    DWORD m_bStartTutorial = 0;                                  // 93
    DWORD m_bExpansion = 0;                                      // 94
    LONG m_iGameAIObject = -1;                                   // 95
    DWORD m_aSharedCounters[4] = { 0, 0xFFFFFFFFu, 0, 0 };       // 96
    CAIScriptFile* m_pGameScriptFile = nullptr;                  // 97
    CStore* m_aServerStore[12] = {};                             // 98
    BYTE m_nServerStoreDemands[12] = {};                         // 99
    CString m_asScreenStrings[4];                                // 100
    DWORD m_bExtraDirectory = 0;                                 // 101
    CString m_sExtraDirectory;                                   // 102
    DWORD m_bRestNoEncounters = 0;                               // 103
    DWORD m_bExpansionCampaign = 0;                              // 104
    DWORD m_bExpansionMapMerged = 0;                             // 105
    CPtrList m_lstPartyLocations;                                // 106 owned CGamePartyLocation
    CPtrList m_lstCutScenePartyLocations;                        // 107 owned CGamePartyLocation
    CVVCHash m_cVVCHash;                                         // 108
    DWORD m_dwVisualEffectFlag = 0;                              // 109
    // Visual-effect cells whose level (CVVCHash) is below this are not drawn; 0 at InitGame.
    LONG m_nMinEffectLevel = 0;

    // ---- members the area code reads beside the Part's table ----
    // Game-wide combat counter (battle music while positive), set by a game message.
    LONG m_nCombatCounter = 0;
    // State of the pending targeted action; cleared when a targeting mode ends.
    DWORD m_nTargetAction = 0;
    // The pending target of a quick-slot action: its point ((-1, -1) none) and its state.
    CPoint m_ptPendingTarget { -1, -1 };
    LONG m_nPendingTargetState = -1;
    // Forgets the pending target point and sets the pending action state (the quick slots pass -1).
    void ResetPendingTarget(LONG state);
    // Non-zero while the multiplayer settings are to be sent again (a player joined the host).
    BOOL m_bResendMultiplayerSettings = FALSE;

    // ---- path search (8.101) ----
    // Starts PathSearchThread; when it cannot start, the semaphore is closed and set to NULL.
    void StartSearchThread();
    // The destructor's search part.
    void EndSearchThread();
    BOOL m_bSearchThreadStarted = FALSE;

    // =====================================================================================
    // Operations, one block per owner. Add new declarations at the end of your own block.
    // =====================================================================================

    // ---- game object (8.101) ----
    void InitGame();
    void DestroyGame(BOOL bProgressBar, BOOL bProgressBarInPlace);
    void ProgressBarStep(LONG nAmount, BOOL bReset);
    void CheckCachedBiffs();
    LONG GetCurrentChapter();
    LONG GetCharacterId(SHORT nSlot);
    CGameArea* GetVisibleArea();
    CString GetSoundsDir() const { return m_sSoundsDir; }
    CString GetScriptsDir() const { return m_sScriptsDir; }
    CString GetPortraitsDir() const { return m_sPortraitsDir; }
    CString GetCharactersDir() const { return m_sCharactersDir; }
    // Empties the temp and temp-save folders; a folder that cannot be emptied stops the program
    // with the message that asks the player to delete it.
    void EmptyTempFolders();
    // ---- end game object ----

    // ---- areas in memory (8.102) ----
    CGameArea* GetArea(const CString& sName);
    CGameArea* GetArea(BYTE nArea);
    void ClearAreaSlot(BYTE nArea);
    CGameArea* LoadArea(const CString& sName, BYTE nLoadingScreen = 0xFF, BYTE bCacheProgress = 0,
        BYTE bProgressBar = 0);
    DWORD GetAreaCacheSize(const CString& sName);
    BOOL CacheAreaArchives(const CString& sName);
    void ClearPendingPile();
    void MoveGlobalCreatures(const CString& sAreaFrom, const CString& sAreaTo, const CPoint& pt, LONG callerId);
    // The visible area's slot; a value of 12 or more is ignored with one log line (values reach
    // it from messages). COmnGame_Transitions.cpp.
    void SetVisibleArea(BYTE nArea);
    // The party's average level as the last LoadArea computed it (1 and "" with no party).
    BYTE m_nLoadAreaPartyLevel = 1;
    CString m_sLoadAreaPartyLevel;
    // Rounds the last resource wait of LoadArea ran.
    INT m_nLoadAreaWaitRounds = 0;
    // The resource wait of LoadArea (step 23). aWaiting holds the number of requests that waited
    // in each priority list (0, 1, 2) before the load: that many of the oldest of each list are
    // set to priority 0, and the wait runs until the requests queued beyond their sum are served
    // or 100 rounds have run; with bAdvance the progress record takes its 5,000,000 units in
    // proportion to the requests served.
    void WaitForAreaResources(const INT (&aWaiting)[3], BOOL bAdvance);
    // Every sleep of LoadArea goes through this hook (milliseconds); tests count instead of
    // sleeping.
    static void (*s_pfnLoadAreaSleep)(DWORD nMilliseconds);
    // The returning global creatures and the pending piles of a freshly loaded area (steps 20
    // and 21).
    void LoadAreaGlobalCreatures(CGameArea* pArea);
    void LoadAreaPendingPile(CGameArea* pArea);
    // The tile-set archive of an area file and its row in "AREALINS"/"AREALINK": FALSE with no
    // area file or no archive; nRow is -1 when the table has no row for it.
    BOOL FindAreaArchives(const CString& sName, DWORD& nArchive, CString& sArchive, INT& nRow);
    // ---- end areas in memory ----

    // ---- game record (8.103) ----
    void Marshal(BYTE** ppGame, DWORD* pnGame, BOOL bProgress);
    BOOL Unmarshal(const BYTE* pGame, LONG nGame, BOOL bProgress);
    // The record's limits, checked before anything changes: FALSE with the reason when the
    // record is refused.
    BOOL CheckGameRecord(const BYTE* pGame, LONG nGame, CString& sWhy);
    // The interface bits the record stores, from the world screen and the game.
    DWORD GetInterfaceFlags();
    // Applies interface bits 0, 7, 1 and 2 (before the creatures) / 5, 6 and 4 (after them).
    void ApplyInterfaceFlagsEarly(DWORD nFlags);
    void ApplyInterfaceFlagsLate(DWORD nFlags);
    // The flag part of a game phase (4: map merged; 5: also the campaign and 16 loading pictures).
    void ApplyGamePhaseFlags(DWORD nPhase);
    // The experience cap of a game phase (0: none).
    static DWORD GetExperienceCap(DWORD nPhase);
    // ---- end game record ----

    // ---- new, load and save (8.104) ----
    BOOL NewGame(BOOL bProgressBar, BOOL bProgressBarInPlace);
    BOOL LoadGame(BOOL bProgressBar, BOOL bProgressBarInPlace);
    BOOL SaveGame(BOOL bProgressBar, BOOL bProgressBarInPlace, BOOL bScreenShot);
    BOOL CanSaveGame(STRREF* pStrError, BOOL bAnyMachine, BOOL bIgnoreDialogCountdown);
    CString GetReservedSaveName(BYTE nType);
    CStringList* GetSaveGames(BOOL bFullPath, BOOL bAllRoots, BOOL bAllowReadOnly, BOOL bHideExpansionSaves,
        BOOL bHideOtherSaves);
    CString GetSaveRoot(BYTE nKind);
    CString GetSaveGameFolder();
    BOOL IsSaveGameFolder(const CString& sName, BYTE nKind, BOOL bAllowReadOnly);
    BOOL IsExpansionSaveGame(const CString& sName, BYTE nKind, BOOL bAllowReadOnly);
    BOOL DeleteSaveGame(const CString& sName);
    // The free-space rule of a save: the file system of the save root (the game folder while the
    // root does not exist) has room for one (GetDiskFreeSpace, then GetDiskFreeSpaceEx).
    BOOL HasFreeSaveSpace();
    // Save steps 13 and 14: the temporary folder through the staging folder into the save
    // folder (copy, paper dolls left out, archive, commit), then the staging folder emptied.
    // FALSE when a step failed: the previous save is then whole and no ".new" is left.
    BOOL SaveFilesToFolder();
    // Load step 5 and 6 checked: the save folder (a real folder, only regular files) copied and
    // unpacked into the temporary folder, the old pictures removed. FALSE with one log line.
    BOOL LoadFilesFromFolder();
    // Finishes or undoes interrupted commits in the three save roots (construction, after the
    // temporary folders are emptied).
    void RecoverSaveRoots();
    // Load step 8 of an expansion record: the global AI object's script becomes a new one read
    // from resRef (exclusive access, retried while the table answers SHARED or DENIED).
    void SetGlobalScript(const CResRef& resRef);
    // New game and load: the temporary folder registered as a search folder whose files the
    // resource manager knows (scanned, or the key file read again when it was still listed).
    void RegisterTempFolder();
    // A save's synchronisation with the session's players through the world screen's save
    // sequence (opening, end of the signal wait, one round of the wait), the multiplayer screen's
    // start flag and the load screen's expansion filter (COmnGame_SavesLinks.cpp).
    void OpenSaveSynchronisation();
    BOOL IsSaveSignalWaitOver();
    void ServeSaveSignalWait(BOOL bCleanUp);
    BOOL IsMultiplayerStarting();
    BOOL IsLoadScreenHidingExpansionSaves();
    // ---- end new, load and save ----

    // ---- options and key map (8.106) ----
    void LoadKeymap();
    void ParseKeymapEntry(CString& sValue, SHORT nIndex);
    BYTE GetKeymap(SHORT nIndex);
    BYTE GetKeymapFlag(SHORT nIndex);
    void LoadOptions();
    void SaveOptions();
    void LoadMultiplayerPreferences();
    void SaveMultiplayerPreferences();
    // The section and key name of key-map entry nIndex in ".\Keymap.ini" (0 to
    // COMNGAME_KEYMAP_SIZE - 1; empty names outside).
    static void GetKeymapEntryName(SHORT nIndex, const char*& szSection, const char*& szKey);
    // ---- end options and key map ----

    // ---- selection, portraits and action bar (8.114) ----
    BOOL SelectAllCharacters(BOOL bPlaySound);
    void UnselectAll();
    BOOL SelectCharacter(LONG id, BOOL bPlaySound);
    // Sets the action bar from the selection and closes an open container panel. bRefresh is
    // the world tick's periodic refresh of the group bar: the container panel stays open (else
    // a container could never stay open while several members are selected) and the bar writes
    // its log line only when its state changes.
    void UpdateActionBar(BOOL bRefresh = FALSE);
    void CenterViewOnGroup();
    void CenterOnPortrait(SHORT nPortrait);
    void OnPortraitLClick(SHORT nPortrait);
    void SwapCharacterPortraits(DWORD nPos1, DWORD nPos2);
    void UpdatePortrait(SHORT nPortrait, DWORD nPanel);
    SHORT GetCharacterPortraitNum(LONG id);
    SHORT GetCharacterSlotFromId(LONG id);
    // ---- record commands ----
    // The biography text of the party character in character slot nSlot. In a session the host
    // announces it first; a client asks the host and changes nothing (the host's announcement,
    // applied under the session layer's biography guard, sets it). The slot's standard text
    // (33347 for slot 0, 15882 for the others) keeps that strref and drops the override entry
    // 62016 + slot; any other text goes under 62016 + slot. The record screen's biography popup,
    // when shown, is refilled under the render lock. Game-loop thread.
    void SetCharacterBiography(BYTE nSlot, CString sText);
    void UpdateCharacterOnScreens(BYTE nPortrait, BOOL bEnable);
    void SetPortraitToolTips(SHORT nPortrait, STRREF strName);
    // Draws the portrait of the member in the slot under a THREAD_SYNCH share (main thread, inside
    // the UI manager's render lock). FALSE when the member was held exclusively by the game loop:
    // nothing is drawn then and the caller draws it again in a later frame. The game loop may hold
    // a creature while it waits for the render lock (a feedback line for the message window), so
    // waiting here for that creature would hold both threads for ever.
    BOOL RenderPortrait(SHORT nPortrait, const POINT& ptPos, const SIZE& size, BOOL bPressed, BOOL bDragging,
        BOOL bWorldScreen, const RECT& rClip, BOOL bDoubleSize);
    // Guards the party order (m_characterPortraits, m_nCharacters) between the game loop, which
    // changes it when a creature joins or leaves the party, and the portraits drawn on the main
    // thread. Held only for the reads and writes themselves, never while waiting on a creature.
    CCriticalSection m_partyOrderLock;
    void DrawFamiliarResRef(BYTE nLevel, BYTE nAlignment, CString& sResRef);
    void RemoveFamiliarResRef(const CResRef& resRef, BYTE nAlignmentIndex, BYTE nLevelIndex);
    void OnWorldScreenActivated(CVidMode* pVidMode);
    void OnWorldScreenDeactivated();
    BOOL IsExtendedNightAreaLoaded();
    // ---- end selection ----

    // ---- party membership (8.118) ----
    BOOL AddCharacterToParty(LONG id, SHORT nPortrait);
    BOOL RemoveCharacterFromParty(LONG id, BOOL* pbFromOverflow);
    BOOL SetCharacterSlot(INT nCharacterSlot, LONG id);
    BOOL ClearCharacterSlot(INT nCharacterSlot);
    LONG GetCharacterSlot(INT nCharacterSlot);
    INT FindCharacterSlot(LONG id);
    void BuildParty();
    BOOL AddCharacterToAllies(LONG id);
    BOOL AddCharacterToFamiliars(LONG id);
    BOOL RemoveCharacterFromAllies(LONG id);
    BOOL RemoveCharacterFromFamiliars(LONG id);
    void SetReputation(SHORT nValue, BOOL bClamp);
    void AddReputation(SHORT nDelta, BOOL bSet);
    void AddReputationByTable(SHORT nColumn);
    LONG PickPartyMember(SHORT nRule);
    DWORD GetScrollSpeed();
    // ---- end party membership ----

    // ---- join queue ----
    // The join queue is m_aPartyOverflow (ids in arrival order, m_nPartyOverflowCount beside it):
    // creatures that joined while the party held six. Appends the id; always TRUE. A queued
    // creature is global, and the game record keeps it among the global creatures with its
    // party EA (2); its place there moves to the end so that the record holds the queue's order,
    // which the reader restores.
    BOOL AddCharacterToJoinQueue(LONG id);
    // ---- end join queue ----

    // ---- render hooks (8.120) ----
    void SynchronousUpdate();
    void AddDisposableItem(CItem* pItem);
    void DestroyDisposableItems();
    // Asks the next synchronous update for the save's pictures of the area named sAreaName (the
    // visible area when that is not loaded): the name is written first, under
    // m_screenShotNameLock, then m_bGetScreenShot is raised.
    void RequestScreenShot(const CString& sAreaName);
    // The picture step of SynchronousUpdate (m_bGetScreenShot raised).
    void WriteSavePictures();
    // Guards m_sScreenShotName between the thread that asks for pictures and the render path.
    CCriticalSection m_screenShotNameLock;
    // The number of items in m_lstDisposableItems, kept beside the list so that the render path
    // tests for an empty list without the lock.
    std::atomic<LONG> m_nDisposableItems { 0 };
    // ---- end render hooks ----

    // ---- party upkeep (8.121) ----
    void AddPartyGold(LONG nAmount);
    void AddExperienceParty(DWORD nExperience);
    void SetupCharacters(BYTE bArg);
    void SetProtagonistTokens(LONG id);
    BOOL IsAreaPlayerId(LONG playerId);
    void ApplyVolumeSettings();
    BYTE GetLocalPartyMask();
    BOOL AddPartyOverflow(LONG id);
    void StartDeathSequence();
    // The end of the party's death (also known as PlayDeathMovie): leaves a cut-scene input mode,
    // clears the cut scene, makes the world screen active, plays "DEATHAND" at once (not queued)
    // and marks the world's death movie as queued.
    void EndDeathSequence();
    CStringList* GetScriptFileList();
    CStringList* GetPortraitFileList();
    CStringList* GetCharacterFileList();
    CStringList* GetSoundSetFileList();
    STRREF GetLoadingStrRef(CString sArea);
    // ---- end party upkeep ----

    // ---- feedback lines (8.126) ----
    void FeedBack(WORD nFeedbackId, LONG nValue);
    // ---- end feedback lines ----

    // ---- area transitions in a session (8.112, 8.123) ----
    // One creature to a named area at a point and facing, on every machine of the session (the
    // host announces, runs it and releases the clients; a client runs the announced transition).
    // Outside a session nothing happens.
    void LeaveAreaLuaMultiplayer(LONG id, LONG x, LONG y, SHORT facing, CString sArea, CString sLoadingScreen);
    // The whole party and the familiars to the entry point of a travel region's destination; the
    // host saves to the auto-save slot first.
    void LeaveAreaNameMultiplayer(LONG id, LONG idTravelRegion, CString sArea);
    // The first character in an area gives the start location of the session's new characters.
    void MultiplayerSetCharacterCreationLocation();
    // The pieces the world map's journey shares with the two transitions. The host's window for
    // the clients' resource demands: at most 40 passes of 60 ms (none with only the host);
    // answers the passes run.
    INT ServeTransitionDemands();
    // The meeting at the end of a transition. The host waits for every client's ('S', '3') under
    // a countdown of the client time-out (kicking the late ones), then releases them with
    // ('C', '4'); a client signals and waits for the release, which also ends when the session
    // closes, the host leaves or the client time-out passes. With bPartyTravel the host kicks
    // the players who keep living characters out of sDestination at 10 seconds left and pulls
    // its own stragglers over to ptStragglers; a client first waits for its own characters.
    void RunTransitionBarrier(const CString& sDestination, BOOL bPartyTravel, const CPoint& ptStragglers);
    // Host: the character of slot nSlot walks into sArea at pt (action 110), its slot taken over
    // by the local player when another controls it; the view follows when the visible area
    // holds no party member.
    void PullStraggler(INT nSlot, const CString& sArea, const CPoint& pt);
    // The character of slot nSlot is alive and stands in an area other than sArea.
    BOOL IsStraggler(INT nSlot, const CString& sArea);
    // Outside a session or on its host: the old area is written back into the temporary folder
    // when it qualifies (not yet written in this transition, saving allowed, not yet marked);
    // TRUE when it was written.
    BOOL WriteBackLeftArea(CGameArea* pOld, BOOL& bWrittenThisTransition);
    // Centres the new area's view on a creature this machine moved (the visible area's view only
    // when the creature came from it; another area's view for the world screen's viewport, whose
    // selection is then emptied with bUnselect).
    void FollowWithView(CGameSprite* pSprite, CGameArea* pNew, CGameArea* pOld, BOOL bUnselect);
    // The join-request option the host had before its transition switched joining off.
    BYTE m_nTransitionJoinOption = 0;
    // ---- end area transitions ----
    // ---- stores and bags (8.115) ----
    // Bag operations of the creature code. Every one opens the bag's store (from the resource
    // outside a session, through the host's held copy in a session), changes it and closes it
    // again, releasing exactly the demands it took. In a session the changes also go to the other
    // machines as store messages.
    BOOL AddItemToBag(const CResRef& bag, CItem* pItem, STRREF* pError);
    LONG FindItemInBag(const CResRef& bag, const CResRef& item, BOOL bIdentifiedOnly);
    // Takes up to nCount units across the matching entries and answers how many it took; it never
    // removes a unit it does not report.
    WORD TakeItemFromBag(const CResRef& bag, const CResRef& item, WORD nCount);
    CItem* RemoveItemFromBag(const CResRef& bag, const CResRef& item);
    // A copy of the bag's first entry of that item in out, the bag unchanged; FALSE when it holds none.
    BOOL PeekItemInBag(const CResRef& bag, const CResRef& item, CItem& out);
    BOOL RemoveBagItemCharges(const CResRef& bag, const CResRef& item, SHORT nCharges, INT nAbility);
    // The host's server stores (12 slots, counted by demands). A thirteenth store is refused with
    // one log line and nothing is held.
    void ServerStoreDemand(const CResRef& store, BOOL bMarshal);
    void ServerStoreRelease(const CResRef& store);
    CStore* GetServerStore(const CResRef& store);
    // ---- end stores and bags ----

    // ---- inventory exchanges and item checks (8.117) ----
    // The cursor item is passed as *ppItem (NULL: empty cursor) and comes back as the item the
    // player now holds. A refusal answers FALSE with the reason's strref in *pError (-1: none).
    BOOL SwapItemPersonalInventory(
        SHORT nPortrait, SHORT nSlot, CItem** ppItem, STRREF* pError, WORD wCount, BOOL bFromRequest);
    BOOL SwapItemBackpack(SHORT nPortrait, CItem** ppItem, SHORT nSlot, STRREF* pError, WORD wCount,
        BOOL bFromRequest, BOOL bMergeFirst);
    BOOL SwapItemContainer(
        LONG containerId, SHORT nSlot, CItem** ppItem, STRREF* pError, WORD wCount, BOOL bFromRequest);
    // May the member use the item at all (shared access for THREAD_ASYNCH with bGameThread, else
    // for THREAD_SYNCH: the render path asks it too).
    BOOL CheckItemUsable(SHORT nPortrait, CItem* pItem, STRREF* pError, BOOL bGameThread);
    // May a class combination use the item by its class exclusions (nClass the combined class,
    // nFirstClass the advancing and nSecondClass the original class of a dual-class; with bDual
    // FALSE the advancing class must be allowed as well). Error 9382 when not. No creature is read.
    BOOL CheckItemUsableByClass(
        CItem* pItem, BYTE nClass, BYTE nFirstClass, BYTE nSecondClass, BOOL bDual, STRREF* pError, DWORD dwFlags);
    // May the cursor item go into the slot; no change is made.
    BOOL CheckItemSlot(SHORT nPortrait, SHORT nSlot, CItem** ppItem, STRREF* pError);
    // The same rules for a creature the caller holds (party member or not): usability, the slot
    // table and its rules, the creature's restricted items and the quick-item flags. NULL item:
    // only the slot itself is checked.
    BOOL CheckSpriteItemSlot(CGameSprite* pSprite, SHORT nSlot, CItem* pItem, STRREF* pError);
    WORD GetCharacterRuleValue(SHORT nPortrait);
    // The slot's item (not handed over), its name, inventory icon, resref and stack amount (0 for
    // an item that does not stack); the defaults (NULL, -1, empty, empty, 0) otherwise. Shared
    // access on the given logical thread (the render path passes THREAD_SYNCH). The game loop
    // (THREAD_ASYNCH) gets the slot's own item; any other thread a disposable copy, deleted at
    // that thread's next SynchronousUpdate.
    void GetInventoryItemInfo(SHORT nPortrait, SHORT nSlot, CItem** ppItem, STRREF* pName, CResRef& icon,
        CResRef& resRef, WORD* pCount, BYTE nThread = CGameObjectArray::THREAD_ASYNCH);
    // The same for a container slot; the container's own item is handed out (not over).
    void GetContainerItemInfo(LONG containerId, SHORT nSlot, CItem** ppItem, STRREF* pName, CResRef& icon,
        CResRef& resRef, WORD* pCount, BYTE nThread = CGameObjectArray::THREAD_ASYNCH);
    WORD GetContainerItemCount(LONG containerId);
    WORD GetContainerType(LONG containerId);
    void CompressContainer(LONG containerId);
    LONG GetGroundPile(LONG id);
    SHORT FindEmptyBackpackSlot(SHORT nPortrait);
    // The resref and the palette that the member's animation uses for a part (0x00 body, 0x10 to
    // 0x30 equipment): empty and NULL when the member cannot be reached. nThread is the caller's
    // thread slot (the render path passes THREAD_SYNCH).
    void GetAnimationPartResRef(
        SHORT nPortrait, CResRef& out, BYTE nPart, BYTE nThread = CGameObjectArray::THREAD_ASYNCH);
    CVidPalette* GetAnimationPartPalette(SHORT nPortrait, BYTE nPart, BYTE nThread = CGameObjectArray::THREAD_ASYNCH);
    static BOOL IsEnvironmentSoundChannel(INT nChannel);
    // The active screen's path-search level (its video mode's user value): each new path-search
    // request scales its first two budgets by (level + 1) / 10 below 9 (0 without an active
    // screen).
    static BYTE GetSearchNodeLevel();
    // Whether an item of that type may lie in an equipment slot (the item-type column of the slot
    // table; any type fits 18 to 34, nothing fits the fist).
    static BOOL ItemTypeFitsSlot(WORD nItemType, INT nSlot);
    // ---- end inventory exchanges ----

    // ---- party helpers (8.124) ----
    void SetCharacterName(BYTE nSlot, CString sName);
    BOOL GetCharacterListingText(SHORT nSlot, CString& sName, CString& sRace, CString& sClass, CString& sLevels);
    void PutItemInPack(CItem* pItem, LONG id);
    BOOL CheckItemExclusion(CGameSprite* pSprite, SHORT nSlot, CItem* pItem, STRREF* pError);
    void ShowPartyHitPoints();
    INT CountSummonedAllies();
    INT CountAlliesOfAnimation();
    // The special summons among the allies (GENDER 5, animation 0x7F3B or 0x7F3C), which a party
    // member may have only one of.
    INT CountSpecialSummons() { return CountAlliesOfAnimation(); }
    BYTE GetAveragePartyLevel();
    // ---- end party helpers ----
    // ---- character files (8.105) ----
    // Writes the creature as the character file NAME.CHR ("CHR V2.0", or "CHR V2.1" in the
    // expansion or above 2,950,000 experience) and its biography as NAME.BIO into
    // m_sCharactersDir, each through a temporary file and a rename. FALSE (one log line) for a
    // name that is not one plain resource name, a creature that cannot be reached or a failed
    // write.
    BOOL ExportCharacter(LONG id, const CString& sName);
    // A new creature (its id) from the character file NAME.CHR, its version byte (0x10, 0x20,
    // 0x21) through pVersion, and the biography of NAME.BIO under 62016 + nSlot (-1 without
    // one). INVALID_INDEX with one log line, and nothing in the object table, for a name that is
    // not one plain resource name, a missing or foreign file, one of 100 bytes or fewer, creature
    // data that leave the file or are followed by more bytes, or data no creature is built from.
    LONG ImportCharacter(const CString& sName, BYTE* pVersion, BYTE nSlot);
    // ---- end character files ----

    // ---- resting (8.122) ----
    // Every rest starts here: the dream scripts, then the rest on this machine, the request to
    // the host (a client) or the start or deferral on the world screen (the host). FALSE only
    // when a dream script took over.
    BOOL RestParty(BYTE nDream, INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost);
    // The rest proper: rounds of eight hours (none when a rest encounter interrupts), the clock,
    // the room's price, the heal effects, rest actions and triggers, then the dream or the rest
    // movie. A heal below 1 counts as 1 and a price below 0 as 0. TRUE when it ended without a
    // dream or a movie.
    BOOL RestPartyLocal(BYTE nDream, INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost);
    BOOL CheckPartyDreamScripts();
    BOOL RestHealParty(INT nAmount, BOOL bFirstRound);
    void RestRefreshSpells();
    BOOL CanRest(STRREF* pStrError, BOOL bInStore);
    BOOL CanOpenStore(STRREF* pStrError);
    // The rest movie of the visible area for the time of day.
    CResRef GetRestMovie(BOOL bDay, BYTE bRenting);
    // The visible area's rest encounter (FALSE without an area).
    BOOL CheckRestEncounter();
    // A global variable's value, 0 when it is absent.
    LONG GetGlobalValue(const CString& sName);
    // ---- end resting ----

    // ---- expansion start (8.111) ----
    // Switches the game into the expansion campaign (once per game: a later call only sets
    // m_bExpansion and the start screen's background): the party moves to the expansion's world
    // map and start area, the game script, story variables, companions, starting gear, familiars,
    // innate abilities, the experience floor of 2,500,000 and the dialogs follow.
    void StartExpansion(BOOL bCreated, BOOL bImported, LONG nShortfall);
    // Reads the world map sWorldMap and sends every party member to (x, y) of sArea; sets
    // m_bExpansionCampaign and 16 loading pictures.
    void MovePartyToNewWorld(const CString& sWorldMap, const CString& sArea, LONG x, LONG y);
    // Adds the areas of the area table, with the links of their link tables, to map nMap. A row
    // whose link table is missing, has another number of rows or names an area not on the map is
    // skipped whole with one log line; m_bExpansionMapMerged is set when any row was added.
    void AddWorldMapAreas(DWORD nMap, const CString& sAreaTable);
    // ---- end expansion start ----

    // ---- party locations (8.113) ----
    // Fills the record of the party's places (bCutScene FALSE: actions 236/237; TRUE: effect 298
    // and action 326) in portrait order, every member outside the first member's area at that
    // member's place, and sends the copy to the other machines.
    void StorePartyLocations(BOOL bCutScene);
    // Sends the party back to the record's places: -2 for an empty record; a party member caller
    // travels first (0 while its own step runs, the record untouched), then the others are sent
    // and the record emptied. pCaller is the creature running the action (NULL otherwise).
    SHORT RestorePartyToLocations(CGameAIBase* pCaller, BOOL bCutScene);
    // ---- end party locations ----

    // ---- targeting (8.119) ----
    // A pick in targeting mode 2 (an object; -1 finishes with the picks so far) or mode 1 (a
    // point; (-1, -1) finishes). FALSE keeps the mode (more picks wanted, or nobody selected);
    // TRUE ends it (the leader was given the action, or there was nothing to do).
    BOOL ActOnObject(LONG targetId);
    BOOL ActOnPosition(const CPoint& pt);
    // Empties both pick lists (deleting the points).
    void ClearTargetLists();
    // ---- end targeting ----

    // ---- party arrangement (8.125) ----
    // Makes a received arrangement of the six character slots and the overflow list current on
    // this machine. FALSE, with nothing changed, for an arrangement whose ids are not each -1 or
    // a creature of the object table or that names an id twice; FALSE with the steps done so far
    // kept when a creature cannot be reached on the way. The host announces the result.
    BOOL ApplyPartyArrangement(const LONG* pSlots, SHORT nOverflow, const LONG* pOverflow);
    // ---- end party arrangement ----

    // ---- party ranking ----
    // The party member best by the criterion, or -1: 1 lowest level (on a tie a member not of
    // class 2, 6 or 12 wins), 2 highest level (on a tie a member of class 2, 6 or 12 wins), 3 most
    // and 4 fewest hit points lost, 5 highest level among members of gender 1. Dead members are
    // skipped; otherwise the first in portrait order wins a tie. Criteria 6 and 7 choose nobody.
    // The level is the first class level (stat 34).
    LONG GetBestPartyMember(SHORT nCriterion);
    // ---- end party ranking ----
};
