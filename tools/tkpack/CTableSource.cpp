/*
 * Turns the text of a 2DA table or an IDS list into calls on a writer object, then has that writer
 * produce the packed bytes. The text passes in stages: a scan for refused characters, a split into
 * lines, a check for stray carriage returns, then parsing line by line. Limits on names, cells and
 * columns are left to the writers, whose error text gets a line number in front when a row or
 * entry is refused. The two Rewrite functions join reading and writing through a local writer and
 * stream, so no state outlives a call.
 */
#include "CTableSource.h"

#include "C2DAWriter.h"
#include "CIdsWriter.h"
#include "stream/CWriteStream.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The lines of a text: split at LF, a CR before the LF removed. A text that ends in a line break
// has no further (empty) line.
std::vector<std::string> SplitLines(const std::string& sText)
{
    // Blank lines in the middle are kept as empty strings, so an index here plus one is the line
    // number in the source: "a\n\nb" gives "a", "" and "b".
    std::vector<std::string> aLines;
    size_t nStart = 0;
    while (nStart < sText.size()) {
        size_t nEnd = sText.find('\n', nStart);
        if (nEnd == std::string::npos) {
            nEnd = sText.size();
        }
        std::string sLine = sText.substr(nStart, nEnd - nStart);
        // One CR is dropped per line. In "a\r\r\n" the first CR stays in the line, and the callers
        // then refuse it.
        if (!sLine.empty() && sLine.back() == '\r') {
            sLine.pop_back();
        }
        aLines.push_back(sLine);
        // For a last line without LF, nEnd is the text size, so nStart lands one past it and the
        // loop ends.
        nStart = nEnd + 1;
    }
    return aLines;
}

BOOL IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A run of blanks counts as one separator, and blanks at either end give no empty token: " a  b "
// becomes "a" and "b". A line of blanks gives an empty vector, so callers must check before taking
// the first token.
std::vector<std::string> SplitTokens(const std::string& sLine)
{
    std::vector<std::string> aTokens;
    size_t i = 0;
    while (i < sLine.size()) {
        while (i < sLine.size() && IsBlank(sLine[i])) {
            i++;
        }
        size_t nStart = i;
        while (i < sLine.size() && !IsBlank(sLine[i])) {
            i++;
        }
        if (i > nStart) {
            aTokens.push_back(sLine.substr(nStart, i - nStart));
        }
    }
    return aTokens;
}

std::string Trim(const std::string& s)
{
    size_t nFirst = s.find_first_not_of(" \t");
    if (nFirst == std::string::npos) {
        return "";
    }
    // The length counts both ends: in "  ab " the first kept index is 2 and the last 3, so 3 - 2 +
    // 1 = 2 characters remain.
    return s.substr(nFirst, s.find_last_not_of(" \t") - nFirst + 1);
}

std::string AtLine(size_t nIndex)
{
    return "line " + std::to_string(nIndex + 1) + ": ";
}

// A CR is allowed only before a LF (SplitLines removes it; a stray one is refused per line).
BOOL CheckText(const std::string& sText, std::string& sError)
{
    // A NUL would end the c_str() that ReadIds hands to strtoll, hiding whatever follows it in the
    // token. Vertical tab and form feed are no separators for SplitTokens, yet strtoll skips them
    // as white space.
    for (char c : sText) {
        if (c == '\0' || c == '\v' || c == '\f') {
            sError = "the text holds a control character";
            return FALSE;
        }
    }
    return TRUE;
}

// Replaces the old content of aOut. The constant TRUE lets the Rewrite functions return this call
// directly.
BOOL ToBytes(const CWriteStream& out, std::vector<BYTE>& aOut)
{
    aOut.assign(out.Data(), out.Data() + out.Size());
    return TRUE;
}

} // namespace

BOOL CTableSource::Read2DA(const std::string& sText, C2DAWriter& table, std::string& sError)
{
    if (!CheckText(sText, sError)) {
        return FALSE;
    }
    std::vector<std::string> aLines = SplitLines(sText);
    if (aLines.size() < 3) {
        sError = "a 2DA source needs its signature, default and column lines";
        return FALSE;
    }
    // The whole text is checked before the first call on the table, so a stray CR in a late row
    // leaves the table untouched. A row refused further down leaves the earlier rows in it.
    for (size_t i = 0; i < aLines.size(); i++) {
        if (aLines[i].find('\r') != std::string::npos) {
            sError = AtLine(i) + "a carriage return inside the line";
            return FALSE;
        }
    }
    if (Trim(aLines[0]) != "2DA V1.0") {
        sError = AtLine(0) + "the signature must be \"2DA V1.0\"";
        return FALSE;
    }
    if (!table.SetDefault(Trim(aLines[1]), sError) || !table.SetColumns(SplitTokens(aLines[2]), sError)) {
        sError = AtLine(aLines.size() > 2 ? 2 : 1) + sError;
        return FALSE;
    }
    for (size_t i = 3; i < aLines.size(); i++) {
        const std::string& sLine = aLines[i];
        if (Trim(sLine).empty()) {
            sError = AtLine(i) + "an empty line";
            return FALSE;
        }
        // The line is known to be non-empty here, so index 0 exists. Without this test SplitTokens
        // would drop the leading blank and the first cell would pass as the row name.
        if (IsBlank(sLine[0])) {
            sError = AtLine(i) + "a row without a name";
            return FALSE;
        }
        std::vector<std::string> aTokens = SplitTokens(sLine);
        // The checks above guarantee at least one token, so begin() + 1 is valid. A row with just
        // a name passes an empty cell list to AddRow.
        std::vector<std::string> aCells(aTokens.begin() + 1, aTokens.end());
        if (!table.AddRow(aTokens[0], aCells, sError)) {
            sError = AtLine(i) + sError;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTableSource::ReadIds(const std::string& sText, CIdsWriter& list, std::string& sError)
{
    if (!CheckText(sText, sError)) {
        return FALSE;
    }
    std::vector<std::string> aLines = SplitLines(sText);
    if (aLines.empty()) {
        sError = "an IDS source needs its header line";
        return FALSE;
    }
    for (size_t i = 0; i < aLines.size(); i++) {
        if (aLines[i].find('\r') != std::string::npos) {
            sError = AtLine(i) + "a carriage return inside the line";
            return FALSE;
        }
    }
    if (!list.SetHeader(aLines[0], sError)) {
        sError = AtLine(0) + sError;
        return FALSE;
    }
    for (size_t i = 1; i < aLines.size(); i++) {
        std::vector<std::string> aTokens = SplitTokens(aLines[i]);
        // This also refuses empty lines (no tokens) and names with a blank inside (three tokens).
        // Leading blanks are accepted here, unlike in a 2DA row.
        if (aTokens.size() != 2) {
            sError = AtLine(i) + "an entry is a number and a name";
            return FALSE;
        }
        const std::string& sNumber = aTokens[0];
        // A bare "0x" is too short to count as hexadecimal. It is parsed as decimal, stops at the
        // "x" and is refused below.
        const BOOL bHex = sNumber.size() > 2 && sNumber[0] == '0' && (sNumber[1] == 'x' || sNumber[1] == 'X');
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // make a good number look bad.
        errno = 0;
        char* pEnd = nullptr;
        long long n = strtoll(sNumber.c_str(), &pEnd, bHex ? 16 : 10);
        // Hexadecimal covers the unsigned 32-bit range and decimal the signed one: 0xFFFFFFFF is
        // accepted, while 4294967295 is refused.
        const BOOL bRange = bHex ? (n >= 0 && n <= 0xFFFFFFFFLL) : (n >= INT_MIN && n <= INT_MAX);
        if (errno != 0 || pEnd == sNumber.c_str() || *pEnd != '\0' || !bRange) {
            sError = AtLine(i) + "\"" + sNumber + "\" is not a 32-bit number";
            return FALSE;
        }
        // Going through DWORD keeps the 32-bit pattern, so 0xFFFFFFFF and -1 both reach the list
        // as -1.
        if (!list.AddEntry(static_cast<INT>(static_cast<DWORD>(n)), aTokens[1], sError)) {
            sError = AtLine(i) + sError;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTableSource::Rewrite2DA(const std::vector<BYTE>& aSource, std::vector<BYTE>& aOut, std::string& sError)
{
    C2DAWriter table;
    CWriteStream out;
    // Write runs only if the source was read completely. On either failure aOut keeps its former
    // content.
    if (!Read2DA(std::string(aSource.begin(), aSource.end()), table, sError) || !table.Write(out, sError)) {
        return FALSE;
    }
    return ToBytes(out, aOut);
}

BOOL CTableSource::RewriteIds(const std::vector<BYTE>& aSource, std::vector<BYTE>& aOut, std::string& sError)
{
    CIdsWriter list;
    CWriteStream out;
    if (!ReadIds(std::string(aSource.begin(), aSource.end()), list, sError) || !list.Write(out, sError)) {
        return FALSE;
    }
    return ToBytes(out, aOut);
}
