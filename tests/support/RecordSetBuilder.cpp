// RecordSetBuilder: a data set of rule tables and game records (see the header).
#include "RecordSetBuilder.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "CBiffFixture.h"
#include "CKeyFixture.h"
#include "COmnGame.h"
#include "CGameTestTessel.h"
#include "GameResFactory.h"

namespace fs = std::filesystem;

// These strings and SaveFolder / LooseFolder name the same two directories in different notations:
// the game reads through "hd0:\temp\", the builder writes to Folder() + "/hd0/temp". A change to
// one form needs the same change in the other, or the records land where the game does not look.
const char* const RecordSetBuilder::SAVE_DIR = "hd0:\\temp\\";
const char* const RecordSetBuilder::LOOSE_DIR = "hd0:\\loose\\";

namespace {

std::string Upper(const std::string& s)
{
    // The cast to unsigned char is needed because toupper has undefined behaviour for negative
    // values, which a plain char above 0x7F can be.
    std::string sOut = s;
    for (char& c : sOut) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return sOut;
}

} // namespace

// The two extra loose folders are made here so that a test can write records before Build, and so
// that they exist when BeforeKeyLoad registers them.
RecordSetBuilder::RecordSetBuilder()
{
    std::error_code ec;
    fs::create_directories(SaveFolder(), ec);
    fs::create_directories(LooseFolder(), ec);
    if (ec) {
        FailFixture("cannot create the record folders of " + Folder());
    }
}

RecordSetBuilder::~RecordSetBuilder() = default;

std::string RecordSetBuilder::OverrideFolder() const
{
    return Folder() + "/hd0/override";
}

std::string RecordSetBuilder::SaveFolder() const
{
    return Folder() + "/hd0/temp";
}

std::string RecordSetBuilder::LooseFolder() const
{
    return Folder() + "/hd0/loose";
}

void RecordSetBuilder::WriteFile(const std::string& sFolder, const std::string& sName, const std::string& sExtension,
    const std::vector<BYTE>& aData)
{
    // Record("dmeff", "eff", ...) ends up as <override folder>/DMEFF.EFF. A failed write is
    // reported through FailFixture, not to the caller.
    const std::string sPath = sFolder + "/" + Upper(sName) + "." + Upper(sExtension);
    if (!CBiffFixture::WriteFile(sPath, aData)) {
        FailFixture("cannot write " + sPath);
    }
}

void RecordSetBuilder::Record(const std::string& sName, const std::string& sExtension, const std::vector<BYTE>& aData)
{
    WriteFile(OverrideFolder(), sName, sExtension, aData);
}

void RecordSetBuilder::SaveRecord(
    const std::string& sName, const std::string& sExtension, const std::vector<BYTE>& aData)
{
    WriteFile(SaveFolder(), sName, sExtension, aData);
}

void RecordSetBuilder::LooseRecord(
    const std::string& sName, const std::string& sExtension, const std::vector<BYTE>& aData)
{
    WriteFile(LooseFolder(), sName, sExtension, aData);
}

// Only queues the record; the archive is written in BeforeKeyLoad, so call this before Build. The
// position in the queue becomes the file index in the archive.
void RecordSetBuilder::ArchiveRecord(const std::string& sName, WORD nType, const std::vector<BYTE>& aData)
{
    SArchived entry {};
    entry.sName = sName;
    entry.nType = nType;
    entry.aData = aData;
    entry.bRaw = FALSE;
    m_aArchived.push_back(entry);
}

void RecordSetBuilder::DiscRecord(const std::string& sName, WORD nType, const std::vector<BYTE>& aData)
{
    SArchived entry {};
    entry.sName = sName;
    entry.nType = nType;
    entry.aData = aData;
    entry.bRaw = FALSE;
    // Disc records have their own queue because file indexes restart at 0 in each archive.
    m_aOnDisc.push_back(entry);
}

void RecordSetBuilder::KeyEntry(const char (&rawName)[9], WORD nType, const std::vector<BYTE>& aData)
{
    SArchived entry {};
    entry.nType = nType;
    entry.aData = aData;
    entry.bRaw = TRUE;
    // Copies all nine bytes (eight for the name plus the literal's terminator), so bytes after an
    // embedded zero survive, which a string copy would drop. sName stays empty; bRaw tells
    // WriteKeyAndArchive which of the two names to use.
    memcpy(entry.rawName, rawName, sizeof(entry.rawName));
    m_aArchived.push_back(entry);
}

CRes* RecordSetBuilder::AllocSetResObject(WORD nType)
{
    return AllocGameResObject(nType);
}

// Builds the archives before the key, because the key stores each archive's size. The order of the
// AddArchive calls fixes the archive numbers used in the locators: 0 for RECORDS.bif, 1 for
// DISCRECS.bif.
void RecordSetBuilder::WriteKeyAndArchive()
{
    CBiffFixture biff;
    // Files go in queue order, the same order as the key loop below, so the n-th entry's locator
    // matches its file: three records get 0, 1 and 2.
    for (const SArchived& entry : m_aArchived) {
        biff.AddRawFile(entry.nType, entry.aData);
    }
    const std::vector<BYTE> aBiff = biff.Build();
    if (aBiff.empty()) {
        FailFixture("the record archive: " + biff.GetError());
        return;
    }
    if (!CBiffFixture::WriteFile(Folder() + "/hd0/data/RECORDS.bif", aBiff)) {
        FailFixture("cannot write the record archive");
        return;
    }
    CKeyFixture key;
    key.AddArchive("data\\RECORDS.bif", static_cast<DWORD>(aBiff.size()), CKeyFileWriter::LOCATION_HD0);
    DWORD nIndex = 0;
    for (const SArchived& entry : m_aArchived) {
        // Archive 0, no tile set, file nIndex.
        const DWORD nLocator = nIndex++;
        const BOOL bAdded = entry.bRaw ? key.AddRawResource(entry.rawName, entry.nType, nLocator)
                                       : key.AddResource(entry.sName.c_str(), entry.nType, nLocator);
        if (!bAdded) {
            FailFixture("key entry: " + key.GetError());
        }
    }
    if (!m_aOnDisc.empty()) {
        CBiffFixture disc;
        for (const SArchived& entry : m_aOnDisc) {
            disc.AddRawFile(entry.nType, entry.aData);
        }
        const std::vector<BYTE> aDisc = disc.Build();
        std::error_code ec;
        fs::create_directories(Folder() + "/cd1/data", ec);
        if (aDisc.empty() || !CBiffFixture::WriteFile(Folder() + "/cd1/data/DISCRECS.bif", aDisc)) {
            FailFixture("cannot write the disc archive");
            return;
        }
        key.AddArchive("data\\DISCRECS.bif", static_cast<DWORD>(aDisc.size()), LOCATION_CD1);
        // File indexes restart for the second archive. 1u << 20 puts archive number 1 in the
        // locator, so the first two disc records get 0x100000 and 0x100001.
        nIndex = 0;
        for (const SArchived& entry : m_aOnDisc) {
            // Archive 1, no tile set, file nIndex.
            if (!key.AddResource(entry.sName.c_str(), entry.nType, (1u << 20) | nIndex++)) {
                FailFixture("key entry: " + key.GetError());
            }
        }
    }
    const std::vector<BYTE> aKey = key.Build();
    if (aKey.empty() || !CBiffFixture::WriteFile(Folder() + "/Tessel.key", aKey)) {
        FailFixture("cannot write the key of " + Folder() + ": " + key.GetError());
    }
}

// Points the game object at the same folder that BeforeKeyLoad registers and SaveRecord fills.
void RecordSetBuilder::AfterGameBuilt(COmnGame& game) { game.m_sTempDir = SAVE_DIR; }

void RecordSetBuilder::BeforeKeyLoad(CGameTestTessel& tessel)
{
    // Disc records alone are enough to write both archives, which keeps the disc archive at number
    // 1. With both queues empty no key is written here.
    if (!m_aArchived.empty() || !m_aOnDisc.empty()) {
        WriteKeyAndArchive();
    }
    if (!tessel.cDimm.AddDirectory(CString(SAVE_DIR), FALSE) || !tessel.cDimm.AddDirectory(CString(LOOSE_DIR), FALSE)) {
        FailFixture("the record folders were not added");
    }
}
