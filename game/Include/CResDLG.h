// CResDLG: the dialog resource (type 1011, "DLG", "DLG V1.0").
//
// Layout (little-endian u32 fields; offsets from the start of the file):
//
//   header, 52 bytes: 0 "DLG ", 4 "V1.0", 8 state count, 12 state table offset, 16 reply count,
//     20 reply table offset, 24 state-condition table offset, 28 its count, 32 reply-condition
//     table offset, 36 its count, 40 action table offset, 44 its count, 48 dialog flags
//   state, 16 bytes: 0 text reference, 4 first reply, 8 reply count, 12 condition index (-1 none)
//   reply, 32 bytes: 0 flags, 4 player text, 8 journal text, 12 condition index, 16 action index,
//     20 continuation dialog resref, 28 continuation state
//   condition and action tables, 8 bytes an entry: text offset, text length (no terminator)
//
// The parse accepts the signature, then refuses data shorter than the header and a state, reply
// or text table that leaves the data (64-bit extents), with one log line. The texts are checked
// when they are reached: a text is exactly its length and never runs past the data.
//
// The rules of the reply flags and of the starting conditions are functions of this file, so the
// dialog engine reads a dialog one way; it keeps its own reports of bad dialogs.
//
// Threads: Demand parses, and the last Release forgets the parse, under m_critSect; the
// accessors are used by the thread that holds a demand.
#pragma once

#include "CRecordBytes.h"
#include "CRes.h"
#include "CResRef.h"
#include "afx/CString.h"

constexpr DWORD DLG_HEADER_SIZE = 52;
constexpr DWORD DLG_STATE_SIZE = 16;
constexpr DWORD DLG_REPLY_SIZE = 32;
constexpr DWORD DLG_TEXT_ENTRY_SIZE = 8;

// Reply flags.
constexpr DWORD DLG_REPLY_HAS_TEXT = 0x01;
constexpr DWORD DLG_REPLY_HAS_CONDITION = 0x02;
constexpr DWORD DLG_REPLY_HAS_ACTION = 0x04;
constexpr DWORD DLG_REPLY_ENDS = 0x08;
constexpr DWORD DLG_REPLY_HAS_JOURNAL = 0x10;
constexpr DWORD DLG_REPLY_JOURNAL_KIND1 = 0x40;
constexpr DWORD DLG_REPLY_JOURNAL_KIND4 = 0x80;
constexpr DWORD DLG_REPLY_JOURNAL_KIND2 = 0x100;
// The condition of a state or reply that can never hold.
constexpr const char* DLG_FALSE_CONDITION = "False()";

class CDlgHeader : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    DWORD GetStateCount() const { return Dword(0x08); }
    DWORD GetStateOffset() const { return Dword(0x0C); }
    DWORD GetReplyCount() const { return Dword(0x10); }
    DWORD GetReplyOffset() const { return Dword(0x14); }
    DWORD GetStateConditionOffset() const { return Dword(0x18); }
    DWORD GetStateConditionCount() const { return Dword(0x1C); }
    DWORD GetReplyConditionOffset() const { return Dword(0x20); }
    DWORD GetReplyConditionCount() const { return Dword(0x24); }
    DWORD GetActionOffset() const { return Dword(0x28); }
    DWORD GetActionCount() const { return Dword(0x2C); }
    DWORD GetFlags() const { return Dword(0x30); }
};

class CDlgState : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    LONG GetText() const { return Long(0x00); }
    DWORD GetFirstReply() const { return Dword(0x04); }
    DWORD GetReplyCount() const { return Dword(0x08); }
    DWORD GetConditionIndex() const { return Dword(0x0C); }
};

class CDlgReply : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    DWORD GetFlags() const { return Dword(0x00); }
    LONG GetText() const { return Long(0x04); }
    LONG GetJournalText() const { return Long(0x08); }
    DWORD GetConditionIndex() const { return Dword(0x0C); }
    DWORD GetActionIndex() const { return Dword(0x10); }
    CResRef GetNextDialog() const { return CResRef(m_pData + 0x14); }
    DWORD GetNextState() const { return Dword(0x1C); }
};

class CDlgTextEntry : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    DWORD GetOffset() const { return Dword(0x00); }
    DWORD GetLength() const { return Dword(0x04); }
};

// ---- reply rules (a reply view that is empty answers as a reply of flags 0) ------------------------
// The player's text: the text field with flag 0x01, else -1.
LONG GetDlgReplyPlayerText(const CDlgReply& reply);
// With flag 0x10: TRUE, the journal text and its kind (0x40: 1; else 0x80: 4; else 0x100: 2; else
// 4). Without it: FALSE, text -1 and kind 0.
BOOL GetDlgReplyJournal(const CDlgReply& reply, LONG& nText, int& nKind);
// Flag 0x08: the reply ends the conversation (its continuation is not used).
BOOL DlgReplyEndsDialog(const CDlgReply& reply);
// Whether a text is blank: empty, or only spaces, tabs and line breaks.
BOOL IsDlgTextBlank(const CString& sText);

class CResDLG : public CRes {
public:
    static constexpr WORD RES_TYPE = 1011;

    CResDLG();
    ~CResDLG() override;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null; balance with Release either way.
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();
    // With null data the current parsed flag; otherwise the signature test and the checks above.
    BOOL Parse(BYTE* pData);
    // Parses m_pData as it stands, under the lock (for code that places the bytes itself).
    BOOL ParseLoaded();
    BOOL IsParsed() const { return m_bParsed; }

    // The parsed flag (set once the signature and the checks above accepted the current demand's
    // bytes) and the number of parses of non-null data so far (a test counter).
    BOOL m_bParsed;
    LONG m_nParses;

    // ---- records: empty while not parsed or when the index is not below the table's count ------
    CDlgHeader GetHeader() const;
    DWORD GetStateCount() const;
    DWORD GetReplyCount() const;
    CDlgState GetState(LONG nState) const;
    CDlgReply GetReply(LONG nReply) const;
    // Reply k of a state's run (k below its reply count, and the run's entry inside the table).
    CDlgReply GetStateReply(LONG nState, LONG k) const;
    // The text of entry n of a table into sText (exactly its length); FALSE (sText unchanged) when
    // n is outside the table or the text outside the data.
    BOOL GetStateConditionText(DWORD n, CString& sText) const;
    BOOL GetReplyConditionText(DWORD n, CString& sText) const;
    BOOL GetActionText(DWORD n, CString& sText) const;

    // ---- condition and action rules ----------------------------------------------------------------
    // The starting condition of a state: "False()" for index -1 or a blank text, else the text.
    // FALSE (nothing read) when the state or a condition index other than -1 is outside its table,
    // or the text outside the data.
    BOOL GetStateCondition(LONG nState, CString& sCondition) const;
    // The condition of a reply: bHas FALSE without flag 0x02; with it, "False()" for index -1, else
    // the text. FALSE (nothing read) for a reply, index or text outside its table or the data.
    BOOL GetReplyCondition(LONG nReply, BOOL& bHas, CString& sCondition) const;
    // The action of a reply: bHas FALSE without flag 0x04; with it, empty for index -1, else the
    // text. FALSE as for the condition.
    BOOL GetReplyAction(LONG nReply, BOOL& bHas, CString& sAction) const;

private:
    void ForgetParse();
    void LogFault(DWORD nOffset, const char* szWhat) const;
    BOOL GetText(DWORD nTableOffset, DWORD nCount, DWORD n, CString& sText) const;

    const BYTE* m_pBytes;
    DWORD m_nSize;
};
