// Reads the text sources of rule tables and identifier lists and writes them again through the
// tkdata writers, so that every packed table is checked by the writer's rules (single-token
// names and cells, no row with more cells than columns) and comes out in one tidy layout.
//
// A 2DA source: line 1 "2DA V1.0"; line 2 the default value (trimmed); line 3 the column names;
// then one row per line: the row name and its cells, separated by blanks or tabs. Line ends may
// be LF or CR LF. Empty lines and lines that start with a blank (a row without a name) are
// refused: our data never relies on the reader's handling of them.
//
// An IDS source: line 1 the header (kept as it is); then one entry per line: a number (decimal
// with an optional sign, or hexadecimal with a leading "0x") and a name, nothing else.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class C2DAWriter;
class CIdsWriter;

class CTableSource {
public:
    // Fills table from the 2DA source text. FALSE with the reason (and its line) in sError.
    static BOOL Read2DA(const std::string& sText, C2DAWriter& table, std::string& sError);
    // Fills list from the IDS source text. FALSE with the reason (and its line) in sError.
    static BOOL ReadIds(const std::string& sText, CIdsWriter& list, std::string& sError);

    // The source read and written again: the packed bytes of a 2DA or IDS source.
    static BOOL Rewrite2DA(const std::vector<BYTE>& aSource, std::vector<BYTE>& aOut, std::string& sError);
    static BOOL RewriteIds(const std::vector<BYTE>& aSource, std::vector<BYTE>& aOut, std::string& sError);
};
