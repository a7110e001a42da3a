// Writes a 2DA rule table as text: a first line "2DA V1.0", the default value, the column names,
// then one line per row: the row name and its cells, separated by blanks and aligned in columns
// for reading. Lines end with a line feed.
//
// Names and cells are single tokens (no blanks, tabs or line breaks) because the reader splits
// lines at blanks; a row may have fewer cells than there are columns (the rest read as empty).
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class C2DAWriter {
public:
    // At most 32767 columns and rows (the reader's counts are 16-bit signed).
    static constexpr DWORD MAX_COUNT = 32767;

    // The value answered for a missing row or column; may hold blanks, not line breaks.
    BOOL SetDefault(const std::string& sDefault, std::string& sError);
    BOOL SetColumns(const std::vector<std::string>& aNames, std::string& sError);
    BOOL AddRow(const std::string& sName, const std::vector<std::string>& aCells, std::string& sError);

    // Appends the text to out.
    BOOL Write(CWriteStream& out, std::string& sError) const;

private:
    struct SRow {
        std::string sName;
        std::vector<std::string> aCells;
    };

    std::string m_sDefault;
    std::vector<std::string> m_aColumns;
    std::vector<SRow> m_aRows;
};
