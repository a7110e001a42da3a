// CContingencyList and CContingency: a creature's stored spells and the conditions that release
// them (see the header).
#include "CContingencyList.h"

#include <vector>

#include "../creature/SwingRules.h"
#include "CAITrigger.h"
#include "CContingency.h"
#include "CGameAIBase.h"
#include "CGameSprite.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// Every stored spell is cast at once with this out-of-range line (range checked).
constexpr STRREF CONTINGENCY_TEXT_OUT_OF_RANGE = 36937;
// The line of a one-shot contingency that went off.
constexpr STRREF CONTINGENCY_TEXT_USED_UP = 36936;
constexpr COLORREF CONTINGENCY_TEXT_COLOUR = 0xBED7D7;
// The trigger that a persistent contingency ignores when the creature caused it itself.
constexpr SHORT CONTINGENCY_TRIGGER_ATTACKED_BY = 32;

// Null while there is no g_pTavrelTessel, so callers test the result before using it.
COmnGame* ContingencyGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Gives 0 without a game, which equals the m_nLastCheck of a newly constructed record;
// ProcessTrigger passes over such a record at that time.
DWORD WorldTime()
{
    COmnGame* pGame = ContingencyGame();
    return pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load() : 0;
}

// The spells that are named, in casting order.
template <class F> void ForEachSpell(const CContingency& record, F cast)
{
    // The first spell is passed on untested. The other two are tested separately, so the third is
    // cast even when the second is empty.
    cast(record.m_spell1);
    if (!record.m_spell2.IsEmpty()) {
        cast(record.m_spell2);
    }
    if (!record.m_spell3.IsEmpty()) {
        cast(record.m_spell3);
    }
}

// The records of the list as they are now. Firing a spell can change the list under the walk (an
// effect that reaches the creature at once rebuilds its statistics, a trigger it raises runs the
// list again), so each record is looked up again before it is used (CPtrList::Find).
std::vector<CContingency*> Snapshot(const CPtrList& list)
{
    // Holds only pointers; the records still belong to the list, and a pointer here may outlive
    // its record.
    std::vector<CContingency*> records;
    records.reserve(static_cast<size_t>(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        records.push_back(static_cast<CContingency*>(list.GetNext(pos)));
    }
    return records;
}

} // namespace

// ---- CContingency ---------------------------------------------------------------------------------

CContingency::CContingency()
    : m_condition(0, 0)
    , m_flags(0)
    , m_nSpare1(0)
    , m_nSpare2(0)
    , m_nLastCheck(0)
{
}

// The time of the last check is copied too, so a copy made in the same tick as a firing does not
// answer a trigger again in that tick.
CContingency::CContingency(const CContingency& other)
    : m_condition(other.m_condition)
    , m_spell1(other.m_spell1)
    , m_spell2(other.m_spell2)
    , m_spell3(other.m_spell3)
    , m_target(other.m_target)
    , m_flags(other.m_flags)
    , m_nSpare1(other.m_nSpare1)
    , m_nSpare2(other.m_nSpare2)
    , m_nLastCheck(other.m_nLastCheck)
{
    // The effect is default constructed first and then takes over the other's values through its
    // own copy routine.
    m_effect.CopyFrom(other.m_effect);
}

// ---- CContingencyList -----------------------------------------------------------------------------

CContingencyList::~CContingencyList()
{
    ClearAll();
}

void CContingencyList::Copy(const CContingencyList& other)
{
    // Without this test, copying a list onto itself would delete the very records it is about to
    // read.
    if (this == &other) {
        return;
    }
    ClearAll();
    for (POSITION pos = other.GetHeadPosition(); pos != nullptr;) {
        // Each list gets records of its own, since each deletes what it holds.
        AddTail(new CContingency(*static_cast<const CContingency*>(other.GetNext(pos))));
    }
}

void CContingencyList::ClearAll()
{
    while (!IsEmpty()) {
        // The list stores untyped pointers; the cast is what makes delete run the record's
        // destructor.
        delete static_cast<CContingency*>(RemoveHead());
    }
}

BOOL CContingencyList::InCutScene()
{
    COmnGame* pGame = ContingencyGame();
    if (pGame == nullptr) {
        return FALSE;
    }
    const DWORD dwMode = pGame->m_gameSave.m_mode;
    return dwMode == INPUT_MODE_CUTSCENE_A || dwMode == INPUT_MODE_CUTSCENE_B;
}

// Casts the record's spells at the target it names. Both pointers must be valid. The caller is not
// told when no target was found.
void CContingencyList::Fire(CGameSprite* pSprite, CContingency* pRecord)
{
    // Decoding is done on a copy, so the record keeps its target as stored and it is resolved anew
    // at each firing.
    CAIObjectType target = pRecord->m_target;
    target.Decode(pSprite);
    CGameObject* pObject = pSprite->GetTargetShare(target, CGameObject::TYPE_AIBASE);
    if (pObject == nullptr) {
        return;
    }
    CGameAIBase* pTarget = static_cast<CGameAIBase*>(pObject);
    ForEachSpell(*pRecord, [&](const CResRef& spell) {
        pSprite->FireSpell(spell, pTarget, TRUE, CONTINGENCY_TEXT_OUT_OF_RANGE, nullptr, TRUE, FALSE);
    });
    COmnGame* pGame = ContingencyGame();
    if (pGame != nullptr) {
        // Pairs with GetTargetShare above and comes after the last spell, because pTarget is used
        // until then. The early return has no share to give back.
        pGame->GetObjectArray().ReleaseShare(pObject->GetId(), CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// Removes a one-shot record and deletes it, so neither pos nor the record may be used after this
// call.
void CContingencyList::UseUp(CGameSprite* pSprite, POSITION pos, BOOL bFeedback)
{
    CContingency* pRecord = static_cast<CContingency*>(GetAt(pos));
    if (bFeedback) {
        auto* pMessage = new CMessageDisplayTextRef(static_cast<STRREF>(pSprite->GetNameRef()),
            CONTINGENCY_TEXT_USED_UP, SwingRules::FeedbackNameColor(*pSprite), CONTINGENCY_TEXT_COLOUR, -1,
            pSprite->m_id, pSprite->m_id);
        pMessage->m_bPlaySound = 1;
        // Without a message handler to pass it to, the message is deleted here so that it does not
        // leak.
        if (g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
        } else {
            delete pMessage;
        }
    }
    // The record's effect is the pattern for both removals, so they must come before the record is
    // deleted.
    pSprite->m_timedEffects.RemoveEffect(&pRecord->m_effect, pSprite, TRUE);
    pSprite->m_equipedEffects.RemoveEffect(&pRecord->m_effect, pSprite, TRUE);
    RemoveAt(pos);
    delete pRecord;
}

void CContingencyList::ProcessTrigger(CGameSprite* pSprite, const CAITrigger& trigger)
{
    if (pSprite == nullptr || InCutScene()) {
        return;
    }
    const DWORD nNow = WorldTime();
    for (CContingency* pRecord : Snapshot(*this)) {
        // The list lookup comes first because the pointer may be stale, and the later tests read
        // through it. The CPtrList prefix is needed: this class's own Find takes a trigger and
        // hides the inherited one. The time test lets a persistent record go off once per tick of
        // world time.
        if (CPtrList::Find(pRecord) == nullptr || pRecord->m_nLastCheck == nNow
            || !trigger.OfType(pRecord->m_condition)) {
            continue;
        }
        // Read before firing, as the record may be gone afterwards.
        const BOOL bOneShot = (pRecord->m_flags & CContingency::FLAG_ONE_SHOT) != 0;
        // This ends the whole walk, not just this record's turn; records earlier in the list have
        // already been handled.
        if (!bOneShot && trigger.m_triggerID == CONTINGENCY_TRIGGER_ATTACKED_BY
            && trigger.m_triggerCause.m_instanceId == pSprite->m_id) {
            // The creature's own doing: no record looks at it.
            return;
        }
        Fire(pSprite, pRecord);
        const POSITION pos = CPtrList::Find(pRecord);
        if (pos == nullptr) {
            continue;
        }
        // A one-shot record is used up even when Fire found no target.
        if (bOneShot) {
            UseUp(pSprite, pos, TRUE);
        } else {
            pRecord->m_nLastCheck = nNow;
        }
    }
}

void CContingencyList::ProcessStatusTriggers(CGameSprite* pSprite)
{
    // The timer is only tested and restarted here; its countdown happens elsewhere. Restarting it
    // before the walk makes a nested call return at once if the period is 1 or more.
    if (pSprite == nullptr || pSprite->m_nContingencyTimer >= 1 || InCutScene()) {
        return;
    }
    pSprite->m_nContingencyTimer = STATUS_CHECK_PERIOD;
    for (CContingency* pRecord : Snapshot(*this)) {
        // Only conditions whose id carries the status flag are evaluated against the creature; the
        // others wait for ProcessTrigger.
        if (CPtrList::Find(pRecord) == nullptr
            || (pRecord->m_condition.m_triggerID & CAITRIGGER_STATUS_FLAG) == 0
            || !pSprite->EvaluateStatusTrigger(pRecord->m_condition)) {
            continue;
        }
        Fire(pSprite, pRecord);
        const POSITION pos = CPtrList::Find(pRecord);
        // m_nLastCheck plays no part here: a persistent record fires again at each check for as
        // long as its condition holds.
        if (pos != nullptr && (pRecord->m_flags & CContingency::FLAG_ONE_SHOT) != 0) {
            UseUp(pSprite, pos, TRUE);
        }
    }
}

// Releases the records whose effect came from the given source, without looking at their
// conditions or last check time.
void CContingencyList::FireAtObject(CGameSprite* pSprite, const CResRef& source, CGameAIBase* pTarget)
{
    if (pSprite == nullptr) {
        return;
    }
    for (CContingency* pRecord : Snapshot(*this)) {
        if (CPtrList::Find(pRecord) == nullptr || pRecord->m_effect.m_sourceResource != source) {
            continue;
        }
        const BOOL bOneShot = (pRecord->m_flags & CContingency::FLAG_ONE_SHOT) != 0;
        // With no target nothing is cast, yet a one-shot record is still used up below.
        if (pTarget != nullptr) {
            ForEachSpell(*pRecord, [&](const CResRef& spell) {
                pSprite->FireSpell(spell, pTarget, TRUE, CONTINGENCY_TEXT_OUT_OF_RANGE, nullptr, TRUE, FALSE);
            });
        }
        const POSITION pos = CPtrList::Find(pRecord);
        if (pos != nullptr && bOneShot) {
            // No feedback line is shown here, unlike the firings set off by a trigger.
            UseUp(pSprite, pos, FALSE);
        }
    }
}

// Same selection and use-up as FireAtObject, but the spells go to a point, so no target object is
// needed.
void CContingencyList::FireAtPoint(CGameSprite* pSprite, const CResRef& source, const CPoint& point)
{
    if (pSprite == nullptr) {
        return;
    }
    for (CContingency* pRecord : Snapshot(*this)) {
        if (CPtrList::Find(pRecord) == nullptr || pRecord->m_effect.m_sourceResource != source) {
            continue;
        }
        const BOOL bOneShot = (pRecord->m_flags & CContingency::FLAG_ONE_SHOT) != 0;
        ForEachSpell(*pRecord, [&](const CResRef& spell) {
            pSprite->FireSpellPoint(spell, point, TRUE, CONTINGENCY_TEXT_OUT_OF_RANGE, nullptr, TRUE, FALSE);
        });
        const POSITION pos = CPtrList::Find(pRecord);
        if (pos != nullptr && bOneShot) {
            UseUp(pSprite, pos, FALSE);
        }
    }
}

// Returns the first match in list order, or null. The list keeps ownership, so the pointer is good
// only until the record is used up or the list is cleared.
CContingency* CContingencyList::Find(const CAITrigger& trigger) const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CContingency* pRecord = static_cast<CContingency*>(GetNext(pos));
        if (trigger.OfType(pRecord->m_condition)) {
            return pRecord;
        }
    }
    return nullptr;
}
