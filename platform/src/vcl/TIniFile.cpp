// Ini files over the platform's private-profile calls.
#include "vcl/IniFiles.h"

#include <cerrno>
#include <cstring>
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
        // An answer that just fills the buffer cannot be told from a cut one, so it is read again:
        // a text of 1023 bytes in the first buffer of 1024 reaches nCut and is fetched once more
        // with 4096.
        DWORD nCut = static_cast<DWORD>(lBuffer.size()) - (bList ? 2 : 1);
        // At 1 << 30 bytes the answer is taken even if it may be cut; this bounds the loop.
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
            // Two zeros in a row give no empty line.
            if (i > nStart)
                pStrings->Add(AnsiString(lList.data() + nStart, static_cast<int>(i - nStart)));
            nStart = i + 1;
        }
    }
    // The last entry may come without a zero inside the counted bytes: "a\0bc" gives a in the loop
    // and bc here.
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
    Write(sSection, &sKey, &sValue);
}

void TIniFile::Write(const AnsiString& sSection, const AnsiString* psKey, const AnsiString* psValue)
{
    // Inside an update the write is only queued. The strings are copied, as the caller's pointers
    // need not outlive the call, and two flags record which pointers were null, since null and
    // empty mean different things below. Reads go to the file and do not see the queue.
    if (m_nUpdating > 0) {
        m_lPending.push_back({ std::string(sSection), psKey ? std::string(*psKey) : std::string(),
            psValue ? std::string(*psValue) : std::string(), psKey != nullptr, psValue != nullptr });
        return;
    }
    // A null key removes the whole section, a null value removes the key.
    WritePrivateProfileString(sSection, psKey ? static_cast<LPCSTR>(*psKey) : nullptr,
        psValue ? static_cast<LPCSTR>(*psValue) : nullptr, m_sFileName);
}

void TIniFile::BeginUpdate()
{
    ++m_nUpdating;
}

bool TIniFile::EndUpdate(AnsiString* psReason)
{
    // Updates nest: after two BeginUpdate calls the first EndUpdate counts down to 1 and returns
    // true, and the second one writes. A call with no update open also returns true and writes
    // nothing.
    if (m_nUpdating == 0 || --m_nUpdating > 0)
        return true;
    std::vector<PL_INI_WRITE> lWrites;
    lWrites.reserve(m_lPending.size());
    for (const TPendingWrite& w : m_lPending) {
        // These entries point into the strings held by m_lPending, so the queue must stay
        // untouched until the write call has returned.
        lWrites.push_back({ w.sSection.c_str(), w.bKey ? w.sKey.c_str() : nullptr,
            w.bKey && w.bValue ? w.sValue.c_str() : nullptr });
    }
    int nErrno = 0;
    const bool bOk
        = WritePrivateProfileStrings(lWrites.data(), static_cast<DWORD>(lWrites.size()), m_sFileName, &nErrno)
        != FALSE;
    // The queue is emptied after a failure too, so the next EndUpdate does not repeat those
    // writes.
    m_lPending.clear();
    // psReason is set on failure only; an error that left no errno is reported as EIO.
    if (!bOk && psReason != nullptr)
        *psReason = strerror(nErrno != 0 ? nErrno : EIO);
    return bOk;
}

int TIniFile::ReadInteger(const AnsiString& sSection, const AnsiString& sKey, int nDefault) const
{
    AnsiString sValue = Trim(ReadString(sSection, sKey, ""));
    if (sValue.IsEmpty())
        return nDefault;
    // Text that is not a number gives nDefault as well. ReadBool builds on this: a stored 2 reads
    // as true, a stored yes as the caller's default.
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
    // With a null key the call lists the section's key names instead of fetching one value.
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
    // The search is over key names, so a key with an empty value still exists.
    TStringList lKeys;
    ReadSection(sSection, &lKeys);
    return lKeys.IndexOf(sKey) >= 0;
}

void TIniFile::EraseSection(const AnsiString& sSection)
{
    Write(sSection, nullptr, nullptr);
}

void TIniFile::DeleteKey(const AnsiString& sSection, const AnsiString& sKey)
{
    Write(sSection, &sKey, nullptr);
}
