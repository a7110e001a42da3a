// Ini files over the platform's private-profile calls.
#include "vcl/IniFiles.h"

#include <vector>

#include "win32/Ini.h"

namespace {

// Calls fill(buffer, size) with growing buffers until the answer is not cut, and gives the bytes
// written. bList: a zero-separated list, cut when the answer is size - 2; otherwise a text, cut
// when it is size - 1.
template <class TFill> std::vector<char> ReadGrowing(TFill fill, bool bList)
{
    std::vector<char> lBuffer(1024);
    for (;;) {
        DWORD nGot = fill(lBuffer.data(), static_cast<DWORD>(lBuffer.size()));
        DWORD nCut = static_cast<DWORD>(lBuffer.size()) - (bList ? 2 : 1);
        if (nGot < nCut || lBuffer.size() >= (1u << 30)) {
            lBuffer.resize(nGot);
            return lBuffer;
        }
        lBuffer.resize(lBuffer.size() * 4);
    }
}

// The zero-separated list as lines.
void ListToStrings(const std::vector<char>& lList, TStringList* pStrings)
{
    size_t nStart = 0;
    for (size_t i = 0; i < lList.size(); ++i) {
        if (lList[i] == '\0') {
            if (i > nStart)
                pStrings->Add(AnsiString(lList.data() + nStart, static_cast<int>(i - nStart)));
            nStart = i + 1;
        }
    }
    if (lList.size() > nStart)
        pStrings->Add(AnsiString(lList.data() + nStart, static_cast<int>(lList.size() - nStart)));
}

} // namespace

TIniFile::TIniFile(const AnsiString& sFileName)
    : m_sFileName(sFileName)
{
}

TIniFile::~TIniFile() = default;

AnsiString TIniFile::ReadString(
    const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) const
{
    std::vector<char> lValue = ReadGrowing(
        [&](char* p, DWORD n) {
            return GetPrivateProfileString(sSection, sKey, sDefault, p, n, m_sFileName);
        },
        false);
    return AnsiString(lValue.data(), static_cast<int>(lValue.size()));
}

void TIniFile::WriteString(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue)
{
    WritePrivateProfileString(sSection, sKey, sValue, m_sFileName);
}

int TIniFile::ReadInteger(const AnsiString& sSection, const AnsiString& sKey, int nDefault) const
{
    AnsiString sValue = Trim(ReadString(sSection, sKey, ""));
    if (sValue.IsEmpty())
        return nDefault;
    return StrToIntDef(sValue, nDefault);
}

void TIniFile::WriteInteger(const AnsiString& sSection, const AnsiString& sKey, int nValue)
{
    WriteString(sSection, sKey, IntToStr(nValue));
}

bool TIniFile::ReadBool(const AnsiString& sSection, const AnsiString& sKey, bool bDefault) const
{
    return ReadInteger(sSection, sKey, bDefault ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const AnsiString& sSection, const AnsiString& sKey, bool bValue)
{
    WriteString(sSection, sKey, bValue ? "1" : "0");
}

void TIniFile::ReadSectionValues(const AnsiString& sSection, TStringList* pStrings) const
{
    std::vector<char> lList = ReadGrowing(
        [&](char* p, DWORD n) { return GetPrivateProfileSection(sSection, p, n, m_sFileName); }, true);
    pStrings->Clear();
    ListToStrings(lList, pStrings);
}

void TIniFile::ReadSection(const AnsiString& sSection, TStringList* pStrings) const
{
    std::vector<char> lList = ReadGrowing(
        [&](char* p, DWORD n) { return GetPrivateProfileString(sSection, nullptr, "", p, n, m_sFileName); },
        true);
    pStrings->Clear();
    ListToStrings(lList, pStrings);
}

void TIniFile::ReadSections(TStringList* pStrings) const
{
    std::vector<char> lList = ReadGrowing(
        [&](char* p, DWORD n) { return GetPrivateProfileSectionNames(p, n, m_sFileName); }, true);
    pStrings->Clear();
    ListToStrings(lList, pStrings);
}

bool TIniFile::SectionExists(const AnsiString& sSection) const
{
    TStringList lSections;
    ReadSections(&lSections);
    return lSections.IndexOf(sSection) >= 0;
}

bool TIniFile::ValueExists(const AnsiString& sSection, const AnsiString& sKey) const
{
    TStringList lKeys;
    ReadSection(sSection, &lKeys);
    return lKeys.IndexOf(sKey) >= 0;
}

void TIniFile::EraseSection(const AnsiString& sSection)
{
    WritePrivateProfileString(sSection, nullptr, nullptr, m_sFileName);
}

void TIniFile::DeleteKey(const AnsiString& sSection, const AnsiString& sKey)
{
    WritePrivateProfileString(sSection, sKey, nullptr, m_sFileName);
}
