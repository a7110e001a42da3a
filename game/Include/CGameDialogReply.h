// CGameDialogReply: one reply of a dialog state: a choice the player reads, or a silent link.
// Its condition and actions stay source text until first used, then stay compiled.
//
// Bodies: game/ai/CGameDialog_Execute.cpp. Game-loop thread only.
#pragma once

#include "CResRef.h"
#include "CAICondition.h"
#include "CAIResponse.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CString.h"
#include "afx/Position.h"

class CGameSprite;
struct CGameDialogLink;

class CGameDialogReply {
public:
    // Reply flags of the resource.
    static constexpr DWORD FLAG_TEXT = 0x001;
    static constexpr DWORD FLAG_CONDITION = 0x002;
    static constexpr DWORD FLAG_ACTIONS = 0x004;
    static constexpr DWORD FLAG_ENDS = 0x008;
    static constexpr DWORD FLAG_JOURNAL = 0x010;
    static constexpr DWORD FLAG_KEPT = 0x020;
    static constexpr DWORD FLAG_JOURNAL_TYPE1 = 0x040;
    static constexpr DWORD FLAG_JOURNAL_TYPE4 = 0x080;
    static constexpr DWORD FLAG_JOURNAL_TYPE2 = 0x100;
    // The number of a reply whose condition failed: no digit chooses it.
    static constexpr BYTE NUMBER_INVALID = 255;

    CGameDialogReply() = default;
    CGameDialogReply(const CGameDialogReply&) = delete;
    CGameDialogReply& operator=(const CGameDialogReply&) = delete;

    // The journal type of the flags: 1 with 0x040, else 4 with 0x080, else 2 with 0x100, else 4.
    WORD GetJournalType() const;
    // Always without a condition; otherwise the condition (compiled on first use) with no pending
    // triggers, for the owner.
    BOOL IsValid(CGameSprite* pOwner);
    // Takes the reply: its actions (compiled on first use, wrapped once in the uninterruptible
    // brackets) go to the front of the owner's queue, the journal entry is added, the listed
    // paragraph can no longer be chosen. NULL when the reply ends the conversation, else the link.
    CGameDialogLink* Choose(CGameSprite* pOwner);

    // ---- data model, in declared order ----
    DWORD m_dwFlags = 0;
    STRREF m_strText = STRREF_NOSTRREF;
    STRREF m_strJournal = STRREF_NOSTRREF;
    CAICondition m_condition;
    CAIResponse m_response;
    CResRef m_nextDialog;
    LONG m_nNextState = 0;
    POSITION m_pEntry = NULL;
    BYTE m_nNumber = 0;
    CString m_szConditionText;
    BOOL m_bConditionPending = TRUE;
    CString m_szActionText;
    BOOL m_bActionPending = TRUE;
    BOOL m_bActionsWrapped = FALSE;
    // ---- end data model ----
};
