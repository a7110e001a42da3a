// CPlIniDocument: the text of a private-profile ini file, held as lines, with the look-ups and
// edits the profile functions (win32/Ini.h) and the registry store (win32/Registry.h) make.
//
// Reading rules:
//   - Lines end with LF or CRLF; each line keeps its own ending, so an edit changes only the
//     lines it must. New lines are written with CRLF.
//   - A line whose first non-blank character is ';' is a comment. A line whose first non-blank
//     character is '[' starts a section; its name runs to the first ']' (or to the end of the line
//     when there is none). A line with '=' is a key; its name is the text before the first '=',
//     its value the text after it. Other lines are kept but mean nothing. Keys before the first
//     section belong to no section and cannot be read.
//   - Section and key names are compared after trimming blanks (space, tab, CR, VT, FF),
//     ASCII letters folded. The first section with a name is the one that counts; so is the
//     first key with a name in it.
//   - A value loses its surrounding blanks and then one pair of matching quotes ('"' or '\'').
//
// Editing rules:
//   - A changed value is written in place as "<key as spelt in the file>=<value>".
//   - A new key goes right after the last key line of its section (after the header when it has
//     none), so comments and blank lines that lead into the next section stay with it.
//   - A new section goes at the end of the file.
//   - Names and values that could not be read back as written are refused (IsWritable): line
//     breaks anywhere, '=' in a key, ']' in a section, an empty name, a key starting with '[' or ';'.
//
// Not thread-safe: one document belongs to one caller.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "PlTypes.h"

class CPlIniDocument {
public:
    CPlIniDocument() = default;

    // Replaces the content with the lines of the nSize bytes at pData (any bytes are accepted).
    void Parse(const char* pData, size_t nSize);
    // The whole text, ready to be written.
    std::string Serialize() const;

    // Look-ups. szSection and szKey must not be NULL.
    BOOL HasSection(LPCSTR szSection) const;
    BOOL GetValue(LPCSTR szSection, LPCSTR szKey, std::string& sValue) const;
    // Section names / the section's key names, each once, in file order.
    void GetSectionNames(std::vector<std::string>& names) const;
    void GetKeyNames(LPCSTR szSection, std::vector<std::string>& names) const;
    // The section's keys as "key=value" (value as GetValue gives it), each key once, in file order.
    void GetSectionEntries(LPCSTR szSection, std::vector<std::string>& entries) const;

    // Edits. Each returns TRUE when the text changed. The names must pass IsWritable.
    BOOL SetValue(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue);
    BOOL DeleteKey(LPCSTR szSection, LPCSTR szKey);
    BOOL DeleteSection(LPCSTR szSection); // the header and every line up to the next section
    BOOL AddSection(LPCSTR szSection); // an empty section at the end, unless it exists

    // TRUE when the section, key (NULL: not checked) and value (NULL: not checked) can be written
    // and read back unchanged in structure.
    static BOOL IsWritable(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue);

private:
    enum { LINE_BLANK, LINE_COMMENT, LINE_SECTION, LINE_KEY, LINE_OTHER };
    struct CLine {
        std::string m_sText; // without its line ending
        std::string m_sEnd; // "\r\n", "\n" or "" (the last line of a file without a final break)
        int m_nKind = LINE_BLANK;
        size_t m_nNameBegin = 0; // section or key name (trimmed) within m_sText
        size_t m_nNameLength = 0;
        size_t m_nValueBegin = 0; // the raw value (after '=') within m_sText
    };

    static void Classify(CLine& line);
    static BOOL NameEquals(const CLine& line, const std::string& sName);
    std::string NameOf(const CLine& line) const
    {
        return line.m_sText.substr(line.m_nNameBegin, line.m_nNameLength);
    }
    static std::string ValueOf(const CLine& line);
    // Index of the section's header line and of the line after its last line; FALSE when missing.
    BOOL FindSection(const std::string& sSection, size_t& nHeader, size_t& nEnd) const;
    BOOL FindKey(size_t nHeader, size_t nEnd, const std::string& sKey, size_t& nLine) const;
    void InsertLine(size_t nAt, const std::string& sText);

    std::vector<CLine> m_lines;
};
