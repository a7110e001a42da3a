// CTestIni: the ini file builder of the tests (see the header).
#include "CTestIni.h"

#include <fstream>

CTestIni& CTestIni::Set(const std::string& sSection, const std::string& sKey, const std::string& sValue)
{
    Section* pSection = nullptr;
    // Section names stay unique because one is added only when this search finds none, so scanning
    // on after a match is harmless.
    for (Section& section : m_sections) {
        if (section.sName == sSection) {
            pSection = &section;
        }
    }
    if (pSection == nullptr) {
        m_sections.push_back(Section { sSection, {} });
        // Taken after push_back, which may move the sections to new memory.
        pSection = &m_sections.back();
    }
    for (auto& key : pSection->keys) {
        if (key.first == sKey) {
            // Replaced in place, so the key keeps its position.
            key.second = sValue;
            return *this;
        }
    }
    pSection->keys.emplace_back(sKey, sValue);
    return *this;
}

CTestIni& CTestIni::Set(const std::string& sSection, const std::string& sKey, int nValue)
{
    return Set(sSection, sKey, std::to_string(nValue));
}

std::string CTestIni::Text(bool bCRLF) const
{
    const char* szEnd = bCRLF ? "\r\n" : "\n";
    std::string sText;
    for (const Section& section : m_sections) {
        // One section A with k set to 1 gives "[A]\r\nk=1\r\n" with bCRLF, and no blank line
        // between sections.
        sText += "[" + section.sName + "]" + szEnd;
        for (const auto& key : section.keys) {
            sText += key.first + "=" + key.second + szEnd;
        }
    }
    return sText;
}

bool CTestIni::Write(const std::string& sPath, bool bCRLF) const
{
    // Binary mode keeps the chosen line ends; text mode on Windows would turn "\r\n" into
    // "\r\r\n".
    std::ofstream file(sPath, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file << Text(bCRLF);
    return static_cast<bool>(file);
}
