// C2DArray: the game's two-dimensional text table, a 2DA text resource (type 1012) parsed into
// column names, row names and cells, all strings, plus one default value that answers every
// lookup that finds nothing.
//
// The text: line 1 is skipped; line 2 is the default value (trimmed); line 3 holds the column
// names; every further line is a row: its name (before the first space), then its cells, split
// at runs of spaces. Tabs count as spaces. Names are upper case, cells keep their case. Splitting,
// trimming and upper-casing respect double-byte characters while the application's double-byte
// flag is set.
//
// Limits: at most 32,767 columns and 32,767 rows are read (further names and rows are ignored).
// Cells are stored per row as far as the row has them; a column that a short row does not reach
// answers the empty string, never the default value.
//
// Resource: while the table holds a text resource it holds exactly one request on it; the request
// goes back when the table is destroyed or loads another name, so the texts of short-lived tables
// can be evicted.
//
// Threads: none of its own. A table is built by one thread and afterwards may be read by many.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CResHelper.h"
#include "CResText.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class C2DArray {
public:
    // The largest number of columns and of rows a table keeps.
    static constexpr SHORT MAX_COUNT = 32767;

    C2DArray();
    ~C2DArray();

    C2DArray(const C2DArray&) = delete;
    C2DArray& operator=(const C2DArray&) = delete;

    // Loads and parses the 2DA resource of that name. A name the resource index does not know, or
    // an empty name, leaves the table without columns and rows (the default value stays as it was).
    void Load(const CResRef& name);
    // The same, except that column 0 of every row receives the whole rest of the line after the
    // row name (trimmed, inner spaces kept) and columns 1, 2, ... the second, third, ... tokens.
    void LoadWithRowText(const CResRef& name);

    // The cell of the first column named sColumn and the first row named sRow (names compared
    // without regard to letter case); the default value when either is not found.
    const CString& GetAt(const CString& sColumn, const CString& sRow) const;
    // The cell at (column pt.x, row pt.y); the default value when the point is outside the table.
    const CString& GetAtPoint(const CPoint& pt) const;
    // GetAtPoint read as a decimal number (RuleAtoi: 0 when it does not start with one).
    INT GetIntAtPoint(const CPoint& pt) const;

    // Searches, column by column and within a column row by row, for a cell equal to the
    // upper-cased value. With bLabels == 1 the column's name is tried before its cells and, in
    // column 0 only, each row's name just before its cell. A cell sets pt to (x, y), a column name
    // to (x, -1), a row name to (-1, y); TRUE. FALSE with pt unchanged when nothing matches.
    BOOL Find(const CString& sValue, CPoint& pt, BOOL bLabels) const;
    // The same search; a cell gives its column's and row's names, a column name gives that name
    // and "", a row name gives "" and that name. FALSE with both outputs unchanged when nothing
    // matches.
    BOOL FindLabels(const CString& sValue, CString& sColumn, CString& sRow, BOOL bLabels) const;

    // The parsing step of Load (bRowText FALSE) and LoadWithRowText (TRUE) on a text in memory;
    // the table's default value, columns, rows and cells are replaced as Load replaces them. The
    // text ends at nLength or at its first zero byte. Load uses it on the resource's
    // bytes; the benchmarks and the robustness checks call it directly.
    void Parse(const char* pText, int nLength, BOOL bRowText);

    CString GetDefault() const { return m_sDefault; }
    SHORT GetHeight() const { return m_nRows; }

    // The text resource the table was loaded from (one request held while it is held).
    CResHelper<CResText, 1012> m_resText;
    // Column names and row names, upper case (m_nColumns and m_nRows of them).
    std::vector<CString> m_aColumnNames;
    std::vector<CString> m_aRowNames;
    // A cell present in the text: its bytes in the table's working copy of the text.
    struct SCell {
        INT nOffset;
        INT nLength;
    };
    // The cells present in the text, row after row; row y's cells are m_aCells[m_aRowStart[y]]
    // up to m_aCells[m_aRowStart[y + 1]] (m_nRows + 1 entries when there are rows).
    std::vector<SCell> m_aCells;
    std::vector<INT> m_aRowStart;
    CString m_sDefault;
    SHORT m_nColumns;
    SHORT m_nRows;

private:
    // The working copy of the text (tabs as spaces); every cell is a range of it.
    std::string m_sText;
    // The string of each cell, made the first time a lookup answers that cell (most cells of a
    // table are never asked for): one string per cell for the table's life, so a reference to it
    // stays valid as long as the table is not loaded again. Readers on several threads may make
    // the same cell at once; the first one stored wins and the others are dropped.
    std::unique_ptr<std::atomic<CString*>[]> m_apCellStrings;
    // Hash tables of the names' first indices, built with the table, so that a lookup by name
    // does not scan every name (open addressing in one array each: no allocation per name).
    std::vector<INT> m_aColumnIndex;
    std::vector<INT> m_aRowIndex;

    void BuildNameIndex();
    void LoadText(const CResRef& name, BOOL bRowText);
    void Clear();
    // The stored cell (x, y) of a point inside the table ("" where the row is short).
    const CString& CellAt(int x, int y) const;
    // The bytes of that cell (empty where the row is short).
    std::string_view CellText(int x, int y) const;
    // The string of cell i of m_aCells, made on first use.
    const CString& CellString(size_t i) const;
    void FreeCellStrings();
    // The search of Find and FindLabels: the kind of match (0 none, 1 cell, 2 column name,
    // 3 row name) and its position.
    int Search(const CString& sValue, BOOL bLabels, int& x, int& y) const;
};
