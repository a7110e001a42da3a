// CTestIni: builds an ini file for a test from a table of sections and keys, written with CRLF
// or LF line ends. Sections and keys keep the order in which they were first set.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CTestIni {
public:
    // Sets section/key to value (a later Set of the same pair replaces the value).
    CTestIni& Set(const std::string& sSection, const std::string& sKey, const std::string& sValue);
    CTestIni& Set(const std::string& sSection, const std::string& sKey, int nValue);
    // The file's text.
    std::string Text(bool bCRLF = true) const;
    // Writes the text to sPath; false when the file cannot be written.
    bool Write(const std::string& sPath, bool bCRLF = true) const;

private:
    struct Section {
        std::string sName;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    std::vector<Section> m_sections;
};
