// CGameSprite: a creature of the game world: every party member, non-player character, monster,
// summoned creature and creature copy.
//
// A creature is built from the bytes of a creature file. The registering constructor stamps its id
// into the game's object table before the file is read; when the table is full or the file is
// refused, construction stops: the id leaves the table again, m_id is INVALID_INDEX, the creature
// has no animation, and its creator deletes it and treats the creation as failed (IsValid answers
// FALSE). The default constructor builds an unregistered creature whose members have their
// constructed values; Reinitialize then fills it from the header parts of creature-file data (the
// temporary creature that a change of form reads statistics from).
//
// It holds the creature file's kept header (m_baseStats), three statistics records, the spell lists,
// the equipment, the quick buttons, its sounds, its animation, its visual effects, its markers, its
// path state and its session bookkeeping, in the order below. Behaviour lives in one file per aspect
// (game/creature/CGameSprite_*.cpp); each aspect declares its operations in its own block below.
//
// Threads: built, updated, walked, equipped and destroyed on the game-loop thread under the object
// table's THREAD_ASYNCH deny; drawn on the main thread under THREAD_SYNCH shares while the world
// lock is held. The path-search thread reaches m_currentSearchRequest only under the game's search
// lock.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "CAIObjectType.h"
#include "CAreaFile.h"
#include "CBounceList.h"
#include "CButtonData.h"
#include "CCharacterStatistics.h"
#include "CCreatureFileHeader.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CDerivedStats.h"
#include "CGameAIBase.h"
#include "CGameDialog.h"
#include "CGameEffectList.h"
#include "CGameObjectArray.h"
#include "CGameSaveCharacter.h"
#include "CGameSpriteDestMarker.h"
#include "CGameSpriteEquipment.h"
#include "CGameSpriteLastUpdate.h"
#include "CGameSpriteMarker.h"
#include "CResRef.h"
#include "CSound.h"
#include "CSpriteAnimation.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"
#include "afx/CRect.h"
#include "afx/CSize.h"
#include "afx/CString.h"

class CAIScript;
class CAITrigger;
class CGameEffect;
class COmnGame;
class CAnimationBase;
class CGameArea;
class CVisualEffect;
class CGameDoor;
class CGameObjectArray;
class CGameTrigger;
class CItem;
class CItemAbilityView;
class CParticleCloud;
class CProjectile;
class CSearchRequest;
class CSpell;
class CUIControlBase;
class CVariableHash;
class CVidMode;

class CGameSprite : public CGameAIBase {
public:
    // Equipment slots (CGameSpriteEquipment's numbers).
    static constexpr INT SLOT_AMULET = CGameSpriteEquipment::SLOT_AMULET;
    static constexpr INT SLOT_ARMOR = CGameSpriteEquipment::SLOT_ARMOR;
    static constexpr INT SLOT_BELT = CGameSpriteEquipment::SLOT_BELT;
    static constexpr INT SLOT_BOOTS = CGameSpriteEquipment::SLOT_BOOTS;
    static constexpr INT SLOT_CLOAK = CGameSpriteEquipment::SLOT_CLOAK;
    static constexpr INT SLOT_GAUNTLETS = CGameSpriteEquipment::SLOT_GAUNTLETS;
    static constexpr INT SLOT_HELMET = CGameSpriteEquipment::SLOT_HELMET;
    static constexpr INT SLOT_RING_LEFT = CGameSpriteEquipment::SLOT_RING_LEFT;
    static constexpr INT SLOT_RING_RIGHT = CGameSpriteEquipment::SLOT_RING_RIGHT;
    static constexpr INT SLOT_SHIELD = CGameSpriteEquipment::SLOT_SHIELD;
    static constexpr INT SLOT_FIST = CGameSpriteEquipment::SLOT_FIST;
    static constexpr INT SLOT_AMMO = CGameSpriteEquipment::SLOT_AMMO;
    static constexpr INT SLOT_MISC = CGameSpriteEquipment::SLOT_MISC;
    static constexpr INT SLOT_WEAPON = CGameSpriteEquipment::SLOT_WEAPON;
    static constexpr INT SLOT_COUNT = CGameSpriteEquipment::SLOT_COUNT;
    static constexpr INT COLOR_COUNT = CCreatureFileHeader::COLOR_COUNT;

    // Spell levels of the three kinds of spell lists.
    static constexpr INT PRIEST_LEVELS = 7;
    static constexpr INT MAGE_LEVELS = 9;
    static constexpr INT INNATE_LEVELS = 1;
    // Quick buttons.
    static constexpr INT NUM_QUICK_WEAPONS = 4;
    static constexpr INT NUM_QUICK_SPELLS = 3;
    static constexpr INT NUM_QUICK_ITEMS = 3;
    // Spell overlays drawn over the creature.
    static constexpr INT NUM_OVERLAYS = 6;
    static constexpr INT NUM_SOUND_SET = 100;
    static constexpr INT NUM_SAVE_ROLLS = 9;
    // Bytes of the two header parts: the kept header ends at 624, the whole header at 724.
    static constexpr LONG CRE_KEPT_END = 624;
    static constexpr LONG CRE_HEADER_SIZE = 724;
    // State bits of the kept header.
    static constexpr DWORD STATE_SLEEPING = 0x1;
    static constexpr DWORD STATE_FROZEN_DEATH = 0x40;
    static constexpr DWORD STATE_STONE_DEATH = 0x80;
    static constexpr DWORD STATE_FLAME_DEATH = 0x200;
    static constexpr DWORD STATE_DEAD = 0x800;
    // Flags word bits.
    static constexpr DWORD CREATURE_FLAG_NOT_PLACED = 0x4000;
    // Game ticks of an hour (15 × 60 × 5) and of a day.
    static constexpr DWORD ONE_HOUR = 4500;
    static constexpr DWORD ONE_DAY = 108000;
    // m_nExpiryTime of a creature that never expires.
    static constexpr DWORD EXPIRY_NEVER = 0xFFFFFFFF;
    // m_dwSchedule of a creature present at every hour.
    static constexpr DWORD SCHEDULE_ALWAYS = 0x7FFFFFFF;
    // Resources of the six overlay cells, and of the state icons.
    static const char* const OVERLAY_RESREFS[NUM_OVERLAYS];
    static constexpr const char* STATES_RESREF = "STATES";
    // Names of the class-ability checks.
    static const char* const INNATE_RESREFS[7];
    static const char* const CLASS_ABILITY_PREFIXES[2];
    static constexpr LONG STATE_ICON_SIZE = 13;

    // The queued path copies and their lengths (owned DWORD arrays; lengths stored as values).
    struct SPathQueue {
        CPtrList m_paths;
        CPtrList m_lengths;
    };
    // A spell overlay: drawn while active.
    struct SOverlay {
        BYTE m_bActive = 0;
        CVidCell m_cell;
    };

    // ---- construction, copy, destruction ----
    // A creature from creature-file bytes (not kept: the constructor copies what it needs) with the
    // area-entry values. See the class comment for a refusal. The default arguments are those of
    // every creator outside areas: not spawned, never expiring, no restriction, present at every
    // hour, no position, facing 0.
    CGameSprite(const BYTE* pCreature, LONG creatureSize, WORD bSpawned = 0, DWORD nExpiryTime = EXPIRY_NEVER,
        WORD nMoveRestrictDistance = 0, WORD nMoveRestrictDistanceToObject = 0, DWORD dwSchedule = SCHEDULE_ALWAYS,
        LONG x = -1, LONG y = -1, WORD direction = 0);
    // An unregistered creature with its members' constructed values and no animation (the second
    // construction path: Reinitialize fills it).
    CGameSprite();
    ~CGameSprite() override;
    CGameSprite(const CGameSprite&) = delete;
    CGameSprite& operator=(const CGameSprite&) = delete;

    // FALSE when construction stopped (table full or data refused): the creator deletes it.
    BOOL IsValid() const { return m_id != CGameObjectArray::INVALID_INDEX && m_animation.m_animation != NULL; }
    // Fills an unregistered creature from the two header parts of creature-file data. Data of
    // fewer than 725 bytes is refused (one log line): zero statistics, FALSE.
    BOOL Reinitialize(const BYTE* pCreature, LONG creatureSize);
    // A new creature built from this one's marshalled data (NULL when that fails).
    CGameSprite* Copy(BOOL bItemsUndroppable, BOOL bKeepAllItems);
    // Stores the creature file's resref; its first character goes to m_cFirstResRefChar unless '*'.
    void SetResRef(const CResRef& resRef);
    const CResRef& GetResRef() const { return m_resRef; }
    // Enters an area at an explicit position (another machine adds the creature). The caller has
    // put the creature into the area's vertical list of listType itself: listPos is its node there
    // (null while it has none), kept as the creature's list position so that leaving the area takes
    // it out again.
    CGameSprite* PlaceInArea(
        CGameArea* pArea, LONG x, LONG y, LONG z, BYTE listType, POSITION listPos, BYTE flag);
    // The look of the state word (dead, sleeping, flame, stone and frozen death).
    void ApplyInitialStateLook();
    // Blood type 7: a particle cloud; any other type: the sprite effect of that type.
    void StartBloodEffect(LONG ignored, WORD amount, WORD bloodType);
    // The constitution hit-point bonus (at construction and Reinitialize).
    void ApplyConHPBonus();
    // The seven colours of the kept header: 255 becomes 0; 200 and above are looked up in
    // "RandColr" (a random row of the column headed by the value, or the table's default).
    void ApplyRandomColors();
    // The statistics in use: m_derivedStats while m_bStatsReady is set, m_tempStats otherwise.
    CDerivedStats* GetActiveStats() { return m_bStatsReady ? &m_derivedStats : &m_tempStats; }
    void SetRemoveFromArea(BOOL bRemove) { m_bRemoveFromArea = bRemove; }
    void SetKit(DWORD nKit) { m_baseStats.SetKit(nKit); }
    // The animation id and colour values of the kept header, and the animation (may be NULL).
    DWORD GetAnimationId() const { return m_baseStats.m_animationType; }
    const BYTE* GetColorRangeValues() const { return m_baseStats.m_colors; }
    CAnimationBase* GetAnimation() const { return m_animation.m_animation; }
    // The live AI type, kept beside the current (m_typeAI) and the start (m_typeAIPersistent) types.
    const CAIObjectType& GetLiveTypeAI() const { return m_typeAIOriginal; }
    // Takes the animation (deleting the one held).
    void SetAnimation(CAnimationBase* pAnimation) { m_animation.SetAnimation(pAnimation); }
    // Whether the creature is present at the hour of the world time.
    static BOOL IsScheduledAt(DWORD dwSchedule, DWORD nWorldTime);

    // Test hook: when set, StartSpriteEffect, UpdateButtonArray and SetModalState pass it one
    // line on entry naming the call, the creature's id and the arguments
    // ("CGameSprite::SetModalState 12 1 0"), so that the effect, item and action-bar tests can see
    // the calls other code makes. Production code never sets it; called on the caller's thread.
    static void (*s_pfnTrace)(const char* szLine);

    // ---- sounds, overlays, sprite effects and the tooltip ----
    // The creature's services: sound channels, overlays, sound-set texts.
    void SetSoundChannels();
    void UpdateOverlays();
    void CacheSoundSetTexts();
    // Speaks a line of sound type 1 to 44 (CGameSprite_SoundSet.cpp): bShowText shows its text,
    // bSetSpeakingTime makes the creature count as speaking for the sound's length, bForce
    // ignores the selection and order sound frequencies.
    void PlaySoundSet(BYTE nSoundType, BOOL bShowText = FALSE, BOOL bSetSpeakingTime = FALSE, BOOL bForce = FALSE);
    void StartSpriteEffect(BYTE nEffectType, BYTE nBloodType, BYTE nArg);
    // Shows the creature's tooltip: its name with hit points or health (CGameSprite_Selection.cpp).
    void GetTooltip(CUIControlBase* pControl);
    // TRUE: IsControllable answers TRUE for any creature (tests of the selection code).
    BOOL m_bControllable = TRUE;
    // ---- end sounds, overlays, sprite effects and the tooltip ----

    // ---- statistics, effect intake, action slots and walking ----
    // Names kept from the creature core: m_bStatsReady is the statistics-valid flag (FALSE while a
    // rebuild runs: readers then take m_tempStats, the copy of the previous statistics),
    // m_bRefreshStats forces the next rebuild, m_nStatsRefreshPending counts the requests that
    // arrived during a pass, m_equipedEffects holds the effects of worn items, m_targetId is the
    // target whose selection marker is hidden while it is the target, and m_nLastSelectedWeapon
    // and m_nLastSelectedWeaponAbility are the wielded slot and ability an action started with.
    //
    // Statistics (CGameSprite_Stats.cpp). Keeps m_derivedStats in step with the creature record
    // and both effect lists: the interval work (regeneration, the interval rolls, encumbrance) runs
    // once per 15 AI ticks, phased by the id, or when forced; the rebuild only when an effect list
    // asks for a pass, something forced it or the carried weight changed. A call made while a pass
    // of the same creature runs only counts a request (served by up to six further passes). FALSE
    // when this machine may not update the creature; otherwise the last rebuild's result (TRUE
    // without one).
    BOOL UpdateEffectsAndStats();
    // Reloads the statistics from the record, then runs both effect lists into m_bonusStats and
    // adds it, repeated while a list asks for another pass; the AND of the lists' results.
    BOOL RebuildDerivedStats();
    // An effect of either list is due (the timed list asked first).
    BOOL NeedsEffectPass();
    // One step of nTicks of every periodic effect object: the creature's own, then those of its
    // derived statistics (finished ones are removed); always TRUE.
    BOOL ProcessPersistentEffects(LONG nTicks);
    // Deletes the periodic effect objects (destruction).
    void ClearPersistentEffects();
    // Effect intake (CGameSprite_EffectIntake.cpp). The creature takes the effect in every case:
    // filed or deleted. nList 1 files it in m_timedEffects unless its timing is the equipped one
    // (2); any other list, and the equipped timing, file it in m_equipedEffects. bIgnoreVerdict
    // files a refused effect too (its hostile triggers and feedback still happen); bRefresh runs
    // its first timing step at once (an effect done by then is deleted, never filed) and asks for
    // the statistics refresh (at once while the world clock is stopped). Every call is recorded
    // in m_aAddEffectCalls.
    void AddEffect(CGameEffect* pEffect, BYTE nList, BOOL bIgnoreVerdict, BOOL bRefresh) override;
    // The creature's own veto: no death effect (13) while stat 83 is above 0; only effect 212
    // while the creature is inactive.
    BOOL AcceptsEffect(CGameEffect* pEffect);
    // Action slots (CGameSprite_CurrentAction.cpp). SetCurrAction makes the action current and
    // resets the per-action state below; a new action other than 0 starts the walking counter at
    // 0 to 7 (lower for a lucky creature).
    void SetCurrAction(const CAIAction& action) override;
    // The creature's current target: its selection marker is hidden while it is the target (NULL
    // clears it).
    void SetTarget(CGameObject* pTarget) override;
    // Empties the queue, the triggers and the current action; bStand also stands the creature
    // (sequence 6) unless it lies, dies, sleeps, twitches or is in the top list.
    void ClearAllActions() override;
    void ClearAllActions(BOOL bStand);
    // The current action's target held with a share (the caller gives it back with
    // ReleaseObjectShare), or NULL; a creature immune to this creature's type, or inactive, is
    // refused.
    CGameObject* GetCurrentActionTarget();
    // Gives back a share or a deny of the object (THREAD_ASYNCH, no time-out); NULL does nothing
    // (the share form then answers 0).
    LONG ReleaseObjectShare(CGameObject* pObject);
    void ReleaseObjectDeny(CGameObject* pObject);
    // Ends a conversation action (the empty action becomes current) and stops the walk.
    void StopDialogAction();
    // Walking (CGameSprite_Move.cpp). Each answers ACTION_DONE once the creature is within reach
    // (the caller goes on in the same pass), ACTION_ERROR when the move cannot be made, and
    // otherwise the walking state, which the caller returns as its own. A followed object or
    // leader gets at most one new path request per 8 passes.
    SHORT MoveToObject(CGameObject* pTarget);
    SHORT WalkToPoint(const CPoint& destination);
    // Handler of the point moves (23, 90, 207, 239, 297): a walk that ended short is retried after
    // a wait of 1 to 8 passes, at most four times.
    SHORT MoveToPoint();
    // Handler of 215: holds a formation place beside the leader.
    SHORT KeepFormation(CGameObject* pLeader);
    // ---- instant moves, flight, guarding, wandering (CGameSprite_Jump/_Flee/_Guard/_Wander.cpp) ----
    // Puts the creature at once on the point of its area: off the search map, onto the nearest
    // open cell (the point itself when its cell is open or statistic 75 is set, else the corner of
    // the cell found), back on the search map, its sight and ready sound moved along. bSendUpdate
    // announces it (when controlled here), bKeepMoving leaves a walk and its request alone unless
    // the creature moves, bCancelBump ends a push-aside. ACTION_ERROR in no area (nothing changes),
    // else ACTION_DONE.
    SHORT JumpToPoint(LONG x, LONG y, BOOL bSendUpdate, BOOL bKeepMoving, BOOL bCancelBump);
    // Handler of 48: the jump to the action's point; the party's first character sends it on to
    // every familiar.
    SHORT JumpToPointAction();
    // Handler of 29 and 184: runs from the object for the specific id's passes (+1), to the
    // nearest exit first when outside the party, swinging at enemies in melee reach.
    SHORT RunAwayFrom(CGameObject* pObject);
    // Handler of 27: holds the action's point within specific id / 16 cells and fights the
    // nearest visible enemy; of 87: stays near the object and turns on its or its own attacker.
    SHORT GuardPoint();
    SHORT ProtectObject(CGameObject* pProtected);
    // The wielded item, demanded (the caller releases it), when its selected ability is a melee
    // or ranged weapon that is not drained; else NULL (nothing held). ability is the ability then.
    CItem* DemandMeleeWeapon(CItemAbilityView& ability);
    // Handlers of 85 and 130 (random walks and turns while on screen), 200 (wandering within
    // m_nMoveRestrictDistance, the wander radius, of m_homePoint), 47
    // (following at a cell offset), 84 and 206 (facing the specific id), 229 (facing the target)
    // and 88 (a move that the party group follows in formation: m_bGroupPathPending is
    // m_bFormationMovePending, m_nGroupPathArg m_nPendingFormation).
    SHORT RandomWalk();
    SHORT Wander();
    SHORT FollowAtOffset(CGameObject* pLeader);
    SHORT FaceDirection();
    SHORT FaceObject(CGameObject* pTarget);
    SHORT FormationMoveToPoint();
    // Passes counted by the flight (not reset by a new flight, only when its time ran out).
    SHORT m_runAwayTimer = 0;
    // Frees the paths of m_pathQueue and empties both of its lists.
    void ClearPathQueue();
    // The backstab multiplier and the lay-on-hands amount by the rule tables (statistics 56, 57).
    BYTE GetBackstabMultiplier();
    BYTE GetLayOnHandsAmount();
    // The turning level: a paladin's level less 2 (at least 0), else the priest level
    // (CGameSprite_Levels.cpp).
    BYTE GetTurnUndeadLevel();
    // ---- animation actions, formation wait, wander moves, drops by name (CGameSprite_AnimationActions.cpp,
    // CGameSprite_Wander.cpp) ----
    // Each changes the sequence only through CMessageSetSequence to itself, so that every machine
    // shows it. Action 38 swings in the rhythm of the attack round until the round ends, 339 makes
    // one swing (its specific id marks the swing); 39 flinches (sequence 4) until the hit sequence
    // ended (m_bHitSequenceDone, also called m_bSequenceEnded); 40 and 290 lie down (5) for as many
    // passes as the specific id counts, speaking sound type 13 on the first, and get up (1).
    SHORT PlayAttackAnimation();
    SHORT PlayDamageAnimation();
    SHORT PlayDeadSequence();
    // Passes of PlayDamageAnimation.
    SHORT m_nAnimationPasses = 0;
    // Action 99: ACTION_INTERRUPTABLE until m_bFormationMoveSignal is set; it is cleared then and
    // the action is done.
    SHORT WaitForFormationMove();
    // Action 100: a fresh 100 queued first, the facing snapped to the nearest of 0, 4, 8, 12, then
    // up to 1000 seeded tries of a straight or curved move (curvature 0-4, side +1/-1, length
    // 128-1023) that stays inside the area; the found move goes in front as action 101 (side in
    // the target's EA byte, curvature in its GENERAL byte, length as the first number). When every
    // try leaves the area the creature jumps to the last candidate pulled 10 pixels inside.
    // ACTION_DONE.
    SHORT PlanWanderMove();
    // The end point of one wander move from pos with facing f (0, 4, 8 or 12): the arithmetic that
    // StartScriptedMove walks. FALSE for any other facing.
    static BOOL WanderMoveEnd(const CPoint& pos, SHORT nFacing, LONG nCurve, LONG nSide, LONG nLength, CPoint& end);
    // TRUE when the whole of that move stays inside a width x height area: a straight move whose
    // end is inside, or an arc whose points (16 a quarter turn, the end among them) are all
    // inside. An arc of one to four quarter turns bulges up to its radius beyond the line between
    // its ends, so an end inside is not enough to keep the walker inside the area.
    static BOOL WanderMoveInside(const CPoint& pos, SHORT nFacing, LONG nCurve, LONG nSide, LONG nLength, LONG nWidth,
        LONG nHeight);
    // Action 101: StartScriptedMove (also called StartWanderMove) on the first pass; later passes
    // ACTION_NORMAL until the sequence is 7 again, then bit 31 of the creature flags is cleared
    // and the action is done.
    SHORT WanderMove();
    // Action 9: the item named by the action's first string dropped from its slot or out of the
    // first bag holding it. ACTION_FAILED when the creature has none of it.
    SHORT DropItemByName();
    // The slot's item into the ground pile at the creature's cell when droppable (ITM flag 0x4, not
    // own flag 0x8; never the fist), the fist wielded when it was the weapon or the launcher of
    // the wielded ammunition. ACTION_FAILED for slot -1 (or outside 0-38) or without a pile that
    // can be held; ACTION_DONE otherwise, also when nothing was dropped.
    SHORT DropItemFromSlot(SHORT nSlot);
    // An item that belongs to nobody into the ground pile when droppable: the pile owns it then
    // and *pbPlaced is TRUE; otherwise the caller keeps it. ACTION_FAILED for NULL or without a
    // pile; ACTION_DONE otherwise.
    SHORT DropItemObject(CItem* pItem, BOOL* pbPlaced = nullptr);
    // ---- end animation actions, formation wait, wander moves, drops by name ----
    // ---- replacement and borrowed looks (CGameSprite_Replace.cpp) ----
    // Actions 194 and 219: a creature of the resource named by the first string takes this one's
    // place (expiry, movement limits, schedule, start point, facing, hit points and a copy of every
    // timed effect), built and placed under the table's deny; a creature outside the party is
    // flagged for removal first. 194 also shows three spell-hit visuals on the new creature.
    // ACTION_FAILED for an unknown resource, ACTION_INTERRUPTABLE when the new creature cannot
    // be made or held (a creature made but not held is deleted again), else ACTION_DONE.
    SHORT ChangeAnimation();
    // Actions 270 and 285 (also called CopyAnimation): the target's animation (270 the one it shows
    // now, 285 its record's), its record colours, its name and name texts; the other machines get
    // the animation in this creature's own colours. ACTION_FAILED without a target.
    SHORT CopyTargetAppearance(CGameSprite* pTarget);
    // ---- end replacement and borrowed looks ----
    // Burrowing (action 129, also called Hide, and the walk of animation 0x3000) and coming up
    // (action 128, also called Unhide) (CGameSprite_Burrow.cpp): ACTION_DONE once the animation's
    // IsEmerged (also called IsAboveGround) answers FALSE / TRUE; meanwhile sequence 15 / 14 is
    // asked for in a message to itself (not again while it is current) and ACTION_NORMAL.
    SHORT Burrow();
    SHORT Emerge();
    // A step of length 15 from the creature towards target, which is not its own position.
    void GetStepTowards(CPoint* pStep, const CPoint& target) const;
    // The destination marker of the action; next is the queue position of the action after it
    // (none at the queue's end): a chain of moves shows the last one's destination, guarding its
    // point, a chain ending in facing none.
    void SetDestinationMarker(CAIAction* pAction, POSITION next);
    // Clears the disabling states (sleep, hold, stun, panic, berserk, charm, blindness, confusion,
    // stats 58 and 70, the creature-type entries, undetectability) while the party dies, the world
    // screen's hold runs out or a party member takes an area exit; -1 for a creature outside the
    // party (CGameSprite_Upkeep.cpp).
    SHORT ClearDisablingStates();

    // Statistics members.
    BOOL m_bFirstStatsRefresh = TRUE;
    BOOL m_bFrozenByCountdown = FALSE;
    // The creature's own periodic objects (burning deaths, colour pulses).
    CPersistentEffectVisualList m_persistentVisualEffects;
    BYTE m_nPercentRoll1 = 0;
    BYTE m_nPercentRoll2 = 0;
    BYTE m_nRoll20A = 0;
    BYTE m_nRoll20B = 0;
    DWORD m_nLastRegenerationTime = 0;
    DWORD m_nLastWeight = 0;
    // What the previous pass left: the movement rate, the state word and the spell-level records.
    BOOL m_bStatsSnapshotTaken = FALSE;
    BYTE m_snapshotMovementRate = 0;
    DWORD m_snapshotState = 0;
    CCreatureFileMemorizedSpellLevel m_snapshotMageLevels[MAGE_LEVELS];
    CCreatureFileMemorizedSpellLevel m_snapshotPriestLevels[PRIEST_LEVELS];
    // A rebuild of the running call changed the creature-type immunity list.
    BOOL m_bImmunityListChanged = FALSE;
    // Calls of UpdateEffectsAndStats (counted for tests).
    INT m_nUpdateEffectsAndStatsCalls = 0;
    // The action id last announced to the other machines.
    SHORT m_nAnnouncedAction = 0;
    // Walking members: the goal of the last path request ((-1, -1) after a new action), whether
    // it was requested, the pass counter of the followers, the passes with the target in another
    // area, the passes toward an unchanged point goal, and the home point that a completed move
    // sets.
    CPoint m_ptGoal = CPoint(-1, -1);
    BOOL m_bGoalRequested = FALSE;
    SHORT m_nMovePasses = 0;
    LONG m_nOtherAreaPasses = 0;
    LONG m_nRepathPasses = 0;
    CPoint m_homePoint = CPoint(-1, -1);
    // Per-action state that a new action resets; the attack, casting, feedback, item-use, travel
    // and conversation handlers keep it.
    BOOL m_bSwinging = FALSE;
    BYTE m_bSwingNow = FALSE;
    BOOL m_bOffHandSwing = FALSE;
    SHORT m_nApproachCounter = 0;
    BOOL m_bCastStarted = FALSE;
    BOOL m_bCastingEffectsStarted = FALSE;
    BOOL m_bFeedback14Shown = FALSE;
    BOOL m_bFeedback15Shown = FALSE;
    LONG m_dialogStartStatus = 0;
    BOOL m_bWaitingForAreaMove = FALSE;
    LONG m_nIdleTicks = 0;
    CSpell* m_pCurrentSpell = nullptr; // owned
    CProjectile* m_pPendingProjectile = nullptr; // owned
    CItem* m_pUseItem = nullptr; // not owned: it points into the equipment
    // ---- end statistics, effect intake, action slots and walking ----

    // ---- AI pass, action dispatch, script run and predicates ----
    // The creature's AI pass (CGameSprite_AI.cpp), its action dispatch (CGameSprite_Dispatch.cpp),
    // its reactions to new triggers and its script run (CGameSprite_Scripts.cpp), and the small
    // questions other code asks of it (CGameSprite_Queries.cpp). Game-loop thread, under the
    // creature's deny, except where a line says otherwise.
    // Names kept from the landed code: the order countdown is m_nPlayerOrderTimer; the dialog
    // wait's countdown, target and may-wait byte are m_nDialogWait, m_idDialogWaitTalker and
    // m_bInterruptible; the three activity flags are m_bScheduled (the hour's schedule),
    // m_bEnabled (AI active) and m_bActive; the AI clock is m_nUpdateTicks; the last action state
    // is m_nLastActionResult; the creature flags are m_baseStats.m_flags.

    // One AI pass: the one-off set-ups, the counters, the per-pass checks, the statistics refresh,
    // the script run when due and one step of the current action (only "Instant" actions while
    // the world clock stands).
    void ProcessAI() override;
    // One step of the current action and what its state asks for; with bIdleSequence an idle
    // creature may take a ready or standing sequence. Answers whether the step reached the
    // dispatch (a dead or sleeping creature's action missing from "ACTSLEEP" does not).
    BOOL RunCurrentAction(BOOL bIdleSequence);
    // One step of the current action by its id; answers the action state (ACTION_NORMAL,
    // ACTION_INTERRUPTABLE, ACTION_DONE, ACTION_FAILED) and keeps it in m_nLastActionResult.
    SHORT ExecuteAction() override;
    // The shared trigger pass, then one reaction to each new trigger 2, 32, 74, 75 and 204.
    void ProcessPendingTriggers() override;
    // The script run the scheduler asks for; bArg goes to ProcessScripts unchanged.
    virtual void RunScripts(BOOL bArg);
    // The counter advance of the pass: passes, the AI clock (state bits 0x8000 and 0x10000) and
    // the order and dialog-wait countdowns.
    void AdvanceAICounters();

    // Whether the local player may give the creature orders (bIgnoreOwner: whoever controls it).
    BOOL IsControllable(BOOL bIgnoreOwner = FALSE);
    // The dead bit of the statistics in use is clear.
    BOOL IsAlive();
    // Out of control in a way that blocks saving: state 0x80000000 or 0x4, or berserk while the
    // berserk-active flag is set.
    BOOL IsOutOfControl();
    // The kit value: a "KitList" kit (bit 0x4000 and a row) reads column 6 of its row; any other
    // kit word is returned as it stands.
    DWORD GetKit() const;
    // The creature specialises in the mage school (1 to 9): its kit value has bit 0x40 << (school
    // - 1). FALSE for any other school number.
    BOOL HasSchoolKit(BYTE nSchool) const;
    // Plays the sound at the creature on channel 14 and has the peers play it too.
    void PlaySoundResRef(const CResRef& sound);
    // The creature's long-name reference; -(party slot) - 2 (slot 0 outside the party) for a
    // creature without one (-1) and for a party member with a name of its own.
    LONG GetNameRef();
    // The local feedback line: the text's sound at the creature, a non-empty text in this
    // machine's message window.
    void DisplayTextRef(LONG nameRef, STRREF strRef, COLORREF nameColor, COLORREF textColor);

    // The one-off steps of the first pass are done.
    BOOL m_bFirstPassDone = FALSE;
    // The item in hand of a session's creature record has gone back onto the inventory cursor.
    BOOL m_bCursorItemHandled = FALSE;
    // Passes on the empty action (action 0), and the last action id other than 3 that ran.
    SHORT m_nLastActionId = 0;
    // Dialog-wait passes (CMessageSetDialogWait): counted down while the clock runs.
    SHORT m_nDialogWaitTicks = 0;
    // Script hold passes (action 182): counted down while the clock runs; gates the script run.
    LONG m_nScriptHold = 0;
    // Set and cleared by the morale break and recovery.
    BOOL m_bMoraleBroken = FALSE;
    // The hit points at the last morale step (-1: not taken yet, the current hit points count).
    LONG m_nMoraleHitPoints = -1;
    // The value trigger 204 carried last.
    LONG m_nTrigger204Value = 0;
    // Casting progress in passes (-1 idle) and whether the cast has started; attack progress in
    // passes (-2 idle). Advanced by RunCurrentAction.
    SHORT m_castCounter = -1;
    SHORT m_nSwingCounter = -2;
    // Set by the damage and sleep effects, cleared after every action step.
    BOOL m_bHitThisPass = FALSE;
    // While set, an idle creature keeps its sequence.
    BYTE m_bKeepSequence = 0;
    // Feedback state: the once-only notices 14 and 15 and their countdowns, the damage-feedback
    // countdown, and the feedback kept back during a conversation (CDeferredFeedback*, owned),
    // replayed by the pass once it ends.
    LONG m_nFeedback14Countdown = 0;
    LONG m_nFeedback15Countdown = 0;
    SHORT m_nDamageFeedbackCountdown = 0;
    CPtrList m_deferredFeedback;

    // ---- per-pass services, modal actions, status triggers, periodic checks, the rebuild and the
    // fall (CGameSprite_PassServices.cpp, _Modal.cpp, _StatusTriggers.cpp, _Periodic.cpp,
    // _Rebuild.cpp, _Fall.cpp) ----
    // Names kept from the landed code: the destination marker is m_ptTarget's point and the marker
    // lock its shown flag (set by the formation moves); the hidden-marker target is m_targetId;
    // the walking step is m_posStep toward m_posNodeTarget; the leaving byte is m_bEscapingArea
    // and the remembered action id m_nMessageActionId; the talk count is m_nTimesTalkedTo, the
    // saved values m_scriptValues, the interaction partner m_typeAIRemembered, the trigger-204
    // value m_nTrigger204Value; the AI update mask is m_nUpdateMask; the creature-update flag is
    // m_bSpriteUpdatePending; the colour flags are m_bColorRangesDirty, m_bColorEffectsDirty and
    // m_bAppearanceDirty; the forced-panic mode is m_bPanicking; the hide cooldown is
    // m_nStealthWaitTicks.
    //
    // The marker of the action at the queue position before next (next: the position of the
    // action that follows it, or none); UpdateMarkers also shows again the selection marker this
    // creature hid on its target, for moves and guarding, while the marker lock is clear.
    void UpdateMarkers(CAIAction* pAction, POSITION posNext);
    // The walking speed of a cut scene (9 for party members, else the animation's own), and back.
    void UpdateCutSceneSpeed();
    // The per-tick step toward the next path point at a speed (bRound: the length rounded).
    void RecomputeWalkStep(BYTE nSpeed, BOOL bRound);
    // TRUE while the creature may go on waiting for a dialog; otherwise the wait ends.
    BOOL CheckDialogWait();
    // Once per game hour: worn items whose wear hour has come are replaced or go. A wear value of
    // 1 to 254 (no hour) never expires and is logged once.
    void CheckItemExpiry();
    // Every 100 ticks (phased by the id): the berserk effect (247) while its statistic asks.
    void CheckPeriodicStatEffect();
    // A puppet keeps its master hidden or held, and a dead puppet leaves.
    void CheckPuppetMaster();
    // Every 100 ticks of the AI clock: party members look for secret doors, then the modal action.
    void ProcessModalAction();
    void ModalBattleSong(COmnGame& game, DWORD nGameTime);
    void ModalSearch(COmnGame& game);
    void ModalHide(DWORD nGameTime);
    void ModalTurnUndead(COmnGame& game);
    // A new effect of an opcode from this creature, aimed at target; given as a message.
    CGameEffect* MakeModalEffect(WORD nOpcode, LONG nParam1, LONG nParam2, DWORD nTiming, DWORD nDuration,
        const CPoint& target, const char* szResource, BYTE nProbabilityHigh);
    void SendModalEffect(LONG idTarget, CGameEffect* pEffect);
    // Whether a berserk creature has an enemy in sight (m_bBerserkActive).
    void UpdateBerserk();
    // A party member's occasional remark about its happiness.
    void CheckHappinessRemark();
    // The point 3 x distance search cells back from a path's end, in area pixels; the path's last
    // node moves there (or goes, when the distance ends on a node and more than three remain);
    // *pbTooShort when the path ends first. A path of fewer than two nodes, or with a segment
    // between equal cells, answers its last node, too short.
    CPoint* FindPointBackAlongPath(CPoint* pResult, LONG** ppPath, INT* pnNodes, SHORT distance, BYTE* pbTooShort);
    // The 18 status triggers of a creature; other ids go to the scripted-object base.
    BOOL EvaluateStatusTrigger(const CAITrigger& trigger) override;
    // The wielded item's wielded ability can be used (its item, range and type when asked).
    BOOL IsWieldedWeaponUsable(CItem** ppItem, WORD* pnRange, BYTE* pnType);
    // The trigger's cause is within the wielded weapon's reach and in sight.
    BOOL IsWithinWeaponReach(const CAITrigger& trigger);
    // Some memorised spell is ready (priest, mage, then innate lists).
    BOOL HasMemorizedSpellReady();
    // The rebuild step of the statistics refresh and everything that follows from it.
    BOOL RebuildStatistics();
    void RebuildAnimation();
    void RebuildOrders();
    void RebuildAfterBonuses();
    static DWORD RebuildWorldFreeze(LONG* pExemptId);
    void TakeStatsSnapshot();
    // Tells the area's visibility map to track the creature or drop it.
    void UpdateVisibility(BOOL bAdd);
    // Attaches a VVC (else BAM) animation to the creature's one attached visual effect, made
    // when it has none (CGameSprite_VisualEffect.cpp); an animation already there restarts. On the
    // controlling machine each new animation is announced once (CMessageAttachVisualEffect).
    // Nothing without an area or for a name that is neither a VVC nor a BAM.
    void AttachVisualEffect(const CResRef& res);
    // The attached visual effect taken exclusively (retried while busy), or null: none, gone, or
    // not a visual effect any more. Give it back with GiveBackAttachedEffect.
    CVisualEffect* TakeAttachedEffect();
    void GiveBackAttachedEffect();
    // Drops one animation from the attached visual effect (CVisualEffect::RemoveVidCell with the
    // name and match kind, under exclusive access); nothing without one.
    void RemoveAttachedVidCell(const CResRef& name, BYTE nMatch);
    // The fall check (0xFFFF: the creature's own reputation, statistic 48), then FinishStatistics.
    void ApplyAbilityBonuses();
    // A paladin or ranger whose reputation (tenths) is below 7 falls.
    void CheckForFall(WORD nReputation);
    // FALSE (and the item identified) while the wielded item is cursed.
    BOOL CanSwitchWeapon();
    BYTE m_nSavedMoveSpeed = 0;
    BOOL m_bSavedMoveSpeed = FALSE;
    LONG m_nItemCheckCountdown = 0;
    BOOL m_bWearWarningLogged = FALSE;
    BYTE m_bForceRemark = 0;
    DWORD m_nModalTicks = 0;
    BOOL m_bModalHidden = FALSE;
    BOOL m_bAnimationChanged = FALSE;
    BOOL m_bAnimationRunning = TRUE;
    BOOL m_bCharacterChanged = FALSE;
    BOOL m_bFatigueIconShown = FALSE;
    INT m_nSentColorEffects = 0;
    INT m_nSentColorRanges = 0;
    INT m_nSentWeaponImmunities = 0;
    // ---- end per-pass services ----

    // The morale check (CGameSprite_Queries.cpp) and the fatigue check (CGameSprite_State.cpp).
    BOOL CheckMorale();
    void CheckFatigue();
    // ---- per-tick upkeep (CGameSprite_Upkeep.cpp) and state-driven actions
    // (CGameSprite_StateActions.cpp) ----
    // Game-loop thread, inside the creature's update (under its deny). Names kept from the landed
    // code: the dialog wait countdown and partner are m_nDialogWait and m_idDialogWaitTalker, the
    // dialog wait counter m_nDialogWaitTicks, the command wait m_nPlayerOrderTimer, the script hold
    // m_bScriptsSuspended, the rest script slot m_pDreamScript, the hit-point text id
    // m_lFloatingTextId, the effects-changed flag m_bRefreshStats, the post-death countdown
    // m_nDeathRefreshCount, the vertical-motion flag m_bPendingRemoteUpdate, the morale-failure
    // flag m_bMoraleBroken, the executing flag m_bInExecuteAction; the script-pass counters are
    // m_nScriptPasses (passes), m_nSkippedPasses (postponements), m_nTriggerPasses (post-trigger
    // countdown) and m_bNewTrigger (a trigger arrived). Other names of these operations:
    // UpdateDeadState was ProcessDeath, CheckRestScript LoadPlayer1Script, UpdateArenaVisibility
    // UpdateVisibilityMap, SendSpriteUpdate BroadcastPosition, UpdateContingencyTimer
    // ProcessContingencies, StartMoraleFailure MoraleBreak, EndMoraleFailure MoraleRecover,
    // CheckStateActions CheckStatusHold, UpdateScriptPass ScheduleScripts, CheckDialogWaitTriggers
    // DropDialogWait, CheckIdle TakeNextActionIfIdle; UpdateSleepState keeps the creature in the
    // back list while it sleeps (the list upkeep that ran after the statistics refresh).
    //
    // The hit points "cur/max" over a party member's head (the "HP Over Head" option unless
    // bForce; another player's creature only for the host or permission 3 or 6, never in an arena
    // game); a new text lasts nTime ticks, a renewed one nRefreshTime.
    void ShowHitPointText(BOOL bForce, LONG nTime, LONG nRefreshTime);
    // Base state bit 0x80000 disables an enabled creature outside the party once; the first party
    // member gets the rest script "PLAYER1D".
    void CheckRestScript();
    // In a cut scene (input mode 0x1016E) creatures of GENDER 8 or 10-18 leave their area.
    void CheckExtraDestruction();
    // Arena games: the visibility map tracks the creatures controlled here; allegiances of other
    // machines' creatures become 253 and back.
    void UpdateArenaVisibility();
    // The death sequence 9, the post-death countdown; a dead creature in no area only rebuilds its
    // statistics and runs its instant actions (TRUE: the update ends).
    BOOL UpdateDeadState();
    // The dialog wait countdown ends when the first pending trigger is 2 or 32.
    void CheckDialogWaitTriggers();
    // On the empty action the next queued one becomes current; with none the script hold and the
    // dialog wait counter end.
    void CheckIdle();
    // The periodic snapshot for the other machines (party members every 16 passes, in cut scenes
    // every 32, else every 2048); a party member standing still is put down at its own point.
    void SendSpriteUpdate();
    // The contingency countdown, and the contingency checks when it is out.
    void UpdateContingencyTimer();
    // A sleeping creature lies in the back list in sequence 16; a waking one gets up (sequence 1).
    void UpdateSleepState();
    // Runs the current "Instant" action and those behind it while each ends at once (in a session
    // 110 is not instant; at most MAX_INSTANT_STEPS in one tick); with bTakeNext a current action
    // that is not "Instant" gives way to the next queued one.
    void RunInstantActions(BOOL bTakeNext);
    // Morale breaks: the creature wanders (d100 below 10), runs (10-89) or goes berserk, once until
    // EndMoraleFailure, which stops it and ends the panic.
    void StartMoraleFailure();
    void EndMoraleFailure();
    // Berserk, feeblemind, confusion and charm force their actions; when the state goes the empty
    // action is forced once. TRUE when a state forced (or kept) an action this update.
    BOOL CheckStateActions();
    // Every 16 passes (phased by the id, or at once when a forced pass is asked for) the scripts
    // run unless postponed (a busy off-screen creature 15 times, a charmed one 5); a dead creature
    // gets one last pass.
    void UpdateScriptPass();
    // A replaced escape-area action with an area name completes the escape at once; a replaced
    // action 40 stands the creature up.
    void OnActionReplaced(const CAIAction& oldAction) override;
    // The death-animation request (1 after construction), the states-cleared flag and the
    // forced-action flag.
    BOOL m_bDeathAnimationRequest = TRUE;
    BOOL m_bStatesCleared = FALSE;
    BOOL m_bForcedAction = FALSE;
    // The scripts ran at least once (a dead creature then gets one last pass).
    BOOL m_bScriptsRan = FALSE;
    // ---- end per-tick upkeep and state-driven actions ----
    // The sound of one weapon swing (CGameSprite_Burrow.cpp), played at the creature on its area:
    // nothing while silenced; a monster's natural weapon its own sound on channel 13; else by the
    // item type of the launcher (or the weapon) "SWI_" with a code and a random letter, or the
    // sound-set attack line of the sequence last handed to the animation.
    void PlaySwingSound(CItem* pWeapon, CItem* pLauncher);
    // PlaySwingSound's choice (the same draws): FALSE when no sound is played, else the sound's
    // name and channel.
    BOOL ChooseSwingSound(CItem* pWeapon, CItem* pLauncher, CString& sSound, INT& nChannel);

    // ---- end AI pass, action dispatch, script run and predicates ----

    // ---- travel between areas (CGameSprite_Travel.cpp) ----
    // Moving the creature out of its area into another, at once, after a countdown, or once that
    // area is loaded; game-loop thread, under the creature's deny. A move into an area that is not
    // loaded, and every delayed move, waits in one of the game's move lists (m_cMoveList waits for
    // the area, m_cMoveListSaved counts the delay down) while the creature, out of every area,
    // stays in the object table.
    //
    // The move: a global creature only asks the machine that controls it (CMessageMoveGlobal); a
    // creature in no area is placed from nowhere when its record says it is not placed yet or
    // bOutsideArea is set; the creature's own area moves it within the area (JumpToPoint), any
    // other leaves its area for the named one. delay counts world ticks (0 or less: at once).
    // Answers ACTION_DONE, or ACTION_FAILED for a creature in no area that may not be placed.
    SHORT JumpToArea(CString areaName, const CPoint& dest, BYTE facing, SHORT delay, BOOL bOutsideArea);
    // Puts a creature that stands in no area into a loaded area: on the centre of the nearest
    // cell open to it around dest (dest's own cell while statistic 75 is set), on the back list
    // when it lies dead, facing as given; registered under its script name in the area's object
    // names, with nowhere further to walk.
    void PlaceInArea(CGameArea* pArea, const CPoint& dest, BYTE facing);
    // Moves the creature to the entrance that the travel region names (looked up in the
    // destination area, loaded or not); ACTION_FAILED when the entrance does not exist.
    SHORT UseAreaExit(CGameTrigger* pExit, SHORT delay);
    // One step of walking to the nearest travel region (within 5120) that leads to the area, and
    // taking it on arrival; the walking state while under way.
    SHORT TravelToArea(CString areaName);
    // Takes that travel region at once, with the walking time as the delay.
    SHORT TravelToAreaDelayed(CString areaName);
    // The travel region the last exit search chose (-1 before any).
    LONG m_travelExitId = -1;
    // Action 91: the party walks through an area edge that leads to the world map, which opens in
    // travel mode (CGameSprite_LeaveArea.cpp).
    SHORT LeaveArea();
    // ---- thieving, hiding, locks, traps, containers and doors (CGameSprite_Hide.cpp,
    // _PickPocket.cpp, _DisarmTrap.cpp, _OpenContainer.cpp, _ToggleDoor.cpp, _Locks.cpp) ----
    // Game-loop thread, under the creature's deny; the target is held by the dispatcher's share.
    // The names kept from the landed code: m_bHidden is m_bModalHidden, m_hideCheckCounter
    // m_nModalTicks and m_stealthButtonLockout m_nStealthWaitTicks.
    //
    // Actions 296, 13 and 33: modal state 1, 2 (feedback 52 first) or 4; ACTION_FAILED while the
    // selection this creature leads picks a target for a button. Action 18: modal state 3 and 20
    // seconds of invisibility after a hiding roll, or the failure steps (modal state 0, the
    // stealth button locked for 90 updates, feedback 13). Each ends in one pass.
    SHORT SetModalState1Action();
    SHORT SetModalState2Action();
    SHORT SetModalState4Action();
    SHORT Hide();
    // Action 25: walks to the creature and tries to steal one item (or, for a thief outside the
    // party, some gold) from it; the walking status while it walks.
    SHORT PickPocket(CGameSprite* pTarget);
    // Action 28: walks to the door, region or container and tries to remove its trap.
    SHORT DisarmTrap(CGameAIBase* pTarget);
    // Action 112: a selected party member opens the container beside it (the panel); action 142:
    // it opens or closes the door beside it and stops the other selected members. Both work in the
    // first pass only and answer ACTION_INTERRUPTABLE afterwards.
    SHORT OpenContainer();
    SHORT ToggleDoor();
    // No session is open, or this machine controls the door: it is changed here, else asked for.
    static BOOL IsDoorControlledHere(const CGameDoor& door);
    // Actions 145 and 148: walk to the door or container and pick its lock by skill, or force it by
    // strength.
    SHORT PickLock(CGameAIBase* pTarget);
    SHORT BashLock(CGameAIBase* pTarget);
    // An invisible creature gives itself a permanent force-visible effect (opcode 136), as every
    // thieving attempt and every opening does.
    void RevealIfInvisible();
    // The trigger (id, this creature's type as cause) sent to the object.
    void SendTriggerTo(LONG idTarget, SHORT nTrigger);
    // One search-map cell walk toward an object for a thieving action: the scripted object is
    // told to run its scripts, and when the squared cell distance to pt is above nReach the walk
    // goes on (its status unless it reports ACTION_DONE). ACTION_DONE: the creature stands there.
    SHORT ApproachForSkill(CGameAIBase* pTarget, const CPoint& pt, LONGLONG nReach);
    // The "XPBonus" cell of a row at the class level, shared by the party, for a creature of EA
    // 15 or less.
    void AddSkillExperience(INT nRow);
    // ---- end of thieving, hiding, locks, traps, containers and doors ----
    // ---- region triggers ----
    // Action 93: travel through the region whose id is the first number into the area it names
    // (CGameSprite_LeaveAreaName.cpp); action 329: trigger 214 to the information point the
    // action targets once the creature stands at its use point (CGameSprite_UseRegion.cpp).
    SHORT LeaveAreaName();
    SHORT UseRegion();
    // ---- end region triggers ----
    // ---- travel through exits (CGameSprite_LeaveArea.cpp, CGameSprite_LeaveAreaName.cpp) ----
    // The action's own travel region id is the landed m_lTravelRegionId (also called
    // m_travelRegionTarget). Takes the travel region at once: its entrance in the destination
    // area (loaded or not) through UseAreaExit; ACTION_ERROR when the entrance is missing.
    SHORT LeaveThroughTrigger(CGameTrigger* pRegion, SHORT delay);
    // One step of the walk to the travel region that leads to the area, taking it on arrival
    // (TravelToArea): the walking state while under way.
    SHORT MoveToAreaExit(const CResRef& area);
    // The checks of one fellow traveller of an exit (party member or familiar) against the exit
    // point: TRAVELLER_PASSES (and bGathered set when it stands within nGather of the point),
    // TRAVELLER_DEAD, TRAVELLER_FAILS (bShowGather: whether the gather line is due by the world
    // map exit's rule) or TRAVELLER_REFUSED (a dialog mode or a busy store dialog, whose text was
    // shown, or a traveller that cannot be shared).
    enum ETravellerCheck { TRAVELLER_PASSES, TRAVELLER_DEAD, TRAVELLER_FAILS, TRAVELLER_REFUSED };
    ETravellerCheck CheckExitTraveller(LONG id, BOOL bMember, BOOL bDialogTestFirst, const CPoint& ptExit,
        LONGLONG nGather, BOOL& bGathered, BOOL& bShowGather);
    // The gather line (and its sound), the permission line (with the gather sound) and a
    // talk-table line in the world screen's message window; the first two show nothing while
    // the gather sound still plays.
    static void ShowGatherLine();
    static void ShowPermissionLine();
    static void ShowTalkTableLine(STRREF strref);
    // ---- end travel through exits ----

    // ---- group paths, repeated attacks, signals (CGameSprite_GroupPath.cpp, _Signal.cpp,
    // _Periodic.cpp) ----
    // Action 89: walks to the join point (the second and third numbers), takes over the path the
    // group queued and stops 3 x d search cells (d the first number) before its end, at the
    // point kept in the action's destination; falls back to action 90 to that point.
    SHORT FollowGroupPath();
    // Action 94: one attack (action 98) then itself again, the target named by its kind only,
    // while the target takes part in the game.
    SHORT AttackUntilInactive(CGameSprite* pTarget);
    // Action 17: trigger 3 (signalled) to every object within the long visual range.
    SHORT SignalNearbyObjects();
    // ---- end group paths, repeated attacks, signals ----

    // ---- starting conversations (CGameSprite_Dialog.cpp) ----
    // The talk count is the landed m_nTimesTalkedTo (also called m_talkCount); the object last
    // talked to is remembered-object slot 9 (m_lastTalkedTo); the speech permission is
    // m_bInterruptible. Actions 8 and 265: the target listens to this creature's dialog ("multig"
    // for a creature flagged 0x800 outside the party without one), walking to it first.
    SHORT Dialog(CGameSprite* pTarget);
    // Action 139: a conversation the player orders, the target's dialog.
    SHORT PlayerDialog(CGameSprite* pTarget);
    // Actions 137, 198, 266, 267, 293, 294, 334: a conversation where the two stand.
    SHORT DialogInPlace(CGameSprite* pTarget);
    // Action 168: an interaction, this creature's interaction dialog.
    SHORT Interact(CGameSprite* pTarget);
    // Action 138: the dialog becomes the action's first string.
    SHORT SetDialog();
    // The object of the last interaction.
    CAIObjectType m_interactionPartner;
    // ---- end starting conversations ----
    // ---- end travel between areas ----

    // The action bar's reset for a change of this creature (CGameSprite_Buttons.cpp), only while
    // it is the one creature selected: with 255 unless the bar shows a choice list (states 101 to
    // 106 and 111), with another state when the bar shows that state. Passed to s_pfnTrace
    // ("CGameSprite::UpdateButtonArray <id> <state>").
    void UpdateButtonArray(BYTE nState);
    // The colours are to be sent to the other machines (nothing reads it yet); the colour effects
    // and ranges to be rebuilt are the death block's m_bColorEffectsDirty and m_bColorRangesDirty.
    BOOL m_bAppearanceDirty = FALSE;
    // ---- end item services of later work ----

    // ==== Members, in declaration order ====
    // Identity and area-entry values.
    CResRef m_resRef;
    WORD m_bSpawned;
    DWORD m_nExpiryTime;
    WORD m_nMoveRestrictDistance;
    WORD m_nMoveRestrictDistanceToObject;
    CPoint m_posStart;
    DWORD m_dwSchedule;

    // Creature-file image and spells (lists own their records).
    CCreatureFileHeader m_baseStats;
    CPtrList m_knownSpellsPriest[PRIEST_LEVELS]; // CCreatureFileKnownSpell*
    CPtrList m_knownSpellsMage[MAGE_LEVELS];
    CPtrList m_knownSpellsInnate[INNATE_LEVELS];
    CCreatureFileMemorizedSpellLevel* m_memorizedSpellsLevelPriest[PRIEST_LEVELS];
    CCreatureFileMemorizedSpellLevel* m_memorizedSpellsLevelMage[MAGE_LEVELS];
    CCreatureFileMemorizedSpellLevel* m_memorizedSpellsLevelInnate[INNATE_LEVELS];
    CPtrList m_memorizedSpellsPriest[PRIEST_LEVELS]; // CCreatureFileMemorizedSpell*
    CPtrList m_memorizedSpellsMage[MAGE_LEVELS];
    CPtrList m_memorizedSpellsInnate[INNATE_LEVELS];

    // Equipment and statistics.
    CGameSpriteEquipment m_equipment;
    CDerivedStats m_derivedStats;
    CDerivedStats m_tempStats;
    CDerivedStats m_bonusStats;

    // Quick slots.
    DWORD m_dwActionFlags;
    CButtonData m_quickWeapons[NUM_QUICK_WEAPONS];
    CButtonData m_quickSpells[NUM_QUICK_SPELLS];
    CButtonData m_quickItems[NUM_QUICK_ITEMS];

    // Name, party bookkeeping and sounds.
    CString m_sName;
    BYTE m_nAreaPass;
    CCharacterStatistics m_cStatistics;
    CResRef m_resRefArea;
    BYTE m_bGlobal;
    // Set by the remote object table when the host takes the creature over (the load of a game
    // or an area in a session); changed under exclusive access.
    BYTE m_bHostControl = 0;
    BYTE m_nModalState;
    CSound m_sndWalk[2];
    DWORD m_nFootstepCounter;
    CSound m_sndAnimation[2];
    BYTE m_nCurrentWalkSound;
    BYTE m_nCurrentAnimationSound;
    CSound m_sndAmbient;
    CSound m_sndDeath;
    CSound m_sndArmor;
    CSound m_sndVoice;
    CSound m_sndTerrain;

    // Scripts, AI types and presence.
    DWORD m_nTimesTalkedTo;
    CResRef m_resRefSpecificScript;
    LONG m_scriptValues[24];
    SHORT m_nHappiness;
    // Set when CMessageSetPartyValue changed m_nHappiness: the value is to be sent on.
    BYTE m_bResendHappiness = 0;
    CAIObjectType m_typeAIRemembered;
    LONG m_nCurrentButtonState;
    BOOL m_bScheduled;
    BOOL m_bEnabled;
    BOOL m_bActive;
    // Read by the party portraits on the main thread outside the creature's share.
    std::atomic<BOOL> m_bSelected;
    LONG m_bPointerOver;
    BYTE m_bInfravisionCounted;
    BYTE m_walkingTerrainTable[16];
    BYTE m_sightTerrainTable[16];
    BYTE m_flightTerrainTable[16];
    CSpriteAnimation m_animation;

    // Visual effects.
    BYTE* m_pEffectPieceFrames;
    BYTE* m_pEffectPieceOffsets;
    BYTE m_nTwitchRepeats;
    BYTE m_nEffectPieceSequences;
    BYTE m_nEffectTicks;
    BYTE m_nEffectPieceRows;
    CHAR m_nEffectPieceSpreadLow;
    BYTE m_nEffectPieceSpreadHigh;
    CVidCell m_cellEffectPieces;
    CVidPalette m_palEffectPieces { CVidPalette::TYPE_RESOURCE };
    DWORD m_dwEffectPiecesFlags;
    CVidCell m_cellEffect;
    CVidPalette m_palEffect { CVidPalette::TYPE_RESOURCE };
    DWORD m_dwEffectFlags;
    CRect m_rEffectFrame;
    CPoint m_ptEffectReference;
    BYTE m_nEffectPlacement;
    BYTE m_bEscapingArea;
    BOOL m_bHasPersonalSpace;
    LONG m_nBounceSpeed;
    BYTE m_nBouncesLeft;
    BYTE m_nMirrorImages;
    BYTE m_bBlur;
    BYTE m_bInvisibleShimmer;
    SOverlay m_overlays[NUM_OVERLAYS];

    // Motion and path.
    // ---- scripted move start (CGameSprite_ScriptedMove.cpp) ----
    // Action 101's move, also called StartWanderMove: path and search dropped, the walking
    // sequence; a straight walk of nDistance (nQuarterTurns 0: T = D / r updates, integer
    // division), or nQuarterTurns quarters of a circle of radius nDistance on the side nSide
    // (+1, -1) of the facing, round m_posOld. A movement rate of 0 gives T = 0: the next update
    // ends the move.
    void StartScriptedMove(BYTE nQuarterTurns, BYTE nSide, SHORT nDistance);
    double m_fScriptedMoveTotal;
    double m_fScriptedMoveDone;
    SHORT m_nScriptedMoveDistance;
    CHAR m_nScriptedMoveSide;
    BYTE m_bSightPlaced;
    double m_fScriptedMoveAngle;
    SHORT m_nSequence;
    CPoint m_posExact;
    CPoint m_posStep;
    CPoint m_posNodeTarget;
    CPoint m_posOld;
    // ---- region triggers ----
    // Where the creature stood at the previous region-entry test (its first position in an area;
    // set by a proximity region when the creature sets it off, and by the region it left).
    CPoint m_posLastTriggerCheck { -1, -1 };
    // The action id the controlling machine announced (a proximity region lets a disarming
    // creature, 28, pass in a session).
    SHORT m_nMessageActionId = 0;
    // ---- end region triggers ----
    CPoint m_posLastStep;
    CPoint m_posLastSight;
    SHORT m_nTurnBoost;
    SHORT m_nTurnStep;
    SHORT m_nTargetDirection;
    SHORT m_nDirection;
    DWORD* m_pPath;
    SHORT m_nPath;
    SPathQueue m_pathQueue;
    SHORT m_nPathIndex;
    BOOL m_bWalkBackwards;
    BOOL m_bReverseWalkFrames;
    BOOL m_bSearchFailed;
    CSearchRequest* m_currentSearchRequest;
    SHORT m_nDamageFlash;
    SHORT m_nDamageFlashTicks;
    COLORREF m_rgbDamageFlash;
    BOOL m_bDamageFlash;
    CVidBitmap m_bmpPortrait;
    BOOL m_bSeenCounted;
    BOOL m_bStationary;
    BYTE m_nPushedCountdown;
    CPoint m_cellPushedFrom;
    BOOL m_bPushing;
    BOOL m_bGroupPathPending;
    LONG m_nGroupPathArg;
    CPtrList m_lstParticleClouds; // CParticleCloud*, owned
    SHORT m_nPendingFrontMoves;
    SHORT m_nPendingBackMoves;
    LONG m_bMoveToBackList;
    LONG m_bMoveToFrontList;

    // Effects, types, markers and targets.
    CGameEffectList m_equipedEffects;
    CGameEffectList m_timedEffects;
    CPtrList m_lstNewEffects; // CGameEffect*, owned
    CPoint m_posDest;
    SHORT m_nCommandPause;
    CAIObjectType m_typeAIOriginal;
    CAIObjectType m_typeAIPersistent;
    LONG m_bHitSequenceDone;
    LONG m_bRefreshStats;
    BOOL m_bRemoveFromArea;
    CGameSpriteMarker m_markerSelection;
    CGameSpriteMarker m_markerTarget;
    LONG m_targetId;
    // The destination marker (point and shown flag; see CGameSpriteDestMarker).
    CGameSpriteDestMarker m_ptTarget;
    BYTE m_nLastSelectedWeapon;
    BYTE m_nLastSelectedWeaponAbility;
    CButtonData m_currentButton;
    CResRef m_dialog;
    CResRef m_secondDialog;
    STR_RES m_soundSet[NUM_SOUND_SET];

    // Dice, party and session state.
    BYTE m_saveRolls[NUM_SAVE_ROLLS];
    SHORT m_nSoundSetCycle;
    SHORT m_nCommandCount;
    SHORT m_nCommandSpecial;
    SHORT m_nCommandCycle;
    BOOL m_bPanicking;
    LONG m_bClearActionsOnRemove;
    LONG m_nDialogWait;
    LONG m_idDialogWaitTalker;
    // Read by the party portraits on the main thread outside the creature's share.
    std::atomic<LONG> m_nTalkingTicks;
    BYTE m_nPortraitRedrawTicks;
    BYTE m_bLocalControl;
    BYTE m_bControlChanged;
    std::vector<SHORT> m_lstPortraitIcons;
    CVidCell m_cellStates;
    DWORD m_nCreationTime;
    // Game time (ticks) of the last rest; fatigue counts the hours since. Journeys move it on.
    DWORD m_lastRestTime = 0;
    BOOL m_bBerserkActive;
    SHORT m_nBattleCryTime;
    LONG m_nConHPBonus;
    BOOL m_bConHPBonusPending;
    BOOL m_bLevelUpNotice;
    // Set by the character record screen while it builds a level-up for the creature (its Done
    // and Cancel clear it; a sorcerer keeps it until its new spells are chosen); effects that
    // follow the class levels (the level drain) wait while it is set.
    BOOL m_bLevelingUp = FALSE;
    // The record screen's hit-point memo: the three class levels at which the level-up last rolled
    // hit points, and the gain of that roll, so that a level-up opened again for the same levels
    // gives the same hit points. A class index outside 0..2 is reported as a warning; it reads -1
    // and writes nothing.
    LONG GetLevelUpHPLevel(INT nSubClass) const;
    void SetLevelUpHPLevel(INT nSubClass, LONG nLevel);
    LONG m_nLevelUpHPGain = 0;
    LONG m_aLevelUpHPLevels[3] = { 0, 0, 0 };
    // Mage spells still to be chosen after a level-up, by spell level 0..9 (index 0 is never
    // written); a spell choice left before it is complete keeps the rest here.
    static constexpr INT LEVELUP_SPELL_LEVELS = 10;
    BYTE m_aPendingSpellChoices[LEVELUP_SPELL_LEVELS] = {};
    BYTE m_bInterruptible;
    LONG m_nNoControlTicks;
    CResRef m_resRefSoundPrefix;
    LONG m_nButtonRefreshTicks;
    SHORT m_nStatsRefreshPending;
    BOOL m_bStatsReady;
    LONG m_bDeleteOnRemove;
    CVariableHash* m_pLocalVariables;
    // The ticks for which tracking (effect 307) marks the creature; game loop only.
    DWORD m_nTrackedTicks = 0;
    BOOL m_bLoadingCreatureData;
    CBounceList m_lstBounce;
    LONG m_nBounceListTimer;
    LONG m_nVisualEffectId;
    LONG m_nLocatorTicks;
    CButtonDataList* m_plstSelectSpell;
    CAIScript* m_pDreamScript;
    // The extra script a peer gave the creature (CMessageSetSpriteScript), besides its regular
    // scripts; owned, NULL when none.
    CAIScript* m_pExtraScript = nullptr;
    CGameDialog m_dialogRecords[2];
    LONG m_nHourCountdown;
    LONG m_nDialogStateA;
    LONG m_nDialogStateB;
    LONG m_nDialogStateC;
    LONG m_bIsImage;
    LONG m_idImageSource;
    // Where the creature stood when an area explosion last hit it; (-1, -1) before the first hit.
    CPoint m_posLastHit = CPoint(-1, -1);
    BOOL m_bInSearchMap;
    BOOL m_bRemovedFromSearchMap;
    CGameSpriteLastUpdate m_lastUpdate;
    LONG m_bSpriteUpdatePending;
    LONG m_bCheckSight;
    // Not 0: the creature is left out of the battle throttling of IsProcessed (an unseen creature
    // held in a skipped phase while a battle goes on). 0 from construction.
    LONG m_nUpdateHold = 0;
    BYTE m_nVisualRange;
    LONG m_bEquipAgain;
    LONG m_bEquipping;
    BYTE m_cFirstResRefChar;
    LONG m_bPausedSightDone;
    LONG m_nSpriteUpdateWait;
    LONG m_bSpriteUpdateHeld;
    // ==== end of the members ====

private:
    // The plain defaults of the member tables (construction step 2 and Reinitialize).
    void InitMembers();
    // Takes the creature's entry out of the object table while the entry still holds it; its id
    // becomes INVALID_INDEX.
    void LeaveObjectArray();
    // Frees the memorisation records.
    void FreeMemorization();
    BOOL m_bInObjectArray = FALSE;

public:
    // ---- kept from earlier issues ----
    // The sound channel of the creature's voice: party position + 7 for a party member, 13 else.
    INT GetSoundChannel() const { return m_nPartyPosition >= 0 ? m_nPartyPosition + 7 : 13; }
    // Follows the game object's portrait number (-1 outside the party) and moves the creature's
    // other sounds to their channels (SetSoundChannels).
    void UpdateSoundChannels();
    INT m_nPartyPosition = -1;
    // ---- the action bar's creature services ----
    // Quick slots and action-bar buttons (CGameSprite_Buttons.cpp). Lists are new and belong to
    // the caller (deleting one deletes its records).
    // Types 2 and 4: one record per memorised spell name whose chosen ability has that location
    // (priest, then mage, then innate lists; m_nPriestSpells after the priest lists), counting the
    // available copies; type 3: the item abilities of location 3 over the worn, quiver, weapon
    // and (without quick-item mapping) quick-item slots; other types: empty. bFirstOnly stops at
    // the first record.
    CButtonDataList* GetButtonDataList(SHORT nType, BOOL bFirstOnly);
    // Copies of the select-spell effect's records (empty without them).
    CButtonDataList* GetSelectSpellList();
    // The abilities of one slot's item of a location (1 weapon, 3 item); nAbility -1 for all. An
    // empty weapon slot lists the fist; the extra weapon slot 34 stands in for slot 35 (and 36 to
    // 38 list nothing); a launcher lists the ammunition of the quiver that it fires.
    CButtonDataList* GetItemAbilityList(SHORT nSlot, SHORT nLocation, SHORT nAbility);
    // Quick weapon n as the bar shows it: the extra weapon slot's first ability when it holds an
    // item, else the quick weapon, an empty one becoming the fist's first ability.
    void GetQuickWeapon(BYTE n, CButtonData* pOut);
    // The wielded slot and ability (m_nLastSelectedWeapon, m_nLastSelectedWeaponAbility) with the
    // ability's icon, tooltip and stack count; "NOICON", slot 10 and ability 1 without that item.
    void FillLastWeaponButtonData(CButtonData* pOut);
    // The weapon slot of the launcher the ranged ability nAbility of a slot's item needs; -1.
    SHORT GetLauncherSlot(SHORT nSlot, SHORT nAbility);
    // With pLauncher: that launcher fires the ability. Without: the ability needs no launcher or a
    // weapon slot holds one it needs.
    BOOL IsLauncherAvailable(const BYTE* pAbility, CItem* pLauncher);
    // After a use: the first quick weapon and quick item of the ability, and every quick spell of
    // it, change their counts by nDelta (never below 0); a weapon or item at 0 or with bClear is
    // emptied, a spell with bClear or at 0 with bClearSpellWhenEmpty. Only for a global creature
    // or one of the game's allies. The other forms name an item ability (kind, slot, ability) or
    // a spell.
    void RefreshQuickSlots(const CAbilityId* pId, SHORT nDelta, BOOL bClear, BOOL bClearSpellWhenEmpty);
    void RefreshQuickSlots(BYTE nKind, SHORT nSlot, SHORT nAbility, SHORT nDelta, BOOL bClear);
    void RefreshQuickSlots(const CResRef& spell, SHORT nDelta, BOOL bClear, BOOL bClearSpellWhenEmpty);
    // Quick item n takes its item's current name (and tooltip) (the action bar's
    // UpdateQuickItemCount).
    void UpdateQuickItemName(BYTE n);
    // While this creature is the only one selected: quick spells whose name equals (bPartial:
    // contains) sSpell are emptied; a match on quick spell 2 refreshes the bar while time runs.
    void ClearQuickSpell(const CString& sSpell, BOOL bPartial);
    // For a party member of a single-player game: quick spells whose name contains (bPrefix) or
    // equals the name are emptied, whatever is selected, and the bar is left as it is.
    void ClearQuickSpells(const CResRef& name, BOOL bPrefix);
    // Empties the quick spells whose name equals (bPartial: contains) sSpell; TRUE when the last
    // one matched.
    BOOL EmptyQuickSpells(const CString& sSpell, BOOL bPartial);
    // Fills a button from the item in a slot with that ability (nothing for a slot or ability the
    // item lacks, a launcher ability or ammunition without its launcher; a slot outside 0 to 38
    // is logged); the calls are kept in m_aFillItemCalls.
    void FillItemButtonData(INT nSlot, INT nAbility, CButtonData* pButton);
    // Fills a button for a memorised spell: its ability for the caster level, the available
    // copies; the calls are kept in m_aFillSpellCalls.
    void FillSpellButtonData(const CResRef& spell, CButtonData* pButton);
    // What the builders share: one item ability into a record (TRUE when filled), the item
    // records of the equipment, the spell records of a run of memorised lists (TRUE when
    // bFirstOnly ends the walk) and the ammunition records of a quiver slot under a launcher.
    BOOL FillItemButton(INT nSlot, INT nAbility, CButtonData* pOut);
    void AddItemButtons(CButtonDataList& list, BOOL bFirstOnly);
    BOOL AddSpellButtons(CButtonDataList& list, CPtrList* aLists, INT nLists, INT nKind, SHORT nType, BOOL bFirstOnly);
    void AddAmmunitionButtons(CButtonDataList& list, CItem* pLauncher, INT nAmmoSlot, SHORT nLocation, SHORT nAbility);
    // The action bar's name of CanSwitchWeapon: FALSE while the wielded item is cursed.
    BOOL CanChangeWeapon() { return CanSwitchWeapon(); }
    // The bar's orders (CGameSprite_Orders.cpp): the chosen button becomes m_currentButton (and
    // the readied ability the game's targeting reads); by its target type the game picks
    // creatures (1; 3 with the target flag), a point (4), or the order is given at once: 5 queues
    // action 31 (a spell) or 34 (an item) on the creature itself, 7 casts the spell at once (items
    // do nothing). Types 2 and 6 change nothing (one log line). With bNoAct only the targeting is
    // prepared. A quick weapon is wielded by the first click; a click on the weapon in hand (or
    // any while slot 34 holds an item) picks a creature to attack (cursor 12). A party member's
    // item and spell list buttons are refused (feedback 73) in an area whose flags have bit 0x4.
    // The hot key takes the spell's ability for the creature's level; its type 3 picks as type 1.
    // UseSpecialButton serves the select-spell records (kinds 3, 4, 5: actions 191, 113, at once).
    void UseQuickWeapon(BYTE k, BOOL bNoAct);
    void UseQuickSpell(BYTE k, BOOL bNoAct);
    void UseQuickItem(BYTE k, BOOL bNoAct);
    void UseItemButton(const CButtonData& button, BOOL bNoAct);
    void UseSpellButton(const CButtonData& button, BOOL bNoAct);
    void UseSpecialButton(const CButtonData& button, BOOL bNoAct);
    void UseSpellHotKey(const CResRef& spell);
    // The stealth wait: set to 90 by the creature's own handling, counted down at each update;
    // the bar's stealth button is disabled while it is above 0. (Neither is done yet.)
    SHORT m_nStealthWaitTicks = 0;
    // ---- end of the action bar's creature services ----
    // ---- rest services (CGameSprite_RestServices.cpp) ----
    // The rest code's GetRestHealCapacity, RestCastHealing and RefreshMemorizedSpells, and the
    // area's OnLightningStrike, are these.
    // The healing the memorised spells could give at rest, each healing effect's expected
    // healing with the hit-point base nBase (a percentage heal counts that share of it): every
    // memorised entry of a mage or priest level counts as one casting of the level's first known
    // healing spell; every innate entry under its own name. Held within 32 bits.
    INT GetRestHealing(INT nBase);
    // Heals this creature with the healer's available memorised healing spells (bOwnSpellsOnly:
    // only memorised healing spells; else any available spell of a level that knows a healing
    // spell is spent as it), until nGranted plus the current hit points reach the maximum. The
    // healer is taken with a deny on the game loop (it may be this creature). TRUE when a healing
    // spell was found (and, when the lists ran out first, at least one effect was added).
    BOOL CastRestHealing(LONG idHealer, INT nGranted, BOOL bOwnSpellsOnly);
    // Every memorised entry (priest, mage, innate) made available again.
    void RenewMemorizedSpells();
    // A global creature in an area becomes local again: m_bGlobal cleared, its id out of the
    // game's global list, its script name naming it in the area's named objects (undoes
    // MakeGlobal). Nothing for a creature that is not global or stands in no area.
    void MakeLocal();
    struct SFillItemCall {
        INT nSlot;
        INT nAbility;
    };
    std::vector<SFillItemCall> m_aFillItemCalls;
    std::vector<CResRef> m_aFillSpellCalls;
    INT m_nGetItemAbilityListCalls = 0;
    // The display name: m_sName when set, else the text of the name reference.
    CString GetName();
    CCharacterStatistics* GetCharacterStats() { return &m_cStatistics; }
    CResRef m_interactionDialog;
    // The scripting name (the identity's name).
    CString GetScriptName() const { return m_typeAI.m_name; }
    // Selection: the flag and the game's selection group, which stays in party order.
    void Select();
    void Unselect();
    // Creatures skip any time step. CanSaveGame (CGameSprite_SpellsStores.cpp): FALSE with the text
    // that says why while the creature holds the save back.
    BOOL CompressTime(DWORD deltaTime) override;
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    // The debug dump (CGameSprite_DebugDump.cpp): area, position, resource, name, hit points,
    // scripts, dialog, morale, presence hours, items and spells, after the heading and sText; to
    // the log while logging is on, and to the message window when bShowOnScreen is set. Reads
    // only; game-loop thread, the caller holding the creature.
    void DebugDump(const CString& sText, BOOL bShowOnScreen) override;
    // The portrait button's picture in the button of the given place and size, cut to rClip, on
    // the back surface (CGameSprite_Portrait.cpp); render path, under a THREAD_SYNCH share.
    void RenderPortrait(const CPoint& pos, const CSize& size, BOOL bPressed, BOOL bHighlight, BOOL bOwnFrameColor,
        const CRect& rClip, BOOL bDoubleSize);
    // m_bmpPortrait given the small portrait, or "noportsm" when that cannot be drawn; FALSE when
    // neither can be had.
    BOOL SetPortraitImage(BOOL bDoubleSize);
    // The name of the area the creature belongs to while it stands in none (m_resRefArea); the
    // area's own name while it stands in one.
    CString GetCurrentAreaName() const;
    // The creature can be clicked only while this is above 0.
    LONG m_nVisibleCount = 1;
    // Set by the search map after a door opened: the next visibility update recomputes the sight.
    BOOL m_bForceVisibilityUpdate = FALSE;
    // The storm's lightning picked this creature: on screen, with a chance of 30 percent (65 for
    // armour code "?3", 100 for "?4", a first character "W" adding nothing), the area's script
    // object gives it action 181 casting "SpWi938" on itself (CGameSprite_RestServices.cpp).
    void CheckLightningStrike();
    // The current action id (23: group move), read by the search thread, until the scripted-object
    // base keeps it.
    SHORT m_nCurrentActionId = 0;
    // ---- end kept from earlier issues ----

    // ---- the creature's records in saved games and areas (CGameSprite_Record.cpp,
    // CGameSprite_AreaCreature.cpp) ----
    // The party-member save record (352 bytes; CGameSaveCharacter.h gives the layout). Marshal
    // fills it from the creature, its creature data made by Marshal with bSaveGame TRUE and kept
    // in the record; bNotInArea sets flag bit 15. Unmarshal applies one to a creature just built
    // from the record's creature data: with bPlace the creature loads its area (unless bit 15),
    // joins the party, enters the area at its position (0xFFFF reading as -1) and is selected
    // when bit 0 says so; without bPlace it takes the position as two unsigned values and stays
    // in no area. The custom name and sound-set prefix are read up to their field's length or
    // first zero; a quick slot the creature cannot fill is cleared.
    void MarshalSaveCharacter(CGameSaveCharacter* pRecord, BOOL bNotInArea);
    void UnmarshalSaveCharacter(const CGameSaveCharacter* pRecord, BOOL bPlace, BOOL bProgress);
    // One quick weapon or item button from a record's slot and ability: cleared, then filled; a
    // slot of the equipment that gives no button is logged (szKind names the button in the line).
    void ApplyQuickItemRecord(CButtonData& button, const char* szKind, INT n, WORD nSlot, WORD nAbility);
    // The area creature record (272 bytes, CAreaFile.h): a new zeroed record filled from the
    // creature and its creature data (Marshal with bSaveGame TRUE), both the caller's (the record
    // with delete, the data with delete[]). The position is clamped to -100 ... area size + 100
    // first; a creature in no area is written as standing at 0, 0 of the game's visible area.
    // The creature data comes back through ppData and pnData, never through the record: the
    // record's offset field at 0x88 is four bytes and cannot hold an address on a 64-bit build,
    // so it stays 0 here and the area writer sets it to the data's offset in the file.
    void MarshalAreaCreature(CAreaFileCreature** ppCreature, BYTE** ppData, DWORD* pnData);
    // Applies a record's overrides to a creature built from its creature data: the times talked
    // to, a dialog, the scripts of levels 0, 6, 4, 5, 7 and 2 whose names are not empty, the
    // script name when flag bit 3 says so, and the first character of the resource name.
    void UnmarshalAreaCreature(const CAreaFileCreature* pCreature);
    // The creature's part of the object-add record that tells the peers of a creature entering an
    // area: its resource name (an image: 0xFF and the remote ids of the creature it copies), the
    // area name, the position and the allegiance; a new buffer (delete[]) and its size. The
    // creature must stand in an area with a name.
    void MarshalObjectAdd(BYTE** ppData, DWORD* pnSize);
    // ---- end records in saved games and areas ----

    // ---- owner File ----
    // The creature file (see CGameSprite_CreatureFile.cpp for its layout).
    // Reads creature-file data into the creature. The whole file is checked first: data that is too
    // short, a section outside the data, a spell record of a bad kind or level, a memorised index
    // past its section or a size other than the sections add up to is refused with one log line,
    // and so is an animation id no family takes; a refusal leaves the creature as it was (FALSE).
    BOOL Unmarshal(const BYTE* pCreature, LONG creatureSize, WORD facing);
    // A new creature-file image (the caller frees it with delete[]), its size and the facing;
    // bSaveGame for a saved game, FALSE for an export or a copy (see the writing steps there).
    void Marshal(BYTE** ppData, DWORD* pnSize, WORD* pFacing, BOOL bSaveGame = TRUE);
    // The item part: the 40-word slot table and a new array of item records (NULL and 0 for none;
    // the caller frees it with delete[]) from the equipment, and the equipment from them.
    void MarshalItems(WORD* pHeader, CCreatureFileItem** ppItems, DWORD* pnItems, BOOL bSaveGame, BOOL bItemInHand);
    // Reading also sets slot words it cannot use to -1 (0xFFFF). Records of miscellaneous slots
    // whose names begin with "T2" name tables of items (a row per item: name, wear, three use
    // counts, flags) that fill the free miscellaneous slots in order; rows beyond the last free
    // slot are not read. A wielded-slot word that names no slot wields the fist (one log line).
    void UnmarshalItems(
        WORD* pHeader, const CCreatureFileItem* pItems, DWORD nItems, CGameSprite* pSprite, BOOL bRestoreItemInHand);
    // Creates the creature's scripts from the names in the kept header.
    void LoadCreatureScripts();
    // The name text from the talk-table text of the name reference.
    void UpdateNameText();
    // Frees the spell lists, memorisation records, items (taking their equipping effects off with
    // bUnequip), lasting effects and the dream script, and zeroes m_baseStats; harmless twice.
    void ClearCreatureData(BOOL bUnequip);
    // TRUE for data that carries the creature-file signature "CRE V1.0" and that Unmarshal's checks
    // accept (nothing logged).
    static BOOL IsCreatureFile(const BYTE* pData, DWORD nSize);
    // The talk-table text of the name reference, as UpdateNameText left it.
    CString m_sNameText;
    // ---- end owner File ----
    // ---- known and memorised spells (CGameSprite_Spells.cpp) ----
    // Three kinds (0 priest, 1 mage, 2 innate; a spell resource's own type is 2 priest, 1 mage,
    // any other innate), each with per-level lists of known spells, a memorisation record per
    // level (NULL when the level has none) and a list of memorised copies (flag bit 0: available).
    // "Level" is the level index (spell level - 1) unless a line says 1-based. A spell whose level
    // lies outside its kind's levels (priest 1-7, mage 1-9, innate 1) is neither added, removed,
    // depleted, restored nor counted (one log line). Game-loop thread, under the creature's deny.
    // The record at an index of a level's list, NULL past the end (or for a level outside).
    CCreatureFileKnownSpell* GetKnownSpellPriest(INT nLevel, INT nIndex);
    CCreatureFileKnownSpell* GetKnownSpellMage(INT nLevel, INT nIndex);
    CCreatureFileKnownSpell* GetKnownSpellInnate(INT nLevel, INT nIndex);
    CCreatureFileMemorizedSpell* GetMemorizedSpellPriest(INT nLevel, INT nIndex);
    CCreatureFileMemorizedSpell* GetMemorizedSpellMage(INT nLevel, INT nIndex);
    CCreatureFileMemorizedSpell* GetMemorizedSpellInnate(INT nLevel, INT nIndex);
    // Known spells are kept in the order of their talk-table names (a new one before the first
    // whose name is not below its own); FALSE for a spell that cannot be loaded, an empty name or
    // a level outside the kind's, and for a duplicate met before the insertion point.
    BOOL AddKnownSpellPriest(const CResRef& name, INT nLevel);
    BOOL AddKnownSpellMage(const CResRef& name, INT nLevel);
    BOOL AddKnownSpellInnate(const CResRef& name, INT nLevel);
    // The first record of the name deleted (TRUE), or FALSE when there is none.
    BOOL RemoveKnownSpellPriest(const CResRef& name, INT nLevel);
    BOOL RemoveKnownSpellMage(const CResRef& name, INT nLevel);
    BOOL RemoveKnownSpellInnate(const CResRef& name, INT nLevel);
    // The index of the first record of the name, -1 when none.
    INT FindKnownSpellPriest(const CResRef& name, INT nLevel);
    INT FindKnownSpellMage(const CResRef& name, INT nLevel);
    INT FindKnownSpellInnate(const CResRef& name, INT nLevel);
    // Makes the level's memorisation record (all zero when new) hold the slots (both slot fields)
    // and the kind; an existing record keeps its first index and its running count.
    void SetMemorizationPriest(INT nLevel, WORD nSlots);
    void SetMemorizationMage(INT nLevel, WORD nSlots);
    void SetMemorizationInnate(INT nLevel, WORD nSlots);
    // Appends a copy (not available) of known spell nKnownIndex to the level's memorised list and
    // counts it in the level's record; its index in *pnIndex. FALSE without a record, for a full
    // level (the slots of the record's copy in the active statistics; innate levels are never
    // full) or a bad known index.
    BOOL MemorizeSpellPriest(INT nLevel, INT nKnownIndex, INT* pnIndex);
    BOOL MemorizeSpellMage(INT nLevel, INT nKnownIndex, INT* pnIndex);
    BOOL MemorizeSpellInnate(INT nLevel, INT nKnownIndex, INT* pnIndex);
    // Deletes memorised entry nIndex and uncounts it; FALSE when there is none.
    BOOL UnmemorizeSpellPriest(INT nLevel, INT nIndex);
    BOOL UnmemorizeSpellMage(INT nLevel, INT nIndex);
    BOOL UnmemorizeSpellInnate(INT nLevel, INT nIndex);
    // Unmemorises every mage copy of the name at the level.
    void RemoveMemorizedSpellMage(INT nLevel, const CResRef& name);
    // A priest or mage spell becomes known at its level; an innate ability gets one more slot, is
    // known and gets one more available copy. With bFeedback the player is told (feedback 36).
    // Nothing happens for a name without a spell resource.
    void AddSpell(const CResRef& name, BOOL bFeedback);
    // The spell is forgotten with every memorised copy (an innate ability loses a slot per copy);
    // the quick slots and the bar follow. Nothing happens for a name without a spell resource.
    void RemoveSpell(const CResRef& name);
    // Marks the last available copy of the spell cast (bRestore: the last cast copy available);
    // a sorcerer's mage spells deplete or restore the whole level instead.
    void UseMemorizedSpell(CSpell* pSpell, BOOL bRestore);
    // One copy of every distinct mage spell of the level (1-based) is marked cast (restored),
    // those of the name skipped with bSkip; the quick slots count each change.
    void DepleteMemorizedSpells(SHORT nLevel, const CResRef& skip, BOOL bSkip);
    void RestoreMemorizedSpells(SHORT nLevel, const CResRef& skip, BOOL bSkip);
    // The available mage copies of the name at the level (1-based); an empty name counts the
    // name of the first available copy. At most 255.
    BYTE GetMemorizedSpellCountMage(SHORT nLevel, const CResRef& name);
    // Every memorised list in the order of the talk-table names, available copies before cast
    // ones; entries whose spell cannot be loaded are deleted. Calls are counted.
    void SortMemorizedSpells();
    INT m_nSortMemorizedSpellsCalls = 0;
    // A priest learns every spell of the levels it has slots for that its alignment and group
    // (cleric or druid) may use, but the twelve names SPPR721 to SPPR732.
    void LearnPriestSpells();
    // The disabled bit (2) of each memorised level-1 priest spell follows the creature's priest
    // classes: set when neither its cleric side (cleric, or a paladin without kit bit 0x10) nor
    // its druid side (druid, ranger) may cast the spell, else cleared.
    void UpdatePriestSpellFlags();
    // The cores of the per-kind operations.
    static CCreatureFileKnownSpell* GetKnownSpell(CPtrList& list, INT nIndex);
    static CCreatureFileMemorizedSpell* GetMemorizedSpell(CPtrList& list, INT nIndex);
    static BOOL AddKnownSpell(CPtrList& list, const CResRef& name, WORD nLevel, WORD nKind);
    static BOOL RemoveKnownSpell(CPtrList& list, const CResRef& name);
    static INT FindKnownSpell(CPtrList& list, const CResRef& name);
    static INT FindMemorizedSpell(CPtrList& list, const CResRef& name);
    static void SetMemorization(CCreatureFileMemorizedSpellLevel*& pRecord, INT nLevel, WORD nSlots, WORD nKind);
    static BOOL MemorizeSpell(INT nKnownIndex, INT* pnIndex, CPtrList& known, CPtrList& memorized,
        CCreatureFileMemorizedSpellLevel* pLevel, const CCreatureFileMemorizedSpellLevel* pLimit);
    static BOOL UnmemorizeSpell(INT nIndex, CPtrList& memorized, CCreatureFileMemorizedSpellLevel* pLevel);
    static CCreatureFileKnownSpell* NewKnownSpell(const CResRef& name, WORD nLevel, WORD nKind);
    // The talk-table text of a spell's name ("" when it cannot be loaded).
    static CString GetSpellNameText(const CResRef& name);
    // ---- end known and memorised spells ----
    // ---- spell-casting check and contingency countdown ----
    // TRUE when a spell resource of the name exists and the creature holds an available memorised
    // copy of it in the list of its kind and level, while its statistics allow that kind of spell;
    // a silenced creature can cast only "SPWI219", "SPCL412", "SPCL414" and "SPIN649"
    // (CGameSprite_Spells.cpp).
    BOOL CanCastSpell(CString sResRef);
    // Updates left until the status conditions of the stored contingencies are tested again
    // (CContingencyList::ProcessStatusTriggers restarts it).
    LONG m_nContingencyTimer = 0;
    // ---- end spell-casting check and contingency countdown ----
    // ---- name, modal state, fatigue, spell trimming and scripts (CGameSprite_State.cpp) ----
    // Switches the modal action (0 none, 1 battle song, 2 trap detection, 3 stealth, 4 turn
    // undead): the one ending is reported (feedback 58, 53, 23, 55); with bUpdateBar the bar of
    // the selection's leader is refreshed.
    void SetModalState(BYTE nState, BOOL bUpdateBar);
    // After a level's slots dropped: nCount memorised copies of the level (0-based) go, cast ones
    // first, from the end of the list; a sorcerer's mage copies are depleted instead.
    void TrimMemorizedSpellsMage(BYTE nLevel, SHORT nCount);
    void TrimMemorizedSpellsPriest(BYTE nLevel, SHORT nCount);
    // Installs the script (levels 0-2, 4-7; level 3 and others keep nothing) and keeps its name in
    // the creature record's script fields (levels 0, 4-7) or m_resRefSpecificScript (level 2).
    void SetScript(SHORT level, CAIScript* pScript) override;
    // ---- end name, modal state, fatigue, spell trimming and scripts ----

    // ---- owner Area ----

    // Entering an area (slot 2) and leaving it (slot 17); leaving for a character-slot replacement
    // (a creature that is not global is deleted); giving back the area tallies of a creature that
    // dies (bKeepAllegiance: the allies' and familiars' lists are left alone).
    void AddToArea(CGameArea* pNewArea, const CPoint& pos, LONG posZ, BYTE listType) override;
    void RemoveFromArea() override;
    void RemoveReplacementFromArea();
    void ReleaseAreaCounters(BOOL bKeepAllegiance);
    // The per-tick update (slot 3).
    void AIUpdate() override;
    // Scheduled, enabled and active: the creature takes part in its area.
    BOOL TakesPart() const;
    // The search cell of the creature's position.
    CPoint GetSearchCell() const;
    // Registration by list type while the creature takes part (bForce: whatever its presence
    // flags): front list: search-map marks and (alive) the area marker's list; back list: the same
    // for a sleeping creature, else its cell in the creature-cell map; top list: nothing.
    void RegisterInArea(BOOL bForce);
    void UnregisterFromArea(BOOL bForce);
    // The ambient sound of the animation at entry: stopped when silenced, in a fight with
    // "Disable Foot Steps During Combat", or for a party member while footsteps are off.
    void UpdateAmbientSound();
    // Entry's tallies: a global party member's sight, party counter and world map (only when
    // controlled here with bOnlyWhenControlled); a living spawned creature's count.
    void EnterAreaTallies(const CPoint& pos, BOOL bOnlyWhenControlled);
    // Tells the peers of the new creature unless the game is loading, moving a creature or
    // applying a character slot.
    void AnnounceEntry();
    // The first tracked party member that sees the creature renews its sighting countdown (32),
    // counts a visible hostile creature in the area's enemy-sighted count once (the first one asks
    // for the automatic pause) and, when the countdown had run out, is sent the seen trigger.
    void CheckSeenByParty();
    // The area's question whether this tick updates the creature (bActive is not read: a creature
    // keeps its bookkeeping while the clock stands). FALSE off the frames of the update mask;
    // otherwise TRUE, with the update phase (m_nSkipCount, 0 to 2) advanced: phase 0 is a full
    // update, the others a skipped one that only checks sighting when m_bCheckSight is set.
    // Creatures outside any area, with statistic 183, allies and hostiles (EA 15 or less, 200 or
    // more), party members, those acting in a cut scene and those the party sees on the screen are
    // brought back to phase 0; while a battle goes on an unseen creature is held in phase 1.
    // Game-loop thread, under the creature's share (it writes only the phase and m_bCheckSight).
    BOOL IsProcessed(BOOL bActive, DWORD nFrameCount) override;
    // The damage flash's colour at phase p (the frame counter mod 20), 0x00BBGGRR.
    static COLORREF DamageFlashColor(DWORD p);
    // The game options' automated-state entry that allows footsteps.
    static constexpr INT FOOTSTEPS_ALLOWED = 9;

private:
    void ReleaseSightTallies(BOOL bSeenCount);
    // The entry steps after the object base holds the area: exact position, sighting,
    // registration, sounds, area name (unless placed by another machine), tallies, announcement.
    void JoinArea(const CPoint& pos, BOOL bPlaced);
    void ClearParticleClouds();
    // Points the world screen's current dialog back at the screen's own record when it is one of
    // this creature's two records (on leaving the area and on destruction).
    void ReleaseDialogRecords();
    // Deletes the creature's id from the object table and the creature itself.
    void DeleteSelf();
    // Step 4 of the update; TRUE when the creature left its area.
    BOOL UpdateWhileClockRuns(DWORD nTime);
    void CountDownSighting();
    BOOL CountsForInfravision();
    BOOL TimeStoppedForMe();
    BOOL InDialogHold();
    void AdvanceSequence();
    void AdvanceOrSet(SHORT nNext);
    void AdvanceLyingDead();

public:
    // ---- end owner Area ----

    // ---- owner Walk ----
    // Walking, facing and sequence changes.
    //
    // A path is an owned array of search-cell codes, (319 - cy) * 320 + cx, walked node by node;
    // m_posExact keeps the position in 1/1024 pixel with y scaled by 4/3. A free straight line
    // becomes a two-node path at once; any other move goes to the path-search thread as
    // m_currentSearchRequest, whose result comes back as a CMessageWalkToObject the creature sends
    // itself. The creature deletes a request only while it holds it; one that the thread holds
    // (queued or being served) is marked CSearchRequest::STATE_STALE instead, under the game
    // object's search lock.
    //
    // Threads: the game-loop thread, while the caller holds a deny on the creature. GetPos is
    // also read under shares by the main and path-search threads.

    // Sequence numbers of a creature.
    static constexpr SHORT SEQ_ATTACK = 0;
    static constexpr SHORT SEQ_AWAKE = 1;
    static constexpr SHORT SEQ_CAST = 2;
    static constexpr SHORT SEQ_CONJURE = 3;
    static constexpr SHORT SEQ_DAMAGE = 4;
    static constexpr SHORT SEQ_DIE = 5;
    static constexpr SHORT SEQ_PAUSE = 6;
    static constexpr SHORT SEQ_READY = 7;
    static constexpr SHORT SEQ_SHOOT = 8;
    static constexpr SHORT SEQ_TWITCH = 9;
    static constexpr SHORT SEQ_WALK = 10;
    static constexpr SHORT SEQ_SLASH = 11;
    static constexpr SHORT SEQ_BACKSLASH = 12;
    static constexpr SHORT SEQ_JAB = 13;
    static constexpr SHORT SEQ_EMERGE = 14;
    static constexpr SHORT SEQ_HIDE = 15;
    static constexpr SHORT SEQ_SLEEP = 16;
    // Active state bit of a silenced creature: no footsteps, armour, falling or looping sounds.
    static constexpr DWORD STATE_SILENCED = 0x1000;
    // The most nodes a walked path holds (m_nPath is 16-bit).
    static constexpr LONG MAX_PATH_NODES = 32767;

    // Moves toward a pixel point: a direct path when the line is free (not for a delayed move),
    // else a new search request, queued at once or after a delay of 0 to 14 updates
    // (bDelayed). Shows sequence 7 while it waits.
    virtual void StartWalking(const CPoint& dest, BOOL bDelayed);
    // Makes a prepared request the current one and queues it (after a random delay with
    // bDelayed; on the second list as a continuation of the path being walked with
    // bContinuation, which keeps that path), or walks straight to its single goal point or object.
    void SubmitSearchRequest(CSearchRequest* pRequest, BOOL bDelayed, BOOL bContinuation);
    // Abandons the current request: stale when the search thread holds it, else deleted.
    void DropSearchRequest();
    // One update of walking: collects the search result while there is no path, then one step.
    void WalkPath();
    // Takes ownership of a path (new[]) and starts walking it from node 1. An empty path or one
    // with a node outside the area's search map is freed and refused: the creature stands
    // (sequence 6) without a path or request.
    void SetPath(DWORD* pPath, SHORT nPath);
    void ClearPath();
    // While walking, the centre of the node walked to (the position itself under active state bit
    // 0x20); else the position.
    CPoint GetPos() override;
    // The creature's marks in its area's search map. Add marks the footprint at the cell (only
    // after a removal with bOnlyIfRemoved) unless the marks are in; Remove takes out the marks
    // where they were put (cell, size and kind as added), whatever the arguments say, so that
    // a creature moved meanwhile never leaves marks behind. The forms without arguments use the
    // creature's cell, its footprint and m_bStationary.
    void AddToSearchMap(const CPoint& cell, BYTE ea, BYTE personalSpace, BOOL bStationary, BOOL bOnlyIfRemoved);
    void RemoveFromSearchMap(const CPoint& cell, BYTE ea, BYTE personalSpace, BOOL bStationary);
    void AddToSearchMap();
    void RemoveFromSearchMap();
    // Whether walkers may push the creature aside.
    BOOL IsStationary();
    // Clears stationary occupants out of toCell for this walker; FALSE when it stays blocked.
    BOOL PushBlockers(const CPoint& fromCell, const CPoint& toCell);
    // Whether the cell lies in the creature's footprint at its cell.
    BOOL OccupiesCell(const CPoint& cell);
    // The footstep sound of the terrain under the creature goes to the first walking sound; the
    // footstep count restarts.
    void UpdateTerrainSound();

    // Facing: the direction toward a point (the target facing for the creature's own position),
    // a new target facing turned to over the next updates the short way, an immediate facing,
    // one update of turning, the point one movement step behind the creature (m_posOld), and one
    // update of a scripted move. SetDirection and SetFacing take the direction modulo 16.
    SHORT GetDirectionTo(const CPoint& target);
    void SetDirection(SHORT nDirection);
    void SetFacing(SHORT nDirection);
    void TurnTowardTarget();
    void UpdateFrontPoint();
    void StepScriptedMove();

    // Changes what the animation shows, with the sounds of the change; an attack (0) resolves to
    // 11, 12 or 13 by the weapon's attack shares; every sequence but walking rounds the facing to
    // an even direction. A sequence outside 0 to 16 is logged and changes nothing.
    void SetSequence(SHORT nSequence);
    // Set by the world screen's play-sequence debug key (never cleared there): while set the
    // creature runs no action step, so it keeps the sequence. Game-loop thread.
    BYTE m_bSequenceTest = 0;

    // The animation's movement rate in pixels per update and its footprint (0 and 3 without one).
    BYTE GetMovementRate();
    BYTE GetFootprintSize();
    // The animation flies (top list): no marks, the flight terrain table.
    BOOL IsFlying();
    // No session is open, or this machine controls the creature.
    BOOL IsControlledHere();
    BOOL IsSilenced();
    // The creature's movement sounds may play: not silenced, not muted by combat, and a party
    // member only while footsteps are on.
    BOOL FootstepsAllowed();
    // The distance priority of the creature's sounds from the mixer's listener.
    LONG GetSoundPriority();
    // Binds the sound to the wave resource when the name differs (an empty name binds none).
    void SetSoundResource(CSound& sound, const CString& sName);
    // Binds and plays the sound at the creature with its distance priority.
    void PlayCreatureSound(CSound& sound, const CString& sName);
    // The animation's sound name as a string; the animation's buffer is freed unless it is NULL
    // or empty.
    static CString TakeSoundName(const char* szName);

private:
    void Queue(CSearchRequest* pRequest);
    BOOL GetObjectPosition(LONG id, CPoint* pPos);
    BOOL TryDirectPath(const CPoint& goal, BOOL bGoalObject, CSearchRequest* pGiven);
    void HandOverPath(const DWORD* pPath, SHORT nPath);
    void CollectSearchResult();
    void Arrive();
    void Replan();
    void SetWalkingSoundOfCell(const CPoint& cell);
    void PlayFootstep();
    void PlaceSightCircle();
    void UpdateSightWhileWalking();
    BOOL PushBlockersAt(const CPoint& fromCell, const CPoint& toCell, INT nDepth, BOOL bReserve);
    BOOL PushBlocker(CGameSprite* pBlocker, const CPoint& toCell, const INT* order, INT nDepth, BOOL bReserve);
    void MoveBlockerTo(CGameSprite* pBlocker, const CPoint& cell, BOOL bTurn);
    SHORT ResolveAttackSequence();

public:
    // Where the marks in the search map were put.
    CPoint m_searchMapCell = CPoint(-1, -1);
    BYTE m_nSearchMapSize = 0;
    BOOL m_bSearchMapBumpable = FALSE;
    // ---- end owner Walk ----

    // ---- owner Render ----
    // Drawing (main thread, inside the area's render pass, under a THREAD_SYNCH share of the
    // creature). Render decides whether the creature is seen, works out its tint, flags,
    // translucency, dimming and dithering, and draws its particle clouds, mirror images, ground
    // overlay, body (four copies under the blur look), sprite effect and one spell overlay; the
    // locator arrow shows first, for a creature off the screen whose locator ticks run.
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    // One overlay cell drawn at the creature through the viewport's FX surface, covered by the walls
    // in front of it.
    void RenderOverlay(CVidMode* pVidMode, INT nSurface, CVidCell* pCell, DWORD dwFlags, BYTE bBrightest,
        BYTE nTranslucency, BYTE bDimmed, BYTE bDither);
    void RenderSpriteEffect(CVidMode* pVidMode, INT nSurface, BYTE bDimmed, BYTE bDither);
    // The edge arrows: the locator arrow of a living creature of pArea whose bounds miss the view,
    // and the party arrow, drawn as the locator arrow when the locator feedback level shows it.
    void DrawLocatorArrow(CGameArea* pArea, CVidMode* pVidMode, INT nSurface);
    void DrawPartyArrow(CGameArea* pArea, CVidMode* pVidMode, INT nSurface);
    // Where the locator arrow goes: FALSE when none is drawn (not taking part, dead, another area,
    // on screen); else the arrow sequence (0 east ... 7 south-east, counter-clockwise) and its
    // anchor on the screen.
    BOOL GetLocatorArrowPlace(CGameArea* pArea, WORD& nSequence, CPoint& anchor);
    // The index of m_overlays of the one spell overlay drawn (the first active of sanctuary, minor
    // globe, shield, entangle, web), -1 for none.
    INT GetDrawnSpellOverlay();
    // The creature's selection circle and target marker as the GUI feedback level, selection,
    // picking and control decide (called by the area's object marker).
    void RenderMarkers(CVidMode* pVidMode, INT nSurface);
    // ---- area map ----
    // The creature's dot on the area map (CGameSprite_Portrait.cpp): an ellipse centred on
    // ptCentre of the locked back surface, within rMap (lock-relative), of the animation's size
    // (radii size and size * 3 / 4 at map scale 2; max(3, size - 2) and size * 3 / 4 at scale 1)
    // in the map colour through the display's brightness and contrast. In an arena game only the
    // creatures this machine controls get one. Render path, under a THREAD_SYNCH share.
    void RenderMapMark(CVidMode* pVidMode, const RECT& rMap, const POINT& ptCentre, LONG nScale);
    // The creature's colour on the area map and on its portrait frame there: the party's EA values
    // green (bright when it is the active screen's selected character; yellow while panicking;
    // blue-violet while another machine or the no-control countdown holds it), hostile red,
    // anyone else cyan; pulsing while it is the active screen's picked character.
    COLORREF GetMapColor();
    // While the area-map screen is the active screen (in a single-player game only when its
    // "Pausing Map" option is off), a party member's move marks its map marker for redrawing, or
    // with bWholeParty every member's (a jump). Game-loop thread.
    void MarkMapMarkersMoved(BOOL bWholeParty);
    // ---- end area map ----

private:
    // What Render works out once for every drawing of the body.
    struct SRenderValues;
    void RenderMirrorImage(BYTE index, SRenderValues& v);
    void RenderBody(SRenderValues& v, const CPoint& pt, DWORD dwFlags, BYTE nTranslucency);
    // The clouds whose kind lies in 4 .. 12 (bBeneath) or outside it.
    void RenderParticleClouds(CVidMode* pVidMode, INT nSurface, BOOL bBeneath);
    BYTE RenderTranslucency();

public:
    // ---- end owner Render ----

    // ---- attacks, to-hit and damage ----
    // A creature fights through the attack handlers (actions 3, 98, 105 and 134) and the swing,
    // one step of an attack round of 100 passes timed by the animation's attack tables. A strike
    // rolls to hit, rolls damage into a damage effect and hands the target its effects, triggers
    // and messages; every report to the player goes through FeedBack. Game-loop thread, under the
    // creature's deny; the target is share-held by the caller.
    //
    // Action handler of ids 3, 98 and 105 (pTarget: the action's resolved target, or NULL) and of
    // id 134 (which resolves its own target); both answer an action state.
    SHORT Attack(CGameSprite* pTarget);
    SHORT AttackWithRetarget();
    // One step of the attack round against a validated target; an action state.
    SHORT Swing(CGameSprite* pTarget);
    // The shot of a ranged strike: rolls to hit, loads the damage and the ammunition's and the
    // launcher's effects into the loaded missile (a miss or an immune target empties it), fires it
    // at the target and loads a fresh one of the projectile type.
    void Shoot(CGameSprite* pTarget, CItem* pWeapon, CItem* pLauncher, SHORT nAbility, WORD nProjectileType);
    // AddWeaponEffectsToProjectile: see the equipment block.
    // One strike's to-hit roll: TRUE on a hit. *pbCritical (FALSE from the caller) becomes TRUE
    // on a critical hit that no helmet averts.
    BOOL RollToHit(CGameSprite* pTarget, CItem* pWeapon, SHORT nAbility, BOOL* pbCritical, BOOL bOffHand);
    // One strike's damage: a new damage effect (id 12) owned by the caller, the amount within
    // 0..32,767 in its first parameter and the damage type word in its second.
    CGameEffect* RollDamage(CItem* pWeapon, CItem* pLauncher, SHORT nAbility, BOOL bCritical,
        CAIObjectType* pTargetType, SHORT nTargetFacing, SHORT nAttackDirection, CGameSprite* pTarget, BOOL bOffHand);
    // Reports a combat result or notice by code to the message window (see
    // CGameSprite_FeedBack.cpp for the codes); in the dialog input modes the call is also kept in
    // m_deferredFeedback, for the AI pass to report again once the dialog is over.
    void FeedBack(WORD nCode, LONG a2, LONG a3, LONG a4, LONG a5, LONG a6, const CString& sText);
    // Whether the creature is drawn inside the visible part of its area (the current frame with
    // bCurrentFrame, else the stand frame).
    BOOL IsOnScreen(BOOL bCurrentFrame);
    // The creature's proficiency with the item (0 for a creature outside the party that has none).
    SHORT GetItemProficiency(CItem* pItem);
    // The ability record the swing uses when an item has none at the asked index (56 bytes).
    static const BYTE DEFAULT_ABILITY[56];
    // The text colours and the sound channel of the feedback lines.
    static constexpr COLORREF FEEDBACK_TEXT_COLOR = 0xBED7D7;
    static constexpr COLORREF FEEDBACK_BONUS_COLOR = 0xC8FFC8;
    static constexpr INT FEEDBACK_SOUND_CHANNEL = 14;
    // Delay of this round's attacks (0..10), fixed when the round starts.
    SHORT m_nSwingDelay = 0;
    // While m_bRecordFeedBack is set (tests), FeedBack also keeps each code with its first value
    // and its text reference.
    struct SFeedBackCall {
        WORD nFeedback;
        LONG n1;
        LONG n5 = 0;
    };
    BOOL m_bRecordFeedBack = FALSE;
    std::vector<SFeedBackCall> m_aFeedBackCalls;
    // The hurt voice of poison plays at most once per delay of AI passes (CGameSprite_Damage.cpp):
    // whether a delay runs, and a new one of nPasses passes from now.
    BOOL HurtSoundDelayRunning() const;
    void StartHurtSoundDelay(DWORD nPasses);
    // The AI pass (m_nAITicks) at which the hurt-voice delay ends.
    DWORD m_nHurtSoundDelayEnd = 0;
    // ---- end attacks, to-hit and damage ----

    // ---- conversation state (CGameSprite_Queries.cpp) ----
    // The creature takes part in the conversation on the world screen.
    BOOL InDialog();
    // ---- end conversation state ----
    // ---- dialog ----
    // The point lies on the visible, living, pointable creature: in its animation's bounding
    // rectangle cut by a circle of the rectangle's right edge, flattened 4:3, or on its figure as
    // drawn (CGameSprite_Click.cpp). IsOverFeet answers for the circle round the feet alone.
    BOOL IsOver(const CPoint& pt) override;
    BOOL IsOverFeet(const CPoint& pt);
    BOOL IsOverAt(const CPoint& pt, BOOL bFigure);
    // A left click: selects one of ours, attacks, talks, follows, or finishes a targeting mode; a
    // right click on a visible creature makes it speak its selection line. The cursor over the
    // creature announces what a left click does.
    void OnLeftClick(const CPoint& pt) override;
    void OnRightClick(const CPoint& pt) override;
    void SetCursor(LONG nPickedTime) override;
    // ---- end dialog ----
    // ---- group moves ----
    // What the selection group's orders write (game-loop thread, under the creature's deny).
    // The entry of this creature in the group's member list (NULL when it is not a member);
    // written only by CAIGroup::AddSprite, Remove and SortMembers.
    POSITION m_groupPosition = nullptr;
    // The travel region the last group order sent the creature to (-1 after any other order).
    LONG m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
    // Set to 75 by every group order and counted down by the creature's update: while above 0 the
    // creature is under a recent player order.
    SHORT m_nPlayerOrderTimer = 0;
    // Follow-the-leader march: the creature that follows this one (it is released when this one
    // starts walking a path), and the signal that the one ahead has started.
    LONG m_lFollowerId = CGameObjectArray::INVALID_INDEX;
    LONG m_bFormationMoveSignal = FALSE;
    // ---- end group moves ----
    // ---- death ----
    // What the death effect (opcode 13) leaves for the creature's update and the other machines.
    // The animation's colour effects are to be cleared (also set by a hit and by colour effects),
    // and the seven base colour ranges put back: the next statistics rebuild does both before the
    // effects apply again, and clears the flags.
    BOOL m_bColorEffectsDirty = FALSE;
    BOOL m_bColorRangesDirty = FALSE;
    // The other machines are to be told the creature's new state.
    BOOL m_bPendingRemoteUpdate = FALSE;
    // The creature's portrait and buttons are to be brought up to date.
    BOOL m_bRefreshState = FALSE;
    // The game time at which a creature outside the party with creature flag 0x2 died.
    DWORD m_deathTime = 0;
    // Updates of a dead creature that still force a statistics pass (the post-death countdown;
    // UpdateDeadState counts it down).
    SHORT m_nDeathRefreshCount = 0;
    // The break-up of a dying creature (CGameSprite_BouncingPieces.cpp): it hops up from half its
    // height, takes the look of the kind (0 ice, 1 stone, 2 gore, 3 collapse) and, in an area,
    // throws bouncing pieces: 10 to 25 for kinds 0 and 1, seven gore pieces and a blood spray for
    // kind 2, none for kind 3. Another kind is a broken invariant.
    void SpawnBouncingPieces(BYTE nPieceKind);
    // ---- inline slots, weapon choice, item charges, dropping and handing over items ----
    // (CGameSprite_Inline.cpp, _ChooseWeapon.cpp, _Charges.cpp, _DropItems.cpp.) Game loop, under
    // the creature's deny. Other names of the members used: the live and start object types are
    // m_typeAIOriginal and m_typeAIPersistent, the visual range m_nVisualRange, the equipped and
    // timed effect lists m_equipedEffects and m_timedEffects, the action results ACTION_*.
    //
    // The action target's id (the target whose marker the hover shows).
    LONG GetTargetId() override;
    // The area's drag-rectangle selection: TRUE when the animation's bounding rectangle, moved to
    // the creature's position, meets the rectangle grown by one at its right and bottom edges.
    // A creature without an animation answers FALSE (one log line).
    BOOL IsWithinRect(CRect r) override;
    // FALSE on a vertical list other than the front one unless asleep (state 0x1); otherwise in
    // an area with x and y at least 0.
    BOOL IsOnMap() override;
    // The creature's own visual range (set from statistic 147) times 32, and times 48.
    SHORT GetVisualRange() override;
    SHORT GetVisualRangeLong() override;
    // m_typeAI := type; with bLive also the live type, with bStart also the start type.
    void SetAllAITypes(const CAIObjectType& type, BOOL bLive, BOOL bStart);
    // The live type's general byte into m_typeAI and the start type.
    void RestoreGeneral();
    // Before every effect pass: m_typeAI := the start type; the live type too, keeping its own
    // general byte. m_nAITypeResets counts the calls (the statistics passes).
    void ResetAIType();
    LONG m_nAITypeResets = 0;
    CGameEffectList& GetEquipedEffectList() { return m_equipedEffects; }
    CGameEffectList& GetTimedEffectList() { return m_timedEffects; }
    // Action 149: wields the melee ability of the weapon slots 35-38 with the largest dice count x
    // sides + bonus (ties to the later one), else the fist. ACTION_FAILED while slot 34 holds a
    // created weapon.
    SHORT EquipBestMeleeWeapon();
    // Action 174: a ranged attack: the first quiver stack, else weapon slot, whose first ability
    // shoots with a launcher at hand (only slings beside a shield). A party member already
    // shooting keeps its choice; with nothing to shoot the best melee weapon. ACTION_FAILED while
    // slot 34 holds a created weapon or the shield slot holds an item that is not a shield.
    SHORT EquipRangedWeapon();
    // The largest quiver stack the launcher fires (the first on a tie, never an empty one) with
    // the launcher's quick-weapon button; the best melee weapon when none. ACTION_DONE.
    SHORT EquipAmmoForLauncher(CItem* pLauncher);
    // Action 258: the inventory items (15-34 outside the party, 18-33 in it) that the game's slot
    // check lets into the slot of the action's first number are swapped in one after another, so
    // the last one found ends there and each item keeps one slot. A slot outside 0-38 changes
    // nothing (one log line). ACTION_DONE.
    SHORT FillSlotFromInventory();
    // After the caller lowered a usage count: TRUE when the slot's item is spent (removed, turned
    // into its used-up item or left as its depletion mode says; the creature re-armed when it was
    // wielded) or missing, with trigger 9 for the scripts; FALSE while charges are left.
    BOOL UseItemCharge(SHORT nSlot, SHORT nAbility);
    // Action 119 and the deaths: every movable item (ITM flag 0x4, not own flag 0x8; bOnlyFlag1Items:
    // also ITM flag 0x1; bOnlyMiscSlots: slots 15-34 only) and the gold (as "MISC07" stacks of at
    // most 65,535) into the ground pile at the creature's cell, under the pile's deny; the fist
    // wielded, the quick buttons emptied. ACTION_FAILED without a pile (what was dropped stays).
    SHORT DropItems(BOOL bOnlyFlag1Items, BOOL bOnlyMiscSlots);
    // Action 224: every movable item to the first controllable party member with room, else onto
    // the ground pile at the creature's cell. ACTION_DONE.
    SHORT GiveItemsToParty();
    // Action 15: the item named by the action's first string (from a slot, else from a bag) to
    // the target creature as a message copy. ACTION_FAILED without an active target or the item.
    SHORT GiveItem(CGameObject* pTarget);
    // Opcode 264: the item of a slot other than the fist, when movable and not ITM-flagged 0x1,
    // into the ground pile at the creature. ACTION_DONE, else ACTION_FAILED.
    SHORT DropItem(SHORT nSlot);
    // An item that may leave its owner: ITM flag 0x4 and not its own flag 0x8.
    static BOOL IsMovableItem(CItem* pItem);
    // One line in the error log for data the item and weapon routines refuse.
    static void LogItemRefusal(const CString& sWhat);
    // ---- end inline slots, weapon choice, item charges, dropping and handing over items ----
    // Scripted area travel (CGameSprite_AreaTravel.cpp). LeaveAreaLUA moves a global creature to
    // (x, y) of the area sArea (a jump within its own area): the area is loaded behind the
    // loading screen when not in memory, the area left is stored into the temp folder once
    // (never with header flag bit 0), the creature stands on the nearest open cell turned to
    // nFacing modulo 16, the view and selection follow; the familiars get the same order from the
    // creature of character slot 0. ACTION_DONE when it stands there, ACTION_NORMAL while it
    // waits, ACTION_FAILED (an empty name, not global, an area that does not load). With
    // bNoHostRequest a session's client does not ask the host first.
    SHORT LeaveAreaLUA(
        const CString& sArea, LONG x, LONG y, SHORT nFacing, const CResRef& loadingPicture, LONG bNoHostRequest);
    // Action 110: the action's first string, destination, first number, second string (the
    // loading picture) and second number.
    SHORT LeaveAreaLuaAction();
    // Action 350: the point of "Entries" (column second string, row first string: "x.y"; other
    // text refuses the move) plus the creature's place in the party formation turned to the
    // first number.
    SHORT LeaveAreaLuaEntryAction();
    // The lighter move of a global creature that the move-global message runs: into an area in
    // memory only (else it stays where it is), at dest itself; the familiars follow the creature
    // of character slot 0.
    void LeaveAreaGlobal(const CString& sArea, const CPoint& dest);
    // The host accepted this creature's leave-area request and moves it; a new current action
    // clears it.
    BOOL m_bLeaveAreaPending = FALSE;
    // ---- end death ----

    // ---- spell casting ----
    // The cast actions (CGameSprite_Cast.cpp): 31 and 191 at an object (CastSpell, which gets the
    // target the dispatch resolved, or NULL), 95 and 192 at the action's point (CastSpellPoint);
    // 31 and 95 use up a memorised copy. One step per AI pass: turning, the approach, the wait
    // for a running casting cycle, the casting time (sequence 3, then 2) and the release through
    // a projectile with the spell-cast triggers. Each answers an action state.
    SHORT CastSpell(CGameObject* pTarget);
    SHORT CastSpellPoint();
    // Item use (CGameSprite_UseItem.cpp): action 34 at the object the dispatch resolved (UseItem)
    // and 97 at the action's point (UseItemPoint). The item is the first slot whose item has the
    // action's first string as resref, or the slot of its first number (-1 none; outside 0-38 an
    // error); the ability is its second number. One step per pass: the walk into reach, the turn,
    // 20 passes (none for item type 9 at an object), then the release through a projectile and a
    // charge (the use count lowered only while above 0). m_pUseItem points into the equipment and
    // is looked up again when its slot no longer holds it.
    SHORT UseItem(CGameObject* pTarget);
    // One effect of a released spell or item ability, routed by its target type: to the caster, the
    // projectile, the party or the area's objects (pTarget NULL for a point); an effect that names
    // no receiver is dropped with a log line naming szWhat.
    void RouteReleasedEffect(CGameObject* pTarget, CProjectile* pProjectile, CGameEffect* pEffect, const char* szWhat);
    SHORT UseItemPoint();
    SHORT m_nUseItemSlot = -1;
    SHORT m_nUseItemAbility = 0;
    // Also read here: m_castCounter (the casting cycle in AI passes: -1 while none runs; set to 0
    // when a cast starts; the AI pass advances it and ends the cycle at 100 unless m_bCastStarted
    // is set), m_bHitThisPass (set by damage and sleep: a cast under way fails), and, kept with the
    // per-action state, m_bCastStarted (set with the cycle's start), m_bCastingEffectsStarted (the approach of the current object cast is over),
    // m_pCurrentSpell (the spell being cast, replaced at each start) and m_pPendingProjectile
    // (the projectile of a release until it is launched).
    // Further targets of the next object cast (ids) and of the next point cast.
    std::list<LONG> m_lExtraTargetIds;
    std::list<CPoint> m_lExtraTargetPoints;
    // The readied ability that the game's targeting mode picks targets for (set when the player
    // readies a spell, item ability or special ability that needs a target): its type (2 an item
    // ability, 3, 4, 5, any other a spell), item slot, ability index, resource, target type and
    // target count. COmnGame::ActOnObject and ActOnPosition read it and hand the picks over into
    // the two lists above.
    SHORT m_nReadiedAbilityType = 0;
    SHORT m_nReadiedItemSlot = 0;
    SHORT m_nReadiedAbility = 0;
    CResRef m_readiedResRef;
    BYTE m_nReadiedTargetType = 0;
    BYTE m_nReadiedTargetCount = 0;
    // The 16-bit value the cast actions read; targeting with an ability of type 3 sets it to -1.
    SHORT m_nReadiedCastValue = 0;
    // ---- end spell casting ----

    // ---- caster level, casting chant and glow, wild surge ----
    // The level at which the creature casts the spell, at least 1 (1 without a spell): priest
    // spells by the priest casting level, mage spells by the mage casting level (with bWildMagic
    // a wild mage adds the "LVLModWM" cell of its per-round roll m_nRoll20A and its level, never
    // falling below the spell level's lowest caster level), other spells by the average level
    // (CGameSprite_CasterLevel.cpp).
    SHORT GetCasterLevel(CSpell* pSpell, BOOL bWildMagic);
    // The ability of the caster level (the last one whose minimum level it reaches; none: FALSE)
    // reaches the point: range 0xFFFF, or (range + 2)^2 at least the squared distance in search
    // cells. Formerly InSpellRange.
    BOOL IsSpellTargetInRange(CSpell* pSpell, const CPoint& target);
    // Once per cast, for the spell's ability nAbility (nothing without a spell or that ability):
    // the chant ("CHA_" voice, kind, two digits) on m_sndSpell, the casting glow or sparkle for
    // the casting time, and the spell's casting effects by their target types
    // (CGameSprite_CastingVoice.cpp).
    void ApplyCastingEffects(CSpell* pSpell, INT nAbility, const CPoint& target);
    // The spell's completion sound on m_sndSpell (stopped first) and to the peers.
    void PlaySpellCompletionSound(CSpell* pSpell, INT nAbility);
    // The wild surge instead of the cast: one pass (more when an outcome repeats) on the table of
    // outcomes, then the closing burst at the caster; always -1 (CGameSprite_WildSurge.cpp).
    // nSurgeFlag is statistic 153 as the caller read it. Game-loop thread.
    SHORT WildSurge(CSpell* pSpell, CGameObject* pTarget, const CPoint& targetPoint, LONG nSurgeFlag);
    // The sound of casting chants and completion sounds.
    CSound m_sndSpell;
    // ---- end caster level, casting chant and glow, wild surge ----

    // ---- spell-list resets (CGameSprite_SpellResets.cpp) ----
    // Every memorised spell (while the level's record counts any) and then every known spell of
    // the kind is removed through the primitives, level by level; the per-level slot records stay.
    void ClearSpellsMage();
    void ClearSpellsPriest();
    void ClearSpellsInnate();
    // Bit 0 (castable) of every memorised spell within each level's count is set (once called
    // ReadySpells*). A record missing within a mage or priest level's count cuts the count at its
    // index; an innate one is skipped.
    void RefreshSpellsMage();
    void RefreshSpellsPriest();
    void RefreshSpellsInnate();
    // Every memorised spell of the kind is unmemorised (once called UnmemorizeAll*Spells); the known
    // spells and the levels' slot records stay.
    void UnmemorizeAllMage();
    void UnmemorizeAllPriest();
    void UnmemorizeAllInnate();
    // ---- end spell-list resets ----

    // ---- character generation services (CGameSprite_CharGenServices.cpp) ----
    // The class abilities of the levels between the old statistics and the creature's levels are
    // given or taken (CGameSprite_Levels.cpp). The special innate abilities are rebuilt by
    // RebuildInnateAbilities (a non-zero argument: the second set).
    void AddLevelAbilities(CDerivedStats& oldStats, BOOL bSetSpells);
    void RemoveLevelAbilities(CDerivedStats& oldStats);
    void UpdateSpecialAbilities(DWORD nFlags);
    // ---- end character generation services ----
    // ---- the equipment block: equipping, item queries, the fist (CGameSprite_Equip.cpp,
    // CGameSprite_Items.cpp) ----
    // Puts the equipping effects (with bAnimationOnly only the animation parts) of the worn items,
    // in the order helmet, armour, shield, gauntlets, rings, amulet, belt, boots, cloak, then of
    // the wielded item and the launcher its ability needs, on the creature / takes them off.
    void EquipAll(BOOL bAnimationOnly);
    void UnequipAll(BOOL bAnimationOnly);
    // One slot's item enters / leaves: a worn slot's effects go on or off; the wielded quiver or
    // weapon slot leaving also takes its launcher's effects off and wields the fist. Other slots
    // and slots outside 0..38 do nothing.
    void EquipSlot(SHORT nSlot);
    void UnequipSlot(SHORT nSlot);
    // The launcher (bow 15, crossbow 27, sling 18 by the requirement byte) a ranged ability needs,
    // from the weapon slots 35..38; *pSlot is the slot last looked at (0 before any). NULL for a
    // missing or non-ranged ability or requirement 0.
    CItem* GetLauncher(const BYTE* pAbility, SHORT* pSlot);
    // The wielded weapon (CGameSprite_SelectWeapon.cpp). SelectWeaponAbility is the one place the
    // wielded slot and ability change (m_lastSelectedWeapon and m_lastSelectedAbility are
    // m_nLastSelectedWeapon and m_nLastSelectedWeaponAbility, m_bForceStatsRefresh is
    // m_bRefreshStats): the old weapon's and launcher's effects come off, the new ones go on, a
    // launcher choice becomes the first ammunition of slots 11-14 it shoots; with bCheckCursed a
    // cursed weapon in hand lets only the ammunition change (feedback 12 otherwise). A choice that
    // cannot be equipped falls back to the previous one (bRestoreOnFailure) or to the fist; the
    // chain never tries a choice twice and ends on the fist, which stays wielded with nothing
    // equipped when it fails too. A slot outside 0-38, or an ability the slot's item lacks (but
    // the fist's), changes nothing. Sends sequence 7 unless dead and asks for a rebuild.
    void SelectWeaponAbility(BYTE nSlot, BYTE nAbility, BOOL bCheckCursed, BOOL bRestoreOnFailure);
    // Action 92: SelectWeaponAbility (first number, second number, TRUE, TRUE); a slot outside
    // 0-38 or an ability above 255 changes nothing. Always ACTION_DONE.
    SHORT SelectWeaponAction();
    // Whether the ability may be used with the launcher: launcher code 0 (byte 0x10) only without
    // one; codes 1-3 (bow, crossbow, sling) when the given launcher, or without one an item of
    // weapon slots 35-38, has item type 15, 27 or 18.
    BOOL CheckLauncher(const BYTE* pAbility, CItem* pLauncher);
    // The launcher of the wielded item's wielded ability (its slot in *pSlot), or NULL.
    CItem* GetWieldedLauncher(SHORT* pSlot);
    // The slot of the (nSkip + 1)th item of that resref, -1 when none; bSkipInventory leaves out
    // slots 18..34, bOnlyWieldedWeapon the weapon slots not wielded.
    SHORT FindItem(const CResRef& item, INT nSkip = 0, BOOL bSkipInventory = FALSE,
        BOOL bOnlyWieldedWeapon = FALSE) const;
    // The items of that resref in all slots: stackable ones by their stack amount.
    WORD CountItem(const CResRef& item);
    // Bags are the items of item type 36, walked in slot order. The bag slot after which at least
    // nCount (at least 1) of the item have been found, -1 when none.
    SHORT FindItemInBags(const CResRef& item, INT nCount = 1, BOOL bIdentifiedOnly = FALSE);
    INT CountItemInBags(const CResRef& item);
    // Into the bag of the slot, or (nSlot -1) the first bag that takes it.
    BOOL AddItemToBags(CItem* pItem, SHORT nSlot);
    // Takes up to nCount from the bag of the slot, or (-1) from the bags in turn; the number taken.
    WORD TakeItemFromBags(const CResRef& item, INT nCount, SHORT nSlot);
    BOOL ChangeItemChargesInBags(const CResRef& item, SHORT nDelta, SHORT nAbility);
    // The first item of that resref taken out of a bag (the caller owns it), or NULL.
    CItem* RemoveItemFromBags(const CResRef& item);
    // The weight of every slot's item (stacks by their amount), the fist's and slot 34's included.
    DWORD GetTotalItemWeight();
    // The inventory slots 18..33 that hold an item, of 16.
    void GetNumInventoryItems(INT* pCount, INT* pMax);
    // The hit effects of a weapon ability (the swing's effect distribution): each effect of the
    // ability, then of its launcher's ability 0, then a copy of each hit effect the statistics
    // carry, stamped with the creature's position and id and the target's id and point, goes by
    // its target code: 1 to the creature itself, 2 and 9 into the projectile (9 marked 0x2), 3 the
    // party, 4 the area, 5 the area but the party, 6 the creature's side, 7 nowhere, 8 all but the
    // creature. An item effect of another code is dropped with one log line; a statistics hit
    // effect of another code goes into the projectile.
    void AddWeaponEffectsToProjectile(
        CProjectile* pProjectile, CItem* pWeapon, SHORT nAbility, const CPoint& ptTarget, LONG targetId);
    // A monk (class 20) gets the fist item, base armour class, armour-class modifier and one
    // attack of its level; other creatures are left alone.
    void UpdateMonkFist();
    // ---- end the equipment block ----
    // ---- statistics finishing, to-hit, thief skills, levels and state queries ----
    // (CGameSprite_Finish.cpp, _ToHit.cpp, _ThiefSkills.cpp, _Levels.cpp, _Queries.cpp)
    // Completes m_derivedStats after the effects pass: the rule-table bonuses of the final ability
    // scores and levels, hit-point and experience limits, the level-up notice, the state rules,
    // then the to-hit breakdown. Does nothing while the creature file is being read.
    void FinishStatistics();
    // The weapon bonuses of both hands into statistics 84-87 and 8, with the four breakdown texts,
    // then the fighting-style changes.
    void UpdateToHit();
    void UpdateHandToHit(CItem* pItem, BOOL bOffHand);
    // A creature under state 0x8000 (unless statistic 155) loses attacks by a fixed table.
    void ReduceAttacks();
    // The breakdown texts the character record shows, one appended line per step.
    CString m_sToHitTextOffHand;
    CString m_sToHitTextMainHand;
    CString m_sDamageTextOffHand;
    CString m_sDamageTextMainHand;
    // Thief skill k (0-6 the record's bytes, 7 the mean of move silently and hide in shadows), with
    // the race, dexterity and effect bonuses unless bBase, after the class rules; nClassOverride
    // lets the creature count as that class too.
    INT GetThiefSkill(BYTE nSkill, BYTE nClassOverride, BOOL bBase);
    void SetThiefSkill(BYTE nSkill, BYTE nValue);
    // The class abilities ("AP_" spells applied, "GA_" innate abilities granted) of the top nDiff
    // levels of one class part up to its current level (-1: every level).
    void GainClassAbilities(BYTE nClassId, SHORT nDiff, BOOL bFeedback);
    void LoseClassAbilities(BYTE nClassId, SHORT nDiff);
    // Takes the effects the spell leaves at the creature's caster level off it again.
    void RemoveSpellEffects(const CResRef& name);
    // Character generation: the innate abilities rebuilt around the three paired groups.
    void RebuildInnateAbilities(BOOL bSecondSet);
    // Flag bit 1 of the memorised innate abilities the creature's class may not use.
    void UpdateInnateAbilityUsability();
    SHORT GetNumQuickWeaponSlots();
    // The lowest caster level of a spell level (kind 1 mage, 2 priest).
    static INT GetMinCasterLevel(INT nSpellLevel, INT nKind);
    // FALSE in a cut scene, in a conversation (dialog value b), or with AI flag bit 0.
    BOOL IsFreeToAct();
    // The dialog-state values (a; b and c); the party portrait is redrawn.
    void SetDialogStateValue(LONG nValue);
    void SetDialogState(LONG nValueB, LONG nValueC);
    // The world screen's conversation is broken off (CGameSprite_DialogInterrupt.cpp): its
    // speaker turns hostile or escapes as the dialog's flags say (not with bQuiet) and the
    // conversation ends; a creature still talking in it stops and is told to end its part.
    void OnDialogInterrupt(BOOL bQuiet);
    // ---- resting, joining and leaving the party, changing sides ----
    // (CGameSprite_Rest.cpp, _JoinParty.cpp, _LeaveParty.cpp.) Other names of the members they
    // use: m_bForceStatsRefresh is m_bRefreshStats, m_creatureFlags is m_baseStats.m_flags,
    // ACTION_ERROR is ACTION_FAILED.
    // One rest (actions 96 and 243, the rest effect, the wild surge): the fatigue effect, the
    // fatigue clock restarted, the memorised spells available again (with bRestoreSpells), the
    // item abilities that recharge on rest full, the quick buttons counted anew. ACTION_DONE.
    SHORT Rest(BOOL bRestoreSpells);
    // Action 19: the creature joins the party, or the join queue while the party is full.
    // ACTION_DONE; ACTION_FAILED for a member (its join dialog is refreshed).
    SHORT JoinParty();
    // Action 21, and the deaths, the campaign start and the leave message: the creature leaves
    // the party, the join queue, the allies or the familiars; the first queued joiners take the
    // freed places. ACTION_DONE.
    SHORT LeaveParty();
    // The rest of the join of a creature that waited in the join queue and has just been put in
    // the party (held exclusively by the caller).
    void CompletePartyJoin();
    // Action 10 (and the trigger reactions): the creature turns hostile, loses its charms and
    // leaves the allies and familiars. ACTION_DONE.
    SHORT MakeEnemy();
    // Action 242: a creature on no party list becomes an ally. ACTION_DONE.
    SHORT MakeAlly();
    // The creature becomes global (kept by the game across areas): m_bGlobal set once and its id
    // added to the game's global creatures.
    void MakeGlobal();
    // The EA of the AI type and of both saved copies.
    void SetAllEA(BYTE nEA);
    // The creature as a map character of its area's visibility map (added or taken off), as the
    // visibility message does where it runs.
    void UpdatePartyVisibility(BOOL bAdd);
    // ---- end resting, joining and leaving ----
    // The chance in percent that the creature's search finds a trap or hidden door.
    LONG GetSearchChance();
    // How lit the creature's spot is: the luminance of the area's tint there (lit by the
    // display's lighting colour in an area with day and night) against that of the dim blue
    // of a dark spot: -38 black, 0 that blue, 50 white. 0 for a creature in no area.
    signed char GetLightLevel();
    // Fits a requested attack kind (8 ranged, 0 melee) to the wielded weapon's ability.
    void CheckWeaponAbility(BYTE* pKind);
    // Statistic 81, or the cut-scene input mode.
    BOOL GetCanSeeInvisible() override;
    // A party member's (or ally's or familiar's) notice for an auto-pause reason the options
    // select (256 always): the world screen pauses and shows it.
    void AutoPause(DWORD dwReason) override;
    // The other creature's greeting at the start of a dialog (first talk or later).
    void PlayDialogSound(CGameSprite* pOther);
    // Character import: every item of item type 36 is unequipped and deleted.
    void RemoveBagItems();
    // Taking part in the area: the setters register or unregister the creature as the three flags
    // (scheduled, enabled, active) require (CGameSprite_Lists.cpp).
    void SetActive(BOOL bActive);
    void SetEnabled(BOOL bEnabled);
    // The moves between the area's front and back lists; a move asked for while the creature waits
    // on the add list is counted in the pending moves (FALSE). TRUE when the creature was moved or
    // stays in a list because its animation cannot lie down.
    BOOL MoveToFrontList();
    BOOL MoveToBackList();
    // The level check of each statistics finishing: a classed creature in an area that is not a
    // party member takes the levels its experience (nExperience, 0xFFFF: its own) reaches, with
    // their class abilities (CGameSprite_Finish.cpp).
    void CheckForLevelUp(DWORD nExperience);
    // ---- leaving on foot, queue rewriting, spells, stores, container items, sight range and
    // proficiencies (CGameSprite_EscapeArea.cpp, _QueueActions.cpp, _SpellsStores.cpp,
    // _Proficiency.cpp) ----
    // Actions 108, 176, 276 and 277: walks to the nearest exit in sight (277: to pTarget when
    // given) or off screen, then vanishes or jumps to the area the action names.
    SHORT EscapeArea(CGameObject* pTarget);
    // Actions 107 (a walk by an offset in search cells, held inside the area; the earlier name
    // MoveToOffset), 24 (the random walk; InsertWander) and 124 (the berserk rampage): each puts
    // its actions at the head of the queue and ends. The empty actions 11, 14 and 20 end at once.
    SHORT WalkByOffset();
    SHORT StartRandomWalk();
    SHORT Berserk();
    SHORT NoOp11(CGameObject* pTarget);
    SHORT NoOp14(CGameObject* pTarget);
    SHORT NoOp20(CGameObject* pTarget);
    // Action 147 (CastSpellByName): the action's spell, by name or number, is spent; the inventory
    // screen spends one by name. ACTION_FAILED without an available memorised copy.
    SHORT SpendSpell();
    SHORT SpendMemorizedSpell(const CString& spell);
    // Action 150 (StartStore): a party member's store on the world screen.
    SHORT OpenStore(CGameSprite* pTarget);
    // Action 257 (TakeItemFromContainer): the item is taken out of a container in sight.
    SHORT TakeContainerItem();
    // The sight range in 32-pixel units (a party member's sight circle follows); the old range.
    SHORT SetVisualRange(BYTE nRange);
    // Proficiency fields: bits 0-2 the current level, bits 3-5 the first class's; statistics 89 to
    // 134 through opcode-233 effects, others in the record's header bytes.
    LONG GetProficiency(LONG statId);
    LONG GetOriginalClassProficiency(LONG statId);
    void SetProficiency(LONG statId, LONG value, BOOL bNow);
    void SetOriginalClassProficiency(LONG statId, LONG value, BOOL bNow);
    void SwapProficiency(LONG statId);
    void SwapAllProficiencies();
    void MergeProficiency(LONG statId);
    void MergeAllProficiencies();
    // The fighting style of the wielded weapon (111 to 114) with its level in *pValue, or -1.
    LONG GetFightingStyleProficiency(LONG* pValue);
    // ---- end leaving on foot ... proficiencies ----
    // ---- end statistics finishing, to-hit, thief skills, levels and state queries ----

    // ---- sound sets and voice lines (CGameSprite_SoundSet.cpp) ----
    // Whether the creature may speak now (bDying: its dying line may be spoken while dead).
    // *pError becomes -1, or 29725 for a creature that may not speak for that reason.
    BOOL CanPlaySoundSet(BOOL bDying, STRREF* pError);
    // The usable entries of the run nFirst … nFirst + nCount - 1: the leading run of non-empty
    // strrefs, or with a custom prefix the leading run of "CSOUND" rows that are not "*".
    SHORT CountSoundSetEntries(INT nFirst, INT nCount);
    // The entry PlaySoundSet would speak for the type (the same counters advance), without the
    // speaking checks; the run's first entry when it has none. Type 35 and unknown types give 0
    // with one log line.
    BYTE ChooseSoundSetIndex(BYTE nType);
    // Speaks entry nIndex (0 to 99); bOverhead shows its text over the creature.
    void PlaySoundSetLine(INT nIndex, BOOL bOverhead);
    // The length of entry nIndex's sound in thirtieths of a second (at most 300; 0 outside 0 to 99).
    LONG GetSoundSetLength(INT nIndex);
    // Entry nIndex from the talk table with the custom sound of a player character put in
    // (bLogMissing: one log line for a missing optional file).
    void FetchSoundSetLine(INT nIndex, STR_RES& line, BOOL bLogMissing);
    // Set by Select, cleared when an order acknowledgement is played (the command sound
    // frequency 2 acknowledges only the first order after a selection).
    BOOL m_bJustSelected = FALSE;
    // Forgets the shared battle-cry wait of the creatures outside the party (a new game starts).
    static void ResetSharedBattleCry();
    // ---- end sound sets and voice lines ----
};

// ---- owner Walk (free functions) ----
// The direction (0 down, 4 left, 8 up, 12 right, clockwise on the screen) from one point toward
// another; 0 for equal points.
SHORT ComputeDirection(const CPoint& from, const CPoint& to);
// ---- end owner Walk (free functions) ----


// ---- thief skills (free functions) ----
// The talk-table references of thief skill 0-7's name and description.
STRREF GetThiefSkillNameRef(BYTE nSkill);
STRREF GetThiefSkillHelpRef(BYTE nSkill);
// ---- end thief skills (free functions) ----
