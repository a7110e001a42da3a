// CGameDialog: a conversation over one dialog resource (DLG, type 1011).
//
// A dialog is a graph of states (lines the owner speaks) and replies (the answers the player may
// choose, or silent links). States carry a starting condition, replies a condition and actions,
// all as script source text that the script compiler turns into script records: starting
// conditions when the dialog is parsed, reply conditions and actions when first used.
//
// Every creature holds two of these (one for each of its dialog names), the world screen one more
// for any other dialog; the console and the store screen make temporary ones. The owner is the
// creature whose conversation it is (it speaks the states, its conditions are asked, its reply
// actions run); the talker is the character who answers.
//
// Bodies: game/ai/CGameDialog.cpp (loading, checking and parsing the resource, reset),
// game/ai/CGameDialog_Execute.cpp (opening, showing states, taking replies, moving to another
// dialog, ending). The states and replies: CGameDialogState.h, CGameDialogReply.h.
//
// Threads: everything runs on the game-loop thread (the world tick, its input handling and the
// message queue's runs), except RecolorReplies, which only changes paragraph colours. Objects are
// reached by id through the object table: the owner exclusively while a reply is taken, the talker
// shared while its name and colour are read.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPtrArray.h"
#include "afx/CString.h"

class CGameDialogState;
class CGameObject;
class CGameSprite;
struct STR_RES;

class CGameDialog {
public:
    // Header flags tested by the world screen: any of them lets the conversation run unpaused.
    static constexpr DWORD FLAGS_NO_PAUSE_MASK = 0x7;
    // The resource's fixed part: the 8-byte signature and the 44-byte header.
    static constexpr DWORD SIGNATURE_SIZE = 8;
    static constexpr DWORD HEADER_SIZE = 44;
    // Countdown of Execute while no state is shown, and the session pacing (one call in 11).
    static constexpr LONG WAIT_COUNT = 6;
    static constexpr LONG SESSION_COUNT = 10;
    // The input mode in which this machine handles the conversation.
    static constexpr DWORD INPUT_MODE_DIALOG = 0x502;
    // Reply selections besides a reply's index.
    static constexpr LONG SELECTION_NONE = -1;
    static constexpr LONG SELECTION_LEAVE = -2;
    // The action by which a creature opens a conversation with its target.
    static constexpr SHORT ACTION_TALK = 139;

    // Empty name, no states, then Reset.
    CGameDialog();
    ~CGameDialog();
    CGameDialog(const CGameDialog&) = delete;
    CGameDialog& operator=(const CGameDialog&) = delete;

    // ---- loading (CGameDialog.cpp) ----
    // An empty name resets. The name already loaded only takes the two ids (the parsed states and
    // their compiled replies stay). Otherwise the resource is demanded and parsed; a missing
    // resource or a broken one leaves the dialog empty (flags 0 when missing).
    void LoadDialog(const CResRef& name, LONG nTalkerId, LONG nOwnerId, BOOL bItemSpeaker);
    // Builds the dialog from the resource's bytes. The whole file is checked first (every table
    // and text inside the data, every state's reply range inside the reply table, every condition
    // and action index inside its table or -1); a broken file, or a talker the object table does
    // not give, writes one log line and leaves the dialog empty. TRUE when the states were built
    // (also for a file of header only). Starting conditions compile at once with the game's
    // compiler; reply texts are kept for later (bDeferReplies) or compiled now.
    BOOL Parse(const BYTE* pData, DWORD nSize, LONG nTalkerId, LONG nOwnerId, const CResRef& name,
        BOOL bDeferReplies);
    // Deletes the states; the name emptied, nothing shown, selection -1, countdown 6. The ids, the
    // talker's name and colour, the flags and the opening and item-speaker flags stay.
    void Reset();
    // The header flags of a dialog resource, 0 when it has no data.
    static DWORD GetDialogFlags(const CResRef& name);
    // Nothing shown, selection -1.
    void ClearReplySelection();

    // ---- running (CGameDialog_Execute.cpp) ----
    // Opens the conversation with the first state (in starting order) whose condition holds for the
    // owner: announces it with a CMessageDialogReply. None: the owner plays its sound-set line 34
    // and the answer is FALSE.
    BOOL ChooseStartingState(CGameSprite* pOwner);
    // Makes a state current and shows it (CMessageDialogReply's run). FALSE for an index outside the
    // states (nothing current then).
    BOOL ShowState(LONG nState, CGameSprite* pOwner, BOOL bNoSpeakerName, BOOL bItemSpeaker);
    // Once per game tick while this is the world screen's current dialog: ends a conversation whose
    // state went away, keeps the button in step, and takes a chosen reply.
    void Execute();
    // The player's choice: the button's reply while the dialog button is active, else nReply.
    void SetReplySelection(LONG nReply);
    // Moves the conversation to another dialog file and, when needed, to another owner: the same
    // owner for its own files, else the nearest creature in the owner's area that has the file.
    // FALSE when none has it.
    BOOL TransferToDialog(const CResRef& nextDialog, CGameSprite* pOwner);
    // The end notices for owner and talker; former owners released.
    void NotifyEnd();
    // The listed replies of the shown state in the colour for the current talker.
    void RecolorReplies();
    // One line for the store screen: the states whose condition holds for the object, in starting
    // order; a negative counter draws one at random, a counter past the end wraps. The line's text
    // goes into pText, the counter moves on. FALSE when no state holds.
    BOOL PickValidState(const CResRef& name, CGameSprite* pObject, LONG* pCounter, STR_RES* pText);
    // The store's rumours: the same pick over a rumour dialog with the listener's conditions (the
    // tavern's drinks and the temple's donations). The caller keeps the position between visits'
    // rumours (-1 when the store opens, so a visit starts at a random rumour) and resets the dialog
    // around the pick. A first reply with a journal entry adds it. FALSE when no rumour holds.
    BOOL PickRumour(const CResRef& name, CGameSprite* pListener, INT* pPosition, STR_RES* pText);

    // ---- queries ----
    LONG GetStateCount() const { return m_states.GetSize(); }
    // The state at an index of the file / of the starting order; NULL outside.
    CGameDialogState* GetState(LONG nState) const;
    CGameDialogState* GetStartState(LONG nIndex) const;

    // ---- data model, in declared order ----
    CResRef m_resRef;
    // The states in file order (owned), and the same sorted by starting-condition index (not
    // owned).
    CPtrArray m_states;
    CPtrArray m_startStates;
    LONG m_talkerId = -1;
    LONG m_ownerId = -1;
    LONG m_nCurrentState = 0;
    BOOL m_bStateShown = FALSE;
    LONG m_nReplySelection = SELECTION_NONE;
    COLORREF m_talkerColor = 0;
    CString m_talkerName;
    LONG m_nWaitCount = WAIT_COUNT;
    LONG m_nSessionCount = 0;
    DWORD m_dwFlags = 0;
    BOOL m_bOpeningVoiced = FALSE;
    BOOL m_bItemSpeaker = FALSE;
    BOOL m_bNoSpeakerName = FALSE;
    // ---- end data model ----

private:
    // The checks of Parse over the whole file; FALSE with the byte offset of the first fault.
    static BOOL CheckFile(const BYTE* pData, DWORD nSize, DWORD& nFaultOffset);
    // The one log line of a broken file.
    static void LogBrokenFile(const CResRef& name, DWORD nOffset, const char* szWhat);
};
