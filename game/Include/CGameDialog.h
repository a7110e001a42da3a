// CGameDialog: a running conversation.
//
// TEMPORARY stand-in (the scripts-and-dialogs issue): it records SetReplySelection, Reset and
// LoadDialog in CStandInLog ("CGameDialog::SetReplySelection <item data>", "CGameDialog::Reset",
// "CGameDialog::LoadDialog <dialog> <id 1> <id 2> <last>").
// TEMPORARY (the scripts-and-dialogs issue): LoadDialog neither demands nor parses the dialog.
#pragma once

#include "CResRef.h"
#include "CStandInLog.h"
#include "PlTypes.h"

class CGameDialog {
public:
    // Stores the reply the player chose in the response list (recorded).
    void SetReplySelection(LONG nItemData)
    {
        CStandInLog::Add("CGameDialog::SetReplySelection %ld", static_cast<long>(nItemData));
    }
    // Forgets the loaded dialog (recorded).
    void Reset() { CStandInLog::Add("CGameDialog::Reset"); }
    // Demands the DLG resource and parses its states, transitions, triggers and actions between
    // the two objects, or resets when it is absent (recorded).
    void LoadDialog(const CResRef& dialog, LONG nId1, LONG nId2, LONG nLast)
    {
        CStandInLog::Add("CGameDialog::LoadDialog %s %ld %ld %ld", dialog.GetTerminated().c_str(),
            static_cast<long>(nId1), static_cast<long>(nId2), static_cast<long>(nLast));
    }
};
