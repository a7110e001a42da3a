// CAICondition: the triggers of one condition, in source order, owned by the list. All must
// hold, except that CAITRIGGER_OR with number n makes the next n triggers one group of which one
// must hold. An empty condition is true.
#pragma once

#include "CAITrigger.h"
#include "CTypedPtrList.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"

class CFile;
class CGameAIBase;

class CAICondition : public CTypedPtrList<CPtrList, CAITrigger*> {
public:
    CAICondition();
    ~CAICondition() override;
    CAICondition(const CAICondition&) = delete;
    CAICondition& operator=(const CAICondition&) = delete;

    // Whether the condition holds for the scripted object pCaller, given the triggers that reached
    // it (a list of CAITrigger*).
    BOOL Evaluate(CTypedPtrList<CPtrList, CAITrigger*>& pendingTriggers, CGameAIBase* pCaller);
    // One trigger: a status trigger asks the object, an event trigger is matched against the
    // pending triggers (its cause resolved in place first).
    BOOL EvaluateTrigger(
        CAITrigger* pTrigger, CTypedPtrList<CPtrList, CAITrigger*>& pendingTriggers, CGameAIBase* pCaller);

    // Appends a copy.
    void AddTrigger(const CAITrigger& trigger);
    // Appends copies of all of other's triggers, in order.
    void Append(const CAICondition& other);
    // Appends to out a pointer (still owned here) to every trigger T for which T.OfType(trigger).
    void FindTriggers(CTypedPtrList<CPtrList, CAITrigger*>& out, CAITrigger trigger);
    // The cause of the first trigger of id 2; else of the first trigger; ANYONE when empty.
    const CAIObjectType& GetCauseObject() const;
    // Deletes every trigger.
    void RemoveAllTriggers();

    // The "CO" block contents of the compiled text form.
    void Write(CFile* pFile) const;
    void Write(CString& sOut) const;
    void Read(const CString& sContents);
};
