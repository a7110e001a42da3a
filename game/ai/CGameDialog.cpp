// CGameDialog: loading, checking and parsing a dialog resource, and the reset.
//
// Layout of a dialog resource (little-endian 32-bit values, offsets from the start of the data):
//   0   8  signature "DLG " "V1.0" (tested by the resource wrapper)
//   8   4  number of states           12  4  offset of the state table
//   16  4  number of replies          20  4  offset of the reply table
//   24  4  offset of the starting-condition texts   28  4  their number
//   32  4  offset of the reply-condition texts      36  4  their number
//   40  4  offset of the action texts               44  4  their number
//   48  4  dialog flags
// State, 16 bytes: text STRREF, first reply, number of replies, starting-condition index (-1 none).
// Reply, 32 bytes: flags, text STRREF, journal STRREF, condition index, action index, next dialog
//   (8 bytes, zero-padded), next state.
// Text entry, 8 bytes: offset and length of a text of script source (not terminated).
#include "CGameDialog.h"

#include "../creature/SwingRules.h"
#include "CAICondition.h"
#include "CAIResponse.h"
#include "CAIScriptFile.h"
#include "CGameArea.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResDLG.h"
#include "CResHelper.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "GameDialogServices.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

constexpr DWORD DIALOG_STATE_SIZE = 16;
constexpr DWORD DIALOG_REPLY_SIZE = 32;
constexpr DWORD DIALOG_TEXT_SIZE = 8;
// Stands for "no entry" in condition and action indices. As the largest DWORD it also sorts behind
// every real index in Parse's unsigned comparison.
constexpr DWORD DIALOG_NO_INDEX = 0xFFFFFFFFu;
constexpr COLORREF DIALOG_ERROR_COLOR = 0xD7C8A0;

// The header's fields, by their offsets in the data.
struct SDialogHeader {
    DWORD nStates;
    DWORD nStateOffset;
    DWORD nReplies;
    DWORD nReplyOffset;
    DWORD nStartConditionOffset;
    DWORD nStartConditions;
    DWORD nReplyConditionOffset;
    DWORD nReplyConditions;
    DWORD nActionOffset;
    DWORD nActions;
    DWORD dwFlags;
};

// Reads up to byte 51, so the caller must first have compared the data size with SIGNATURE_SIZE +
// HEADER_SIZE. The values come back unchecked; CheckFile is what tests them.
SDialogHeader DialogReadHeader(const BYTE* p)
{
    SDialogHeader h;
    h.nStates = ReadUint32LE(p + 8);
    h.nStateOffset = ReadUint32LE(p + 12);
    h.nReplies = ReadUint32LE(p + 16);
    h.nReplyOffset = ReadUint32LE(p + 20);
    h.nStartConditionOffset = ReadUint32LE(p + 24);
    h.nStartConditions = ReadUint32LE(p + 28);
    h.nReplyConditionOffset = ReadUint32LE(p + 32);
    h.nReplyConditions = ReadUint32LE(p + 36);
    h.nActionOffset = ReadUint32LE(p + 40);
    h.nActions = ReadUint32LE(p + 44);
    h.dwFlags = ReadUint32LE(p + 48);
    return h;
}

// The text of entry n of a text table whose extent has been checked.
CString DialogText(const BYTE* pData, DWORD nTableOffset, DWORD n)
{
    // The product is formed in 64 bits so that a large n cannot wrap. With a table at offset 100,
    // entry 3 starts at byte 100 + 3 * 8 = 124.
    const BYTE* pEntry = pData + nTableOffset + static_cast<uint64_t>(n) * DIALOG_TEXT_SIZE;
    const DWORD nOffset = ReadUint32LE(pEntry);
    const DWORD nLength = ReadUint32LE(pEntry + 4);
    // The length has to be passed, because other data may follow the text directly.
    return CString(reinterpret_cast<const char*>(pData + nOffset), static_cast<int>(nLength));
}

// Accepts 0 to nCount - 1 and also DIALOG_NO_INDEX, so with an empty table that marker alone
// passes. Code that goes on to index a table must therefore test for the marker itself, as Parse
// does.
BOOL DialogIndexInside(DWORD nIndex, DWORD nCount)
{
    return nIndex == DIALOG_NO_INDEX || nIndex < nCount;
}

} // namespace

CGameDialog::CGameDialog()
{
    Reset();
}

// The states are held as plain pointers, which the array does not delete; Reset does it.
CGameDialog::~CGameDialog()
{
    Reset();
}

// nState counts in file order. CheckFile does not test a reply's next-state index, so this bounds
// test is what turns a wrong one into NULL, which ShowState and Execute handle.
CGameDialogState* CGameDialog::GetState(LONG nState) const
{
    if (nState < 0 || nState >= m_states.GetSize()) {
        return NULL;
    }
    return static_cast<CGameDialogState*>(m_states.GetAt(nState));
}

// nIndex counts in the order in which starting conditions are tried, not in file order. The
// m_nIndex of the returned state gives its place for GetState.
CGameDialogState* CGameDialog::GetStartState(LONG nIndex) const
{
    if (nIndex < 0 || nIndex >= m_startStates.GetSize()) {
        return NULL;
    }
    return static_cast<CGameDialogState*>(m_startStates.GetAt(nIndex));
}

// Drops the loaded dialog and the progress of the conversation. Clearing m_resRef makes the next
// LoadDialog of the same name parse again. The dialog flags, the talker and owner ids and
// m_bItemSpeaker keep their values.
void CGameDialog::Reset()
{
    m_nWaitCount = WAIT_COUNT;
    m_nSessionCount = 0;
    m_resRef = CResRef();
    m_bStateShown = FALSE;
    m_nCurrentState = 0;
    m_nReplySelection = SELECTION_NONE;
    // m_states owns the states, and deleting one deletes its replies too. m_startStates holds the
    // same pointers in another order, so it is emptied without deleting, or each state would be
    // freed twice.
    for (int i = 0; i < m_states.GetSize(); i++) {
        delete static_cast<CGameDialogState*>(m_states.GetAt(i));
    }
    m_states.RemoveAll();
    m_startStates.RemoveAll();
    m_bNoSpeakerName = FALSE;
}

// With m_bStateShown cleared, Execute goes into its waiting branch until ShowState puts up the
// next state.
void CGameDialog::ClearReplySelection()
{
    m_bStateShown = FALSE;
    m_nReplySelection = SELECTION_NONE;
}

// Reads the flags straight from the resource and leaves a loaded dialog alone. A result of 0 can
// mean no flags, no resource or data shorter than the header.
DWORD CGameDialog::GetDialogFlags(const CResRef& name)
{
    CResHelper<CResDLG, CResDLG::RES_TYPE> res;
    res.SetResRef(name, TRUE, TRUE);
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    if (pData == NULL) {
        return 0;
    }
    DWORD dwFlags = 0;
    if (res.m_pRes->m_nResSizeActual >= SIGNATURE_SIZE + HEADER_SIZE) {
        dwFlags = DialogReadHeader(pData).dwFlags;
    }
    // The flags are copied out before this call, since pData is not to be used after the release.
    res.ReleaseData();
    return dwFlags;
}

// An empty name unloads the dialog. The name already loaded just takes the new ids. Any other name
// is fetched and parsed, with the reply scripts left as text until they are needed; if there is no
// data, the dialog ends up reset with flags 0.
void CGameDialog::LoadDialog(const CResRef& name, LONG nTalkerId, LONG nOwnerId, BOOL bItemSpeaker)
{
    if (name.IsEmpty()) {
        Reset();
        return;
    }
    m_bItemSpeaker = bItemSpeaker;
    // m_resRef is set below after a successful Parse, so a match means that the states are already
    // built. Keeping them preserves compiled scripts and the current state when a reply leads on
    // within the same dialog.
    if (name == m_resRef) {
        m_talkerId = nTalkerId;
        m_ownerId = nOwnerId;
        return;
    }
    CResHelper<CResDLG, CResDLG::RES_TYPE> res;
    res.SetResRef(name, TRUE, TRUE);
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    const DWORD nSize = pData != NULL ? res.m_pRes->m_nResSizeActual : 0;
    if (pData != NULL && nSize != 0) {
        // Parse calls Reset, which empties m_resRef, so the name can be stored only after it
        // returns.
        const BOOL bBuilt = Parse(pData, nSize, nTalkerId, nOwnerId, name, TRUE);
        res.ReleaseData();
        // A broken file stays unnamed, so that a later load tries it again.
        if (bBuilt) {
            m_resRef = name;
        }
        return;
    }
    // Data of length 0 was still obtained through GetData and needs its release.
    if (pData != NULL) {
        res.ReleaseData();
    }
    // Reset does not touch the flags, hence the separate clearing.
    m_dwFlags = 0;
    Reset();
}

void CGameDialog::LogBrokenFile(const CResRef& name, DWORD nOffset, const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: %s DLG (%u): bad data at byte %u: %s\n", name.GetTerminated().c_str(),
            static_cast<UINT>(CResDLG::RES_TYPE), static_cast<UINT>(nOffset), szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Tests the offsets, counts and table indices that Parse later follows without tests of its own.
// On FALSE, nFaultOffset names the first header field or entry that failed; on TRUE it is left as
// it was. Next-state indices and next-dialog names are not examined here.
BOOL CGameDialog::CheckFile(const BYTE* pData, DWORD nSize, DWORD& nFaultOffset)
{
    const uint64_t nEnd = nSize;
    if (nEnd < SIGNATURE_SIZE + HEADER_SIZE) {
        nFaultOffset = 0;
        return FALSE;
    }
    const SDialogHeader h = DialogReadHeader(pData);
    // Every table lies inside the data.
    const struct {
        DWORD nOffset;
        DWORD nCount;
        DWORD nEntrySize;
        // Where the table's count and offset pair begins in the header; reported as the fault
        // position when the table does not fit.
        DWORD nHeaderField;
    } aTables[] = {
        { h.nStateOffset, h.nStates, DIALOG_STATE_SIZE, 8 },
        { h.nReplyOffset, h.nReplies, DIALOG_REPLY_SIZE, 16 },
        { h.nStartConditionOffset, h.nStartConditions, DIALOG_TEXT_SIZE, 24 },
        { h.nReplyConditionOffset, h.nReplyConditions, DIALOG_TEXT_SIZE, 32 },
        { h.nActionOffset, h.nActions, DIALOG_TEXT_SIZE, 40 },
    };
    for (const auto& t : aTables) {
        // The sum is formed in 64 bits. A count of 0x20000000 states times 16 is 0x200000000,
        // which 32 bits would cut to 0 and let through. A table that ends exactly at the end of
        // the data is accepted.
        if (static_cast<uint64_t>(t.nOffset) + static_cast<uint64_t>(t.nCount) * t.nEntrySize > nEnd) {
            nFaultOffset = t.nHeaderField;
            return FALSE;
        }
    }
    // Every text lies inside the data.
    for (int nTable = 2; nTable < 5; nTable++) {
        for (DWORD n = 0; n < aTables[nTable].nCount; n++) {
            // The table test above has passed, so the entry's 8 bytes lie inside the data and this
            // 32-bit sum cannot wrap. The text loop must therefore stay behind the table loop.
            const DWORD nEntry = aTables[nTable].nOffset + n * DIALOG_TEXT_SIZE;
            const uint64_t nTextEnd
                = static_cast<uint64_t>(ReadUint32LE(pData + nEntry)) + ReadUint32LE(pData + nEntry + 4);
            if (nTextEnd > nEnd) {
                nFaultOffset = nEntry;
                return FALSE;
            }
        }
    }
    // Every state's reply range lies inside the reply table, its condition inside its table.
    for (DWORD n = 0; n < h.nStates; n++) {
        const DWORD nEntry = h.nStateOffset + n * DIALOG_STATE_SIZE;
        const uint64_t nRepliesEnd
            = static_cast<uint64_t>(ReadUint32LE(pData + nEntry + 4)) + ReadUint32LE(pData + nEntry + 8);
        // With 10 replies in the table, a range starting at 7 with 3 entries ends at 10 and
        // passes, while one starting at 8 with 3 entries ends at 11 and fails.
        if (nRepliesEnd > h.nReplies) {
            nFaultOffset = nEntry + 4;
            return FALSE;
        }
        if (!DialogIndexInside(ReadUint32LE(pData + nEntry + 12), h.nStartConditions)) {
            nFaultOffset = nEntry + 12;
            return FALSE;
        }
    }
    // Every reply's condition and action index lies inside its table.
    for (DWORD n = 0; n < h.nReplies; n++) {
        const DWORD nEntry = h.nReplyOffset + n * DIALOG_REPLY_SIZE;
        if (!DialogIndexInside(ReadUint32LE(pData + nEntry + 12), h.nReplyConditions)) {
            nFaultOffset = nEntry + 12;
            return FALSE;
        }
        if (!DialogIndexInside(ReadUint32LE(pData + nEntry + 16), h.nActions)) {
            nFaultOffset = nEntry + 16;
            return FALSE;
        }
    }
    return TRUE;
}

// Rebuilds the states from the raw data. Each FALSE return lies before the first state is built,
// so a failure never leaves a partial list; with no data at all it returns before Reset and the
// earlier dialog stays. With bDeferReplies the reply scripts are stored as text, and IsValid and
// Choose compile them at first use.
BOOL CGameDialog::Parse(
    const BYTE* pData, DWORD nSize, LONG nTalkerId, LONG nOwnerId, const CResRef& name, BOOL bDeferReplies)
{
    if (pData == NULL || nSize == 0) {
        return FALSE;
    }
    Reset();
    if (nSize <= SIGNATURE_SIZE + HEADER_SIZE) {
        if (nSize < SIGNATURE_SIZE + HEADER_SIZE) {
            LogBrokenFile(name, 0, "shorter than the header");
            return FALSE;
        }
        // The header alone: a dialog without states.
        return TRUE;
    }
    DWORD nFault = 0;
    // Must come before any table is read, since the loops below index the data directly.
    if (!CheckFile(pData, nSize, nFault)) {
        LogBrokenFile(name, nFault, "a table, text or index outside the data");
        return FALSE;
    }
    const SDialogHeader h = DialogReadHeader(pData);
    m_dwFlags = h.dwFlags;

    // The talker's name and colour.
    m_talkerId = nTalkerId;
    m_ownerId = nOwnerId;
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        LogBrokenFile(name, 0, "no game to find the talker in");
        return FALSE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pTalker = NULL;
    BYTE rc;
    // Retries without limit while the object is held elsewhere. Any other failure ends the parse,
    // and that path makes no ReleaseShare call.
    do {
        rc = objects.GetShare(nTalkerId, CGameObjectArray::THREAD_ASYNCH, &pTalker, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        LogBrokenFile(name, 0, "the talker is not in the object table");
        return FALSE;
    }
    if (pTalker->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pTalker);
        m_talkerColor = GameDialogNameColor(pSprite);
        m_talkerName = pSprite->GetName();
    } else {
        m_talkerName = CString();
    }
    // Name and colour have been taken by now, so the share is not held during the compiling below.
    objects.ReleaseShare(nTalkerId, CGameObjectArray::THREAD_ASYNCH, -1);

    CAIScriptFile* pCompiler = pGame->m_pGameScriptFile;
    for (DWORD n = 0; n < h.nStates; n++) {
        const BYTE* pEntry = pData + h.nStateOffset + n * DIALOG_STATE_SIZE;
        CGameDialogState* pState = new CGameDialogState();
        pState->m_strText = ReadUint32LE(pEntry);
        const DWORD nFirstReply = ReadUint32LE(pEntry + 4);
        const DWORD nReplies = ReadUint32LE(pEntry + 8);
        const DWORD nCondition = ReadUint32LE(pEntry + 12);
        // Replies are built anew for each state. Two states whose ranges overlap get separate
        // objects, so each state can delete its own.
        for (DWORD k = 0; k < nReplies; k++) {
            // With a first reply of 4, k = 2 reads entry 6, which starts 6 * 32 = 192 bytes into
            // the reply table.
            const BYTE* pReplyEntry = pData + h.nReplyOffset + (nFirstReply + k) * DIALOG_REPLY_SIZE;
            CGameDialogReply* pReply = new CGameDialogReply();
            pReply->m_dwFlags = ReadUint32LE(pReplyEntry);
            // The flag decides, not the stored value: without FLAG_TEXT the field in the file is
            // ignored. The journal reference below works the same way.
            pReply->m_strText = (pReply->m_dwFlags & CGameDialogReply::FLAG_TEXT) != 0
                ? ReadUint32LE(pReplyEntry + 4)
                : STRREF_NOSTRREF;
            pReply->m_strJournal = (pReply->m_dwFlags & CGameDialogReply::FLAG_JOURNAL) != 0
                ? ReadUint32LE(pReplyEntry + 8)
                : STRREF_NOSTRREF;
            pReply->m_nextDialog = CResRef(pReplyEntry + 20);
            pReply->m_nNextState = ReadInt32LE(pReplyEntry + 28);
            if ((pReply->m_dwFlags & CGameDialogReply::FLAG_CONDITION) != 0) {
                const DWORD nIndex = ReadUint32LE(pReplyEntry + 12);
                // A reply flagged as conditional but without a condition entry gets a condition
                // that fails, so that it is not offered as if it were unconditional.
                pReply->m_szConditionText = nIndex == DIALOG_NO_INDEX
                    ? CString("False()\n")
                    : DialogText(pData, h.nReplyConditionOffset, nIndex) + "\n";
            }
            if ((pReply->m_dwFlags & CGameDialogReply::FLAG_ACTIONS) != 0) {
                const DWORD nIndex = ReadUint32LE(pReplyEntry + 16);
                pReply->m_szActionText = nIndex == DIALOG_NO_INDEX
                    ? CString("\n")
                    : DialogText(pData, h.nActionOffset, nIndex) + "\n";
            }
            if (!bDeferReplies) {
                CString sErrors;
                if ((pReply->m_dwFlags & CGameDialogReply::FLAG_CONDITION) != 0) {
                    GameDialogCompileCondition(NULL, pReply->m_szConditionText, pReply->m_condition, sErrors);
                }
                // Both pending flags are cleared so that IsValid and Choose do not compile again.
                // For the condition a second run would append its triggers twice, because
                // GameDialogCompileCondition adds to what is there.
                pReply->m_bConditionPending = FALSE;
                if ((pReply->m_dwFlags & CGameDialogReply::FLAG_ACTIONS) != 0) {
                    GameDialogCompileResponse(pReply->m_szActionText, pReply->m_response, sErrors);
                }
                pReply->m_bActionPending = FALSE;
            }
            // From here on the state owns the reply and deletes it in its destructor.
            pState->Add(pReply);
        }

        // The starting condition, compiled now.
        CString sCondition("False()");
        // A state without a condition entry, or with a blank text, keeps False().
        // ChooseStartingState then passes over it, and it can be reached only as the next state of
        // a reply.
        if (nCondition != DIALOG_NO_INDEX) {
            sCondition = DialogText(pData, h.nStartConditionOffset, nCondition);
            sCondition.TrimLeft();
            if (sCondition.IsEmpty()) {
                sCondition = "False()";
            }
        }
        sCondition += "\n";
        CString sErrors;
        GameDialogCompileCondition(pCompiler, sCondition, pState->m_startCondition, sErrors);
        if (!sErrors.IsEmpty()) {
            GameDialogShowErrors(
                CString(name.GetTerminated().c_str()) + "Starting Conditions Errors:", sErrors, TRUE);
        }

        // Taken before the Add, so it equals the position the state is about to get.
        pState->m_nIndex = m_states.GetSize();
        m_states.Add(pState);
        pState->m_nStartConditionIndex = nCondition;
        // Ascending starting-condition index, equal ones in file order, none (-1) last.
        int nAt = m_startStates.GetSize();
        for (int i = 0; i < m_startStates.GetSize(); i++) {
            // The strict comparison keeps equal indices in file order. States with the indices 2,
            // -1, 0, 2 give the lists 2, then 2 -1, then 0 2 -1, and finally 0 2 2 -1.
            if (static_cast<CGameDialogState*>(m_startStates.GetAt(i))->m_nStartConditionIndex > nCondition) {
                nAt = i;
                break;
            }
        }
        // (void*: a state is itself a pointer array, which the other overload would splice in.)
        m_startStates.InsertAt(nAt, static_cast<void*>(pState));
    }
    return TRUE;
}

// ---- services shared by the dialog code ----

COmnGame* GameDialogGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

CScreenWorld* GameDialogWorld()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
}

// Serves as the second argument of DialogSend for many dialog messages. Without a world screen the
// answer is FALSE.
BOOL GameDialogLocalOnly()
{
    CScreenWorld* pWorld = GameDialogWorld();
    return pWorld != NULL && pWorld->m_bDialogNoPause != 0;
}

// The parsed condition is appended to out, so each text must be compiled into its target once.
// sErrors is overwritten, and when the compiler yields no condition, out stays unchanged.
void GameDialogCompileCondition(
    CAIScriptFile* pCompiler, const CString& sText, CAICondition& out, CString& sErrors)
{
    if (pCompiler == NULL) {
        // The nested call gets a non-null compiler, so it goes straight to the parsing and
        // recurses no further.
        CAIScriptFile temporary;
        GameDialogCompileCondition(&temporary, sText, out, sErrors);
        return;
    }
    pCompiler->ParseConditionalString(sText);
    sErrors = pCompiler->GetErrorText();
    if (CAICondition* pCondition = pCompiler->GetCondition()) {
        out.Append(*pCondition);
    }
}

// Unlike the condition variant, this replaces the contents of out, and empties its actions when
// the compiler yields no response.
void GameDialogCompileResponse(const CString& sText, CAIResponse& out, CString& sErrors)
{
    CAIScriptFile compiler;
    compiler.ParseResponseString(sText);
    sErrors = compiler.GetErrorText();
    if (CAIResponse* pResponse = compiler.GetResponse()) {
        out.Set(*pResponse);
    } else {
        out.RemoveAllActions();
    }
}

// A creature's name takes its entry in the creature colour table (by its colour index byte);
// without a creature, the message window's text colour.
COLORREF GameDialogNameColor(CGameSprite* pSprite)
{
    return pSprite != nullptr ? SwingRules::FeedbackNameColor(*pSprite) : 0xBED7D7;
}

// Outside debug mode nothing happens at all, so bLog has an effect only together with debug mode.
// The log copy does not need a world screen.
void GameDialogShowErrors(const CString& sName, const CString& sErrors, BOOL bLog)
{
    COmnGame* pGame = GameDialogGame();
    if (pGame == NULL || !pGame->GetOptions().m_bDebugMode) {
        return;
    }
    if (CScreenWorld* pWorld = GameDialogWorld()) {
        pWorld->DisplayTextColored(sName, sErrors, DIALOG_ERROR_COLOR, DIALOG_ERROR_COLOR, -1, FALSE);
    }
    if (bLog && g_bLoggingOn) {
        g_logLine = sErrors + "\n";
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}
