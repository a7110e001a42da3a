// Ini files for the tools, over the platform's private-profile calls (win32/Ini.h): the same
// reader and writer as the game's ini file, so key order and comments are kept, sections and keys
// match regardless of case, the file is found case-insensitively and every write replaces it
// atomically. Each call reads or writes the file afresh.
//
// A write that the platform refuses (a missing folder, a read-only file, a value with a line
// break) leaves the file as it was and is not reported; a batch (BeginUpdate ... EndUpdate)
// reports it.
#pragma once

#include <string>
#include <vector>

#include "vcl/Classes.h"

class TIniFile {
public:
    explicit TIniFile(const AnsiString& sFileName);
    virtual ~TIniFile();

    const AnsiString& FileName() const { return m_sFileName; }

    // The value of sKey in sSection, or sDefault when the file, section or key is missing.
    AnsiString ReadString(
        const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) const;
    void WriteString(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue);

    // The value read as a decimal or "0x" hexadecimal whole number (StrToInt's rules, blanks
    // around it allowed); a missing key or a value that is not such a number gives nDefault.
    int ReadInteger(const AnsiString& sSection, const AnsiString& sKey, int nDefault) const;
    // Writes the decimal text.
    void WriteInteger(const AnsiString& sSection, const AnsiString& sKey, int nValue);

    // The value read as an integer (ReadInteger with bDefault as 1 or 0); non-zero means true.
    bool ReadBool(const AnsiString& sSection, const AnsiString& sKey, bool bDefault) const;
    // Writes "1" or "0".
    void WriteBool(const AnsiString& sSection, const AnsiString& sKey, bool bValue);

    // Replaces the lines of pStrings by the section's "key=value" lines in file order (none when
    // the file or section is missing).
    void ReadSectionValues(const AnsiString& sSection, TStringList* pStrings) const;
    // Replaces the lines of pStrings by the section's key names in file order.
    void ReadSection(const AnsiString& sSection, TStringList* pStrings) const;
    // Replaces the lines of pStrings by the names of the file's sections.
    void ReadSections(TStringList* pStrings) const;
    bool SectionExists(const AnsiString& sSection) const;
    bool ValueExists(const AnsiString& sSection, const AnsiString& sKey) const;

    // Removes the section with all its lines.
    void EraseSection(const AnsiString& sSection);
    // Removes one key.
    void DeleteKey(const AnsiString& sSection, const AnsiString& sKey);

    // Batch writing. Between BeginUpdate and EndUpdate the writes (WriteString, WriteInteger,
    // WriteBool, DeleteKey, EraseSection) are collected instead of made; reads meanwhile see the
    // file as it is, without them. EndUpdate applies them in order and replaces the file once
    // (win32/Ini.h, WritePrivateProfileStrings): the same bytes as the writes made one by one.
    // True when they were made (or there were none); false when the file could not be written,
    // which then stays as it was, with *psReason (when given) set to the system's reason.
    // Calls nest: only the outermost EndUpdate writes (the inner ones return true).
    void BeginUpdate();
    bool EndUpdate(AnsiString* psReason = nullptr);
    bool Updating() const { return m_nUpdating > 0; }

private:
    struct TPendingWrite {
        std::string sSection;
        std::string sKey;
        std::string sValue;
        bool bKey; // false: the whole section is removed
        bool bValue; // false: the key is removed
    };
    // Makes the write at once, or collects it while a batch is open.
    void Write(const AnsiString& sSection, const AnsiString* psKey, const AnsiString* psValue);

    AnsiString m_sFileName;
    int m_nUpdating = 0;
    std::vector<TPendingWrite> m_lPending;
};
