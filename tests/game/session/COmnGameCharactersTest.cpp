// Character files: the export of a creature as NAME.CHR and NAME.BIO, the import that builds a
// creature from them, and the files the import refuses.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "ForkDeathTests.h"
#include "GameRecordSupport.h"
#include "RecordSetBuilder.h"
#include "STR_RES.h"
#include "TempDir.h"
#include "stream/ByteOrder.h"
#include "win32/FileWriteHooks.h"

using namespace GameRecordSupport;

namespace {

std::vector<BYTE> ReadHostFile(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const std::string& sPath, const std::vector<BYTE>& aData)
{
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aData.data()), static_cast<std::streamsize>(aData.size()));
}

// The offset of the first byte in which two character files differ (their sizes compared last);
// -1 when they are the same. The creature's instance number (creature offset 0x27C, 4 bytes) is
// the object id of the creature that was written, new with every import, and is not compared.
long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    constexpr size_t INSTANCE = 100 + 0x27C;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        if (a[i] != b[i] && !(i >= INSTANCE && i < INSTANCE + 4)) {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// The live entries of the object table.
int LiveObjects(const CGameObjectArray& objects)
{
    int n = 0;
    for (SHORT i = 0; i <= objects.m_nArrayLast.load() && i < objects.m_nArraySize; i++) {
        if (objects.m_pArray[i].m_nCheckId.load() != -1 && objects.m_pArray[i].m_pObject.load() != nullptr) {
            n++;
        }
    }
    return n;
}

bool HostFileExists(const std::string& sPath)
{
    struct stat st { };
    return stat(sPath.c_str(), &st) == 0;
}

class COmnGameCharactersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSet = std::make_unique<RecordSetBuilder>();
        m_pGame = &m_pSet->Build();
        m_pGame->m_sCharactersDir = RecordSetBuilder::LOOSE_DIR;
        g_pTavrelTessel->m_cTlkTable.m_cOverride.Create(
            (m_dir / "chars.toh").c_str(), (m_dir / "chars.tot").c_str());
    }
    void TearDown() override
    {
        g_pTavrelTessel->m_cTlkTable.m_cOverride.Close();
        ClearGame(*m_pGame);
        m_pSet.reset();
    }

    std::string Characters(const std::string& sFile) const { return m_pSet->LooseFolder() + "/" + sFile; }

    // A creature of the game (object table) with that experience and the biography text.
    CGameSprite* Hero(DWORD nXP, const char* szBiography = nullptr, STRREF nBiography = 70001)
    {
        CCreWriter::SCreature cre = Creature("ZZHERO", nXP);
        CGameSprite* pSprite = NewSprite("ZZHERO", cre);
        EXPECT_TRUE(pSprite->IsValid());
        pSprite->m_sName = "Orvanne";
        if (szBiography != nullptr) {
            STR_RES text;
            text.szText = szBiography;
            g_pTavrelTessel->m_cTlkTable.m_cOverride.Add(nBiography, text);
            pSprite->m_baseStats.m_soundSet[74] = nBiography;
        } else {
            pSprite->m_baseStats.m_soundSet[74] = static_cast<STRREF>(-1);
        }
        return pSprite;
    }

    std::string Override(STRREF strref)
    {
        STR_RES text;
        g_pTavrelTessel->m_cTlkTable.Fetch(strref, text);
        return static_cast<const char*>(text.szText);
    }

    TempDir m_dir;
    std::unique_ptr<RecordSetBuilder> m_pSet;
    COmnGame* m_pGame = nullptr;
};

} // namespace

TEST_F(COmnGameCharactersTest, TheSignatureFollowsExperienceAndTheExpansion)
{
    struct {
        DWORD nXP;
        BOOL bExpansion;
        const char* szSignature;
    } const aCases[] = {
        { 2950000, FALSE, "CHR V2.0" },
        { 2950001, FALSE, "CHR V2.1" },
        { 100, TRUE, "CHR V2.1" },
    };
    int n = 0;
    for (const auto& c : aCases) {
        m_pGame->m_bExpansion = c.bExpansion;
        CGameSprite* pSprite = Hero(c.nXP);
        const std::string sName = "ZZSIG" + std::to_string(n++);
        ASSERT_TRUE(m_pGame->ExportCharacter(pSprite->m_id, sName.c_str()));
        const std::vector<BYTE> a = ReadHostFile(Characters(sName + ".CHR"));
        ASSERT_GT(a.size(), 100u);
        EXPECT_EQ(std::string(a.begin(), a.begin() + 8), c.szSignature) << c.nXP;
        EXPECT_EQ(ReadUint32LE(a.data() + 0x28), 100u);
        EXPECT_EQ(ReadUint32LE(a.data() + 0x2C), a.size() - 100);
        EXPECT_EQ(std::string(a.begin() + 100, a.begin() + 108), "CRE V1.0");
    }
}

TEST_F(COmnGameCharactersTest, ExportImportExportGivesTheSameBytesAndTheBiographyGoesToTheSlot)
{
    // The biography already under slot 3's reference, so that the round trip keeps every byte.
    CGameSprite* pSprite = Hero(5000, "Born under a grey moon.", 62019);
    pSprite->m_sName = "Abcdefghijklmnopqrstuvwxyz0123456789"; // 36 characters
    ASSERT_TRUE(m_pGame->ExportCharacter(pSprite->m_id, "ZZROUND"));
    const std::vector<BYTE> aFirst = ReadHostFile(Characters("ZZROUND.CHR"));
    ASSERT_GT(aFirst.size(), 100u);
    // 32 characters, no terminator.
    EXPECT_EQ(std::string(aFirst.begin() + 8, aFirst.begin() + 40), "Abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(ReadHostFile(Characters("ZZROUND.BIO")),
        std::vector<BYTE>({ 'B', 'o', 'r', 'n', ' ', 'u', 'n', 'd', 'e', 'r', ' ', 'a', ' ', 'g', 'r', 'e',
            'y', ' ', 'm', 'o', 'o', 'n', '.' }));

    // The import puts the BIO file's text under slot 3's reference.
    STR_RES other;
    other.szText = "Old text";
    g_pTavrelTessel->m_cTlkTable.m_cOverride.Add(62019, other);
    BYTE nVersion = 0;
    const LONG id = m_pGame->ImportCharacter("ZZROUND", &nVersion, 3);
    ASSERT_NE(id, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(nVersion, 0x20);
    CGameObject* pObject = nullptr;
    ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    CGameSprite* pImported = static_cast<CGameSprite*>(pObject);
    EXPECT_EQ(std::string(static_cast<const char*>(pImported->m_sName)), "Abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(pImported->m_baseStats.m_soundSet[74], 62019);
    m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    EXPECT_EQ(Override(62019), "Born under a grey moon.");

    // The imported creature exports the same file again (its biography now under 62019).
    ASSERT_TRUE(m_pGame->ExportCharacter(id, "ZZAGAIN"));
    EXPECT_EQ(FirstDifference(ReadHostFile(Characters("ZZAGAIN.CHR")), aFirst), -1);
    EXPECT_EQ(ReadHostFile(Characters("ZZAGAIN.BIO")), ReadHostFile(Characters("ZZROUND.BIO")));

    // A second import into slot 3 replaces the text; without a BIO file the creature has none.
    WriteHostFile(Characters("ZZAGAIN.BIO"), { 'N', 'e', 'w' });
    const LONG id2 = m_pGame->ImportCharacter("ZZAGAIN", &nVersion, 3);
    ASSERT_NE(id2, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(Override(62019), "New");
}

TEST_F(COmnGameCharactersTest, ABiographyWithEmptyTextKeepsItsReferenceThroughARoundTrip)
{
    // The biography reference is set but its text is empty: the file holds one zero byte, so that
    // the import finds a biography (of empty text) and the next export writes the same files.
    CGameSprite* pSprite = Hero(100, "", 62018);
    ASSERT_TRUE(m_pGame->ExportCharacter(pSprite->m_id, "ZZBLANK"));
    EXPECT_EQ(ReadHostFile(Characters("ZZBLANK.BIO")), std::vector<BYTE>({ 0 }));
    const std::vector<BYTE> aFirst = ReadHostFile(Characters("ZZBLANK.CHR"));
    BYTE nVersion = 0;
    const LONG id = m_pGame->ImportCharacter("ZZBLANK", &nVersion, 2);
    ASSERT_NE(id, CGameObjectArray::INVALID_INDEX);
    CGameObject* pObject = nullptr;
    ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    EXPECT_EQ(static_cast<CGameSprite*>(pObject)->m_baseStats.m_soundSet[74], 62018);
    m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    EXPECT_EQ(Override(62018), "");
    ASSERT_TRUE(m_pGame->ExportCharacter(id, "ZZBLANK2"));
    EXPECT_EQ(FirstDifference(ReadHostFile(Characters("ZZBLANK2.CHR")), aFirst), -1);
    EXPECT_EQ(ReadHostFile(Characters("ZZBLANK2.BIO")), std::vector<BYTE>({ 0 }));
}

TEST_F(COmnGameCharactersTest, AnEmptyBiographyAVersionOneFileAndTheQuickSlots)
{
    CGameSprite* pSprite = Hero(100);
    ASSERT_TRUE(m_pGame->ExportCharacter(pSprite->m_id, "ZZPLAIN"));
    EXPECT_TRUE(HostFileExists(Characters("ZZPLAIN.BIO")));
    EXPECT_TRUE(ReadHostFile(Characters("ZZPLAIN.BIO")).empty());

    std::vector<BYTE> a = ReadHostFile(Characters("ZZPLAIN.CHR"));
    memcpy(a.data(), "CHR V1.0", 8);
    // Quick weapon 0: slot 39 (above the inventory); 1: slot 35 holding nothing; quick item 0:
    // slot 0xFFFF.
    WriteUint16LE(a.data() + 0x30, 39);
    WriteUint16LE(a.data() + 0x32, 35);
    WriteUint16LE(a.data() + 0x58, 0xFFFF);
    memcpy(a.data() + 0x40, "ZZSPELL\0", 8);
    WriteHostFile(Characters("ZZOLD.CHR"), a);
    BYTE nVersion = 0;
    const LONG id = m_pGame->ImportCharacter("ZZOLD", &nVersion, 0);
    ASSERT_NE(id, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(nVersion, 0x10);
    CGameObject* pObject = nullptr;
    ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    CGameSprite* pImported = static_cast<CGameSprite*>(pObject);
    EXPECT_EQ(pImported->m_quickWeapons[0].m_abilityId.m_slot, -1);
    EXPECT_EQ(pImported->m_quickWeapons[1].m_abilityId.m_slot, -1);
    EXPECT_EQ(pImported->m_quickItems[0].m_abilityId.m_slot, -1);
    // The record's quick spell names a spell the data set lacks: the button stays empty.
    EXPECT_EQ(pImported->m_quickSpells[0].m_abilityId.m_kind, CAbilityId::KIND_NONE);
    EXPECT_TRUE(pImported->m_aFillSpellCalls.size() >= 1 && pImported->m_aFillSpellCalls[0] == CResRef("ZZSPELL"));
    // No BIO file of that name: no biography.
    EXPECT_EQ(pImported->m_baseStats.m_soundSet[74], static_cast<STRREF>(-1));
    m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

TEST_F(COmnGameCharactersTest, HostileFilesAndNamesAreRefusedWithOneLogLineAndNothingBuilt)
{
    CGameSprite* pSprite = Hero(100);
    ASSERT_TRUE(m_pGame->ExportCharacter(pSprite->m_id, "ZZGOOD"));
    const std::vector<BYTE> good = ReadHostFile(Characters("ZZGOOD.CHR"));
    ASSERT_GT(good.size(), 100u);
    const auto patched = [&](size_t nOffset, DWORD nValue) {
        std::vector<BYTE> a = good;
        WriteUint32LE(a.data() + nOffset, nValue);
        return a;
    };
    std::vector<BYTE> foreign = good;
    memcpy(foreign.data(), "CHR V9.9", 8);
    std::vector<BYTE> trailing = good;
    trailing.push_back(0);
    WriteUint32LE(trailing.data() + 0x2C, static_cast<DWORD>(good.size() - 100));
    // Creature data one byte short of what its sections add up to (the sizes agree).
    std::vector<BYTE> broken(good.begin(), good.end() - 1);
    WriteUint32LE(broken.data() + 0x2C, static_cast<DWORD>(broken.size() - 100));
    struct {
        const char* szName;
        std::vector<BYTE> aBytes;
    } const aCases[] = {
        { "ZZFOREIG", foreign },
        { "ZZSHORT", std::vector<BYTE>(good.begin(), good.begin() + 100) },
        { "ZZOFFSET", patched(0x28, 0xFFFFFFF0u) },
        { "ZZSIZE", patched(0x2C, 0xFFFFFFF0u) },
        { "ZZTRAIL", trailing },
        { "ZZBROKEN", broken },
    };
    for (const auto& c : aCases) {
        WriteHostFile(Characters(std::string(c.szName) + ".CHR"), c.aBytes);
    }
    const int nObjects = LiveObjects(m_pGame->m_cObjectArray);
    for (const auto& c : aCases) {
        ErrLogCapture log;
        BYTE nVersion = 0;
        EXPECT_EQ(m_pGame->ImportCharacter(c.szName, &nVersion, 0), CGameObjectArray::INVALID_INDEX)
            << c.szName;
        EXPECT_EQ(log.NewLines(), 1) << c.szName << log.NewText();
        EXPECT_NE(log.NewText().find(c.szName), std::string::npos) << c.szName;
    }
    {
        ErrLogCapture log;
        EXPECT_EQ(m_pGame->ImportCharacter("ZZMISSIN", nullptr, 0), CGameObjectArray::INVALID_INDEX);
        EXPECT_EQ(log.NewLines(), 1);
    }
    EXPECT_EQ(LiveObjects(m_pGame->m_cObjectArray), nObjects);

    // Names that are not one plain resource name: nothing written, nothing read.
    for (const char* szName : { "", "..", "a/b", "..\\up", "TOOLONGNM", "c:x" }) {
        ErrLogCapture log;
        EXPECT_FALSE(m_pGame->ExportCharacter(pSprite->m_id, szName)) << szName;
        EXPECT_EQ(m_pGame->ImportCharacter(szName, nullptr, 0), CGameObjectArray::INVALID_INDEX) << szName;
        EXPECT_EQ(log.NewLines(), 2) << szName;
    }
    EXPECT_FALSE(HostFileExists(m_pSet->LooseFolder() + "/../up.CHR"));
    // An object that is no creature of the table exports nothing.
    EXPECT_FALSE(m_pGame->ExportCharacter(9999, "ZZNOBODY"));
    EXPECT_FALSE(HostFileExists(Characters("ZZNOBODY.CHR")));
}

class COmnGameCharactersCrashTest : public COmnGameCharactersTest {
protected:
    CForkDeathTests m_forkDeathTests;
};

// The export cut at each of its file-system calls leaves the old file whole, or the new one.
TEST_F(COmnGameCharactersCrashTest, AnExportCutShortLeavesTheOldFileOrTheNewOne)
{
    CGameSprite* pOld = Hero(100);
    ASSERT_TRUE(m_pGame->ExportCharacter(pOld->m_id, "ZZCUT"));
    const std::vector<BYTE> aOld = ReadHostFile(Characters("ZZCUT.CHR"));
    CGameSprite* pNew = Hero(2950001);
    PlHookCrashPoint(0, 0);
    ASSERT_TRUE(m_pGame->ExportCharacter(pNew->m_id, "ZZCUT"));
    const DWORD nCalls = PlGetCrashPointCalls();
    const std::vector<BYTE> aNew = ReadHostFile(Characters("ZZCUT.CHR"));
    ASSERT_NE(aOld, aNew);
    ASSERT_GT(nCalls, 0u);
    for (DWORD k = 1; k <= nCalls; k++) {
        WriteHostFile(Characters("ZZCUT.CHR"), aOld);
        EXPECT_EXIT(
            {
                PlHookCrashPoint(k, 77);
                m_pGame->ExportCharacter(pNew->m_id, "ZZCUT");
                _exit(0);
            },
            ::testing::ExitedWithCode(77), "")
            << k;
        const std::vector<BYTE> aAfter = ReadHostFile(Characters("ZZCUT.CHR"));
        EXPECT_TRUE(aAfter == aOld || aAfter == aNew) << "crash at call " << k << " of " << nCalls;
    }
    PlHookCrashPoint(0, 0);
}
