// CGameDialogLink: where a chosen reply leads: a dialog resource and a state index in it. Made by
// CGameDialogReply::Choose; the caller deletes it.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

struct CGameDialogLink {
    CResRef m_nextDialog;
    LONG m_nNextState = 0;
};
