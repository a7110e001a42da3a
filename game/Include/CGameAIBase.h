// CGameAIBase: the scripted-object base of creatures, doors, containers and triggers, between
// CGameObject and CGameSprite.
//
// TEMPORARY stand-in: the scripts-and-dialogs issue replaces it (AddItemToInventory: the
// script-actions issue). It keeps the two intakes the game records
// use, each recorded for tests:
// - AddEffect: the object owns the effect from then on; this base records the call (with a copy
//   of the effect's block) and deletes the effect. A creature files it in a list of its own.
// - AddItemToInventory: this base records the call and keeps the item (owned, deleted with the
//   object), so that tests can look at what arrived.
// An optional hook runs inside AddEffect, before the effect is filed, so that a test can change
// the object while an item is being equipped.
//
// Threads: the thread that holds the object.
#pragma once

#include <functional>
#include <vector>

#include "CAIAction.h"
#include "CGameEffect.h"
#include "CGameObject.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CAIScript;
class CItem;

class CGameAIBase : public CGameObject {
public:
    // One recorded AddEffect call.
    struct SAddEffectCall {
        CGameEffectBase block; // the effect's block as handed over
        LONG sourceId;
        LONG sourceTarget;
        BYTE list;
        BOOL bFlag;
        BOOL bImmediate;
    };
    // One recorded AddItemToInventory call.
    struct SAddItemCall {
        CItem* pItem; // the item kept in m_aInventory (null when a null item was passed)
        CResRef resRef; // its name at the call; empty for a null item
        INT nCount;
    };

    CGameAIBase();
    ~CGameAIBase() override;

    // Takes the effect (list 1 main, 2 equipment). The base records the call, runs the hook and
    // deletes the effect.
    virtual void AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate);
    // Takes the item (the arguments as the callers pass them: 0, TRUE, TRUE, TRUE). The base
    // records the call and keeps the item in m_aInventory.
    virtual void AddItemToInventory(CItem* pItem, INT nCount, BOOL b1, BOOL b2, BOOL b3);

    // Stand-in controls.
    std::vector<SAddEffectCall> m_aAddEffectCalls;
    std::vector<SAddItemCall> m_aAddItemCalls;
    // The items AddItemToInventory took, owned.
    std::vector<CItem*> m_aInventory;
    // Runs inside every AddEffect after the call is recorded (null: none).
    std::function<void(CGameAIBase&, CGameEffect&)> m_fnOnAddEffect;

    // ---- scripts ----
    static constexpr SHORT SCRIPT_LEVELS = 8;
    // Installs the script of a level (0 to 7), deleting the one it replaces; the object owns it.
    void SetScript(SHORT level, CAIScript* pScript);
    CAIScript* GetScript(SHORT level) const { return level >= 0 && level < SCRIPT_LEVELS ? m_apScripts[level] : nullptr; }
    // One pass of the object's scripts; the stand-in counts the passes.
    virtual void ProcessAI() { m_nProcessAICalls++; }
    CAIScript* m_apScripts[SCRIPT_LEVELS] = {};
    LONG m_nProcessAICalls = 0;
    // ---- end scripts ----

protected:
    void RecordAddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate);

    // ---- visibility ----
public:
    // The 16-byte sight terrain table (codes 0, 10 and 13 block sight); a test may set another.
    // TEMPORARY (the scripts-and-dialogs issue): creatures answer their own sight table.
    virtual const BYTE* GetVisibleTerrainTable() { return m_visibleTerrainTableStandIn; }
    BYTE m_visibleTerrainTableStandIn[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 5, 5, 255, 5, 5, 255, 5, 5 };
    // ---- end visibility ----

    // ---- actions ----
    // TEMPORARY (the scripts-and-dialogs issue): the current action and the queue
    // of actions waiting, without running them. The queue owns copies of the actions it is given.
    // Deletes every queued action (the current one stays).
    virtual void ClearActions(BOOL bSkipFlag);
    // A copy at the head of the queue.
    virtual void InsertAction(const CAIAction& action);
    // The queue and the current action (which becomes the empty action).
    virtual void ClearAllActions(BOOL bSkipFlag);
    // A copy at the tail of the queue.
    virtual void AddAction(const CAIAction& action);
    SHORT GetCurrentActionId() const { return m_curAction.m_actionID; }
    INT GetQueuedActionCount() const { return static_cast<INT>(m_queuedActions.GetCount()); }
    // The queued action n (0: the head), NULL past the end.
    const CAIAction* GetQueuedAction(INT n) const;
    CAIAction m_curAction;
    CPtrList m_queuedActions; // CAIAction*, owned
    // The script name (at most 32 characters) and the flag word (bit 0 keeps the object from
    // being free to act).
    CString m_sScriptName;
    DWORD m_dwAIFlags = 0;
    // ---- end actions ----

    // ---- group moves ----
    // Set when an order replaces the running action: the next action step drops it.
    BOOL m_bInterruptPending = FALSE;
    // Makes the action the current one.
    void SetCurrAction(const CAIAction& action) { m_curAction = action; }
    // ---- end group moves ----
};
