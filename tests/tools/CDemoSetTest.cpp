// The demo data set as the engine sees it: run in a folder freshly built by tkpack from
// data/demo (RunDemoSetTest.cmake), with the game's application object over it. Every new kind of
// the set is demanded through the resource manager and answers its accessors, the talk table gives
// the texts of data/demo/tlk/dialog.json, and the paper doll exports through the master palette.
// Every compressed sound of the set decodes, and the music folder's list loads the demo song.
// Every resource of the key table loads, each game record accepted by its kind's wrapper.
#include "Acm.h"
#include "CAIScript.h"
#include "CAIScriptFile.h"
#include "CBiffFile.h"
#include "CDimm.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "COmnGame.h"
#include "CPalette256Fixture.h"
#include "CResBIO.h"
#include "CResBitmap.h"
#include "CResCell.h"
#include "CResDLG.h"
#include "CResEffect.h"
#include "CResHelper.h"
#include "CResItem.h"
#include "CResMosaic.h"
#include "CResPLT.h"
#include "CResSpell.h"
#include "CResStore.h"
#include "CResTile.h"
#include "CResWED.h"
#include "CResWFX.h"
#include "CResWave.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "Music.h"
#include "STR_RES.h"
#include "SongTablePrint.h"
#include "afx/CSize.h"
#include "stream/ByteOrder.h"
#include "win32/Ini.h"
#include "TestSourcePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const WORD TYPE_BMP = 1;
const WORD TYPE_WAV = 4;
const WORD TYPE_PLT = 6;
const WORD TYPE_BAM = 1000;
const WORD TYPE_TIS = 1003;
const WORD TYPE_MOS = 1004;

std::vector<BYTE> ReadHostFile(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The application over the current folder (the built set), shared by the tests of the program.
class CDemoSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(fs::exists("Tessel.key")) << "run in a folder built by tkpack from data/demo";
        s_pApp = new CTavrelTessel();
        s_pApp->Init();
    }

    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = nullptr;
    }

    static CDimm& Dimm() { return s_pApp->cDimm; }

    // The typed object of a key-table resource; the caller gives it back with ReleaseResObject.
    template <class T> static T* Get(const char* pszName, WORD nType)
    {
        CRes* pRes = Dimm().GetResObject(CResRef(pszName), nType);
        T* p = dynamic_cast<T*>(pRes);
        EXPECT_NE(p, nullptr) << pszName << " is not of its kind";
        if (p == nullptr && pRes != nullptr) {
            Dimm().ReleaseResObject(pRes);
        }
        return p;
    }

    static CTavrelTessel* s_pApp;
};

CTavrelTessel* CDemoSetTest::s_pApp = nullptr;

} // namespace

// Every resource the key table lists loads through the resource manager (archives on a disc, and
// compressed ones, copied into the archive cache first, as the game does before it loads an
// area), and every game record of the set is accepted by its kind's wrapper. It runs first, before
// any test adds resources of its own to the key table.
TEST_F(CDemoSetTest, EveryResourceOfTheKeyTableLoads)
{
    for (int nArchive = 0; nArchive < Dimm().GetBiffCount(); nArchive++) {
        CBiffFile* pBiff = Dimm().GetBiff(static_cast<DWORD>(nArchive) << 20);
        if (pBiff != NULL && pBiff->GetCacheSize() > 0) {
            CString sName;
            Dimm().GetBiffName(nArchive, sName);
            EXPECT_TRUE(pBiff->CopyToCache()) << static_cast<LPCSTR>(sName) << " cannot be copied into the cache";
        }
    }
    EXPECT_GE(Dimm().GetBiffCount(), 2);

    // The game's record kinds, whose wrappers parse the record on demand.
    const std::map<WORD, std::string> RECORD_KINDS = { { 1001, "WED" }, { 1005, "ITM" }, { 1006, "SPL" },
        { 1011, "DLG" }, { 1014, "STO" }, { 1016, "EFF" }, { 1022, "BIO" } };
    std::map<WORD, int> mapAccepted;
    CKeyTable* pTable = Dimm().GetKeyTable();
    ASSERT_NE(pTable, nullptr);
    int nResources = 0;
    int nLoose = 0;
    for (DWORD nSlot = 0; nSlot < pTable->GetTableSize(); nSlot++) {
        const CKeyTableEntry* pEntry = pTable->GetSlot(nSlot);
        if (pEntry == NULL || pEntry->IsEmpty()) {
            continue;
        }
        nResources++;
        nLoose += CDimm::IsLooseFile(pEntry->m_dwID) ? 1 : 0;
        const CResRef name = pEntry->m_resRef;
        const WORD nType = pEntry->m_nType;
        CString sExtension;
        s_pApp->ResTypeToExtension(nType, sExtension);
        const std::string sWhat = std::string(name.GetTerminated().c_str()) + "." + static_cast<LPCSTR>(sExtension);
        CRes* pRes = Dimm().GetResObject(name, nType);
        if (pRes == NULL) {
            ADD_FAILURE() << sWhat << " has no resource object";
            continue;
        }
        if (pRes->Demand() != NULL) {
            mapAccepted[nType]++;
            pRes->Release();
        } else {
            ADD_FAILURE() << sWhat << " cannot be loaded";
        }
        Dimm().ReleaseResObject(pRes);
    }
    EXPECT_GE(nLoose, 1);
    for (const auto& [nType, sKind] : RECORD_KINDS) {
        EXPECT_GE(mapAccepted[nType], 1) << "no " << sKind << " record accepted";
    }
    EXPECT_GT(nResources, 0);
}

TEST_F(CDemoSetTest, SpriteHasTwoSequencesAPlainAndACodedFrame)
{
    CResCell* pCell = Get<CResCell>("DMSPR", TYPE_BAM);
    ASSERT_NE(pCell, nullptr);
    ASSERT_NE(pCell->Demand(), nullptr);
    EXPECT_EQ(pCell->GetSequenceCount(), 2u);
    EXPECT_EQ(pCell->GetFrameCount(), 2u);
    const BAMFRAMEENTRY* pPlain = pCell->GetFrame(0, 0);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_FALSE(pCell->IsFrameCompressed(pPlain, FALSE));
    EXPECT_EQ(pPlain->nWidth, 12);
    EXPECT_EQ(pPlain->nHeight, 12);
    EXPECT_EQ(pPlain->nCenterY, 11);
    const BYTE* pPixels = pCell->GetFrameData(pPlain, FALSE);
    ASSERT_NE(pPixels, nullptr);
    EXPECT_EQ(pPixels[0], 0) << "'.' is palette index 0";
    EXPECT_EQ(pPixels[4], 1) << "'#' is palette index 1";
    const BAMFRAMEENTRY* pCoded = pCell->GetFrame(1, 1);
    ASSERT_NE(pCoded, nullptr);
    EXPECT_TRUE(pCell->IsFrameCompressed(pCoded, FALSE));
    EXPECT_NE(pCell->GetFrameData(pCoded, FALSE), nullptr);
    EXPECT_EQ(pCell->GetFrame(1, 4), nullptr) << "sequence 1 has 4 frames";
    // The doubled coded frame: 24 × 24, its first doubled row the recipe's first row twice over.
    const BAMFRAMEENTRY* pDoubled = pCell->GetFrame(1, 1, TRUE);
    ASSERT_NE(pDoubled, nullptr);
    EXPECT_EQ(pDoubled->nWidth, 24);
    const BYTE* pBig = pCell->GetFrameData(pDoubled, TRUE);
    ASSERT_NE(pBig, nullptr);
    EXPECT_EQ(pBig[8], 1);
    EXPECT_EQ(pBig[24 + 9], 1);
    EXPECT_EQ(pBig[7], 0);
    pCell->Release();
    Dimm().ReleaseResObject(pCell);
}

TEST_F(CDemoSetTest, MosaicIs150By70InBlocksOf64)
{
    CResMosaic* pMos = Get<CResMosaic>("DMMOS", TYPE_MOS);
    ASSERT_NE(pMos, nullptr);
    ASSERT_NE(pMos->Demand(), nullptr);
    EXPECT_EQ(pMos->GetWidth(FALSE), 150);
    EXPECT_EQ(pMos->GetHeight(FALSE), 70);
    EXPECT_EQ(pMos->GetBlockSize(FALSE), 64);
    EXPECT_EQ(pMos->GetColumns(), 3);
    EXPECT_EQ(pMos->GetRows(), 2);
    DWORD w = 0, h = 0;
    ASSERT_TRUE(pMos->GetBlockExtent(5, w, h));
    EXPECT_EQ(w, 22u);
    EXPECT_EQ(h, 6u);
    for (DWORD n = 0; n < 6; n++) {
        EXPECT_NE(pMos->GetTileData(n, FALSE), nullptr) << n;
        EXPECT_NE(pMos->GetPalette(n), nullptr) << n;
    }
    EXPECT_EQ(pMos->GetTileData(6, FALSE), nullptr);
    pMos->Release();
    Dimm().ReleaseResObject(pMos);
}

TEST_F(CDemoSetTest, TileSetHoldsTwoTilesInItsArchive)
{
    DWORD nID = Dimm().GetResID(CResRef("DMTILE"), TYPE_TIS);
    ASSERT_NE(nID, 0xFFFFFFFFu);
    for (DWORD nTile = 0; nTile < 2; nTile++) {
        SCOPED_TRACE(nTile);
        CResTile tile(nID | nTile);
        tile.m_resRef = "DMTILE";
        ASSERT_NE(tile.Demand(), nullptr);
        ASSERT_NE(tile.GetPalette(), nullptr);
        ASSERT_NE(tile.GetPixels(), nullptr);
        EXPECT_EQ(tile.GetPalette()[1], 0xFF) << "palette entry 0 is pure green";
        EXPECT_EQ(tile.GetPixels()[0], 1);
        EXPECT_EQ(tile.GetPixels()[8], 2) << "8-pixel checkerboard";
        tile.Release();
    }
}

TEST_F(CDemoSetTest, BitmapsAreTheMasterPaletteAndAn8BitPicture)
{
    CResBitmap* pMaster = Get<CResBitmap>("MPAL256", TYPE_BMP);
    ASSERT_NE(pMaster, nullptr);
    ASSERT_NE(pMaster->Demand(), nullptr);
    EXPECT_EQ(pMaster->GetBitCount(), 24);
    EXPECT_EQ(pMaster->GetColorCount(), -1);
    CSize size;
    pMaster->GetImageSize(size, FALSE);
    EXPECT_EQ(size.cx, 256);
    // A row for every colour number the paper dolls use.
    EXPECT_EQ(size.cy, 128);
    RGBQUAD c = {};
    ASSERT_TRUE(pMaster->GetPixelColor(10, 3, c, FALSE));
    EXPECT_EQ(c.rgbBlue, 10);
    EXPECT_EQ(c.rgbGreen, 48);
    EXPECT_EQ(c.rgbRed, 245);
    // The same bytes as the tests' own generator.
    EXPECT_EQ(std::vector<BYTE>(pMaster->m_pData, pMaster->m_pData + pMaster->m_nResSizeActual),
        CPalette256Fixture::MakeBitmap(128));
    pMaster->Release();
    Dimm().ReleaseResObject(pMaster);

    CResBitmap* pPal = Get<CResBitmap>("DMPAL", TYPE_BMP);
    ASSERT_NE(pPal, nullptr);
    ASSERT_NE(pPal->Demand(), nullptr);
    EXPECT_EQ(pPal->GetBitCount(), 8);
    EXPECT_EQ(pPal->GetColorCount(), 256);
    pPal->GetImageSize(size, FALSE);
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 15);
    EXPECT_EQ(pPal->GetPixelIndex(9, 7, FALSE), 7) << "'#' in the middle of the recipe";
    EXPECT_EQ(pPal->GetPixelIndex(0, 0, FALSE), 0);
    ASSERT_TRUE(pPal->GetPixelColor(9, 7, c, FALSE));
    EXPECT_EQ(c.rgbRed, 250);
    EXPECT_EQ(c.rgbGreen, 245);
    EXPECT_EQ(c.rgbBlue, 225);
    pPal->Release();
    Dimm().ReleaseResObject(pPal);
}

TEST_F(CDemoSetTest, ClickIsATenthOfASecondOf8BitMono)
{
    CResWave* pWave = Get<CResWave>("DMCLICK", TYPE_WAV);
    ASSERT_NE(pWave, nullptr);
    ASSERT_NE(pWave->Demand(), nullptr);
    const WAVEFORMATEX* pFormat = pWave->GetWaveFormatEx();
    ASSERT_NE(pFormat, nullptr);
    EXPECT_EQ(pFormat->wFormatTag, 1);
    EXPECT_EQ(pFormat->nChannels, 1);
    EXPECT_EQ(pFormat->nSamplesPerSec, 22050u);
    EXPECT_EQ(pFormat->wBitsPerSample, 8);
    EXPECT_EQ(pWave->GetDataSize(), 2205u);
    std::vector<BYTE> aSamples(pWave->GetDataSize());
    EXPECT_TRUE(pWave->CopyData(aSamples.data()));
    EXPECT_EQ(aSamples[0], 128) << "faded in from silence";
    pWave->Release();
    Dimm().ReleaseResObject(pWave);
}

TEST_F(CDemoSetTest, TalkTableGivesTheTextsOfItsSource)
{
    std::ifstream f(std::string(TAVREL_SOURCE_DIR) + "/data/demo/tlk/dialog.json");
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    const nlohmann::json& aStrings = j["strings"];

    CTlkTable table;
    const std::string sPath = (fs::current_path() / "dialog.tlk").string();
    ASSERT_TRUE(table.AddTlkFile(sPath.c_str(), 0, g_nTlkVariantMale, TRUE));
    table.SetToken("DAYNIGHT", "evening");
    table.SetToken("PLAYER", "Ada");

    // Every text without tokens or notes comes back as written.
    DWORD nChecked = 0;
    for (DWORD i = 0; i < aStrings.size(); i++) {
        std::string sText = aStrings[i].value("text", "");
        if (sText.find_first_of("<[") != std::string::npos) {
            continue;
        }
        STR_RES str;
        ASSERT_TRUE(table.Fetch(i, str)) << i;
        EXPECT_EQ(std::string(static_cast<LPCSTR>(str.szText)), sText) << i;
        nChecked++;
    }
    EXPECT_GE(nChecked, 10u);

    struct Case {
        STRREF n;
        const char* pszText;
    };
    const Case aCases[] = {
        { 4, "Welcome, Ada. The road is quiet tonight." },
        { 10, "Brackets  are notes for writers and are not shown." },
        { 13, "Good evening, keeper of the lamps." },
    };
    for (const Case& c : aCases) {
        STR_RES str;
        ASSERT_TRUE(table.Fetch(c.n, str)) << c.n;
        EXPECT_EQ(std::string(static_cast<LPCSTR>(str.szText)), c.pszText) << c.n;
    }

    // The click's entry names its sound, which the set holds.
    STR_RES click;
    ASSERT_TRUE(table.Fetch(12, click));
    EXPECT_EQ(click.GetSoundName(), CResRef("DMCLICK"));
    STR_RES beep;
    ASSERT_TRUE(table.Fetch(4, beep));
    EXPECT_EQ(beep.GetSoundName(), CResRef("DEMOBEEP"));
    EXPECT_EQ(beep.nVolumeVariance, 10u);
    EXPECT_EQ(beep.nPitchVariance, 5u);

    // The table does not read its count: the first entry that fails is the first one that would
    // end past the file.
    const STRREF nPast = static_cast<STRREF>((fs::file_size(sPath) - 18) / 26);
    STR_RES past;
    past.szText = "kept";
    EXPECT_FALSE(table.Fetch(nPast, past));
    EXPECT_EQ(std::string(static_cast<LPCSTR>(past.szText)), "kept");
}

TEST_F(CDemoSetTest, PaperDollExportsThroughTheMasterPalette)
{
    // A fresh folder inside the set (the engine's paths start with an alias).
    const std::string sFolder = "export-" + std::to_string(getpid());
    fs::remove_all(sFolder);
    ASSERT_TRUE(fs::create_directory(sFolder));
    const CString sDirectory = CString("hd0:\\") + sFolder.c_str() + "\\";
    ASSERT_TRUE(Dimm().AddTemporaryKey(sDirectory, CResRef("DMDOLLX"), TYPE_BMP));

    CResPLT* pDoll = Get<CResPLT>("DMDOLL", TYPE_PLT);
    ASSERT_NE(pDoll, nullptr);
    ASSERT_NE(pDoll->Demand(), nullptr);
    ASSERT_NE(pDoll->m_pHeader, nullptr);
    EXPECT_EQ(pDoll->m_pHeader->nWidth, 12u);
    EXPECT_EQ(pDoll->m_pHeader->nHeight, 14u);
    const BYTE aRows[7] = { 0, 1, 2, 3, 4, 5, 6 };
    EXPECT_TRUE(pDoll->ExportToBitmap(sDirectory, "DMDOLLX", aRows));
    pDoll->Release();
    Dimm().ReleaseResObject(pDoll);

    // 24 bits, rows of 36 bytes: 54 + 36 × 14.
    std::vector<BYTE> aBmp = ReadHostFile(fs::path(sFolder) / "DMDOLLX.BMP");
    ASSERT_EQ(aBmp.size(), 54u + 36 * 14);
    EXPECT_EQ(aBmp[0], 'B');
    EXPECT_EQ(ReadUint16LE(aBmp.data() + 28), 24);
    // The first stored row is the doll's bottom row "..bBB..BBb..": pixel 0 is empty (black);
    // pixel 2 is 'b' (intensity 110, range 5), master palette column 110, row aRows[map[5]] = 1.
    EXPECT_EQ(aBmp[54], 0);
    EXPECT_EQ(aBmp[54 + 6], 110); // blue = column
    EXPECT_EQ(aBmp[54 + 7], 16); // green = 16 × row
    EXPECT_EQ(aBmp[54 + 8], 255 - 110); // red

    // The key entry now points at the export.
    CResBitmap* pBack = Get<CResBitmap>("DMDOLLX", TYPE_BMP);
    ASSERT_NE(pBack, nullptr);
    ASSERT_NE(pBack->Demand(), nullptr);
    EXPECT_EQ(pBack->GetBitCount(), 24);
    pBack->Release();
    Dimm().ReleaseResObject(pBack);
    fs::remove_all(sFolder);
}

namespace {

// Root mean square of samples [nFirst, nFirst + nCount).
double Rms(const std::vector<SHORT>& a, size_t nFirst, size_t nCount)
{
    double d = 0;
    for (size_t i = nFirst; i < nFirst + nCount; i++) {
        d += static_cast<double>(a[i]) * a[i];
    }
    return std::sqrt(d / static_cast<double>(nCount));
}

// Rising zero crossings in [nFirst, nFirst + nCount).
int Crossings(const std::vector<SHORT>& a, size_t nFirst, size_t nCount)
{
    int n = 0;
    for (size_t i = nFirst + 1; i < nFirst + nCount; i++) {
        n += a[i - 1] < 0 && a[i] >= 0 ? 1 : 0;
    }
    return n;
}

DWORD ReadFromFile(void* pContext, void* pBuffer, DWORD nBytes)
{
    return static_cast<DWORD>(fread(pBuffer, 1, nBytes, static_cast<FILE*>(pContext)));
}

} // namespace

// Every compressed sound the manifest generates decodes through the resource manager to the
// length and format its generator makes, with the shape that tells the three apart.
TEST_F(CDemoSetTest, EveryCompressedSoundOfTheSetDecodes)
{
    struct Case {
        const char* pszName;
        DWORD nSamples; // mono, 16-bit, 22,050 Hz
    };
    const Case aCases[] = { { "DMCHIME", 13230 }, { "DMHUM", 22050 }, { "DMCHIRP", 8820 } };

    // The manifest lists no other effect: a new one needs a row here.
    std::ifstream f(std::string(TAVREL_SOURCE_DIR) + "/data/demo/dataset.json");
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    std::vector<std::string> aGenerated;
    for (const nlohmann::json& jArchive : j["archives"]) {
        for (const nlohmann::json& jRes : jArchive.value("generated", nlohmann::json::array())) {
            if (jRes.value("generator", "") == "effect") {
                aGenerated.push_back(jRes.value("resource", ""));
            }
        }
    }
    EXPECT_EQ(aGenerated, (std::vector<std::string> { "DMCHIME.WAV", "DMHUM.WAV", "DMCHIRP.WAV" }));

    std::vector<std::vector<SHORT>> aDecoded;
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CResWave* pWave = Get<CResWave>(c.pszName, TYPE_WAV);
        ASSERT_NE(pWave, nullptr);
        ASSERT_NE(pWave->Demand(), nullptr);
        const WAVEFORMATEX* pFormat = pWave->GetWaveFormatEx();
        ASSERT_NE(pFormat, nullptr);
        EXPECT_EQ(pFormat->wFormatTag, 1);
        EXPECT_EQ(pFormat->nChannels, 1);
        EXPECT_EQ(pFormat->nSamplesPerSec, 22050u);
        EXPECT_EQ(pFormat->wBitsPerSample, 16);
        ASSERT_EQ(pWave->GetDataSize(), c.nSamples * 2);
        std::vector<SHORT> aSamples(c.nSamples);
        EXPECT_TRUE(pWave->CopyData(reinterpret_cast<BYTE*>(aSamples.data())));
        pWave->Release();
        Dimm().ReleaseResObject(pWave);
        EXPECT_GT(Rms(aSamples, 0, c.nSamples), 500.0) << "not silent";
        aDecoded.push_back(aSamples);
    }
    ASSERT_EQ(aDecoded.size(), 3u);

    // The chime dies away: its last tenth of a second is far quieter than its first.
    const std::vector<SHORT>& chime = aDecoded[0];
    EXPECT_GT(Rms(chime, 0, 2205), 20 * Rms(chime, chime.size() - 2205, 2205));
    // The hum repeats every 225 samples, across its end too: it loops without a click.
    const std::vector<SHORT>& hum = aDecoded[1];
    for (size_t i = 0; i < hum.size(); i++) {
        ASSERT_EQ(hum[i], hum[(i + 225) % hum.size()]) << i;
    }
    // 98 periods of 98 Hz (the quieter third harmonic adds no crossing); the first rises at 0.
    EXPECT_EQ(Crossings(hum, 0, hum.size()), 97);
    // The chirp rises: its last quarter crosses zero about twice as often as its first (800 to
    // 1,200 Hz, then 2,000 to 2,400 Hz).
    const std::vector<SHORT>& chirp = aDecoded[2];
    const int nFirst = Crossings(chirp, 0, chirp.size() / 4);
    const int nLast = Crossings(chirp, chirp.size() * 3 / 4, chirp.size() / 4);
    EXPECT_NEAR(nFirst, 100, 3);
    EXPECT_NEAR(nLast, 220, 3);
}

TEST_F(CDemoSetTest, ChirpCarriesItsPlaybackSettings)
{
    CResHelper<CResWFX, 5> cWFX;
    cWFX.SetResRef(CResRef("DMCHIRP"), FALSE, FALSE);
    BYTE* pRecord = cWFX.GetWFX();
    ASSERT_NE(pRecord, nullptr);
    DWORD aFields[4];
    memcpy(aFields, pRecord, sizeof(aFields));
    delete[] pRecord;
    EXPECT_EQ(aFields[0], 400u) << "radius";
    EXPECT_EQ(aFields[1], 2u | 4u | 8u) << "flags";
    EXPECT_EQ(aFields[2], 5u) << "pitch variance";
    EXPECT_EQ(aFields[3], 20u) << "volume variance";
}

// The music folder as the player reads it: its list names the demo song, whose two sections end
// through the second one's tag, and each section file decodes to its 16 beats of stereo.
TEST_F(CDemoSetTest, MusicFolderLoadsTheDemoSong)
{
    ASSERT_EQ(MusicInit(nullptr), MUSIC_OK);
    MusicSetDirectory("music", "acm");
    EXPECT_EQ(MusicLoadPlaylistFile("songs.txt", "music"), 1);
    EXPECT_EQ(MusicSongTableText(),
        "0 DMSONG (music/DMSONG.MUS)\n"
        "  A [1]\n"
        "  B [-] tag end\n");

    for (const char* pszSection : { "A", "B" }) {
        SCOPED_TRACE(pszSection);
        const CString sPath = MusicSectionPath("DMSONG", pszSection);
        FILE* pFile = fopen(sPath, "rb");
        ASSERT_NE(pFile, nullptr) << static_cast<LPCSTR>(sPath);
        int nChannels = 0, nRate = 0, nSamples = 0;
        ACMDecoder* pDecoder = ACM_Open(ReadFromFile, pFile, &nChannels, &nRate, &nSamples);
        ASSERT_NE(pDecoder, nullptr);
        EXPECT_EQ(nChannels, 2);
        EXPECT_EQ(nRate, 22050);
        EXPECT_EQ(nSamples, 16 * 22050 / 4 * 2) << "16 beats of 250 ms";
        std::vector<SHORT> aSamples(static_cast<size_t>(nSamples) + 16);
        EXPECT_EQ(ACM_Read(pDecoder, aSamples.data(), static_cast<DWORD>(aSamples.size() * 2)),
            static_cast<DWORD>(nSamples) * 2);
        ACM_Close(pDecoder);
        fclose(pFile);
        aSamples.resize(static_cast<size_t>(nSamples));
        EXPECT_GT(Rms(aSamples, 0, aSamples.size()), 500.0);
        for (size_t i = 0; i + 1 < aSamples.size(); i += 2) {
            ASSERT_EQ(aSamples[i], aSamples[i + 1]) << "the same on both channels, frame " << i / 2;
        }
    }
    MusicShutdown();
}

// The game's application object makes each demo record's kind, and each kind accepts its record.
TEST_F(CDemoSetTest, GameRecordsComeAsTheirKinds)
{
    struct SRecord {
        const char* szName;
        WORD nType;
        bool (*pfnIsKind)(CRes*);
    };
    const SRecord records[] = {
        { "DMSWORD", 1005, [](CRes* p) { return dynamic_cast<CResItem*>(p) != nullptr; } },
        { "MISC07", 1005, [](CRes* p) { return dynamic_cast<CResItem*>(p) != nullptr; } },
        { "DMSPELL", 1006, [](CRes* p) { return dynamic_cast<CResSpell*>(p) != nullptr; } },
        { "DMSTORE", 1014, [](CRes* p) { return dynamic_cast<CResStore*>(p) != nullptr; } },
        { "DMNPC", 1011, [](CRes* p) { return dynamic_cast<CResDLG*>(p) != nullptr; } },
        { "DM0001", 1001, [](CRes* p) { return dynamic_cast<CResWED*>(p) != nullptr; } },
        { "DMEFF", 1016, [](CRes* p) { return dynamic_cast<CResEffect*>(p) != nullptr; } },
        { "DMHERO1", 1022, [](CRes* p) { return dynamic_cast<CResBIO*>(p) != nullptr; } },
    };
    for (const SRecord& r : records) {
        SCOPED_TRACE(r.szName);
        CRes* pRes = Dimm().GetResObject(CResRef(r.szName), r.nType);
        ASSERT_NE(pRes, nullptr);
        EXPECT_TRUE(r.pfnIsKind(pRes));
        EXPECT_NE(pRes->Demand(), nullptr);
        pRes->Release();
        Dimm().ReleaseResObject(pRes);
    }
}

// Every creature's fist slot holds the item FIST (a monk's aside): the set has it, with a melee
// ability within reach, so a creature without a weapon can attack.
TEST_F(CDemoSetTest, TheFistOfUnarmedCreaturesIsAMeleeItem)
{
    CRes* pRes = Dimm().GetResObject(CResRef("FIST"), CResItem::RES_TYPE);
    ASSERT_NE(pRes, nullptr);
    CResItem* pItem = dynamic_cast<CResItem*>(pRes);
    ASSERT_NE(pItem, nullptr);
    ASSERT_NE(pRes->Demand(), nullptr);
    ASSERT_TRUE(pItem->ParseLoaded());
    const CItemAbilityView ability = pItem->GetAbility(0);
    ASSERT_TRUE(static_cast<bool>(ability));
    EXPECT_EQ(ability.GetType(), 1);
    EXPECT_GE(ability.GetRange(), 1);
    pRes->Release();
    Dimm().ReleaseResObject(pRes);
}

// The demo's sample script, compiled by tkpack from its source, reads back into the game's records;
// the game's own compile of the same source, with the set's IDS lists from the resource manager,
// writes the same compiled text.
TEST_F(CDemoSetTest, TheSampleScriptReadsBackAsTheGameCompilesIt)
{
    CAIScript packed(CResRef("DMSAMPLE"));
    EXPECT_EQ(packed.GetBlockCount(), 2);
    BYTE* pPacked = nullptr;
    const LONG nPacked = packed.WriteToBuffer(&pPacked);

    CAIScriptFile compiler;
    compiler.ParseScriptFile(CString((std::string(TAVREL_SOURCE_DIR) + "/data/demo/scripts/dmsample.ais").c_str()));
    EXPECT_STREQ(compiler.GetErrorText(), "");
    BYTE* pOwn = nullptr;
    const LONG nOwn = compiler.GetScript()->WriteToBuffer(&pOwn);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pPacked), nPacked), std::string(reinterpret_cast<char*>(pOwn), nOwn));
    delete[] pPacked;
    delete[] pOwn;
}

// The application's area-reverb query answers from the game object's rule tables: the demo tile
// map's area has a hall; an area the tables do not list, or no game object, has none.
TEST_F(CDemoSetTest, AreaReverbComesFromTheRuleTables)
{
    // The game object Init made, whose rule tables come from the set.
    COmnGame* pGame = s_pApp->m_pObjectGame;
    ASSERT_NE(pGame, nullptr);
    s_pApp->m_pObjectGame = nullptr;
    INT nEnvironment = -1;
    FLOAT fVolume = -1, fDecay = -1, fDamping = -1, fMix = -1;
    EXPECT_FALSE(s_pApp->GetSoundEnvironmentParams(
        CString("DM0001"), &nEnvironment, &fVolume, &fDecay, &fDamping, &fMix));
    s_pApp->m_pObjectGame = pGame;
    ASSERT_TRUE(s_pApp->GetSoundEnvironmentParams(
        CString("DM0001"), &nEnvironment, &fVolume, &fDecay, &fDamping, &fMix));
    EXPECT_EQ(nEnvironment, 10);
    EXPECT_FLOAT_EQ(fVolume, 0.75f);
    EXPECT_FLOAT_EQ(fDecay, 2.5f);
    EXPECT_FLOAT_EQ(fDamping, 0.5f);
    EXPECT_FLOAT_EQ(fMix, 0.5f);
    EXPECT_FALSE(s_pApp->GetSoundEnvironmentParams(
        CString("DMNOAREA"), &nEnvironment, &fVolume, &fDecay, &fDamping, &fMix));
}

// ---- options ----
// The set's Keymap.ini binds the quick save and quick load keys (with CTRL) and every named key of
// the first 48 entries; a spell entry without a key stays 0.
TEST_F(CDemoSetTest, KeymapBindsQuickSaveAndQuickLoad)
{
    ASSERT_TRUE(fs::exists("Keymap.ini"));
    ASSERT_NE(s_pApp->m_pObjectGame, nullptr);
    COmnGame& game = *s_pApp->m_pObjectGame;
    game.LoadKeymap();
    // Plain keys: with the debug keys on, every Ctrl key is a debug chord.
    EXPECT_EQ(game.GetKeymap(28), 'Q');
    EXPECT_EQ(game.GetKeymapFlag(28), 0);
    EXPECT_EQ(game.GetKeymap(23), 'K');
    EXPECT_EQ(game.GetKeymapFlag(23), 0);
    std::map<std::pair<BYTE, BYTE>, SHORT> mapUsed;
    for (SHORT n = 0; n < 48; n++) {
        EXPECT_NE(game.GetKeymap(n), 0) << n;
        auto key = std::make_pair(game.GetKeymap(n), game.GetKeymapFlag(n));
        EXPECT_EQ(mapUsed.count(key), 0u) << "entries " << mapUsed[key] << " and " << n << " share a key";
        mapUsed[key] = n;
    }
    EXPECT_EQ(game.GetKeymap(200), 0);
    // N starts a new game on the start screen: no entry takes it.
    EXPECT_EQ(mapUsed.count(std::make_pair(BYTE('N'), BYTE(0))), 0u);
}

// The configuration tool's files: Keymap.ini names the 72 keys of its keyboard, and Language.txt
// (the tool's texts first, the viewer's section after them) has a text for every function the key
// map lists and for the messages of a failed save and of a missing test program or installer.
TEST_F(CDemoSetTest, TheSetupToolFindsATextForEveryFunction)
{
    ASSERT_TRUE(fs::exists("Language.txt"));
    std::ifstream file("Language.txt", std::ios::binary);
    std::map<std::string, std::string> mapFirst; // lower-case name -> the first line's value
    for (std::string sLine; std::getline(file, sLine);) {
        if (!sLine.empty() && sLine.back() == '\r') {
            sLine.pop_back();
        }
        const size_t nEquals = sLine.find('=');
        if (nEquals == std::string::npos) {
            continue;
        }
        std::string sName = sLine.substr(0, nEquals);
        std::transform(sName.begin(), sName.end(), sName.begin(), ::tolower);
        mapFirst.emplace(sName, sLine.substr(nEquals + 1));
    }
    for (const char* psz : { "fconfig", "msgcannotsave", "hintnovideotest", "hintnoglsetup", "msgassigned" }) {
        EXPECT_FALSE(mapFirst[psz].empty()) << psz;
    }
    static char szNames[65536];
    static char szKeys[65536];
    const DWORD n = GetPrivateProfileSectionNames(szNames, sizeof(szNames), ".\\Keymap.ini");
    int nFunctions = 0;
    for (DWORD i = 0; i < n; i += static_cast<DWORD>(strlen(szNames + i)) + 1) {
        const std::string sSection = szNames + i;
        const DWORD nKeys = GetPrivateProfileString(sSection.c_str(), NULL, "", szKeys, sizeof(szKeys), ".\\Keymap.ini");
        int nCount = 0;
        for (DWORD k = 0; k < nKeys; k += static_cast<DWORD>(strlen(szKeys + k)) + 1) {
            ++nCount;
            if (sSection.rfind("Keymap ", 0) != 0) {
                continue;
            }
            std::string sName = szKeys + k;
            std::transform(sName.begin(), sName.end(), sName.begin(), ::tolower);
            EXPECT_FALSE(mapFirst[sName].empty()) << sSection << ": " << (szKeys + k);
            ++nFunctions;
        }
        if (sSection == "Keyboard") {
            EXPECT_EQ(nCount, 72);
        }
    }
    EXPECT_GT(nFunctions, 48);
    // The viewer still finds its own section.
    char szValue[64];
    GetPrivateProfileString("Character Viewer", "Inventory", "", szValue, sizeof(szValue), ".\\Language.txt");
    EXPECT_STREQ(szValue, "Pack");
}
// ---- end options ----
