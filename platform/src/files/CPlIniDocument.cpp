/*
 * Holds an ini file as a list of lines and reads or edits it by section and key, leaving the text
 * of lines it does not edit as it was. Parse splits the data, and Classify marks each line's kind
 * and where its name and value lie. Lookups go through FindSection and FindKey, which compare
 * names with case folded and take the first match. Edits change the line list, and Serialize joins
 * it back into text. An edit returns TRUE only when it changed the document, so a caller can skip
 * the write otherwise.
 */
#include "win32/IniDocument.h"

#include <cstring>
#include <set>

#include "win32/PathResolver.h"

namespace {

// A carriage return counts as blank: Parse leaves one in the text unless a line feed follows it
// directly.
BOOL IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

// The text with its leading and trailing blanks removed.
std::string Trim(const std::string& s)
{
    size_t nBegin = 0;
    size_t nEnd = s.size();
    while (nBegin < nEnd && IsBlank(s[nBegin])) {
        ++nBegin;
    }
    while (nEnd > nBegin && IsBlank(s[nEnd - 1])) {
        --nEnd;
    }
    return s.substr(nBegin, nEnd - nBegin);
}

std::string Fold(const std::string& s)
{
    std::string sOut(s);
    for (char& ch : sOut) {
        ch = PlFoldCase(ch);
    }
    return sOut;
}

} // namespace

// The positions are offsets into m_sText, so any change of the text needs a new call. "  Key =
// a=b" gives name begin 2, name length 3 and value begin 7: the first '=' splits the line, later
// ones belong to the value.
void CPlIniDocument::Classify(CLine& line)
{
    const std::string& s = line.m_sText;
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) {
        ++i;
    }
    line.m_nNameBegin = line.m_nNameLength = line.m_nValueBegin = 0;
    if (i == s.size()) {
        line.m_nKind = LINE_BLANK;
        return;
    }
    // Only a ';' in first place makes a comment; one after a value stays part of that value.
    if (s[i] == ';') {
        line.m_nKind = LINE_COMMENT;
        return;
    }
    size_t nBegin = 0;
    size_t nEnd = 0;
    if (s[i] == '[') {
        line.m_nKind = LINE_SECTION;
        nBegin = i + 1;
        nEnd = s.find(']', nBegin);
        // An unclosed header such as "[Main" still opens a section, named by the rest of the line.
        if (nEnd == std::string::npos) {
            nEnd = s.size();
        }
    } else {
        size_t nEquals = s.find('=', i);
        if (nEquals == std::string::npos) {
            line.m_nKind = LINE_OTHER;
            return;
        }
        line.m_nKind = LINE_KEY;
        nBegin = i;
        nEnd = nEquals;
        line.m_nValueBegin = nEquals + 1;
    }
    // Trimming can leave a length of 0, as for "[ ]" or "=x"; the listing methods skip such names.
    while (nBegin < nEnd && IsBlank(s[nBegin])) {
        ++nBegin;
    }
    while (nEnd > nBegin && IsBlank(s[nEnd - 1])) {
        --nEnd;
    }
    line.m_nNameBegin = nBegin;
    line.m_nNameLength = nEnd - nBegin;
}

// "a\r\nb" becomes "a" with the end "\r\n" and "b" with an empty end; a final break adds no empty
// line. Since each line keeps its own end, Serialize can give back the same bytes.
void CPlIniDocument::Parse(const char* pData, size_t nSize)
{
    m_lines.clear();
    size_t i = 0;
    while (i < nSize) {
        const void* pBreak = memchr(pData + i, '\n', nSize - i);
        size_t nBreak
            = pBreak != nullptr ? static_cast<size_t>(static_cast<const char*>(pBreak) - pData) : nSize;
        CLine line;
        size_t nTextEnd = nBreak;
        if (pBreak != nullptr) {
            // The test against i keeps an empty line from looking at the byte before its own
            // start.
            if (nTextEnd > i && pData[nTextEnd - 1] == '\r') {
                --nTextEnd;
                line.m_sEnd = "\r\n";
            } else {
                line.m_sEnd = "\n";
            }
        }
        line.m_sText.assign(pData + i, nTextEnd - i);
        Classify(line);
        m_lines.push_back(std::move(line));
        i = pBreak != nullptr ? nBreak + 1 : nSize;
    }
}

std::string CPlIniDocument::Serialize() const
{
    std::string sOut;
    for (const CLine& line : m_lines) {
        sOut += line.m_sText;
        sOut += line.m_sEnd;
    }
    return sOut;
}

BOOL CPlIniDocument::NameEquals(const CLine& line, const std::string& sName)
{
    if (line.m_nNameLength != sName.size()) {
        return FALSE;
    }
    for (size_t i = 0; i < sName.size(); ++i) {
        if (PlFoldCase(line.m_sText[line.m_nNameBegin + i]) != PlFoldCase(sName[i])) {
            return FALSE;
        }
    }
    return TRUE;
}

// Blanks go first, then one pair of matching quotes, so blanks inside the quotes survive. A lone
// quote character stays. For "k=" the value begins at the end of the text, where substr gives an
// empty string.
std::string CPlIniDocument::ValueOf(const CLine& line)
{
    std::string sValue = Trim(line.m_sText.substr(line.m_nValueBegin));
    if (sValue.size() >= 2 && (sValue[0] == '"' || sValue[0] == '\'') && sValue.back() == sValue[0]) {
        sValue = sValue.substr(1, sValue.size() - 2);
    }
    return sValue;
}

// nEnd is one past the section's last line; both outputs are set only on TRUE. The search stops at
// the first match, so keys under a repeated header further down are not found.
BOOL CPlIniDocument::FindSection(const std::string& sSection, size_t& nHeader, size_t& nEnd) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].m_nKind == LINE_SECTION && NameEquals(m_lines[i], sSection)) {
            nHeader = i;
            nEnd = i + 1;
            while (nEnd < m_lines.size() && m_lines[nEnd].m_nKind != LINE_SECTION) {
                ++nEnd;
            }
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CPlIniDocument::FindKey(size_t nHeader, size_t nEnd, const std::string& sKey, size_t& nLine) const
{
    for (size_t i = nHeader + 1; i < nEnd; ++i) {
        if (m_lines[i].m_nKind == LINE_KEY && NameEquals(m_lines[i], sKey)) {
            nLine = i;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CPlIniDocument::HasSection(LPCSTR szSection) const
{
    size_t nHeader = 0;
    size_t nEnd = 0;
    return FindSection(Trim(szSection), nHeader, nEnd);
}

BOOL CPlIniDocument::GetValue(LPCSTR szSection, LPCSTR szKey, std::string& sValue) const
{
    size_t nHeader = 0;
    size_t nEnd = 0;
    size_t nLine = 0;
    std::string sKey = Trim(szKey);
    // An empty key would match a line such as "=x", whose name has length 0. FindSection must come
    // before FindKey, which searches the range it sets.
    if (sKey.empty() || !FindSection(Trim(szSection), nHeader, nEnd)
        || !FindKey(nHeader, nEnd, sKey, nLine)) {
        return FALSE;
    }
    sValue = ValueOf(m_lines[nLine]);
    return TRUE;
}

void CPlIniDocument::GetSectionNames(std::vector<std::string>& names) const
{
    names.clear();
    // Holds folded names, so "[Main]" and "[MAIN]" give one entry, in the spelling of the header
    // FindSection would find.
    std::set<std::string> seen;
    for (const CLine& line : m_lines) {
        if (line.m_nKind == LINE_SECTION && line.m_nNameLength > 0) {
            std::string sName = NameOf(line);
            if (seen.insert(Fold(sName)).second) {
                names.push_back(std::move(sName));
            }
        }
    }
}

void CPlIniDocument::GetKeyNames(LPCSTR szSection, std::vector<std::string>& names) const
{
    names.clear();
    size_t nHeader = 0;
    size_t nEnd = 0;
    if (!FindSection(Trim(szSection), nHeader, nEnd)) {
        return;
    }
    std::set<std::string> seen;
    for (size_t i = nHeader + 1; i < nEnd; ++i) {
        const CLine& line = m_lines[i];
        if (line.m_nKind == LINE_KEY && line.m_nNameLength > 0) {
            std::string sName = NameOf(line);
            if (seen.insert(Fold(sName)).second) {
                names.push_back(std::move(sName));
            }
        }
    }
}

void CPlIniDocument::GetSectionEntries(LPCSTR szSection, std::vector<std::string>& entries) const
{
    entries.clear();
    size_t nHeader = 0;
    size_t nEnd = 0;
    if (!FindSection(Trim(szSection), nHeader, nEnd)) {
        return;
    }
    // The first of several equal keys wins, as in FindKey, so an entry carries the value GetValue
    // returns. Blanks around the '=' and enclosing quotes are gone from it.
    std::set<std::string> seen;
    for (size_t i = nHeader + 1; i < nEnd; ++i) {
        const CLine& line = m_lines[i];
        if (line.m_nKind == LINE_KEY && line.m_nNameLength > 0) {
            std::string sName = NameOf(line);
            if (seen.insert(Fold(sName)).second) {
                entries.push_back(sName + "=" + ValueOf(line));
            }
        }
    }
}

// nAt may equal the line count, which appends. Lines from nAt on move down by one, so indices to
// them taken earlier no longer fit.
void CPlIniDocument::InsertLine(size_t nAt, const std::string& sText)
{
    // The line before the new one must end with a break (the file may lack a final one).
    if (nAt > 0 && m_lines[nAt - 1].m_sEnd.empty()) {
        m_lines[nAt - 1].m_sEnd = "\r\n";
    }
    CLine line;
    line.m_sText = sText;
    line.m_sEnd = "\r\n";
    Classify(line);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(nAt), std::move(line));
}

BOOL CPlIniDocument::SetValue(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue)
{
    std::string sSection = Trim(szSection);
    std::string sKey = Trim(szKey);
    std::string sValue = szValue;
    size_t nHeader = 0;
    size_t nEnd = 0;
    if (!FindSection(sSection, nHeader, nEnd)) {
        InsertLine(m_lines.size(), "[" + sSection + "]");
        InsertLine(m_lines.size(), sKey + "=" + sValue);
        return TRUE;
    }
    size_t nLine = 0;
    if (FindKey(nHeader, nEnd, sKey, nLine)) {
        CLine& line = m_lines[nLine];
        // Keeps the file's spelling of the key but not its blanks: "  Key = a" set to "b" becomes
        // "Key=b". The line's own break stays.
        std::string sText = NameOf(line) + "=" + sValue;
        if (sText == line.m_sText) {
            return FALSE;
        }
        line.m_sText = sText;
        // The old offsets belong to the old text; in that example the value now begins at 4
        // instead of 7.
        Classify(line);
        return TRUE;
    }
    // A new key goes below the section's last key, or right below the header if there is none.
    // With "[S]", "a=1", an empty line and "[T]", nAt becomes 2, so the empty line still separates
    // the sections.
    size_t nAt = nHeader + 1;
    for (size_t i = nHeader + 1; i < nEnd; ++i) {
        if (m_lines[i].m_nKind == LINE_KEY) {
            nAt = i + 1;
        }
    }
    InsertLine(nAt, sKey + "=" + sValue);
    return TRUE;
}

BOOL CPlIniDocument::DeleteKey(LPCSTR szSection, LPCSTR szKey)
{
    size_t nHeader = 0;
    size_t nEnd = 0;
    size_t nLine = 0;
    if (!FindSection(Trim(szSection), nHeader, nEnd) || !FindKey(nHeader, nEnd, Trim(szKey), nLine)) {
        return FALSE;
    }
    // Only the first match goes; a further line with the same key would be the one found next.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(nLine));
    return TRUE;
}

BOOL CPlIniDocument::DeleteSection(LPCSTR szSection)
{
    size_t nHeader = 0;
    size_t nEnd = 0;
    if (!FindSection(Trim(szSection), nHeader, nEnd)) {
        return FALSE;
    }
    // The range runs up to the next header, so comments and blank lines in the section go with it.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(nHeader),
        m_lines.begin() + static_cast<std::ptrdiff_t>(nEnd));
    return TRUE;
}

BOOL CPlIniDocument::AddSection(LPCSTR szSection)
{
    std::string sSection = Trim(szSection);
    size_t nHeader = 0;
    size_t nEnd = 0;
    if (FindSection(sSection, nHeader, nEnd)) {
        return FALSE;
    }
    InsertLine(m_lines.size(), "[" + sSection + "]");
    return TRUE;
}

// Tells whether the names and value can be written without breaking the line structure. SetValue
// and AddSection insert their arguments as given, so this check belongs before them. The key and
// value may be null, the section may not.
BOOL CPlIniDocument::IsWritable(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue)
{
    auto hasBreak = [](LPCSTR sz) { return strpbrk(sz, "\r\n") != nullptr; };
    if (szSection == nullptr || hasBreak(szSection) || strchr(szSection, ']') != nullptr
        || Trim(szSection).empty()) {
        return FALSE;
    }
    if (szKey != nullptr) {
        std::string sKey = Trim(szKey);
        // Each refused form would read back as something else: key "a=b" with value "c" gives
        // "a=b=c", which Classify takes as key "a" with value "b=c". A leading '[' or ';' would
        // make it a header or a comment.
        if (hasBreak(szKey) || strchr(szKey, '=') != nullptr || sKey.empty() || sKey[0] == '['
            || sKey[0] == ';') {
            return FALSE;
        }
    }
    if (szValue != nullptr && hasBreak(szValue)) {
        return FALSE;
    }
    return TRUE;
}
