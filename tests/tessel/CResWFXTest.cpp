// Tests of the sound-effect record kind and the WFX holder's record copy: whole, short and
// too-short records, the empty holder, the demand given back, and the game's type mapped to the
// kind by the content test application.
#include "CResWFX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CContentFixture.h"
#include "CContentTestTessel.h"
#include "CDimm.h"
#include "CResHelper.h"
#include "CWfxWriter.h"
#include "stream/CWriteStream.h"

namespace {

constexpr WORD TYPE_WFX = 5;

// The header and a record of nSize bytes (0x10, 0x11, ...), as a file of 8 + nSize bytes.
std::vector<BYTE> WfxFile(DWORD nSize)
{
    std::vector<BYTE> a = { 'W', 'F', 'X', ' ', 'V', '1', '.', '0' };
    for (DWORD i = 0; i < nSize; i++) {
        a.push_back(static_cast<BYTE>(0x10 + i));
    }
    return a;
}

} // namespace

class CResWFXTest : public CContentFixture {
};

TEST_F(CResWFXTest, GetWfxCopiesTheRecord)
{
    // A whole file from the writer: four fields, then zeros.
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CWfxWriter::Write(7, 0x0E, 300, 40, out, sError)) << sError;
    ASSERT_EQ(out.Size(), 264u);
    std::vector<BYTE> aWhole = out.Buffer();
    aWhole[263] = 0x99; // the record's last byte is copied too
    AddLoose("WHOLE.WFX", aWhole);
    // A file with bytes past the record: only 256 are copied.
    AddLoose("LONGER.WFX", WfxFile(300));
    // 20 bytes: 12 bytes of record, the rest zeros.
    AddLoose("SHORT.WFX", WfxFile(12));
    // Just the header: a record of zeros.
    AddLoose("HEADER.WFX", WfxFile(0));
    // 7 bytes: no header, no record.
    std::vector<BYTE> aTiny = WfxFile(0);
    aTiny.resize(7);
    AddLoose("TINY.WFX", aTiny);
    ASSERT_TRUE(StartContent());

    const struct {
        const char* szName;
        std::vector<BYTE> aFile;
        BOOL bCopy;
    } cases[] = {
        { "WHOLE", aWhole, TRUE },
        { "LONGER", WfxFile(300), TRUE },
        { "SHORT", WfxFile(12), TRUE },
        { "HEADER", WfxFile(0), TRUE },
        { "TINY", aTiny, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CResHelper<CResWFX, TYPE_WFX> holder;
        holder.SetResRef(CResRef(c.szName), FALSE, FALSE);
        ASSERT_NE(holder.GetRes(), nullptr);
        std::unique_ptr<BYTE[]> pRecord(holder.GetWFX());
        EXPECT_EQ(pRecord != nullptr, c.bCopy);
        EXPECT_EQ(holder.GetRes()->GetDemands(), 0) << "the demand is given back";
        EXPECT_FALSE(holder.GetRes()->m_bParsed);
        if (pRecord == nullptr) {
            continue;
        }
        for (DWORD i = 0; i < CResWFX::RECORD_SIZE; i++) {
            const BYTE nExpected = 8 + i < c.aFile.size() ? c.aFile[8 + i] : 0;
            ASSERT_EQ(pRecord[i], nExpected) << "record byte " << i;
        }
    }
}

TEST_F(CResWFXTest, EmptyHolderAndUnparsedRecordGiveNothing)
{
    AddLoose("ONE.WFX", WfxFile(256));
    ASSERT_TRUE(StartContent());
    CResHelper<CResWFX, TYPE_WFX> empty;
    EXPECT_EQ(empty.GetWFX(), nullptr);
    // A name without a resource leaves the holder empty.
    empty.SetResRef(CResRef("NOSUCH"), FALSE, FALSE);
    EXPECT_EQ(empty.GetWFX(), nullptr);

    CResHelper<CResWFX, TYPE_WFX> holder;
    holder.SetResRef(CResRef("ONE"), FALSE, FALSE);
    CResWFX* pWfx = holder.GetRes();
    ASSERT_NE(pWfx, nullptr);
    BYTE aRecord[CResWFX::RECORD_SIZE];
    EXPECT_FALSE(pWfx->CopyRecord(aRecord)) << "not demanded";
    const BYTE* pData = static_cast<const BYTE*>(pWfx->Demand());
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pWfx->m_pRecord, pData + 8);
    EXPECT_TRUE(pWfx->CopyRecord(aRecord));
    EXPECT_EQ(aRecord[0], 0x10);
    pWfx->Release();
    EXPECT_EQ(pWfx->m_pRecord, nullptr);
}

TEST_F(CResWFXTest, GameTypeIsARecordThroughTheContentApplication)
{
    AddLoose("SPARK.VVC", WfxFile(256));
    ASSERT_TRUE(StartContent());
    CRes* pRes = Dimm().GetResObject(CResRef("SPARK"), CContentTestTessel::TYPE_VVC);
    ASSERT_NE(pRes, nullptr);
    CResWFX* pWfx = dynamic_cast<CResWFX*>(pRes);
    ASSERT_NE(pWfx, nullptr);
    ASSERT_NE(pWfx->Demand(), nullptr);
    EXPECT_EQ(pWfx->m_nRecordSize, CResWFX::RECORD_SIZE);
    pWfx->Release();
    Dimm().ReleaseResObject(pRes);
}
