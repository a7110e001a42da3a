// The compiled text form of scripts: readers and writers of every record.
//
// The text nests blocks, each opened and closed by the same two capital letters and a line feed:
//   SC  the script: its CR blocks
//   CR  one block: a CO block, then an RS block
//   CO  a condition: its TR blocks
//   TR  a trigger: "%d %ld %ld %ld %ld " (id, first number, flags, second, third), the two
//       strings each in double quotes and followed by a space, then an OB block
//   RS  a response set: its RE blocks
//   RE  a response: the weight ("%d"), then its AC blocks
//   AC  an action: the id ("%d"), three OB blocks (actor, target, second target), then
//       "%ld %d %d %d %d" (first number, destination x and y, second, third number) and the two
//       strings each in double quotes and followed by a space
//   OB  an object line: the seven type bytes and the five object functions, each "%d ", then the
//       name in double quotes
// Numbers are read as a scanner reads them (any white space between them, saturating on overflow);
// strings end at the next double quote.
//
// Each reader takes the text between the first and the second occurrence of its tag, and the text
// after that is searched for the next block. The readers keep positions within the one text, so a
// whole script reads in time linear in its length. A block whose closing tag is missing is read
// from the rest of the text and ends the loop that read it.
#include "CAIScript.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "CResHelper.h"
#include "CResText.h"
#include "afx/CFile.h"

namespace {

// A stretch of the text being read.
struct SScriptSpan {
    const char* p;
    const char* end;

    int Length() const { return static_cast<int>(end - p); }
    BOOL IsEmpty() const { return p >= end; }
};

const char* ScriptSpanFind(const char* p, const char* end, const char* pszToken, int nToken)
{
    if (end - p < nToken) {
        return nullptr;
    }
    const char* pLast = end - nToken;
    while (p <= pLast) {
        const void* pHit = memchr(p, pszToken[0], static_cast<size_t>(pLast - p + 1));
        if (pHit == nullptr) {
            return nullptr;
        }
        const char* pAt = static_cast<const char*>(pHit);
        if (memcmp(pAt, pszToken, static_cast<size_t>(nToken)) == 0) {
            return pAt;
        }
        p = pAt + 1;
    }
    return nullptr;
}

// The text between the first and the second token; the source moves past the second. Without a
// second token: the rest after the first, the source unchanged and *pbClosed FALSE. Empty when
// the token does not occur.
SScriptSpan ScriptSpanBetween(SScriptSpan& source, const char* pszToken, BOOL* pbClosed = nullptr)
{
    const int nToken = static_cast<int>(strlen(pszToken));
    if (pbClosed != nullptr) {
        *pbClosed = FALSE;
    }
    SScriptSpan out { source.end, source.end };
    const char* pFirst = ScriptSpanFind(source.p, source.end, pszToken, nToken);
    if (pFirst == nullptr) {
        return out;
    }
    const char* pAfter = pFirst + nToken;
    const char* pSecond = ScriptSpanFind(pAfter, source.end, pszToken, nToken);
    if (pSecond == nullptr) {
        out.p = pAfter;
        return out;
    }
    out.p = pAfter;
    out.end = pSecond;
    source.p = pSecond + nToken;
    if (pbClosed != nullptr) {
        *pbClosed = TRUE;
    }
    return out;
}

// The text before the first token (the whole source when it is shorter than the token; empty when
// the token does not occur).
SScriptSpan ScriptSpanLeftOf(const SScriptSpan& source, const char* pszToken)
{
    const int nToken = static_cast<int>(strlen(pszToken));
    if (source.Length() < nToken) {
        return source;
    }
    const char* pAt = ScriptSpanFind(source.p, source.end, pszToken, nToken);
    if (pAt == nullptr) {
        return SScriptSpan { source.end, source.end };
    }
    return SScriptSpan { source.p, pAt };
}

CString ScriptSpanText(const SScriptSpan& span)
{
    return CString(span.p, span.Length());
}

BOOL ScriptIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one decimal number as a scanner's "%d" or "%ld" would, from *pp; saturates at the limits of
// a 32-bit value. FALSE (nothing consumed) when no digit follows the white space and sign.
BOOL ScriptScanNumber(const char*& p, const char* end, LONG& nOut)
{
    const char* q = p;
    while (q < end && ScriptIsSpace(*q)) {
        q++;
    }
    BOOL bNegative = FALSE;
    if (q < end && (*q == '+' || *q == '-')) {
        bNegative = *q == '-';
        q++;
    }
    if (q >= end || *q < '0' || *q > '9') {
        return FALSE;
    }
    long long nValue = 0;
    while (q < end && *q >= '0' && *q <= '9') {
        if (nValue <= static_cast<long long>(INT_MAX) + 1) {
            nValue = nValue * 10 + (*q - '0');
        }
        q++;
    }
    if (bNegative) {
        nValue = -nValue;
    }
    if (nValue > INT_MAX) {
        nValue = INT_MAX;
    } else if (nValue < INT_MIN) {
        nValue = INT_MIN;
    }
    nOut = static_cast<LONG>(nValue);
    p = q;
    return TRUE;
}

// Reads up to nCount numbers into the given fields in order, stopping at the first that is not
// there (those fields keep their values). White space between the numbers is skipped; the
// position moves past what was read.
int ScriptScanNumbers(SScriptSpan& span, LONG* const* ppFields, int nCount)
{
    int nRead = 0;
    while (nRead < nCount && ScriptScanNumber(span.p, span.end, *ppFields[nRead])) {
        nRead++;
    }
    return nRead;
}

// strtol of the span, base 10: 0 when no number starts it.
LONG ScriptLeadingNumber(const SScriptSpan& span)
{
    const char* p = span.p;
    LONG nValue = 0;
    if (!ScriptScanNumber(p, span.end, nValue)) {
        return 0;
    }
    return nValue;
}

void ScriptReadObject(CAIObjectType& type, SScriptSpan contents)
{
    LONG aValues[12] = {};
    LONG* apFields[12];
    for (int i = 0; i < 12; i++) {
        apFields[i] = &aValues[i];
    }
    SScriptSpan numbers = contents;
    ScriptScanNumbers(numbers, apFields, 12);
    type.m_ea = static_cast<BYTE>(aValues[0]);
    type.m_general = static_cast<BYTE>(aValues[1]);
    type.m_race = static_cast<BYTE>(aValues[2]);
    type.m_class = static_cast<BYTE>(aValues[3]);
    type.m_specific = static_cast<BYTE>(aValues[4]);
    type.m_gender = static_cast<BYTE>(aValues[5]);
    type.m_align = static_cast<BYTE>(aValues[6]);
    for (int i = 0; i < CAIObjectType::SPECIAL_CASE_COUNT; i++) {
        type.m_specialCase[i] = static_cast<BYTE>(aValues[7 + i]);
    }
    SScriptSpan name = ScriptSpanBetween(contents, "\"");
    if (!name.IsEmpty()) {
        type.m_name = ScriptSpanText(name);
    }
    type.m_instanceId = -1;
}

void ScriptReadTrigger(CAITrigger& trigger, SScriptSpan contents)
{
    SScriptSpan head = ScriptSpanLeftOf(contents, "OB\n");
    LONG nID = trigger.m_triggerID;
    LONG* apFields[5]
        = { &nID, &trigger.m_specificID, &trigger.m_flags, &trigger.m_specificID2, &trigger.m_specificID3 };
    ScriptScanNumbers(head, apFields, 5);
    trigger.m_triggerID = static_cast<SHORT>(nID);
    trigger.m_string1 = ScriptSpanText(ScriptSpanBetween(contents, "\""));
    trigger.m_string2 = ScriptSpanText(ScriptSpanBetween(contents, "\""));
    ScriptReadObject(trigger.m_triggerCause, ScriptSpanBetween(contents, "OB\n"));
}

void ScriptReadCondition(CAICondition& condition, SScriptSpan contents)
{
    BOOL bClosed = TRUE;
    SScriptSpan piece = ScriptSpanBetween(contents, "TR\n", &bClosed);
    while (!piece.IsEmpty()) {
        CAITrigger* pTrigger = new CAITrigger(0, 0);
        ScriptReadTrigger(*pTrigger, piece);
        condition.AddTail(pTrigger);
        if (!bClosed) {
            break;
        }
        piece = ScriptSpanBetween(contents, "TR\n", &bClosed);
    }
}

void ScriptReadAction(CAIAction& action, SScriptSpan contents)
{
    action.m_actionID = static_cast<SHORT>(ScriptLeadingNumber(ScriptSpanLeftOf(contents, "OB\n")));
    ScriptReadObject(action.m_actor, ScriptSpanBetween(contents, "OB\n"));
    ScriptReadObject(action.m_target, ScriptSpanBetween(contents, "OB\n"));
    ScriptReadObject(action.m_target2, ScriptSpanBetween(contents, "OB\n"));
    LONG nX = action.m_dest.x;
    LONG nY = action.m_dest.y;
    LONG* apFields[5] = { &action.m_specificID, &nX, &nY, &action.m_specificID2, &action.m_specificID3 };
    SScriptSpan line = contents;
    ScriptScanNumbers(line, apFields, 5);
    action.m_dest.x = nX;
    action.m_dest.y = nY;
    action.m_string1 = ScriptSpanText(ScriptSpanBetween(contents, "\""));
    action.m_string2 = ScriptSpanText(ScriptSpanBetween(contents, "\""));
}

void ScriptReadResponse(CAIResponse& response, SScriptSpan contents)
{
    response.m_weight = static_cast<SHORT>(ScriptLeadingNumber(ScriptSpanLeftOf(contents, "AC\n")));
    CAIAction work(CAIAction::EMPTY);
    BOOL bClosed = TRUE;
    SScriptSpan piece = ScriptSpanBetween(contents, "AC\n", &bClosed);
    while (!piece.IsEmpty()) {
        ScriptReadAction(work, piece);
        response.AddAction(work);
        work = CAIAction::EMPTY;
        if (!bClosed) {
            break;
        }
        piece = ScriptSpanBetween(contents, "AC\n", &bClosed);
    }
}

void ScriptReadResponseSet(CAIResponseSet& set, SScriptSpan contents)
{
    BOOL bClosed = TRUE;
    SScriptSpan piece = ScriptSpanBetween(contents, "RE\n", &bClosed);
    while (!piece.IsEmpty()) {
        CAIResponse response;
        ScriptReadResponse(response, piece);
        set.Add(response);
        if (!bClosed) {
            break;
        }
        piece = ScriptSpanBetween(contents, "RE\n", &bClosed);
    }
}

void ScriptReadBlock(CAIConditionResponse& block, SScriptSpan contents)
{
    ScriptReadCondition(block.m_condition, ScriptSpanBetween(contents, "CO\n"));
    ScriptReadResponseSet(block.m_responseSet, ScriptSpanBetween(contents, "RS\n"));
}

SScriptSpan ScriptSpanOf(const CString& sText)
{
    const char* p = sText;
    return SScriptSpan { p, p + sText.GetLength() };
}

// Appends printf-formatted text (the formats here give at most a few dozen bytes).
template <class... TArgs> void ScriptAppendf(CString& sOut, const char* pszFormat, TArgs... args)
{
    char szBuffer[96];
    const int n = snprintf(szBuffer, sizeof(szBuffer), pszFormat, args...);
    if (n > 0) {
        sOut += CString(
            szBuffer, n < static_cast<int>(sizeof(szBuffer)) ? n : static_cast<int>(sizeof(szBuffer)) - 1);
    }
}

void ScriptAppendQuoted(CString& sOut, const CString& sText, BOOL bSpaceAfter)
{
    sOut += '"';
    sOut += sText;
    sOut += '"';
    if (bSpaceAfter) {
        sOut += ' ';
    }
}

void ScriptWriteText(CFile* pFile, const CString& sText)
{
    if (pFile != nullptr && sText.GetLength() > 0) {
        pFile->Write(static_cast<const char*>(sText), static_cast<UINT>(sText.GetLength()));
    }
}

} // namespace

// ---- writers ----

void CAIObjectType::Write(CString& sOut) const
{
    ScriptAppendf(
        sOut, "%d %d %d %d %d %d %d ", m_ea, m_general, m_race, m_class, m_specific, m_gender, m_align);
    for (int i = 0; i < SPECIAL_CASE_COUNT; i++) {
        ScriptAppendf(sOut, "%d ", m_specialCase[i]);
    }
    ScriptAppendQuoted(sOut, m_name, FALSE);
}

void CAITrigger::Write(CString& sOut) const
{
    sOut += "TR\n";
    ScriptAppendf(sOut, "%d %d %d %d %d ", static_cast<int>(m_triggerID), static_cast<int>(m_specificID),
        static_cast<int>(m_flags), static_cast<int>(m_specificID2), static_cast<int>(m_specificID3));
    ScriptAppendQuoted(sOut, m_string1, TRUE);
    ScriptAppendQuoted(sOut, m_string2, TRUE);
    sOut += "OB\n";
    m_triggerCause.Write(sOut);
    sOut += "OB\n";
    sOut += "TR\n";
}

void CAICondition::Write(CString& sOut) const
{
    sOut += "CO\n";
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        GetNext(pos)->Write(sOut);
    }
    sOut += "CO\n";
}

void CAIAction::Write(CString& sOut) const
{
    sOut += "AC\n";
    ScriptAppendf(sOut, "%d", static_cast<int>(m_actionID));
    const CAIObjectType* apObjects[3] = { &m_actor, &m_target, &m_target2 };
    for (const CAIObjectType* pObject : apObjects) {
        sOut += "OB\n";
        pObject->Write(sOut);
        sOut += "OB\n";
    }
    ScriptAppendf(sOut, "%d %d %d %d %d", static_cast<int>(m_specificID), static_cast<int>(m_dest.x),
        static_cast<int>(m_dest.y), static_cast<int>(m_specificID2), static_cast<int>(m_specificID3));
    ScriptAppendQuoted(sOut, m_string1, TRUE);
    ScriptAppendQuoted(sOut, m_string2, TRUE);
    sOut += "AC\n";
}

void CAIResponse::Write(CString& sOut) const
{
    sOut += "RE\n";
    ScriptAppendf(sOut, "%d", static_cast<int>(m_weight));
    POSITION pos = m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        m_actionList.GetNext(pos)->Write(sOut);
    }
    sOut += "RE\n";
}

void CAIResponseSet::Write(CString& sOut) const
{
    sOut += "RS\n";
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        GetNext(pos)->Write(sOut);
    }
    sOut += "RS\n";
}

void CAIConditionResponse::Write(CString& sOut) const
{
    sOut += "CR\n";
    m_condition.Write(sOut);
    m_responseSet.Write(sOut);
    sOut += "CR\n";
}

void CAIScript::WriteToText(CString& sOut) const
{
    sOut += "SC\n";
    POSITION pos = m_caList.GetHeadPosition();
    while (pos != nullptr) {
        m_caList.GetNext(pos)->Write(sOut);
    }
    sOut += "SC\n";
}

// The file forms write the same bytes as the text forms.
void CAIObjectType::Write(CFile* pFile) const
{
    CString sText;
    Write(sText);
    ScriptWriteText(pFile, sText);
}

void CAITrigger::Write(CFile* pFile) const
{
    CString sText;
    Write(sText);
    ScriptWriteText(pFile, sText);
}

void CAICondition::Write(CFile* pFile) const
{
    CString sText;
    Write(sText);
    ScriptWriteText(pFile, sText);
}

void CAIAction::Write(CFile* pFile) const
{
    CString sText;
    Write(sText);
    ScriptWriteText(pFile, sText);
}

void CAIResponse::Write(CFile* pFile) const
{
    CString sText;
    Write(sText);
    ScriptWriteText(pFile, sText);
}

void CAIResponseSet::Write(CFile* pFile) const
{
    CString sText;
    Write(sText);
    ScriptWriteText(pFile, sText);
}

void CAIConditionResponse::Write(CFile* pFile) const
{
    CString sText;
    Write(sText);
    ScriptWriteText(pFile, sText);
}

void CAIScript::Write(const CString& sFileName) const
{
    CString sText;
    WriteToText(sText);
    CFile file;
    if (!file.Open(sFileName, CFile::modeCreate | CFile::modeReadWrite)) {
        return;
    }
    ScriptWriteText(&file, sText);
    file.Close();
}

LONG CAIScript::WriteToBuffer(BYTE** ppOut) const
{
    CString sText;
    WriteToText(sText);
    const LONG nLength = sText.GetLength();
    BYTE* pBuffer = new BYTE[nLength > 0 ? nLength : 1];
    if (nLength > 0) {
        memcpy(pBuffer, static_cast<const char*>(sText), static_cast<size_t>(nLength));
    }
    *ppOut = pBuffer;
    return nLength;
}

// ---- readers ----

void CAIObjectType::Read(const CString& sContents)
{
    ScriptReadObject(*this, ScriptSpanOf(sContents));
}

void CAITrigger::Read(const CString& sContents)
{
    ScriptReadTrigger(*this, ScriptSpanOf(sContents));
}

void CAICondition::Read(const CString& sContents)
{
    ScriptReadCondition(*this, ScriptSpanOf(sContents));
}

void CAIAction::Read(const CString& sContents)
{
    ScriptReadAction(*this, ScriptSpanOf(sContents));
}

void CAIResponse::Read(const CString& sContents)
{
    ScriptReadResponse(*this, ScriptSpanOf(sContents));
}

void CAIResponseSet::Read(const CString& sContents)
{
    ScriptReadResponseSet(*this, ScriptSpanOf(sContents));
}

void CAIConditionResponse::Read(const CString& sContents)
{
    ScriptReadBlock(*this, ScriptSpanOf(sContents));
}

void CAIScript::ReadText(const char* pText, INT nLength)
{
    SScriptSpan whole { pText, pText + (nLength > 0 ? nLength : 0) };
    SScriptSpan body = ScriptSpanBetween(whole, "SC\n");
    BOOL bClosed = TRUE;
    SScriptSpan block = ScriptSpanBetween(body, "CR\n", &bClosed);
    while (!block.IsEmpty()) {
        CAIConditionResponse* pBlock = new CAIConditionResponse();
        ScriptReadBlock(*pBlock, block);
        // Kept as read rather than copied: the copy would give the same records.
        m_caList.AddTail(pBlock);
        if (!bClosed) {
            break;
        }
        block = ScriptSpanBetween(body, "CR\n", &bClosed);
    }
}

void CAIScript::ReadFromBuffer(const BYTE* pData, INT nLength)
{
    RemoveAllBlocks();
    if (pData == nullptr || nLength <= 0) {
        return;
    }
    ReadText(reinterpret_cast<const char*>(pData), nLength);
}

void CAIScript::Read(const CResRef& resRef, BOOL bPlayerScript)
{
    RemoveAllBlocks();
    m_cResRef = resRef;
    if (resRef.IsEmpty()) {
        return;
    }
    CString sText;
    if (bPlayerScript) {
        CResHelper<CResText, RESTYPE_BS> holder;
        holder.SetResRef(resRef, TRUE, FALSE);
        if (holder.Demand()) {
            sText = holder.GetRes()->GetText();
            holder.Release();
        }
    } else {
        CResHelper<CResText, RESTYPE_BCS> holder;
        holder.SetResRef(resRef, TRUE, FALSE);
        if (holder.Demand()) {
            sText = holder.GetRes()->GetText();
            holder.Release();
        }
    }
    ReadText(sText, sText.GetLength());
}
