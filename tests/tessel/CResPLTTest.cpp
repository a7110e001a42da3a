// Tests of the paper-doll kind: the parse and the pictures that do not parse, and the export as a
// 24-bit bitmap through the master palette, byte for byte, read back through the key entry.
#include "ForkDeathTests.h"
#include "CResPLT.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "CDeathLogFolder.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CKeyTable.h"
#include "CPalette256Fixture.h"
#include "CPltWriter.h"
#include "CResBitmap.h"
#include "afx/CSize.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

const WORD RES_PLT_TYPE_BMP = 1;
const WORD TYPE_PLT = 6;
const char* const EXPORT_DIR = "hd0:\\export\\";

// The 3 x 2 doll: stored rows (10, r0) (20, r1) (30, r9) / (40, r6) (50, r2) (255, r3).
const std::vector<BYTE> DOLL_PIXELS = { 10, 0, 20, 1, 30, 9, 40, 6, 50, 2, 255, 3 };
// The colour rows chosen for the seven ranges.
const BYTE COLOUR_ROWS[7] = { 7, 6, 5, 4, 3, 2, 1 };

std::vector<BYTE> Plt(DWORD w, DWORD h, const std::vector<BYTE>& aPixels)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CPltWriter::Write(w, h, aPixels.data(), out, sError)) << sError;
    return out.Buffer();
}

void PutU16(std::vector<BYTE>& a, WORD v)
{
    a.push_back(static_cast<BYTE>(v));
    a.push_back(static_cast<BYTE>(v >> 8));
}

void ResPLTPutU32(std::vector<BYTE>& a, DWORD v)
{
    PutU16(a, static_cast<WORD>(v));
    PutU16(a, static_cast<WORD>(v >> 16));
}

// The 78 bytes the doll exports to, from the layout of a 24-bit bitmap.
std::vector<BYTE> ExpectedExport()
{
    std::vector<BYTE> a = { 'B', 'M' };
    ResPLTPutU32(a, 78);
    PutU16(a, 0);
    PutU16(a, 0);
    ResPLTPutU32(a, 54);
    for (DWORD v : { 40u, 3u, 2u }) {
        ResPLTPutU32(a, v);
    }
    PutU16(a, 1);
    PutU16(a, 24);
    for (DWORD v : { 0u, 0u, 0u, 0u, 16777216u, 0u }) {
        ResPLTPutU32(a, v);
    }
    const std::vector<BYTE> aRows = {
        0x0A, 0x40, 0xF5, 0x14, 0x10, 0xEB, 0x00, 0x00, 0x00, 0, 0, 0, //
        0x28, 0x50, 0xD7, 0x32, 0x70, 0xCD, 0xFF, 0x20, 0x00, 0, 0, 0, //
    };
    a.insert(a.end(), aRows.begin(), aRows.end());
    return a;
}

} // namespace

class CResPLTTest : public CDimmFixture {
protected:
    // Writes hd0:\override\NAME.EXT, lists it in the key as (name, type) and answers the object.
    CRes* AddLoose(const char* szName, const char* szExtension, WORD nType, const std::vector<BYTE>& aBytes)
    {
        EXPECT_TRUE(WriteFile(std::string("hd0:\\override\\") + szName + "." + szExtension, aBytes));
        Dimm().GetKeyTable()->AddKey(CResRef(szName), nType, KEYTABLE_LOOSE_FILE_ID(0));
        CRes* pRes = Dimm().GetResObject(CResRef(szName), nType);
        EXPECT_NE(pRes, nullptr);
        m_aObjects.push_back(pRes);
        return pRes;
    }
    CResPLT* AddPlt(const char* szName, const std::vector<BYTE>& aBytes)
    {
        CResPLT* pPlt = dynamic_cast<CResPLT*>(AddLoose(szName, "PLT", TYPE_PLT, aBytes));
        EXPECT_NE(pPlt, nullptr);
        return pPlt;
    }
    void AddMasterPalette()
    {
        AddLoose("MPAL256", "BMP", RES_PLT_TYPE_BMP, CPalette256Fixture::MakeBitmap());
    }

    void TearDown() override
    {
        for (CRes* pRes : m_aObjects) {
            Dimm().ReleaseResObject(pRes);
        }
        m_aObjects.clear();
        CDimmFixture::TearDown();
    }

    std::vector<CRes*> m_aObjects;
};

TEST_F(CResPLTTest, ParseReadsTheHeaderAndPointsAtThePixels)
{
    CResPLT* pPlt = AddPlt("DMDOLL", Plt(3, 2, DOLL_PIXELS));
    BYTE* pData = static_cast<BYTE*>(pPlt->Demand());
    ASSERT_NE(pData, nullptr);
    ASSERT_NE(pPlt->m_pHeader, nullptr);
    EXPECT_EQ(pPlt->m_pHeader->nWidth, 3u);
    EXPECT_EQ(pPlt->m_pHeader->nHeight, 2u);
    EXPECT_EQ(pPlt->m_pHeader->nCompressed, 0u);
    EXPECT_EQ(pPlt->m_pPixels, pData + 24);
    EXPECT_EQ(std::vector<BYTE>(pPlt->m_pPixels, pPlt->m_pPixels + 12), DOLL_PIXELS);

    ASSERT_NE(pPlt->Demand(), nullptr);
    pPlt->Release();
    EXPECT_TRUE(pPlt->m_bParsed) << "one demand left";
    pPlt->Release();
    EXPECT_FALSE(pPlt->m_bParsed);
    EXPECT_EQ(pPlt->m_pPixels, nullptr);
    EXPECT_EQ(pPlt->m_pHeader, nullptr);
}

TEST_F(CResPLTTest, PicturesThatDoNotParse)
{
    std::vector<BYTE> aShort = Plt(3, 2, DOLL_PIXELS);
    aShort.pop_back(); // 2 x 3 x 2 + 24 - 1 bytes
    std::vector<BYTE> aWraps = Plt(1, 1, { 0, 0 });
    aWraps.resize(24);
    WriteUint32LE(aWraps.data() + CPltWriter::OFFSET_WIDTH, 65536);
    WriteUint32LE(aWraps.data() + CPltWriter::OFFSET_HEIGHT, 32768); // 2 x w x h wraps to 0 in 32 bits
    std::vector<BYTE> aSignature = Plt(3, 2, DOLL_PIXELS);
    aSignature[0] = 'Q';
    std::vector<BYTE> aVersion = Plt(3, 2, DOLL_PIXELS);
    aVersion[5] = '2';
    const struct {
        const char* szName;
        std::vector<BYTE> aFile;
    } cases[] = {
        { "SHORT", aShort },
        { "WRAPS", aWraps },
        { "SIGNAT", aSignature },
        { "VERSION", aVersion },
        { "HEADER23", std::vector<BYTE>(aSignature.begin(), aSignature.begin() + 23) },
    };
    AddMasterPalette();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CResPLT* pPlt = AddPlt(c.szName, c.aFile);
        EXPECT_EQ(pPlt->Demand(), nullptr);
        EXPECT_FALSE(pPlt->m_bParsed);
        EXPECT_EQ(pPlt->m_pPixels, nullptr);
        EXPECT_FALSE(pPlt->ExportToBitmap(EXPORT_DIR, "DMEXP", COLOUR_ROWS)) << "not parsed";
        pPlt->Release();
    }
}

TEST_F(CResPLTTest, ExportWritesA24BitBitmapThroughTheMasterPaletteAndTheKeyFollows)
{
    std::filesystem::create_directories(HostPath(EXPORT_DIR));
    AddMasterPalette();
    ASSERT_TRUE(Dimm().AddTemporaryKey(EXPORT_DIR, "DMEXP", RES_PLT_TYPE_BMP));
    CResPLT* pPlt = AddPlt("DMDOLL", Plt(3, 2, DOLL_PIXELS));
    ASSERT_NE(pPlt->Demand(), nullptr);

    EXPECT_TRUE(pPlt->ExportToBitmap(EXPORT_DIR, "DMEXP", COLOUR_ROWS));
    pPlt->Release();
    EXPECT_EQ(ReadFile(std::string(EXPORT_DIR) + "DMEXP.BMP"), ExpectedExport());
    // The master palette was given back.
    CRes* pMaster = Dimm().GetResObject("MPAL256", RES_PLT_TYPE_BMP);
    ASSERT_NE(pMaster, nullptr);
    EXPECT_EQ(pMaster->GetDemands(), 0);
    EXPECT_EQ(pMaster->m_nRequests.load(), 0);
    Dimm().ReleaseResObject(pMaster);

    // The key entry points at the folder: the bitmap reads back.
    const int nIndex = Dimm().GetDirectoryIndex(EXPORT_DIR);
    ASSERT_NE(nIndex, DIMM_NOT_IN_DIRECTORY_LIST);
    EXPECT_EQ(Dimm().GetResID("DMEXP", RES_PLT_TYPE_BMP), KEYTABLE_LOOSE_FILE_ID(nIndex));
    CResBitmap* pBitmap = dynamic_cast<CResBitmap*>(Dimm().GetResObject("DMEXP", RES_PLT_TYPE_BMP));
    ASSERT_NE(pBitmap, nullptr);
    ASSERT_NE(pBitmap->Demand(), nullptr);
    EXPECT_EQ(pBitmap->GetBitCount(), 24);
    CSize size;
    pBitmap->GetImageSize(size, FALSE);
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 2);
    // The first stored row is the bottom row.
    RGBQUAD colour = {};
    ASSERT_TRUE(pBitmap->GetPixelColor(0, 1, colour, FALSE));
    EXPECT_EQ(colour.rgbBlue, 0x0A);
    EXPECT_EQ(colour.rgbGreen, 0x40);
    EXPECT_EQ(colour.rgbRed, 0xF5);
    ASSERT_TRUE(pBitmap->GetPixelColor(2, 0, colour, FALSE));
    EXPECT_EQ(colour.rgbBlue, 0xFF);
    EXPECT_EQ(colour.rgbGreen, 0x20);
    EXPECT_EQ(colour.rgbRed, 0x00);
    pBitmap->Release();
    Dimm().ReleaseResObject(pBitmap);
    EXPECT_TRUE(Dimm().RemoveTemporaryKey(EXPORT_DIR, "DMEXP", RES_PLT_TYPE_BMP));
}

// Colour rows outside the master palette (8 rows here) and intensities beyond its width give
// black instead of reading outside the picture.
TEST_F(CResPLTTest, ColourRowsOutsideTheMasterPaletteExportAsBlack)
{
    std::filesystem::create_directories(HostPath(EXPORT_DIR));
    AddMasterPalette();
    ASSERT_TRUE(Dimm().AddTemporaryKey(EXPORT_DIR, "DMEXP", RES_PLT_TYPE_BMP));
    CResPLT* pPlt = AddPlt("DMDOLL", Plt(3, 2, DOLL_PIXELS));
    ASSERT_NE(pPlt->Demand(), nullptr);
    const BYTE aRows[7] = { 8, 255, 5, 9, 3, 2, 200 };
    EXPECT_TRUE(pPlt->ExportToBitmap(EXPORT_DIR, "DMEXP", aRows));
    pPlt->Release();
    const std::vector<BYTE> aFile = ReadFile(std::string(EXPORT_DIR) + "DMEXP.BMP");
    ASSERT_EQ(aFile.size(), 78u);
    // Row 0: r0 -> C[3] = 9 (outside), r1 -> C[6] = 200 (outside), r9; row 1: r6 -> C[2] = 5,
    // r2 -> C[0] = 8 (outside), r3 -> C[5] = 2.
    const std::vector<BYTE> aRowsOut(aFile.begin() + 54, aFile.end());
    EXPECT_EQ(aRowsOut,
        (std::vector<BYTE> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
            0x28, 0x50, 0xD7, 0, 0, 0, 0xFF, 0x20, 0x00, 0, 0, 0 }));
    EXPECT_TRUE(Dimm().RemoveTemporaryKey(EXPORT_DIR, "DMEXP", RES_PLT_TYPE_BMP));
}

using CResPLTDeathTest = CResPLTTest;

TEST_F(CResPLTDeathTest, CompressedPictureAndMissingNamesAreAssertions)
{
    const CForkDeathTests forkDeathTests;
    std::vector<BYTE> aCompressed = Plt(3, 2, DOLL_PIXELS);
    WriteUint32LE(aCompressed.data() + CPltWriter::OFFSET_COMPRESSED, 1);
    const struct {
        const char* szWhat;
        BOOL bCompressed;
        BOOL bMaster;
        const char* szExport; // null: no export
        const char* szExpected;
    } cases[] = {
        { "compressed", TRUE, TRUE, nullptr,
            "Exp: !m_pHeader->nCompressed\n\nMsg: CMPDOLL.PLT file is compressed" },
        { "no master palette", FALSE, FALSE, "DMEXP", "Exp: pMaster != nullptr" },
        { "export name not in the key", FALSE, TRUE, "NOSUCH", "Exp: holder.GetRes() != nullptr" },
        { "empty export name", FALSE, TRUE, "", "Exp: !sFileName.IsEmpty()" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CDeathLogFolder logs("TAVREL_CRESPLT_DEATH_DIR");
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                std::filesystem::create_directories(HostPath(EXPORT_DIR));
                if (c.bMaster) {
                    AddMasterPalette();
                }
                CResPLT* pPlt = AddPlt("CMPDOLL", c.bCompressed ? aCompressed : Plt(3, 2, DOLL_PIXELS));
                if (pPlt->Demand() != nullptr && c.szExport != nullptr) {
                    pPlt->ExportToBitmap(EXPORT_DIR, c.szExport, COLOUR_ROWS);
                }
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("File: CResPLT.cpp"), std::string::npos) << logs.ErrorLog();
            EXPECT_NE(logs.ErrorLog().find(c.szExpected), std::string::npos) << logs.ErrorLog();
        }
    }
}
