/*
 * Collects a default value, column names and rows, checks them as they are added, and turns them
 * into table text in one go. The columns have to be set before the rows, since a row is measured
 * against the columns known at that moment. Write only formats what passed these checks: it finds
 * the column widths, builds the whole text in a string and passes it to WriteRaw, the one place
 * that touches the output stream. A refused name, cell or row leaves the collected table as it
 * was.
 */
#include "C2DAWriter.h"

#include "stream/CWriteStream.h"

#include <algorithm>

namespace {

// An empty cell is refused because it would leave only separators behind, and a reader that splits
// at blanks would take the next cell for it.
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
    // Only lengthens: a line that is already wide enough stays as it is, so no text is cut.
    if (sLine.size() < nWidth) {
        sLine.append(nWidth - sLine.size(), ' ');
    }
}

} // namespace

C2DAWriter::C2DAWriter()
    : m_bCrLf(FALSE)
    , m_bTabs(FALSE)
    , m_bTrailingBlankLine(FALSE)
{
}

BOOL C2DAWriter::SetDefault(const std::string& sDefault, std::string& sError)
{
    // The default has a line of its own, and a break in it would push the column names off the
    // third line. Blanks do no harm there, so the token test is not used.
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
    // Replaces the earlier columns without looking at rows already added. Write uses a cell's
    // position as an index into the column widths, so columns must not be reduced below the cells
    // of existing rows.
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
    const std::string sEnd = m_bCrLf ? "\r\n" : "\n";

    // Width of the row-name column and of each cell column, plus two blanks between columns; with
    // tabs, one tab between neighbours and no alignment.
    size_t nNameWidth = 0;
    std::vector<size_t> aWidths;
    if (!m_bTabs) {
        for (const SRow& r : m_aRows) {
            nNameWidth = std::max(nNameWidth, r.sName.size());
        }
        for (size_t x = 0; x < m_aColumns.size(); x++) {
            size_t n = m_aColumns[x].size();
            for (const SRow& r : m_aRows) {
                // A short row has no cell in this column and adds nothing to its width.
                if (x < r.aCells.size()) {
                    n = std::max(n, r.aCells[x].size());
                }
            }
            aWidths.push_back(n);
        }
    }
    // Appends the tokens of one line after its first part (the row name, or nothing on the column
    // line); with tabs, each token follows a tab.
    auto appendTokens = [&](std::string& sLine, const std::vector<std::string>& aTokens) {
        for (size_t x = 0; x < aTokens.size(); x++) {
            if (m_bTabs) {
                sLine += '\t';
                sLine += aTokens[x];
            } else {
                sLine += aTokens[x];
                if (x + 1 < aTokens.size()) {
                    // Fills the token up to its column's width and adds the gap of two: "16" in a
                    // column of width 5 gets 3 + 2 blanks. The last token is left unpadded so that
                    // lines do not end in blanks.
                    Pad(sLine, sLine.size() + aWidths[x] - aTokens[x].size() + 2);
                }
            }
        }
    };

    std::string sText = "2DA V1.0" + sEnd + m_sDefault + sEnd;
    std::string sLine;
    if (!m_bTabs) {
        // Indents the column names by the width of the row names plus the gap, which puts them
        // above their cells.
        Pad(sLine, nNameWidth + 2);
    }
    appendTokens(sLine, m_aColumns);
    sText += sLine + sEnd;
    for (const SRow& r : m_aRows) {
        sLine = r.sName;
        if (!m_bTabs) {
            Pad(sLine, nNameWidth + 2);
        }
        appendTokens(sLine, r.aCells);
        // Lines with cells already end in a token, so this takes effect for a row without cells,
        // where the padding after its name would remain.
        if (!m_bTabs) {
            // No blanks after the last cell of a short row.
            sLine.erase(sLine.find_last_not_of(' ') + 1);
        }
        sText += sLine + sEnd;
    }
    if (m_bTrailingBlankLine) {
        sText += sEnd;
    }
    return WriteRaw(sText, out, sError);
}

BOOL C2DAWriter::WriteRaw(const std::string& sText, CWriteStream& out, std::string& sError)
{
    // The stream takes a 32-bit length; a longer text would be cut by the cast below.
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
