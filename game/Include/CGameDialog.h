// CGameDialog: a running conversation.
//
// TEMPORARY stand-in (replaced by issue 23): it records SetReplySelection in CStandInLog
// ("CGameDialog::SetReplySelection <item data>").
#pragma once

#include "CStandInLog.h"
#include "PlTypes.h"

class CGameDialog {
public:
    // Stores the reply the player chose in the response list (recorded).
    void SetReplySelection(LONG nItemData)
    {
        CStandInLog::Add("CGameDialog::SetReplySelection %ld", static_cast<long>(nItemData));
    }
};
