// CGameAIBase: the base of every object that runs scripts and actions (creatures, the area's and
// the game's script objects; doors, containers, region triggers and tiled objects when they
// become scripted), between CGameObject and CGameSprite.
//
// It adds what the script system remembers of other objects (25 slots), up to seven compiled
// scripts, the action queue and the current action, the triggers that reached the object since its
// last script pass, the object timers and the counters that schedule the per-tick AI.
// - ProcessAI (once per tick): timers on the object's timer phase, a script pass on its script
//   phase (or when forced, or when something new happened while busy), the chosen response
//   queued, then one step of the current action and the instant actions (CGameAIBase_AI.cpp).
// - The queue and the dispatcher ExecuteAction (CGameAIBase_Queue.cpp): an action runs one step
//   per call until its handler answers -1, -2 or -3, or gives way (1 with an interrupt pending).
//
// Ownership: the object owns its scripts, queued actions, pending triggers and timers, and deletes
// them with itself.
// Threads: everything here runs on the game-loop thread while the area update (or the message
// queue) holds the object exclusively; other threads only read under a share.
#pragma once

#include <functional>
#include <vector>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameEffect.h"
#include "CGameObject.h"
#include "CResRef.h"
#include "CSound.h"
#include "CTypedPtrList.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CAIResponse;
class CAIScript;
class CAITrigger;
class CGameSprite;
class CGameTimer;
class CSpell;
class CVariable;
class CVariableHash;
class CItem;
struct CWildSurgeModifiers;

class CGameAIBase : public CGameObject {
public:
    // ---- scripted object base ----
    // Remembered-object slots: 0 to 11 hold objects that the script system remembers (the object
    // functions read them); slot k + 13 holds the value of slot k last announced to the other
    // machines. Slot 12 is not used.
    static constexpr INT REMEMBERED_SLOT_COUNT = 25;
    static constexpr INT SLOT_LAST_ATTACKER = 0;
    static constexpr INT SLOT_MIRROR_OFFSET = 13;
    // Script entries: levels 0, 1, 2 are entries 0, 1, 2; level 3 has none; 4 to 7 are 3 to 6.
    static constexpr INT SCRIPT_ENTRIES = 7;
    static constexpr SHORT SCRIPT_LEVELS = 8;
    // Handler results.
    static constexpr SHORT ACTION_DONE = -1;
    static constexpr SHORT ACTION_FAILED = -2;
    // The failure state under the name the creature handlers use.
    static constexpr SHORT ACTION_ERROR = ACTION_FAILED;
    static constexpr SHORT ACTION_STOPPED = -3;
    static constexpr SHORT ACTION_NORMAL = 0;
    static constexpr SHORT ACTION_INTERRUPTABLE = 1;
    static constexpr SHORT ACTION_NO_ACTION = 2;
    // Bit of a queued action's m_internalFlags: another object handed the action over.
    static constexpr LONG ACTION_FLAG_HANDED_OVER = 1;
    // Bit of a pending trigger's m_flags: its effects on this object have been applied.
    static constexpr LONG TRIGGER_FLAG_APPLIED = 4;
    // Instant actions run in one tick at most (a list that holds the empty action, or handlers
    // that keep answering -1, would otherwise spin).
    static constexpr INT MAX_INSTANT_STEPS = 64;
    // Prefix of the game variables that count deaths by script name.
    static constexpr const char* SPRITE_IS_DEAD = "SPRITE_IS_DEAD";

    CGameAIBase();
    ~CGameAIBase() override;

    // Overrides of CGameObject.
    // Counts the timers down by deltaTime / 15 seconds; the object stays in its area.
    BOOL CompressTime(DWORD deltaTime) override;
    // Removes the object from its area; then, unless it is the global AI object, deletes it from
    // the object table and deletes it.
    void RemoveFromArea() override;

    // Installs a script at a level: the script held there is deleted and the new one kept. A
    // script that the level cannot keep (level 3, below 0, above 7) is deleted. Outside a session,
    // or when this machine controls the object, a non-null script is announced (CMessageSetScript).
    virtual void SetScript(SHORT level, CAIScript* pScript);
    // The script of a level (null for none and for level 3).
    CAIScript* GetScript(SHORT level) const;
    // The entry of a level, -1 for levels without one.
    static INT ScriptEntry(SHORT level);

    virtual void SetTarget(CGameObject* /*pTarget*/) { }
    // Takes the effect (list 1 main, 2 equipment). The base records the call, runs the hook and
    // deletes the effect; objects that take effects override it.
    virtual void AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate);
    virtual SHORT GetVisualRange() { return static_cast<SHORT>(m_nVisualRange * 32); }
    virtual SHORT GetVisualRangeLong() { return static_cast<SHORT>(m_nVisualRange * 48); }
    // The search and sight terrain tables (one cost per terrain code, 255 blocks).
    virtual const BYTE* GetTerrainTable() { return m_terrainTable; }
    virtual const BYTE* GetVisibleTerrainTable() { return m_visibleTerrainTable; }
    virtual void AutoPause(DWORD /*dwReason*/) { }
    virtual BOOL GetCanSeeInvisible() { return TRUE; }

    // The remembered-object slot n (0 to 24).
    CAIObjectType& GetRememberedObject(INT nSlot) { return m_rememberedObjects[nSlot]; }

    // Remembered-object slots 0 to 24 (slot 0: the last attacker).
    CAIObjectType m_rememberedObjects[REMEMBERED_SLOT_COUNT];
    // The other party of the conversation this object last took part in, as CMessageLoadDialog
    // records it on both partners.
    CAIObjectType m_dialogPartner;
    // m_specificID of the last trigger 2 or 32 received.
    LONG m_nLastTriggerValue;
    CAIScript* m_scripts[SCRIPT_ENTRIES];
    CTypedPtrList<CPtrList, CAIAction*> m_queuedActions; // owned; the head runs next
    CTypedPtrList<CPtrList, CAITrigger*> m_pendingTriggers; // owned
    DWORD m_nAITicks;
    DWORD m_nUpdateTicks;
    CTypedPtrList<CPtrList, CGameTimer*> m_timers; // owned
    SHORT m_curResponseNum;
    SHORT m_curResponseSetNum;
    SHORT m_curScriptNum;
    BOOL m_bInterruptPending;
    SHORT m_actionCount;
    CAIAction m_curAction;
    DWORD m_nScriptPasses;
    SHORT m_nSkippedPasses;
    SHORT m_nTriggerPasses;
    BOOL m_bScriptsSuspended;
    BOOL m_bForceAIPass;
    BOOL m_bForceScriptPass;
    LONG m_nRandom;
    BYTE m_nReactionBase;
    SHORT m_nLastActionResult;
    BYTE m_nVisualRange;
    LONG m_lFloatingTextId;
    BOOL m_bInExecuteAction;
    BOOL m_bNewTrigger;
    BOOL m_bNoInterrupt;
    CSound m_sound;
    LONG m_nSyncCounter;
    // The object's AI flag word. Bit 0 (AIFLAG_NOT_FREE) holds a creature back from acting:
    // while it is set, CGameSprite::IsFreeToAct answers FALSE.
    static constexpr DWORD AIFLAG_NOT_FREE = 0x1;
    DWORD m_dwAIFlags = 0;
    // The terrain tables; a test may change them.
    BYTE m_terrainTable[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 5, 5, 255, 5, 5, 255, 5, 5 };
    BYTE m_visibleTerrainTable[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 255, 5, 255, 5, 255, 255, 255, 5 };
    // ---- end scripted object base ----

    // ---- per-tick AI ----
    // One tick of AI: timers, script pass, the queue and the instant actions.
    virtual void ProcessAI();
    // One script pass (only the first script with bFirstScriptOnly).
    void ProcessScripts(BOOL bFirstScriptOnly);
    // Queues a chosen response (see CGameAIBase_AI.cpp).
    void InsertResponse(const CAIResponse& response, BOOL bCheckSame, BOOL bClearFirst);
    // Receives a trigger: a copy becomes pending and its effects are applied once.
    void SetTrigger(const CAITrigger& trigger);
    // Applies the effects of the pending triggers not yet applied.
    virtual void ProcessPendingTriggers();
    // ProcessPendingTriggers, then every pending trigger is deleted.
    void ClearTriggers();
    // Counts the timers down; an expired timer sends trigger 34 with its id and goes.
    void UpdateTimers(LONG nSeconds);
    // Resolves the trigger's cause and takes it shared as a creature (none for an invalid one);
    // the caller releases it.
    virtual BOOL GetTriggerSprite(CAITrigger& trigger, CGameSprite** ppSprite);
    // Announces changed remembered objects to the other machines (sessions only).
    void SyncRememberedObjects();
    // ---- end per-tick AI ----

    // ---- action queue ----
    virtual void ClearActions(BOOL bKeepHandedOver);
    virtual void InsertAction(const CAIAction& action);
    virtual void ClearAllActions();
    virtual void ProcessAction();
    virtual SHORT ExecuteAction();
    virtual void AddAction(const CAIAction& action);
    virtual void SetCurrAction(const CAIAction& action);
    virtual void OnActionReplaced(const CAIAction& /*old*/) { }
    // Takes the next action for this object off the queue into out (the empty action when none);
    // actions meant for other objects are sent to them on the way.
    CAIAction& GetNextAction(CAIAction& out);
    SHORT GetCurrentActionId() const { return m_curAction.m_actionID; }
    INT GetQueuedActionCount() const { return static_cast<INT>(m_queuedActions.GetCount()); }
    // The queued action n (0: the head), NULL past the end.
    const CAIAction* GetQueuedAction(INT n) const;
    // The ids listed in the rule tables' IDS lists "Instant" and "NoDecode".
    static BOOL IsInstantAction(SHORT nActionId);
    static BOOL IsNoDecodeAction(SHORT nActionId);
    // ---- end action queue ----

    // ---- the record of AddEffect calls (for the tests) ----
    // One recorded AddEffect call.
    struct SAddEffectCall {
        CGameEffectBase block; // the effect's block as handed over
        LONG sourceId;
        LONG sourceTarget;
        BYTE list;
        BOOL bFlag;
        BOOL bImmediate;
    };
    std::vector<SAddEffectCall> m_aAddEffectCalls;
    // Runs inside every AddEffect after the call is recorded (null: none), so that a test can
    // change the object while an item is being equipped.
    std::function<void(CGameAIBase&, CGameEffect&)> m_fnOnAddEffect;
    // ---- end record of AddEffect calls ----

protected:
    void RecordAddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate);
    // Applies a trigger's effects on this object (slots, last value, auto-pause); bFromSetTrigger
    // adds the region and lock cases that only SetTrigger has.
    void ApplyTriggerEffects(const CAITrigger& trigger, BOOL bFromSetTrigger);
    // Copies the cause into the slot unless the slot holds the same object already.
    void Remember(INT nSlot, const CAIObjectType& cause);
    // This machine runs the object (no session, or the local player controls it).
    BOOL IsControlledHere() const;

public:
    // ---- services, status triggers, variable actions ----
    // The answer of a status trigger (ids with bit 0x4000) about the present state of the world:
    // variables, timers, the clock and the game; ids without a test answer FALSE. Game-loop thread.
    BOOL EvaluateStatusTrigger(const CAITrigger& trigger) override;

    // The object a specifier names, share-locked (THREAD_ASYNCH; the caller releases it), or NULL:
    // a creature that is immune to this object's type, or not active, is not handed out. The
    // answer becomes this object's target (SetTarget).
    CGameObject* GetObjectShare(const CAIObjectType& specifier);
    // The same for the current action's target.
    CGameObject* GetActionTargetShare();
    // As GetObjectShare, filtered by object type (0 any object, 1 any scripted object, others
    // exactly that type); a creature outside the party that is held to its place reaches only
    // targets within its size.
    CGameObject* GetTargetShare(const CAIObjectType& specifier, BYTE nObjectType);
    CGameObject* GetTargetShareOfType(BYTE nObjectType);

    // The spell resource name of a spell id ("SPWI304" for 2304) and back (with the spell's level).
    static void GetSpellResRef(LONG nSpellId, CString& sOut);
    static LONG GetSpellId(CString sName, SHORT nLevel);
    // The reaction of the creature to this object: the base, its charisma and its reputation.
    BYTE GetReaction(CGameSprite* pSprite);
    // Whether the spell's first ability may be cast at the target (TRUE for objects that are not
    // creatures).
    BOOL CanCastSpellAbility(CSpell* pSpell, CGameAIBase* pTarget);
    // A party member carries the item.
    BOOL PartyHasItem(const CResRef& item);
    // Sends every party member a copy of the effect; the caller keeps the effect.
    void ApplyEffectToParty(CGameEffect* pEffect);
    // The first party member carrying the item uses charges of it; FALSE when nobody carries it.
    BOOL UsePartyItemCharge(const CResRef& item, SHORT nAbility, LONG nCharges);

    // The variable of a scope ("GLOBAL", "LOCALS", "MYAREA" or an area's name, compared exactly)
    // and a name, or NULL.
    CVariable* GetVariable(const CString& sScope, const CString& sName);
    // The variable table of a scope, or NULL (LOCALS of an object that is no creature, MYAREA of an
    // object in no area, an area that is not loaded). *pAreaName receives the area's name for an
    // area scope (MYAREA replaced by the object's area).
    CVariableHash* GetVariableTable(const CString& sScope, CString* pAreaName);

    // The variable, timer, signal, script and wait actions, run on the current action; each
    // answers a handler result.
    SHORT SetVariable();
    SHORT IncrementVariable();
    SHORT StartTimer();
    SHORT SignalObject(CGameObject* pTarget);
    SHORT SignalInRange();
    SHORT ChangeScript();
    SHORT WaitSeconds();
    SHORT WaitTicks();

    // Runs the rows of the dispatch table that these actions own (30, 307, 60 to 63, 83, 106, 109,
    // 205, 212), taking the target first where the row says; FALSE for any other id.
    BOOL ExecuteVariableAction(SHORT nActionId, SHORT& nResult);

private:
    CGameObject* FilterTargetShare(CGameObject* pObject, BYTE nObjectType);
    // FALSE when the scope's table cannot be reached; else *ppVariable is the variable or NULL.
    BOOL LookUpStatusVariable(const CString& sScope, const CString& sName, CVariable** ppVariable);
    SHORT ChangeVariable(BOOL bAdd);
    // Sends the current action's signal (its first number, this object as the cause) to an object.
    void SendSignal(LONG nTargetId, SHORT nTriggerId);
    // ---- end services, status triggers, variable actions ----

public:
    // ---- spell firing ----
    // Releases a spell at once, without casting time, at an object (which may be this object
    // itself) or at a point of this object's area: the ability that fits the caster's level, its
    // effects routed by their target types (onto a new projectile, to the caster, the party or
    // the area's objects), the projectile launched and announced, and the spell-cast triggers
    // sent to the objects around and to the target (CGameAIBase_FireSpell.cpp). bCheckRange
    // compares the ability's range with the distance in search cells (strOutOfRange, when not -1,
    // is then shown for a creature caster); pModifier (may be NULL) changes the release; a
    // creature caster reports the cast with bFeedback and skips its casting graphics and
    // completion sound with bNoCasterEffects. -1 when the spell was released, -2 when nothing
    // was: no target, no spell, no usable ability, out of range. Game-loop thread, inside the
    // caster's pass (the target is held by the caller).
    SHORT FireSpell(const CResRef& spell, CGameAIBase* pTarget, BOOL bCheckRange, STRREF strOutOfRange,
        const CWildSurgeModifiers* pModifier, BOOL bFeedback, BOOL bNoCasterEffects);
    SHORT FireSpellPoint(const CResRef& spell, const CPoint& target, BOOL bCheckRange, STRREF strOutOfRange,
        const CWildSurgeModifiers* pModifier, BOOL bFeedback, BOOL bNoCasterEffects);
    // ---- end spell firing ----

    // ---- creature, perception and party status triggers; built-in actions; gold and timers ----
    // The status triggers on one creature's identity and statistics, on perception, position and
    // areas, and on the party, items, equipment and doors. Each answers TRUE when the id belongs
    // to its family, with the trigger's answer in bResult; FALSE for any other id. The trigger is
    // copied first, so resolving its object never changes the script.
    BOOL EvaluateCreatureStatus(const CAITrigger& trigger, BOOL& bResult);
    BOOL EvaluatePerceptionStatus(const CAITrigger& trigger, BOOL& bResult);
    BOOL EvaluatePartyStatus(const CAITrigger& trigger, BOOL& bResult);

    // Party gold: 117 takes from the purse (at most what it holds; a creature receives it), 118
    // and 171 give to it (118 from the acting creature, at most what it holds), 141 gives the
    // value of a variable from the acting creature. Each answers -1.
    SHORT TakePartyGold();
    SHORT GivePartyGold();
    SHORT GivePartyGoldFromVariable();
    // 115 and 268: a scoped game variable := the current action's seconds x 15 + now (the world
    // clock, or the real-time counter for 268), kept as the low 32 bits of the sum. Answers -1.
    SHORT SetTimerVariable();
    // The built-in actions that change one piece of game state, send one message or create one
    // effect; FALSE for any other id.
    BOOL ExecuteBuiltInAction(SHORT nActionId, SHORT& nResult);
    // ---- end creature, perception and party status triggers; built-in actions; gold and timers ----
public:
    // ---- creation, casting, directing, view and text actions ----
    // Runs the dispatch rows of these families (creation, casting without a spell book, directing
    // other objects and scripted scenes, spell application), taking the target first where the row
    // says; the handler result.
    SHORT ExecuteSceneAction(SHORT nActionId);
    // Creatures made from a creature file at a point (7, 228, 231, 246, 323) or relative to the
    // target (227, 232, 233, 238, 250, 252, 295), registered under their script name in the area.
    SHORT CreateCreature();
    SHORT CreateCreatureObject(CGameAIBase* pTarget);
    // A spell cast at an object (113, 181, 240) or a point (114, 337) without a spell book.
    SHORT CastSpellAtObject(CGameAIBase* pTarget);
    SHORT CastSpellAtPoint();
    // 16: trigger 6 for the target, naming this object.
    SHORT SendTrigger(CGameAIBase* pTarget);
    // 120: each block of the named script is an order for the object its first action names.
    SHORT HandOutScriptResponses();
    // 133: the target's actions cleared (through a message).
    SHORT ClearTargetActions(CGameAIBase* pTarget);
    // 123: every other scripted object of the area stops what it does.
    SHORT ClearAreaActions();
    // 160: the effects of a spell's first ability, sent by their target types.
    SHORT ApplySpellEffects(CGameAIBase* pTarget);
    // The view actions: a sound at the view's centre (26), the view scrolled on every machine (49,
    // 50), stepped toward a point (59) and, once there, a click of the world screen at the point or
    // the object (51 to 58).
    SHORT PlayViewSound();
    // Sends the scroll of the view to the view position (x, y) at the speed to every machine.
    SHORT StartViewScroll(LONG x, LONG y, SHORT nSpeed);
    SHORT ScrollViewToPoint();
    SHORT ScrollViewToObject(CGameObject* pTarget);
    // One step of the view of this object's area toward the view position (x, y): -1 arrived (or
    // placed at once with speed 0), 1 on the way.
    SHORT StepViewToward(LONG x, LONG y, SHORT nSpeed);
    SHORT MoveViewToPoint();
    SHORT ClickLeftPoint();
    SHORT ClickLeftObject(CGameObject* pTarget);
    SHORT DoubleClickLeftPoint();
    SHORT DoubleClickLeftObject(CGameObject* pTarget);
    SHORT ClickRightPoint();
    SHORT ClickRightObject(CGameObject* pTarget);
    SHORT DoubleClickRightPoint();
    SHORT DoubleClickRightObject(CGameObject* pTarget);
    // Runs the view rows (26, 49 to 59), taking the target of the object versions.
    SHORT ExecuteViewAction(SHORT nActionId);

private:
    // The off-screen spot of 233 and 238 (the creature's size cached in m_specificID2): 1 found or
    // not needed (pt is the creation point), 0 none found, -2 the creature cannot be made.
    SHORT FindOffScreenSpot(const CResRef& name, CGameArea* pArea, CPoint& pt);
    // The click actions: the view stepped to the point or the object, then the click.
    SHORT ClickView(CGameObject* pTarget, BOOL bObject);
    // The shared sequence of the two casting handlers.
    SHORT CastSpell(CGameAIBase* pTarget, const CPoint& ptTarget, BOOL bPoint);
    // ---- end creation, casting, directing, view and text actions ----

public:
    // ---- items, texts and chapters ----
    // Gives the item (and nCount - 1 copies of it, placed first) to this object: a party member's
    // first free inventory slot 18..33, another creature's first free slot from 34 down to 15, a
    // container's list, or (a familiar) the creature in character slot 0 through a message.
    // bDirect stores into a creature slot without taking the object or sending a message;
    // bDropWhenFull sends an item that finds no slot to the ground pile (an object that holds no
    // items then deletes it); bFeedback shows the game's feedback when a creature outside the
    // party receives it. TRUE when placed or handed on. The object takes the item over in every
    // case: one that ends nowhere is deleted.
    virtual BOOL AddItemToInventory(CItem* pItem, BOOL bDirect, BOOL bDropWhenFull, UINT nCount, BOOL bFeedback);
    // Puts the item into the ground pile at this object (made when none exists); deleted when no
    // pile can be had.
    void GiveItemToContainer(CItem* pItem);
    // 82 and 256: a new item for this object (256: the amount from a variable; amounts above
    // 65,535 in stacks of 65,535 on successive ticks).
    SHORT CreateItem();
    // 140 and 278: a new item handed to a creature (278: in the place of a named item).
    SHORT GiveNewItem(CGameAIBase* pTarget);
    // 116, 188, 193, 204: items of one name taken from the party members; 220 and 226: the items
    // listed in a table.
    SHORT TakePartyItems();
    SHORT TakePartyItemList();
    // 151, 262, 269, 342, 346, 292: a talk-table line said by the target; 311: the same with its
    // voice, the action waiting for the voice to end.
    SHORT DisplayString(CGameAIBase* pTarget);
    SHORT DisplayStringWait(CGameAIBase* pTarget);
    // 161: the next chapter; 199: a text screen (a client asks the host).
    SHORT IncrementChapter();
    SHORT ShowTextScreen();
    // Runs the dispatch rows of these families, taking the target first where the row says;
    // FALSE for any other id.
    BOOL ExecuteItemTextAction(SHORT nActionId, SHORT& nResult);
    // ---- end items, texts and chapters ----

public:
    // ---- item abilities, variables, doors and transitions ----
    // Releases ability nAbility of the item (which the caller owns and keeps) at an object or a
    // point: the ability's effects routed by their target types as FireSpell routes them, the
    // projectile announced and launched (range 65535 flies projectile type 1). -1 released, -2
    // no target object or no such ability. Game-loop thread, the target held by the caller.
    SHORT FireItem(CItem* pItem, SHORT nAbility, CGameAIBase* pTarget);
    SHORT FireItemPoint(CItem* pItem, SHORT nAbility, const CPoint& target);

    // Variable actions on the current action: 165 experience from a scoped variable, 244 the
    // action's point and 245 the target's position stored as x * 65536 + y, 255 one global added
    // to another, 303/304/305 the arena's resurrection points (game, area, own table), 348/349
    // the five wish powers drawn from a column of the "Wish" table (349: the target's wisdom).
    SHORT AddExperienceFromVariable();
    SHORT StorePointInVariable();
    SHORT StoreObjectPositionInVariable(CGameObject* pTarget);
    SHORT AddGlobalToGlobal();
    SHORT SetResurrectionPoint();
    SHORT DrawWishPowers(LONG nColumn);
    // Draws from one column are bounded: a column without five usable distinct numbers ends
    // with the powers found.
    static constexpr INT WISH_DRAWS_PER_POWER = 100;

    // Door, container, region and tile-group actions (the target resolved and share-held by the
    // dispatcher, or NULL): 143/144 open and close, 196/195 unlock and lock, 28 remove traps (of
    // objects that are not creatures), 201 reveal a secret door, 172 tile-group state, 177 region
    // active, 253 container enabled, 302 the door's linked region.
    SHORT OpenDoor(CGameObject* pTarget);
    SHORT CloseDoor(CGameObject* pTarget);
    SHORT Unlock(CGameObject* pTarget);
    SHORT Lock(CGameObject* pTarget);
    SHORT RemoveTraps(CGameObject* pTarget);
    SHORT RevealSecretDoor(CGameObject* pTarget);
    SHORT SetTiledObjectState(CGameObject* pTarget);
    SHORT SetTriggerActive(CGameObject* pTarget);
    SHORT SetContainerEnabled(CGameObject* pTarget);
    SHORT SetDoorLinkedTrigger(CGameObject* pTarget);

    // Transitions and waits: 189 the forced party move (sessions only), 351 the same to a point
    // of the "Entries" table (a cell without two numbers around a '.' refuses it: -2), 197 a
    // creature sent to an area and point, 291/234 a creature sent to the second object (234: to
    // the edge of the view when that object is on screen), 183 the wait for every player of a
    // session (0 while waiting). LeaveAreaLuaPanicEntry leaves its point in m_ptPanicEntry.
    SHORT LeaveAreaLuaPanic();
    SHORT LeaveAreaLuaPanicEntry();
    SHORT MoveGlobal(CGameObject* pTarget);
    SHORT MoveGlobalObject(CGameObject* pTarget);
    SHORT WaitForAllPlayers();
    CPoint m_ptPanicEntry;

    // Run the dispatch rows of these families, taking the target first where the row says; FALSE
    // for any other id.
    BOOL ExecuteDoorAction(SHORT nActionId, SHORT& nResult);
    BOOL ExecuteTransitionAction(SHORT nActionId, SHORT& nResult);
    // ---- end item abilities, variables, doors and transitions ----

    // ---- spawn points and statics (CGameAIBase_StaticActions.cpp) ----
    // Each reads the target (resolved and share-held by the dispatcher, or NULL) and sends the one
    // message that makes a needed change: 209/210 switch a spawn point on or off, 211 makes an
    // active one spawn now toward this object, 213/214 let a static run or freeze it (bit 0x08),
    // 340 switches its sequence to the first number, 341 gives it the palette named by string 1.
    // Nothing is sent when the target already is as asked. -1, or -2 without a target of the type.
    SHORT ActivateSpawnPoint(CGameObject* pTarget);
    SHORT DeactivateSpawnPoint(CGameObject* pTarget);
    SHORT SpawnNow(CGameObject* pTarget);
    SHORT SetStaticHidden(CGameObject* pTarget, BYTE bShow);
    SHORT SetStaticFrame(CGameObject* pTarget);
    SHORT SetStaticAnimation(CGameObject* pTarget);
    // Runs the rows 209-211, 213, 214, 340 and 341, taking the target first; FALSE for any other id.
    BOOL ExecuteStaticAction(SHORT nActionId, SHORT& nResult);
    // ---- end spawn points and statics ----

    // ---- presentation (CGameAIBase_Presentation.cpp) ----
    // 167: the movie of string 1 played (-2 when neither the key table nor MVESND's OVERRIDE
    // column knows it). 170/251: the world-map flag of the area of string 1 set or cleared, here
    // and on the other machines. 187: the caster's area plays its song of the kind named by the
    // first number, with the transition of the second (-2 in no area). 202/203: the screen fades to the colour of the
    // point's x, y and the first number, or back, on every machine.
    SHORT StartMovie();
    SHORT SetWorldMapAreaFlag(BOOL bSet);
    SHORT SetAreaSong();
    SHORT FadeScreen(BOOL bToColor);
    // 249: the talk table's creature tokens (GABBER, RACE and the gendered words) and its
    // speaker gender taken from the target creature; -2 without one.
    SHORT SetCreatureTokens(CGameObject* pTarget);
    // 272: the visual effect of string 1 at the action's point in the caster's area (the game's
    // script object: the area the player sees); -2 in no area.
    SHORT CreateVisualEffect();
    // 327: the experience of XPLIST's row string 1 at the party's average level (else at column
    // "0"): "P_n" shares n among the party, n gives every reachable member n with its feedback.
    SHORT AddExperienceFromTable();
    // 169: one item of string 1 taken from the caster (a creature's slot, else its bags; a
    // container's list) and handed to the game's disposal list; -2 when there is none or the
    // caster holds no items.
    SHORT DestroyItem();
    // 273: the visual effect named by string 1 at the target's position (any scripted object,
    // resolved and share-held by the dispatcher, or NULL), made in the area the player sees and
    // told to the other machines naming the caster's own area; -2 without a target or an area.
    SHORT CreateVisualEffectObject(CGameObject* pTarget);
    // The height the other machines give a scripted visual effect.
    static constexpr WORD PRESENTATION_EFFECT_HEIGHT = 32;
    // Runs the dispatch rows of the presentation actions, taking the target first; FALSE for any
    // other id.
    BOOL ExecutePresentationAction(SHORT nActionId, SHORT& nResult);
};
