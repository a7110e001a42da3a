// CAIResponse: one weighted alternative of a response set: its actions in order (owned) and four
// numbers: the weight, and the response, block and script it came from (-1 when unset).
#pragma once

#include "CAIAction.h"
#include "CTypedPtrList.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"

class CFile;

class CAIResponse {
public:
    // All four numbers -1, no actions.
    CAIResponse();
    ~CAIResponse();
    CAIResponse(const CAIResponse&) = delete;
    CAIResponse& operator=(const CAIResponse&) = delete;

    // Appends a copy.
    void AddAction(const CAIAction& action);
    // Deletes this response's actions, copies the weight and copies of other's actions; the other
    // three numbers stay.
    void Set(const CAIResponse& other);
    // Appends copies of other's actions; each of the four numbers still -1 takes other's value.
    void Append(const CAIResponse& other);
    // The response has actions and the last one has that id.
    BOOL LastActionIs(SHORT actionID) const;
    // Some action has that id.
    BOOL HasAction(SHORT actionID) const;
    // Removes and deletes every action with that id.
    void RemoveActions(SHORT actionID);
    // Deletes every action.
    void RemoveAllActions();

    // The "RE" block contents of the compiled text form.
    void Write(CFile* pFile) const;
    void Write(CString& sOut) const;
    void Read(const CString& sContents);

    SHORT m_weight;
    SHORT m_responseNum;
    SHORT m_responseSetNum;
    SHORT m_scriptNum;
    CTypedPtrList<CPtrList, CAIAction*> m_actionList;
};
