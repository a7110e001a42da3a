/*
 * Collects checked entries in memory and turns them into text only in Write, so the line-end and
 * number settings in force at that moment apply to the whole list. SetHeader and AddEntry refuse
 * text that would break the line structure and leave the object unchanged when they do.
 */
#include "CIdsWriter.h"

#include "stream/CWriteStream.h"

#include <cstdio>

CIdsWriter::CIdsWriter()
    : m_bCrLf(FALSE)
    , m_bHex(FALSE)
    , m_sHeader(DEFAULT_HEADER)
{
}

BOOL CIdsWriter::SetHeader(const std::string& sHeader, std::string& sError)
{
    if (sHeader.find_first_of("\r\n", 0) != std::string::npos || sHeader.find('\0') != std::string::npos) {
        sError = "an IDS header cannot hold a line break";
        return FALSE;
    }
    m_sHeader = sHeader;
    return TRUE;
}

BOOL CIdsWriter::AddEntry(INT nId, const std::string& sName, std::string& sError)
{
    if (sName.empty() || sName.size() > MAX_NAME) {
        sError = "IDS name \"" + sName + "\" must have 1 to 255 characters";
        return FALSE;
    }
    for (char c : sName) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\0') {
            sError = "IDS name \"" + sName + "\" holds a blank";
            return FALSE;
        }
    }
    // Entries keep the order of the calls, and repeated numbers or names are accepted.
    m_aEntries.push_back({ nId, sName });
    return TRUE;
}

BOOL CIdsWriter::Write(CWriteStream& out, std::string& sError) const
{
    const std::string sEnd = m_bCrLf ? "\r\n" : "\n";
    std::string sText = m_sHeader + sEnd;
    for (const SEntry& e : m_aEntries) {
        char szNumber[16];
        if (m_bHex) {
            // Negative numbers appear as their 32-bit pattern: -1 gives 0xFFFFFFFF. The longest
            // decimal form, -2147483648, has 11 characters and fits the buffer too.
            snprintf(szNumber, sizeof(szNumber), "0x%08X", static_cast<DWORD>(e.nId));
        } else {
            snprintf(szNumber, sizeof(szNumber), "%d", e.nId);
        }
        sText += std::string(szNumber) + " " + e.sName + sEnd;
    }
    if (sText.size() > 0xFFFFFFFFu) {
        sError = "IDS text too long";
        return FALSE;
    }
    out.WriteBytes(sText.data(), static_cast<DWORD>(sText.size()));
    if (out.Failed()) {
        sError = "the IDS text could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
