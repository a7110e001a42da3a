// CGameSprite: a creature of the game world.
//
// TEMPORARY stand-in: issue 23 (characters and creature core) replaces it. It keeps what the rule
// queries and the game records use, from values tests set:
// - the object type and id, the two statistics records with the flag that chooses the one in
//   use, and the kit word;
// - the sound channel of its voice, its area and its position;
// - the animation id and colour bytes of its record, and an optional animation object (owned);
// - the selected weapon ability, the equipping guard flags (equipping, equip again), the
//   statistics-refresh flag, and its two effect lists (timed effects, equipment effects);
// - per-slot item contents (owned) and the quick buttons;
// - a settable caster level, the ability list of a slot (one record), the button fillers and the
//   resource name, each call recorded;
// - a constructor from creature bytes that keeps a copy and takes an id from the game object's
//   object handle table;
// - SelectWeaponAbility and UpdateEffectsAndStats, counted; GetTooltip, recorded.
// AddEffect records the call (CGameAIBase) and files the effect in list 1 (timed) or 2
// (equipment); the hook of CGameAIBase runs before the effect is filed.
//
// Threads: the thread that holds the creature.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CButtonData.h"
#include "CCharacterStatistics.h"
#include "CDerivedStats.h"
#include "CGameAIBase.h"
#include "CGameEffectList.h"
#include "CGameSaveCharacter.h"
#include "CAreaFile.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"
#include "afx/CRect.h"
#include "afx/CSize.h"
#include "afx/CString.h"

class CAnimationBase;
class CUIControlBase;
class CGameArea;
class CGameObjectArray;
class CItem;
class CSpell;
class CSearchRequest;
class CVidCell;
class CVidMode;

class CGameSprite : public CGameAIBase {
public:
    // Equipment slots (0 amulet ... 9 shield, 11-14 quiver, 35-38 weapons); the stand-in keeps
    // slots 0 to SLOT_COUNT - 1.
    static constexpr INT SLOT_AMULET = 0;
    static constexpr INT SLOT_ARMOR = 1;
    static constexpr INT SLOT_BELT = 2;
    static constexpr INT SLOT_BOOTS = 3;
    static constexpr INT SLOT_CLOAK = 4;
    static constexpr INT SLOT_GAUNTLETS = 5;
    static constexpr INT SLOT_HELMET = 6;
    static constexpr INT SLOT_RING_LEFT = 7;
    static constexpr INT SLOT_RING_RIGHT = 8;
    static constexpr INT SLOT_SHIELD = 9;
    static constexpr INT SLOT_AMMO0 = 11;
    static constexpr INT SLOT_WEAPON0 = 35;
    static constexpr INT SLOT_COUNT = 39;
    static constexpr INT COLOR_COUNT = 7;

    // One recorded SelectWeaponAbility call.
    struct SSelectWeaponCall {
        INT nSlot;
        INT nAbility;
        BOOL b1;
        BOOL b2;
    };
    // One recorded FillItemButtonData call.
    struct SFillItemCall {
        INT nSlot;
        INT nAbility;
    };

    CGameSprite();
    // A creature from creature-file bytes: keeps a copy of the nSize bytes and takes an id from
    // the game object's handle table (the application's; the id stays -1 without one). The object is
    // removed from the table again when it is destroyed.
    CGameSprite(const BYTE* pCreatureData, DWORD nSize);
    ~CGameSprite() override;

    // The creature's 32-bit kit word (high word << 16 | low word of its record).
    DWORD GetKit() const { return m_nKit; }
    void SetKit(DWORD nKit) { m_nKit = nKit; }
    // The statistics record in use: the active record when m_bAllowEffectListCall is set, else the
    // base record.
    CDerivedStats* GetActiveStats() { return m_bAllowEffectListCall ? &m_derivedStats : &m_baseStats; }

    // The sound channel of the creature's voice: party position + 7 for a party member, 13 for a
    // creature outside the party.
    INT GetSoundChannel() const { return m_nPartyPosition >= 0 ? m_nPartyPosition + 7 : 13; }

    // The animation id and colour values of the creature's record, and its animation (may be
    // null).
    DWORD GetAnimationId() const { return m_animationId; }
    const BYTE* GetColorRangeValues() const { return m_aColors; }
    CAnimationBase* GetAnimation() const { return m_pAnimation; }
    // Replaces (and deletes) the animation object; null leaves the creature without one.
    void SetAnimation(CAnimationBase* pAnimation);

    // The item in a slot (null when empty or the slot is out of range); the creature owns it.
    CItem* GetSlotItem(INT nSlot) const;
    // Puts an item into a slot and gives back what was there (the caller then owns it). An
    // out-of-range slot gives the item back.
    CItem* SetSlotItem(INT nSlot, CItem* pItem);

    // The caster level: m_nCasterLevel for a spell, 1 without one.
    INT GetCasterLevel(CSpell* pSpell, BOOL bIncludeWildMage);
    // A new list (the caller frees it and its records) of one CButtonData filled as by
    // FillItemButtonData(slot, 0).
    CPtrList* GetItemAbilityList(INT nSlot, BOOL b1, BOOL b2);
    // Fills a button from the item in a slot with that ability (recorded).
    void FillItemButtonData(INT nSlot, INT nAbility, CButtonData* pButton);
    // Fills a button for a spell (recorded).
    void FillSpellButtonData(const CResRef& spell, CButtonData* pButton);
    void SetResRef(const CResRef& resRef) { m_resRef = resRef; }
    const CResRef& GetResRef() const { return m_resRef; }

    // Makes the slot the wielded weapon with that ability (recorded; sets m_nSelectedWeaponAbility
    // and m_nSelectedWeapon).
    void SelectWeaponAbility(INT nSlot, INT nAbility, BOOL b1, BOOL b2);
    // Counted.
    void UpdateEffectsAndStats();
    // Shows the creature's mouse-over text for the control (recorded in CStandInLog:
    // "CGameSprite::GetTooltip <id> <control id>").
    void GetTooltip(CUIControlBase* pControl);

    // Records the call, runs the hook, then files the effect in list 1 (timed) or 2 (equipment);
    // any other list deletes it.
    void AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate) override;

    CDerivedStats m_baseStats;
    CDerivedStats m_derivedStats;
    BOOL m_bAllowEffectListCall;
    DWORD m_nKit;
    // The creature's place in the party, 0-5, or -1 outside it (the game object answers it in
    // the game).
    INT m_nPartyPosition;
    // The area the creature is in (null before it is placed) and its position there.

    // The record's animation id and its colour bytes.
    DWORD m_animationId;
    BYTE m_aColors[COLOR_COUNT];
    // Owned; may be null.
    CAnimationBase* m_pAnimation;

    // The selected ability of the equipped weapon, and the weapon slot wielded.
    BYTE m_nSelectedWeaponAbility;
    INT m_nSelectedWeapon;
    // Equipping guard: set while an item equips; set again when another equip is asked meanwhile.
    BOOL m_bEquipping;
    BOOL m_bEquipAgain;
    // The statistics need a refresh.
    BOOL m_bRefreshStats;
    // Effects in force: main (timed) list 1 and equipment list 2.
    CGameEffectList& GetTimedEffectList() { return m_timedEffectList; }
    CGameEffectList& GetEquipedEffectList() { return m_equipedEffectList; }
    CGameEffectList m_timedEffectList;
    CGameEffectList m_equipedEffectList;

    // Slot contents (owned).
    CItem* m_aSlots[SLOT_COUNT];
    // Quick buttons.
    CButtonData m_aQuickWeapons[4];
    CButtonData m_aQuickSpells[3];
    CButtonData m_aQuickItems[3];

    // The creature file's bytes given to the constructor.
    std::vector<BYTE> m_aCreatureData;
    CResRef m_resRef;
    CString m_sName;

    // Stand-in controls.
    INT m_nCasterLevel; // GetCasterLevel's answer for a spell (1)
    std::vector<SSelectWeaponCall> m_aSelectWeaponCalls;
    std::vector<SFillItemCall> m_aFillItemCalls;
    std::vector<CResRef> m_aFillSpellCalls;
    INT m_nUpdateEffectsAndStatsCalls;
    INT m_nGetItemAbilityListCalls;

    // ---- area render ----
    // Draws a party member's selection markers for the area (recorded in CStandInLog:
    // "CGameSprite::RenderMarkers <id>").
    void RenderMarkers(CGameArea* pArea, CVidMode* pVidMode, INT nSurface);
    // TEMPORARY (replaced by issue 23: the creature's animation and its drawing): every creature
    // is drawn as the walker "DMWALK" (sequence 0, frame 0) at its position, through the
    // viewport's FX surface, hidden by the walls in front of it.
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    std::unique_ptr<CVidCell> m_pStandInCell;
    // ---- end area render ----
    // pointer and selection
    // Whether this machine may command the creature (the stand-in answers m_bControllable).
    BOOL IsControllable(BOOL /*bCheckPermission*/ = FALSE) const { return m_bControllable; }
    BOOL m_bControllable = TRUE;
    // ---- area actor (the area record's reader and writer) ----
    // A creature of an area record: the creature data and the actor values handed to the
    // constructor (expiry in ticks, EXPIRY_NEVER; schedule already rotated to the creature's
    // form). The record flags are the DWORD at 0x10 of the data (0 when shorter).
    CGameSprite(const BYTE* pCreatureData, DWORD nSize, WORD nValue2C, ULONGLONG nExpiry, WORD nWalkRange,
        WORD nValue3E, DWORD nSchedule, const CPoint& pos2, WORD nFacing);
    // Takes the rest of the actor record: the value at 0x44, a non-empty dialog and scripts, the
    // actor flags (0x8: the actor name becomes the creature's name) and the character at 0x2E. The
    // stand-in's scripting name is the actor name.
    void ApplyAreaActor(const CAreaFileActor* pActor);
    // The creature's actor record and a new copy of its creature data (the caller frees it with
    // delete[]) for the area's writer; the position clamped to x -100 ... width + 100 and
    // y -100 ... height + 100 of nAreaX x nAreaY (the creature keeps the clamped position).
    void MarshalAreaActor(CAreaFileActor* pActor, BYTE** ppData, DWORD* pnData, LONG nAreaX, LONG nAreaY);
    // Creatures skip any time step in the stand-in.
    BOOL CompressTime(DWORD deltaTime) override;
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;

    // Travels with the party and is saved with the game, never with an area.
    BOOL m_bGlobal = FALSE;
    WORD m_nActorValue2C = 0;
    WORD m_nActorValue3E = 0;
    WORD m_nWalkRange = 0;
    WORD m_nFacing = 0;
    ULONGLONG m_nExpiry = ~0ull; // ticks; EXPIRY_NEVER
    DWORD m_nSchedule = 0x00FFFFFF; // bit h: present in hour h
    CPoint m_ptActor2 { -1, -1 };
    DWORD m_dwActorFlags = 0;
    DWORD m_nActorValue44 = 0;
    BYTE m_nResRefFirstChar = 0;
    CResRef m_dialog;
    CResRef m_actorScripts[6]; // levels 0, 6, 4, 5, 7, 2
    DWORD m_dwCreatureFlags = 0;
    // Until the creature core: a dead creature whose animation can lie down joins the back list;
    // otherwise the animation's list (front).
    BOOL m_bDeadForArea = FALSE;
    BOOL m_bCanLieDown = FALSE;
    BYTE m_nAnimationListType = LIST_FRONT;
    static constexpr ULONGLONG EXPIRY_NEVER = ~0ull;
    static constexpr DWORD CREATURE_FLAG_NOT_PLACED = 0x4000;
    // ---- end area actor ----

    // search map
    // TEMPORARY stand-in (replaced by issue 23): the creature marks its footprint on its area's
    // search map once (AddToSearchMap) at its cell, size and bump flag, and RemoveFromSearchMap
    // takes exactly that mark away again; neither does anything without an area. The size is the
    // one its animation would give (a test sets it).
    void AddToSearchMap();
    void RemoveFromSearchMap();
    BYTE m_nFootprintSize = 3;
    // The creature may be pushed aside (marks the bumpable count).
    BOOL m_bBumpable = FALSE;
    // Set by the search map after a door opened: the next visibility update recomputes the sight.
    BOOL m_bForceVisibilityUpdate = FALSE;
    // The mark on the search map while m_bOnSearchMap is set.
    BOOL m_bOnSearchMap = FALSE;
    CPoint m_searchMapCell = CPoint(-1, -1);
    BYTE m_nSearchMapSize = 0;
    BOOL m_bSearchMapBumpable = FALSE;

    // ---- area queries ----
    // The activity flags (present by its schedule, enabled, active), all set at first, and the
    // two dialog names the area's dialog query compares.
    BOOL m_bPresent = TRUE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bActive = TRUE;
    CResRef m_secondDialog;
    // The area's lightning picked this creature (counted).
    void OnLightningStrike() { m_nLightningStrikes++; }
    INT m_nLightningStrikes = 0;
    // ---- end area queries ----

private:
    void Init();
    // Deletes the creature's entry from the table while the entry still holds it.
    void LeaveObjectArray(CGameObjectArray& objects);
    BOOL m_bInObjectArray;

public:
    // ---- path search ----
    // TEMPORARY (replaced by issue 23): the creature's side of the path-search protocol.
    // SubmitSearchRequest makes pRequest the current request (dropping another current one), sets
    // it waiting with the retry flag, a delay (0, or rand 0..14 ticks for a retry), the priority
    // and m_bRemoveSelf, and, with no delay, queues it under the game object's search lock (front
    // list for priority 0, clearing the extended-search flag; back list otherwise) and releases the
    // search semaphore by one. DropSearchRequest, under the search lock, marks a queued or
    // searching current request stale (the thread deletes it) and deletes any other at once; the
    // creature then has no current request.
    void SubmitSearchRequest(CSearchRequest* pRequest, BOOL bRetry, BYTE nPriority);
    void DropSearchRequest();
    CSearchRequest* m_currentSearchRequest = nullptr;
    // The current animation sequence (10: walk) and the current action id (23: group move), read
    // by the search thread.
    SHORT m_nSequence = 0;
    SHORT m_nCurrentActionId = 0;

    // ---- party ----
    // TEMPORARY (replaced by issue 23): what the party code reads and writes of a creature until
    // the creature core. Name reference, own gold and current hit points stand for the creature
    // record's fields of the same meaning.
    // The long-name reference (-1: the creature's own name m_sName).
    STRREF GetNameRef() const { return m_nNameRef; }
    // The display name: m_sName when set, else the text of the name reference.
    CString GetName();
    // TRUE while the dead bit (0x800) of the statistics in use is clear.
    BOOL IsAlive() { return (GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD) == 0; }
    // The creature's sounds go to the party-member channel while it holds a portrait position,
    // else to the non-party channel (m_nPartyPosition follows the game object's answer).
    void UpdateSoundChannels();
    // Counted.
    void SortMemorizedSpells() { m_nSortMemorizedSpellsCalls++; }
    // Recorded in CStandInLog: "CGameSprite::CheckReputationFall <id> <reputation>".
    void CheckReputationFall(SHORT nReputation);
    CCharacterStatistics* GetCharacterStats() { return &m_cGameStats; }
    STRREF m_nNameRef = static_cast<STRREF>(-1);
    SHORT m_nHitPoints = 0;
    SHORT m_nHappiness = 0;
    CResRef m_interactionDialog;
    CCharacterStatistics m_cGameStats;
    INT m_nSortMemorizedSpellsCalls = 0;
    // ---- end party ----
    // ---- creature record ----
    // The creature-file fields the stand-in models (read by the constructor from creature bytes
    // of at least CRE_HEADER_SIZE bytes that begin "CRE V1.0"; other bytes are only kept), and
    // the creature's side of the saved-game record. Marshal gives the kept bytes back with the
    // modelled fields written over them. The character record's fields that the stand-in does not
    // model are kept as the record that was applied last (m_savedCharacter) and written back.
    static constexpr DWORD CRE_HEADER_SIZE = 724;
    static constexpr DWORD CRE_SLOT_TABLE_SIZE = 80;
    // TRUE for creature-file bytes the stand-in accepts.
    static BOOL IsCreatureFile(const BYTE* pData, DWORD nSize);
    // Takes the modelled fields from m_aCreatureData (the constructor calls it for accepted bytes).
    void ReadCreatureFile();
    // A new creature-file image (the caller frees it with delete[]), its size and the facing.
    // A creature built without accepted bytes writes an empty creature: the header and an empty
    // item slot table.
    void Marshal(BYTE** ppData, DWORD* pnSize, WORD* pFacing);
    // Fills the character record from the creature and puts its creature image into the record's
    // data. bNotPlaced sets the not-placed flag.
    void MarshalSaveCharacter(CGameSaveCharacter* pRecord, BOOL bNotPlaced);
    // Applies a character record. As a party member (bParty) the creature loads its area, enters
    // it at its position (unless the record says it is not placed), joins the party at its
    // recorded position and is selected when the record says so; otherwise it only remembers
    // its area and position.
    void UnmarshalSaveCharacter(const CGameSaveCharacter* pRecord, BOOL bParty, BOOL bProgress);
    // The scripting name (the identity's name).
    CString GetScriptName() const { return m_typeAI.m_sName; }
    // Selection: the flag and the game's selection group, which stays in party order.
    void Select();
    void Unselect();

    static constexpr DWORD STATE_DEAD = 0x800;
    BOOL m_bCreatureFile = FALSE;
    // m_nNameRef (0x008) and m_nHitPoints (0x024) are the party block's; m_nGold (0x01C) is the
    // creature's own gold.
    DWORD m_nXP = 0;                                  // 0x018
    DWORD m_nGold = 0;                                // 0x01C
    DWORD m_dwState = 0;                              // 0x020
    SHORT m_nMaxHitPoints = 0;                        // 0x026
    CResRef m_portraitSmall;                          // 0x034
    CResRef m_portraitLarge;                          // 0x03C
    BYTE m_aLevels[3] = { 0, 0, 0 };                  // 0x234-0x236
    BOOL m_bSelected = FALSE;
    // The area named by the last record applied (the creature's remembered area).
    CResRef m_rememberedArea;
    CGameSaveCharacter m_savedCharacter;
    // ---- end creature record ----
    // ---- areas (selection and areas in memory) ----
    // TEMPORARY (replaced by issue 23): what the game object's selection, portraits and area
    // loading read and call on a creature.
    // The creature can be clicked only while this is above 0.
    LONG m_nVisibleCount = 1;
    // Recorded: "CGameSprite::PlaySoundSet <id> <type>", "CGameSprite::CacheSoundSetTexts <id>",
    // "CGameSprite::RenderPortrait <id> <x> <y> <cx> <cy> <pressed> <flag 1> <flag 2> <clip left> <top> <right>
    // <bottom> <double>".
    void PlaySoundSet(BYTE nSoundType, BOOL bFlag, LONG nArg1, LONG nArg2);
    void CacheSoundSetTexts();
    void RenderPortrait(const CPoint& pos, const CSize& size, BOOL bPressed, BOOL bFlag1, BOOL bFlag2,
        const CRect& rClip, BOOL bDoubleSize);
    // The name of the area the creature belongs to while it stands in none (a global creature
    // waiting for its area to load); the area's own name while it stands in one.
    CString GetCurrentAreaName() const;
    CString m_sCurrentArea;
    // ---- end areas ----
};
