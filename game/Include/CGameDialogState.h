// CGameDialogState: one state of a dialog: the owner's line, its starting condition and its
// replies (in file order, owned: the destructor deletes them).
//
// Bodies: construction in game/ai/CGameDialog.cpp, showing and taking replies in
// game/ai/CGameDialog_Execute.cpp. Game-loop thread only.
#pragma once

#include "CResRef.h"
#include "CAICondition.h"
#include "CAIResponse.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPtrArray.h"
#include "afx/CString.h"

class CGameDialogReply;
class CGameObject;
class CGameSprite;
struct CGameDialogLink;

class CGameDialogState : public CPtrArray {
public:
    CGameDialogState() = default;
    ~CGameDialogState() override;
    CGameDialogState(const CGameDialogState&) = delete;
    CGameDialogState& operator=(const CGameDialogState&) = delete;

    // The reply at an index of the state (NULL outside).
    CGameDialogReply* GetReply(LONG nReply) const;

    // The starting condition with no pending triggers, for the object (FALSE for an object that
    // runs no scripts).
    BOOL EvaluateStartingCondition(CGameObject* pObject);
    // Shows the owner's line and lists the replies in the message window: kept replies first,
    // then a silent link on the dialog button, else the numbered choices (a reply without text on
    // the button), else "NO VALID REPLIES OR LINKS". itemName: the item whose name speaks.
    void Display(CGameSprite* pOwner, COLORREF rgbTalkerColor, BOOL bNoSpeakerName, const CResRef& itemName);
    void Display(CGameSprite* pOwner, COLORREF rgbTalkerColor, BOOL bNoSpeakerName);
    // The reply taken: -1 none yet (NULL, nothing chosen); -2 leaves the state (NULL); otherwise the
    // reply's Choose. The link returned is the caller's to delete.
    CGameDialogLink* ChooseReply(CGameSprite* pOwner, LONG nReply);
    // Takes the listed replies (all but the kept ones) out of the message window and echoes the
    // chosen one under the talker's name.
    void RemoveReplies(LONG nReply, COLORREF rgbTalkerColor, const CString& sTalkerName);

    // ---- data model, in declared order ----
    STRREF m_strText = STRREF_NOSTRREF;
    CAICondition m_startCondition;
    BOOL m_bReplyChosen = FALSE;
    DWORD m_nStartConditionIndex = 0xFFFFFFFFu;
    LONG m_nIndex = 0;
    BYTE m_bButton = 0;
    // ---- end data model ----
};
