// CResDLG: the dialog wrapper: its parse, the bounded record and text accessors and the rules of
// the reply flags and starting conditions.
#include "CResDLG.h"

#include <cstring>

#include "CResLock.h"
#include "TsLog.h"

// Returns -1 both for an empty view and for a reply without the text flag, whatever text number
// the record stores.
LONG GetDlgReplyPlayerText(const CDlgReply& reply)
{
    return reply && (reply.GetFlags() & DLG_REPLY_HAS_TEXT) != 0 ? reply.GetText() : -1;
}

// Without the journal flag the outputs are set to -1 and 0, so they hold defined values even on
// FALSE.
BOOL GetDlgReplyJournal(const CDlgReply& reply, LONG& nText, int& nKind)
{
    const DWORD dwFlags = reply ? reply.GetFlags() : 0;
    if ((dwFlags & DLG_REPLY_HAS_JOURNAL) == 0) {
        nText = -1;
        nKind = 0;
        return FALSE;
    }
    nText = reply.GetJournalText();
    // The order of tests decides when several kind flags are set: kind 1 wins over 4, and 4 over
    // 2. Flags for 2 and 4 together give 4, and a journal entry with no kind flag also gives 4.
    if ((dwFlags & DLG_REPLY_JOURNAL_KIND1) != 0) {
        nKind = 1;
    } else if ((dwFlags & DLG_REPLY_JOURNAL_KIND4) != 0) {
        nKind = 4;
    } else if ((dwFlags & DLG_REPLY_JOURNAL_KIND2) != 0) {
        nKind = 2;
    } else {
        nKind = 4;
    }
    return TRUE;
}

BOOL DlgReplyEndsDialog(const CDlgReply& reply)
{
    return reply && (reply.GetFlags() & DLG_REPLY_ENDS) != 0;
}

// Empty text counts as blank, since the loop never runs. The loop goes by length, so a zero byte
// inside the text is examined and makes it not blank.
BOOL IsDlgTextBlank(const CString& sText)
{
    const char* p = sText;
    for (int n = 0; n < sText.GetLength(); n++) {
        if (p[n] != ' ' && p[n] != '\t' && p[n] != '\r' && p[n] != '\n') {
            return FALSE;
        }
    }
    return TRUE;
}

CResDLG::CResDLG()
    : m_bParsed(FALSE)
    , m_nParses(0)
    , m_pBytes(nullptr)
    , m_nSize(0)
{
}

CResDLG::~CResDLG() = default;

void* CResDLG::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResDLG::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

BOOL CResDLG::ParseLoaded()
{
    m_critSect.Lock();
    // Both the flag and the view are dropped before parsing, so null or refused data leaves the
    // dialog unparsed and its accessors empty.
    m_bParsed = FALSE;
    ForgetParse();
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

void CResDLG::ForgetParse()
{
    m_pBytes = nullptr;
    m_nSize = 0;
}

void CResDLG::LogFault(DWORD nOffset, const char* szWhat) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: %s DLG (%u): bad data at byte %lu: %s\n",
            GetResRef().GetTerminated().c_str(), static_cast<UINT>(GetType()), nOffset, szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

BOOL CResDLG::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    // Counts attempts, including those refused below.
    m_nParses++;
    DWORD nSize;
    {
        CResLock lists(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    // A wrong signature is refused silently. Data under eight bytes skips the comparison, which
    // would read past its end, and falls through to the logged header check.
    if (nSize >= 8 && (memcmp(pData, "DLG ", 4) != 0 || memcmp(pData + 4, "V1.0", 4) != 0)) {
        return FALSE;
    }
    if (nSize < DLG_HEADER_SIZE) {
        LogFault(nSize, "shorter than the header");
        return FALSE;
    }
    const CDlgHeader header(pData, nSize);
    struct {
        DWORD nOffset;
        DWORD nCount;
        DWORD nRecord;
        const char* szWhat;
    } const aTables[] = {
        { header.GetStateOffset(), header.GetStateCount(), DLG_STATE_SIZE, "state table past the end" },
        { header.GetReplyOffset(), header.GetReplyCount(), DLG_REPLY_SIZE, "reply table past the end" },
        { header.GetStateConditionOffset(), header.GetStateConditionCount(), DLG_TEXT_ENTRY_SIZE,
            "state-condition table past the end" },
        { header.GetReplyConditionOffset(), header.GetReplyConditionCount(), DLG_TEXT_ENTRY_SIZE,
            "reply-condition table past the end" },
        { header.GetActionOffset(), header.GetActionCount(), DLG_TEXT_ENTRY_SIZE,
            "action table past the end" },
    };
    // Each table must lie wholly inside the data, since the accessors index into it with no
    // further check of the table's bounds. The sum is 64-bit so that a large offset or count
    // cannot wrap to a small value, and an empty table may carry any offset.
    for (const auto& table : aTables) {
        if (table.nCount != 0
            && static_cast<ULONGLONG>(table.nOffset) + static_cast<ULONGLONG>(table.nCount) * table.nRecord
                > nSize) {
            LogFault(table.nOffset, table.szWhat);
            return FALSE;
        }
    }
    // Reached only when all five tables fit, so a refusal does not touch the stored view.
    m_pBytes = pData;
    m_nSize = nSize;
    m_bParsed = TRUE;
    return TRUE;
}

CDlgHeader CResDLG::GetHeader() const
{
    return m_bParsed ? CDlgHeader(m_pBytes, m_nSize) : CDlgHeader();
}

DWORD CResDLG::GetStateCount() const
{
    return m_bParsed ? GetHeader().GetStateCount() : 0;
}

DWORD CResDLG::GetReplyCount() const
{
    return m_bParsed ? GetHeader().GetReplyCount() : 0;
}

// A negative, too large or unparsed index gives an empty view, which callers test as a boolean.
CDlgState CResDLG::GetState(LONG nState) const
{
    if (!m_bParsed || nState < 0 || static_cast<DWORD>(nState) >= GetStateCount()) {
        return CDlgState();
    }
    // The parse checked the whole table.
    const DWORD nOffset = GetHeader().GetStateOffset() + static_cast<DWORD>(nState) * DLG_STATE_SIZE;
    // The view gets the bytes left from the record to the end of the data: with 1000 bytes and an
    // offset of 200 it gets 800.
    return CDlgState(m_pBytes + nOffset, m_nSize - nOffset);
}

CDlgReply CResDLG::GetReply(LONG nReply) const
{
    if (!m_bParsed || nReply < 0 || static_cast<DWORD>(nReply) >= GetReplyCount()) {
        return CDlgReply();
    }
    const DWORD nOffset = GetHeader().GetReplyOffset() + static_cast<DWORD>(nReply) * DLG_REPLY_SIZE;
    return CDlgReply(m_pBytes + nOffset, m_nSize - nOffset);
}

// Here k counts within the state's own replies, not the whole table: with a first reply of 5, k =
// 2 reads reply 7.
CDlgReply CResDLG::GetStateReply(LONG nState, LONG k) const
{
    const CDlgState state = GetState(nState);
    if (!state || k < 0 || static_cast<DWORD>(k) >= state.GetReplyCount()) {
        return CDlgReply();
    }
    // Added in 64 bits because the first reply number comes unchecked from the file; in 32 bits
    // 0xFFFFFFFF plus 1 would wrap to reply 0.
    const ULONGLONG nReply = static_cast<ULONGLONG>(state.GetFirstReply()) + static_cast<DWORD>(k);
    if (nReply >= GetReplyCount()) {
        return CDlgReply();
    }
    return GetReply(static_cast<LONG>(nReply));
}

// Shared by the three text tables. On FALSE the caller's sText is left unchanged.
BOOL CResDLG::GetText(DWORD nTableOffset, DWORD nCount, DWORD n, CString& sText) const
{
    if (!m_bParsed || n >= nCount) {
        return FALSE;
    }
    // The parse checked the table; the text is checked here.
    const CDlgTextEntry entry(m_pBytes + nTableOffset + n * DLG_TEXT_ENTRY_SIZE, DLG_TEXT_ENTRY_SIZE);
    // Text offsets count from the start of the data, not from the table. The length is also held
    // to the int range because CString takes an int length.
    if (static_cast<ULONGLONG>(entry.GetOffset()) + entry.GetLength() > m_nSize
        || entry.GetLength() > 0x7FFFFFFF) {
        return FALSE;
    }
    sText = CString(
        reinterpret_cast<const char*>(m_pBytes + entry.GetOffset()), static_cast<int>(entry.GetLength()));
    return TRUE;
}

BOOL CResDLG::GetStateConditionText(DWORD n, CString& sText) const
{
    // An unparsed dialog gives an empty header, so the test below returns FALSE before any table
    // is used.
    const CDlgHeader header = GetHeader();
    return header && GetText(header.GetStateConditionOffset(), header.GetStateConditionCount(), n, sText);
}

BOOL CResDLG::GetReplyConditionText(DWORD n, CString& sText) const
{
    const CDlgHeader header = GetHeader();
    return header && GetText(header.GetReplyConditionOffset(), header.GetReplyConditionCount(), n, sText);
}

BOOL CResDLG::GetActionText(DWORD n, CString& sText) const
{
    const CDlgHeader header = GetHeader();
    return header && GetText(header.GetActionOffset(), header.GetActionCount(), n, sText);
}

// FALSE means the state or its text could not be read. A state with no condition index, or with
// blank text, succeeds and yields DLG_FALSE_CONDITION.
BOOL CResDLG::GetStateCondition(LONG nState, CString& sCondition) const
{
    const CDlgState state = GetState(nState);
    if (!state) {
        return FALSE;
    }
    if (state.GetConditionIndex() == 0xFFFFFFFFu) {
        sCondition = DLG_FALSE_CONDITION;
        return TRUE;
    }
    if (!GetStateConditionText(state.GetConditionIndex(), sCondition)) {
        return FALSE;
    }
    if (IsDlgTextBlank(sCondition)) {
        sCondition = DLG_FALSE_CONDITION;
    }
    return TRUE;
}

// The return value tells whether the reply could be read; bHas tells whether it carries a
// condition. bHas is not written on FALSE, so check the return value first.
BOOL CResDLG::GetReplyCondition(LONG nReply, BOOL& bHas, CString& sCondition) const
{
    const CDlgReply reply = GetReply(nReply);
    if (!reply) {
        return FALSE;
    }
    if ((reply.GetFlags() & DLG_REPLY_HAS_CONDITION) == 0) {
        bHas = FALSE;
        sCondition = CString();
        return TRUE;
    }
    // The flag is set but no entry is named, so the false condition stands in and bHas becomes
    // TRUE. Unlike for states, blank text from the table is passed on as it is.
    if (reply.GetConditionIndex() == 0xFFFFFFFFu) {
        sCondition = DLG_FALSE_CONDITION;
    } else if (!GetReplyConditionText(reply.GetConditionIndex(), sCondition)) {
        return FALSE;
    }
    bHas = TRUE;
    return TRUE;
}

BOOL CResDLG::GetReplyAction(LONG nReply, BOOL& bHas, CString& sAction) const
{
    const CDlgReply reply = GetReply(nReply);
    if (!reply) {
        return FALSE;
    }
    if ((reply.GetFlags() & DLG_REPLY_HAS_ACTION) == 0) {
        bHas = FALSE;
        sAction = CString();
        return TRUE;
    }
    // A flagged action without an index still succeeds with bHas TRUE, but with empty text, so
    // bHas does not promise a non-empty action.
    if (reply.GetActionIndex() == 0xFFFFFFFFu) {
        sAction = CString();
    } else if (!GetActionText(reply.GetActionIndex(), sAction)) {
        return FALSE;
    }
    bHas = TRUE;
    return TRUE;
}
