// Writes an identifier list (IDS) as text: a header line, then one line per entry: the number, a
// blank and the name. The reader skips the header line and reads each further line as a number
// (decimal, or hexadecimal with a leading "0x") followed by a word.
//
// Names are single tokens (no blanks, tabs or line breaks), at most 255 characters, because the
// reader takes the word up to the next blank and keeps at most that many characters.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CIdsWriter {
public:
    static constexpr size_t MAX_NAME = 255;
    static constexpr const char* DEFAULT_HEADER = "IDS V1.0";

    CIdsWriter();

    // The first line (default DEFAULT_HEADER); any text without line breaks, may be empty.
    BOOL SetHeader(const std::string& sHeader, std::string& sError);
    // Line ends: CR LF instead of LF.
    void SetCrLf(BOOL bCrLf) { m_bCrLf = bCrLf; }
    // Numbers written as "0x" and eight hexadecimal digits instead of decimal.
    void SetHex(BOOL bHex) { m_bHex = bHex; }

    BOOL AddEntry(INT nId, const std::string& sName, std::string& sError);

    // Appends the text to out.
    BOOL Write(CWriteStream& out, std::string& sError) const;

    size_t GetEntryCount() const { return m_aEntries.size(); }

private:
    struct SEntry {
        INT nId;
        std::string sName;
    };

    BOOL m_bCrLf;
    BOOL m_bHex;
    std::string m_sHeader;
    std::vector<SEntry> m_aEntries;
};
