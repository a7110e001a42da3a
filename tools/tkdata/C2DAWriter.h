// Writes a 2DA rule table as text: a first line "2DA V1.0", the default value, the column names,
// then one line per row: the row name and its cells, separated by blanks and aligned in columns
// for reading. Lines end with a line feed.
//
// Names and cells are single tokens (no blanks, tabs or line breaks) because the reader splits
// lines at blanks; a row may have fewer cells than there are columns (the rest read as empty), never
// more, so that no table relies on the reader dropping tokens.
//
// Variants the reader must cope with: line ends of CR LF, a single tab between names and cells
// instead of aligning blanks, and an empty line after the last row. Malformed texts for tests are
// written with WriteRaw, which takes the text as it is.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class C2DAWriter {
public:
    // At most 32767 columns and rows (the reader's counts are 16-bit signed).
    static constexpr DWORD MAX_COUNT = 32767;

    C2DAWriter();

    // Line ends: CR LF instead of LF.
    void SetCrLf(BOOL bCrLf) { m_bCrLf = bCrLf; }
    // Separator: one tab between the names (and cells) of a line instead of aligning blanks.
    void SetTabs(BOOL bTabs) { m_bTabs = bTabs; }
    // An empty line after the last row.
    void SetTrailingBlankLine(BOOL bBlank) { m_bTrailingBlankLine = bBlank; }

    // The value answered for a missing row or column; may hold blanks, not line breaks.
    BOOL SetDefault(const std::string& sDefault, std::string& sError);
    BOOL SetColumns(const std::vector<std::string>& aNames, std::string& sError);
    BOOL AddRow(const std::string& sName, const std::vector<std::string>& aCells, std::string& sError);

    // Appends the text to out.
    BOOL Write(CWriteStream& out, std::string& sError) const;

    // Appends sText unchanged (for malformed tables: blank lines, leading blanks, extra cells).
    static BOOL WriteRaw(const std::string& sText, CWriteStream& out, std::string& sError);

private:
    struct SRow {
        std::string sName;
        std::vector<std::string> aCells;
    };

    BOOL m_bCrLf;
    BOOL m_bTabs;
    BOOL m_bTrailingBlankLine;
    std::string m_sDefault;
    std::vector<std::string> m_aColumns;
    std::vector<SRow> m_aRows;
};
