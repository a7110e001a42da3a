// The script records the dialog code holds: a compiled condition and a compiled response.
//
// TEMPORARY stand-in (the scripts-and-dialogs issue: the script records and the compiler, built
// beside the dialogs): a condition keeps its source lines and holds unless one of them reads
// "False()"; a response keeps its actions (owned). The dialog's compile seam
// (GameDialogServices.h) fills them.
#pragma once

#include "CAIAction.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"
#include "afx/CStringList.h"

class CGameAIBase;

class CAICondition {
public:
    // Appends the other's lines.
    void Append(const CAICondition& other);
    // Holds unless a line reads "False()" (the pending triggers and the caller are not asked).
    BOOL Evaluate(const CPtrList& pendingTriggers, CGameAIBase* pCaller) const;

    CStringList m_lines;
};

class CAIResponse {
public:
    CAIResponse() = default;
    ~CAIResponse() { RemoveAllActions(); }
    CAIResponse(const CAIResponse& other) { Set(other); }
    CAIResponse& operator=(const CAIResponse&) = delete;

    // This response's actions replaced by copies of the other's; the weight copied.
    void Set(const CAIResponse& other);
    void AddAction(const CAIAction& action) { m_actionList.AddTail(new CAIAction(action)); }
    void RemoveAllActions();

    SHORT m_weight = -1;
    // CAIAction*, owned.
    CPtrList m_actionList { 10 };
};

constexpr SHORT CAIACTION_SETINTERRUPTIBLE = 86;
constexpr SHORT CAIACTION_DIALOG = 139;
