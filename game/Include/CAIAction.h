// CAIAction: one scripted action (an action id with its target, numbers, destination and strings).
//
// TEMPORARY stand-in (the scripts-and-dialogs issue): only the values the area's orders fill in.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CAIAction {
public:
    static constexpr SHORT MOVETOPOINT = 23;
    static constexpr SHORT LEAVEAREA_EDGE = 91;
    // Leave for the named area by the Lua area-leave protocol (the console's MoveToArea).
    static constexpr SHORT LEAVEAREALUA = 110;

    CAIAction() = default;
    explicit CAIAction(SHORT actionId)
        : m_actionID(actionId)
    {
    }

    void SetString1(const CString& sText) { m_string1 = sText; }

    SHORT m_actionID = 0;
    CPoint m_dest { -1, -1 };
    LONG m_specificID = 0;
    LONG m_specificID2 = 0;
    LONG m_specificID3 = 0;
    CString m_string1;
    CString m_string2;
};

constexpr SHORT CAIACTION_LEAVEAREALUA = CAIAction::LEAVEAREALUA;
