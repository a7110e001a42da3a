// FigviewReaderFolder: the reader tests' game folder.
#include "FigviewReaderFolder.h"

#include <unistd.h>

#include <climits>
#include <stdexcept>

#include "CBiffWriter.h"
#include "CKeyFileWriter.h"
#include "CTlkWriter.h"
#include "stream/CWriteStream.h"

// Collects resources and texts in memory and turns them into a key, an archive and a talk table
// when asked, inside a temporary folder that is the current one from constructor to destructor.
// Resources and texts reach the disk only through Write, while override files are written at once.
// ArchiveBytes and KeyBytes walk m_aResources in the same order, which is what makes the key's
// locators fit the archive. An error from one of the writers is thrown as a runtime_error with the
// writer's text.
const char* const FigviewReaderFolder::ARCHIVE_NAME = "data\\TEST.bif";

std::vector<BYTE> FigviewBytes(const std::string& sText)
{
    return std::vector<BYTE>(sText.begin(), sText.end());
}

FigviewReaderFolder::FigviewReaderFolder()
{
    // If the current folder cannot be read, m_sOldDir stays empty and the destructor does not
    // change folder.
    char szDir[PATH_MAX];
    if (getcwd(szDir, sizeof(szDir)) != nullptr) {
        m_sOldDir = szDir;
    }
    if (chdir(m_dir.Path().c_str()) != 0) {
        throw std::runtime_error("cannot enter the test folder");
    }
}

FigviewReaderFolder::~FigviewReaderFolder()
{
    // The destructor's body runs before the members are destroyed, so the process has left the
    // folder by the time m_dir goes.
    if (!m_sOldDir.empty()) {
        (void)chdir(m_sOldDir.c_str());
    }
}

void FigviewReaderFolder::AddResource(const std::string& sName, WORD nType, const std::vector<BYTE>& aData)
{
    // The index 0 is only a filler: KeyBytes numbers the archived entries itself.
    m_aResources.push_back(SResource { sName, nType, aData, true, 0 });
}

void FigviewReaderFolder::AddResource(const std::string& sName, WORD nType, const std::string& sText)
{
    AddResource(sName, nType, FigviewBytes(sText));
}

void FigviewReaderFolder::AddKeyOnly(const std::string& sName, WORD nType, DWORD nIndex)
{
    // With bInArchive false, ArchiveBytes passes the entry over and KeyBytes puts nIndex into the
    // locator as given.
    m_aResources.push_back(SResource { sName, nType, {}, false, nIndex });
}

void FigviewReaderFolder::AddOverride(const std::string& sFile, const std::vector<BYTE>& aData)
{
    WriteFile("override/" + sFile, aData);
}

void FigviewReaderFolder::AddOverride(const std::string& sFile, const std::string& sText)
{
    AddOverride(sFile, FigviewBytes(sText));
}

void FigviewReaderFolder::SetTexts(const std::vector<std::string>& aTexts)
{
    m_aTexts = aTexts;
}

void FigviewReaderFolder::SetNumberedTexts(DWORD nCount)
{
    m_aTexts.clear();
    for (DWORD i = 0; i < nCount; i++) {
        m_aTexts.push_back("#" + std::to_string(i));
    }
}

void FigviewReaderFolder::WriteFile(const std::string& sRelative, const std::vector<BYTE>& aData) const
{
    // Built from a range, the string keeps zero bytes inside the data.
    m_dir.WriteFile(sRelative, std::string(aData.begin(), aData.end()));
}

std::vector<BYTE> FigviewReaderFolder::ArchiveBytes() const
{
    CBiffWriter archive;
    std::string sError;
    for (const SResource& res : m_aResources) {
        if (res.bInArchive) {
            DWORD nIndex = 0;
            if (!archive.AddFile(
                    res.nType, res.aData.data(), static_cast<DWORD>(res.aData.size()), &nIndex, sError)) {
                throw std::runtime_error(sError);
            }
        }
    }
    CWriteStream out;
    if (!archive.Write(out, sError)) {
        throw std::runtime_error(sError);
    }
    return out.Buffer();
}

std::vector<BYTE> FigviewReaderFolder::KeyBytes() const
{
    CKeyFileWriter key;
    std::string sError;
    DWORD nArchive = 0;
    // The archive is built here just for its length, so a full Write builds it twice, from the
    // same list.
    const std::vector<BYTE> aArchive = ArchiveBytes();
    if (!key.AddArchive(ARCHIVE_NAME, static_cast<DWORD>(aArchive.size()), CKeyFileWriter::LOCATION_HD0,
            &nArchive, sError)) {
        throw std::runtime_error(sError);
    }
    DWORD nNext = 0;
    for (const SResource& res : m_aResources) {
        DWORD nLocator = 0;
        // Only archived entries advance nNext. An archived file, a key-only entry with index 9 and
        // a second archived file get 0, 9 and 1.
        CKeyFileWriter::MakeLocator(nArchive, 0, res.bInArchive ? nNext++ : res.nIndex, nLocator);
        if (!key.AddResource(res.sName, res.nType, nLocator, sError)) {
            throw std::runtime_error(sError);
        }
    }
    CWriteStream out;
    if (!key.Write(out, sError)) {
        throw std::runtime_error(sError);
    }
    return out.Buffer();
}

std::vector<BYTE> FigviewReaderFolder::TalkTableBytes() const
{
    CTlkWriter tlk;
    std::string sError;
    for (const std::string& sText : m_aTexts) {
        DWORD nIndex = 0;
        if (!tlk.AddEntry(CTlkWriter::FLAG_TEXT, sText, "", 0, 0, &nIndex, sError)) {
            throw std::runtime_error(sError);
        }
    }
    CWriteStream out;
    if (!tlk.Write(out, sError)) {
        throw std::runtime_error(sError);
    }
    return out.Buffer();
}

void FigviewReaderFolder::Write(bool bKey, bool bArchive, bool bTalkTable)
{
    if (bKey) {
        WriteFile("tessel.key", KeyBytes());
    }
    if (bArchive) {
        WriteFile("data/TEST.bif", ArchiveBytes());
    }
    if (bTalkTable) {
        WriteFile("dialog.tlk", TalkTableBytes());
    }
}
