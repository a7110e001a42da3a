#include "C2DAWriter.h"

#include "stream/CWriteStream.h"

#include <algorithm>

namespace {

BOOL IsToken(const std::string& s)
{
    if (s.empty()) {
        return FALSE;
    }
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\0') {
            return FALSE;
        }
    }
    return TRUE;
}

void Pad(std::string& sLine, size_t nWidth)
{
    if (sLine.size() < nWidth) {
        sLine.append(nWidth - sLine.size(), ' ');
    }
}

} // namespace

BOOL C2DAWriter::SetDefault(const std::string& sDefault, std::string& sError)
{
    if (sDefault.find_first_of("\r\n", 0) != std::string::npos || sDefault.find('\0') != std::string::npos) {
        sError = "a 2DA default value cannot hold a line break";
        return FALSE;
    }
    m_sDefault = sDefault;
    return TRUE;
}

BOOL C2DAWriter::SetColumns(const std::vector<std::string>& aNames, std::string& sError)
{
    if (aNames.size() > MAX_COUNT) {
        sError = "too many 2DA columns";
        return FALSE;
    }
    for (const std::string& s : aNames) {
        if (!IsToken(s)) {
            sError = "2DA column name \"" + s + "\" is empty or holds a blank";
            return FALSE;
        }
    }
    m_aColumns = aNames;
    return TRUE;
}

BOOL C2DAWriter::AddRow(const std::string& sName, const std::vector<std::string>& aCells, std::string& sError)
{
    if (m_aRows.size() >= MAX_COUNT) {
        sError = "too many 2DA rows";
        return FALSE;
    }
    if (!IsToken(sName)) {
        sError = "2DA row name \"" + sName + "\" is empty or holds a blank";
        return FALSE;
    }
    if (aCells.size() > m_aColumns.size()) {
        sError = "2DA row " + sName + " has more cells than there are columns";
        return FALSE;
    }
    for (const std::string& s : aCells) {
        if (!IsToken(s)) {
            sError = "2DA cell \"" + s + "\" in row " + sName + " is empty or holds a blank";
            return FALSE;
        }
    }
    m_aRows.push_back({ sName, aCells });
    return TRUE;
}

BOOL C2DAWriter::Write(CWriteStream& out, std::string& sError) const
{
    // Width of the row-name column and of each cell column, plus two blanks between columns.
    size_t nNameWidth = 0;
    for (const SRow& r : m_aRows) {
        nNameWidth = std::max(nNameWidth, r.sName.size());
    }
    std::vector<size_t> aWidths;
    for (size_t x = 0; x < m_aColumns.size(); x++) {
        size_t n = m_aColumns[x].size();
        for (const SRow& r : m_aRows) {
            if (x < r.aCells.size()) {
                n = std::max(n, r.aCells[x].size());
            }
        }
        aWidths.push_back(n);
    }

    std::string sText = "2DA V1.0\n" + m_sDefault + "\n";
    std::string sLine;
    Pad(sLine, nNameWidth + 2);
    for (size_t x = 0; x < m_aColumns.size(); x++) {
        sLine += m_aColumns[x];
        if (x + 1 < m_aColumns.size()) {
            Pad(sLine, sLine.size() + aWidths[x] - m_aColumns[x].size() + 2);
        }
    }
    sText += sLine + "\n";
    for (const SRow& r : m_aRows) {
        sLine = r.sName;
        Pad(sLine, nNameWidth + 2);
        for (size_t x = 0; x < r.aCells.size(); x++) {
            sLine += r.aCells[x];
            if (x + 1 < r.aCells.size()) {
                Pad(sLine, sLine.size() + aWidths[x] - r.aCells[x].size() + 2);
            }
        }
        sText += sLine + "\n";
    }
    if (sText.size() > 0xFFFFFFFFu) {
        sError = "2DA text too long";
        return FALSE;
    }
    out.WriteBytes(sText.data(), static_cast<DWORD>(sText.size()));
    if (out.Failed()) {
        sError = "the 2DA text could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
