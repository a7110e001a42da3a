// Tests of the resource object and its holder: the compressed variant (inflated once per load,
// its two assertions, plain bytes left alone, the allocated total following the inflated buffer),
// the base factory and its stand-in kinds, objects without key entry, SetID, the writes, and the
// holder's requests and users.
#include "ForkDeathTests.h"
#include "CRes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CBiffFile.h"
#include "CDimm.h"
#include "CDeathLogFolder.h"
#include "CDimmFixture.h"
#include "CKeyTableEntry.h"
#include "CResCell.h"
#include "CResCompressed.h"
#include "CResHelper.h"
#include "CResMosaic.h"
#include "CResTile.h"
#include "CTestRes.h"
#include "TempDir.h"
#include "TsLog.h"

namespace {

// Builds small compressed and plain resources as loose files and drives them, together with
// archive files, through the manager that Dimm() returns. BeforeStart writes the loose files, then
// each test takes an object, demands and releases its bytes, and compares the counters, flags and
// list pointers with what it expects. Demands, requests and users are counted separately, so a
// test gives back what it took of each before it ends. The failing cases run in a child process,
// because the expected result there is an abort. The last tests repeat the work through a holder,
// which takes and returns users and requests by itself.
const DWORD INFLATED_SIZE = 5000;

// Appends the value low byte first, whatever the byte order of the host. INFLATED_SIZE, 5,000 or
// 0x1388, becomes 88 13 00 00.
void PutU32(std::vector<BYTE>& a, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
}

// The 5,000 plain bytes of the good compressed resource: "BAM V1  " then a pattern.
std::vector<BYTE> PlainBam()
{
    std::vector<BYTE> a(INFLATED_SIZE);
    memcpy(a.data(), "BAM V1  ", 8);
    // Adding i / 251 keeps the pattern from repeating every 256 bytes, so a block copied to the
    // wrong place shows up. Byte 44 is 308 & 0xFF = 52, while byte 300, 256 further on, is (2100 +
    // 1) & 0xFF = 53.
    for (DWORD i = 8; i < INFLATED_SIZE; i++) {
        a[i] = static_cast<BYTE>((i * 7 + i / 251) & 0xFF);
    }
    return a;
}

std::vector<BYTE> Deflate(const std::vector<BYTE>& aPlain)
{
    // compress2 reads nOut as the room available and writes back the length used, so the buffer
    // starts at zlib's upper bound and is cut down afterwards.
    uLongf nOut = compressBound(static_cast<uLong>(aPlain.size()));
    std::vector<BYTE> aOut(nOut);
    // An EXPECT, since the fatal ASSERT macros can only be used in functions that return void.
    EXPECT_EQ(compress2(aOut.data(), &nOut, aPlain.data(), static_cast<uLong>(aPlain.size()), 9), Z_OK);
    aOut.resize(nOut);
    return aOut;
}

// "BAMC" "V1  ", the header's size, then the stream.
std::vector<BYTE> CompressedVariant(DWORD nHeaderSize, const std::vector<BYTE>& aStream)
{
    std::vector<BYTE> a = { 'B', 'A', 'M', 'C', 'V', '1', ' ', ' ' };
    // The size is taken from the caller and not from the stream, so that a test can write a header
    // that disagrees with its data. The stream then starts at byte 12.
    PutU32(a, nHeaderSize);
    a.insert(a.end(), aStream.begin(), aStream.end());
    return a;
}


} // namespace

class CResTest : public CDimmFixture {
protected:
    // The compressed-variant resources of the tests, written into the override folder before the
    // key is read (the scan lists them as NAME/1000 and NAME/1012).
    void BeforeStart() override
    {
        // One valid stream serves three files, which differ only in the size their headers
        // announce: the true 5,000, 5,001 and 0xFFFFFFFF.
        const std::vector<BYTE> aStream = Deflate(PlainBam());
        ASSERT_TRUE(WriteFile("hd0:\\override\\COMPGOOD.BAM", CompressedVariant(INFLATED_SIZE, aStream)));
        ASSERT_TRUE(WriteFile("hd0:\\override\\COMPMISM.BAM", CompressedVariant(INFLATED_SIZE + 1, aStream)));
        ASSERT_TRUE(WriteFile("hd0:\\override\\COMPFFFF.BAM", CompressedVariant(0xFFFFFFFF, aStream)));
        // Deflate expands by roughly 1,000 to 1 at best, so 20 bytes could give some 20,000 bytes
        // and never the 10,000,000 announced.
        ASSERT_TRUE(WriteFile(
            "hd0:\\override\\COMPHUGE.BAM", CompressedVariant(10000000, std::vector<BYTE>(20, 0x5A))));
        // The file stops after the two low bytes of the size 5,000 (88 13), two bytes short of the
        // 12-byte header.
        ASSERT_TRUE(WriteFile("hd0:\\override\\COMPSHRT.BAM",
            std::vector<BYTE> { 'B', 'A', 'M', 'C', 'V', '1', ' ', ' ', 0x88, 0x13 }));
        // The 'C' is the third and last byte here. In the signature it is the fourth, which this
        // file does not have.
        ASSERT_TRUE(WriteFile("hd0:\\override\\THREE.BAM", std::vector<BYTE> { 'X', 'Y', 'C' }));
        // This has the shape of a compressed file, with 'C' as fourth byte and a size of 100, but
        // is stored as a 2DA. Only the kind of the resource can tell that it must not be inflated.
        std::vector<BYTE> aXyzc = { 'X', 'Y', 'Z', 'C', 'V', '1', ' ', ' ' };
        PutU32(aXyzc, 100);
        aXyzc.insert(aXyzc.end(), 12, 0x77);
        ASSERT_TRUE(WriteFile("hd0:\\override\\XYZC.2DA", aXyzc));
    }

    CKeyTableEntry* Entry(const char* szName, WORD nType)
    {
        return Dimm().GetKeyTable()->FindKey(szName, nType);
    }
    // Gives -1 when the key has no such entry, so that a missing name cannot pass for an entry
    // with 0 users.
    int Users(const char* szName, WORD nType)
    {
        CKeyTableEntry* pEntry = Entry(szName, nType);
        return pEntry != nullptr ? pEntry->m_nUsers : -1;
    }
    static std::vector<BYTE> Bytes(const void* p, DWORD n)
    {
        const BYTE* pb = static_cast<const BYTE*>(p);
        return std::vector<BYTE>(pb, pb + n);
    }
    // The searched text ends at "Line: ", before the number, so moving code within CRes.cpp does
    // not break the tests. The expression is compared character by character and must be changed
    // here if the assertion's wording changes.
    static void ExpectAssertion(const std::string& sErr, const char* szExpression)
    {
        EXPECT_NE(sErr.find("ASSERTION FAILED!\nFile: CRes.cpp\nLine: "), std::string::npos) << sErr;
        EXPECT_NE(
            sErr.find(std::string("\n\nExp: ") + szExpression + "\n\nMsg: no msg.\n"), std::string::npos)
            << sErr;
    }
};

// ---- the compressed variant ----------------------------------------------------------------------

TEST_F(CResTest, CompressedVariantIsInflatedOncePerLoad)
{
    CRes* pRes = Dimm().GetResObject("COMPGOOD", TYPE_BAM);
    ASSERT_NE(pRes, nullptr);
    ASSERT_TRUE(pRes->m_bCompressible);
    // Taken before the first demand. Later checks compare differences from this value, so whatever
    // else is already allocated does not matter.
    const DWORD nAllocated = Dimm().m_nResMemoryAllocated;
    // Inflations are counted by the buffers the decoder allocates.
    const DWORD nInflations = ResInflateAllocCount();

    BYTE* pFirst = static_cast<BYTE*>(pRes->Demand());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Bytes(pFirst, INFLATED_SIZE), PlainBam());
    EXPECT_EQ(pRes->m_nResSizeActual, INFLATED_SIZE);
    EXPECT_EQ(pRes->m_pData, pFirst);
    EXPECT_EQ(ResInflateAllocCount() - nInflations, 1u);
    // The allocated total counts the inflated buffer (size + 1), not the bytes read.
    EXPECT_EQ(Dimm().m_nResMemoryAllocated - nAllocated, INFLATED_SIZE + 1);

    // The first demand is still held, so this must return the same buffer. Inflating again would
    // move the bytes under the first caller's pointer.
    void* pSecond = pRes->Demand();
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(pRes->m_nResSizeActual, INFLATED_SIZE);
    EXPECT_EQ(ResInflateAllocCount() - nInflations, 1u);

    // Two demands need two releases. The freed flag is checked after the second, when the bytes
    // are no longer in use but still cached.
    pRes->Release();
    pRes->Release();
    EXPECT_NE(pRes->m_dwFlags & CRES_FREED, 0u);
    // Discards the cached bytes. Without this the third demand could be answered from the cache
    // and would not show a second inflation.
    pRes->Dump(FALSE);
    EXPECT_EQ(pRes->m_pData, nullptr);
    EXPECT_EQ(pRes->m_nResSizeActual, 0u);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated, nAllocated);

    BYTE* pThird = static_cast<BYTE*>(pRes->Demand());
    ASSERT_NE(pThird, nullptr);
    EXPECT_EQ(Bytes(pThird, INFLATED_SIZE), PlainBam());
    EXPECT_EQ(ResInflateAllocCount() - nInflations, 2u);
    pRes->Release();
    Dimm().ReleaseResObject(pRes);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated, nAllocated);
}

TEST_F(CResTest, PlainBytesAreReturnedUntouched)
{
    const struct {
        const char* szName;
        WORD nType;
        BOOL bCompressible;
        const char* szFile;
    } cases[] = {
        { "THREE", TYPE_BAM, TRUE, "hd0:\\override\\THREE.BAM" }, // fewer than 4 bytes
        { "XYZC", TYPE_2DA, FALSE, "hd0:\\override\\XYZC.2DA" }, // 'C' in a kind without compression
        { "SWORD01", TYPE_ITM, FALSE, "hd0:\\override\\sword01.itm" },
    };
    // The file itself is the expected value: same size, same bytes and no inflation counted. THREE
    // is of a compressible kind but too short for a signature, while XYZC has the 'C' but not the
    // kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const std::vector<BYTE> aFile = ReadFile(c.szFile);
        CRes* pRes = Dimm().GetResObject(c.szName, c.nType);
        ASSERT_NE(pRes, nullptr);
        EXPECT_EQ(pRes->m_bCompressible, c.bCompressible);
        const DWORD nInflations = ResInflateAllocCount();
        void* pData = pRes->Demand();
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(pRes->m_nResSizeActual, aFile.size());
        EXPECT_EQ(Bytes(pData, pRes->m_nResSizeActual), aFile);
        EXPECT_EQ(ResInflateAllocCount(), nInflations);
        pRes->Release();
        Dimm().ReleaseResObject(pRes);
    }
}

using CResDeathTest = CResTest;

// The alias gives the suite a name ending in DeathTest, which googletest runs ahead of other
// suites, while the fixture stays the same.
TEST_F(CResDeathTest, BrokenCompressedVariantsAreAssertions)
{
    const CForkDeathTests forkDeathTests;
    const struct {
        const char* szName;
        const char* szExpression;
    } cases[] = {
        // The stream inflates to 5,000 bytes, the header says 5,001.
        { "COMPMISM", "err == Z_OK && nSizeNew-1 == nResSizeActual" },
        // The size + 1 buffer would wrap: refused before any allocation.
        { "COMPFFFF", "pDataNew!=NULL && nSizeNew > 0" },
        // 10,000,000 bytes cannot come out of a 20-byte stream: refused before any allocation.
        { "COMPHUGE", "pDataNew!=NULL && nSizeNew > 0" },
        // 10 bytes: a 'C' signature without the whole header (read no further than the data).
        { "COMPSHRT", "err == Z_OK && nSizeNew-1 == nResSizeActual" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CDeathLogFolder logs("TAVREL_CRES_DEATH_DIR");
        // The statement runs in a child process that must die of SIGABRT. The empty pattern
        // accepts any stderr output; the assertion's text is checked afterwards through the error
        // log. If Demand returns, the child leaves with _exit(0), which is no signal, and the case
        // fails.
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                CRes* pRes = Dimm().GetResObject(c.szName, TYPE_BAM);
                if (pRes != nullptr) {
                    pRes->Demand();
                }
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            ExpectAssertion(logs.ErrorLog(), c.szExpression);
        }
    }
}

// ---- kinds and objects -------------------------------------------------------------------------------

TEST_F(CResTest, BaseFactoryMakesTheStandInKinds)
{
    const struct {
        WORD nType;
        BOOL bCompressible;
        int nFixedSize;
        int nFixedOffset;
        WORD nOwnType; // GetType without key entry
    } cases[] = {
        { 1000, TRUE, -1, 0, 0xFFFF }, // sprite cells
        { 1004, TRUE, -1, 0, 0xFFFF }, // mosaics
        { 1003, FALSE, 5120, 24, 1003 }, // tiles
        { 1, FALSE, -1, 0, 0xFFFF }, // the other base types: plain resources
        { 4, FALSE, -1, 0, 0xFFFF }, { 5, FALSE, -1, 0, 0xFFFF }, { 6, FALSE, -1, 0, 0xFFFF },
        { 1100, FALSE, -1, 0, 0xFFFF },
        { 1012, FALSE, -1, 0, 0xFFFF }, // a type the base library does not know
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        // The qualified call bypasses virtual dispatch, so the base factory answers even where the
        // test application overrides it. The caller owns the object returned.
        std::unique_ptr<CRes> pRes(Tessel().CTessel::AllocResObject(c.nType));
        ASSERT_NE(pRes, nullptr);
        // Each cast is compared with its type number, so a plain type such as 1012 must fail all
        // three casts as well as be created.
        EXPECT_EQ(dynamic_cast<CResCell*>(pRes.get()) != nullptr, c.nType == 1000);
        EXPECT_EQ(dynamic_cast<CResMosaic*>(pRes.get()) != nullptr, c.nType == 1004);
        EXPECT_EQ(dynamic_cast<CResTile*>(pRes.get()) != nullptr, c.nType == 1003);
        EXPECT_EQ(pRes->m_bCompressible, c.bCompressible);
        EXPECT_EQ(pRes->GetFixedSize(), c.nFixedSize);
        EXPECT_EQ(pRes->GetFixedOffset(), c.nFixedOffset);
        EXPECT_EQ(pRes->GetType(), c.nOwnType);
        EXPECT_FALSE(pRes->IsTemporary());
        EXPECT_TRUE(pRes->GetResRef().IsEmpty());
        EXPECT_EQ(pRes->GetID(), 0u);
        EXPECT_EQ(pRes->m_pData, nullptr);
        EXPECT_EQ(pRes->m_dwFlags.load(), 0u);
    }
    // The tile answers its own tile set's name.
    CResTile tile(0xFFF00001);
    // Set in lower case and compared in upper case, so the match must not depend on case.
    tile.m_resRef = "tileset1";
    EXPECT_TRUE(tile.GetResRef() == "TILESET1");
    EXPECT_EQ(tile.GetID(), 0xFFF00001u);
}

TEST_F(CResTest, ObjectWithoutKeyAnswersTheEmptyNameAndNoType)
{
    CRes res(0x00000005);
    EXPECT_EQ(res.GetType(), 0xFFFF);
    EXPECT_TRUE(res.GetResRef().IsEmpty());
    EXPECT_EQ(res.GetID(), 5u);
    // The copies of the key entry count only while an entry is bound.
    res.m_resRefKey = "FILE05";
    res.m_nTypeKey = TYPE_2DA;
    EXPECT_EQ(res.GetType(), 0xFFFF);
    EXPECT_TRUE(res.GetResRef().IsEmpty());

    CRes* pKeyed = Dimm().GetResObject("file05", TYPE_2DA);
    ASSERT_NE(pKeyed, nullptr);
    EXPECT_EQ(pKeyed->GetType(), TYPE_2DA);
    EXPECT_TRUE(pKeyed->GetResRef() == "FILE05");
    EXPECT_EQ(pKeyed->GetID(), static_cast<DWORD>(FILE_1000));
    Dimm().ReleaseResObject(pKeyed);
}

TEST_F(CResTest, SetIdDumpsTheBytesOfAnObjectWithALocator)
{
    CRes* pRes = Dimm().GetResObject(Archive1Name(FILE_600), TYPE_2DA);
    ASSERT_NE(pRes, nullptr);
    const DWORD nAllocated = Dimm().m_nResMemoryAllocated;
    ASSERT_NE(pRes->Demand(), nullptr);
    pRes->Release();
    // The premise of the test: released bytes are still in memory on the freed list. If SetID left
    // them there, the next demand could return FILE_600's bytes under FILE_1000's locator.
    ASSERT_EQ(pRes->m_pList, &Dimm().m_lstFreed);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated - nAllocated, Archive1Size(FILE_600));

    pRes->SetID(FILE_1000);
    EXPECT_EQ(pRes->GetID(), static_cast<DWORD>(FILE_1000));
    EXPECT_EQ(pRes->m_pData, nullptr);
    EXPECT_EQ(pRes->m_pList, nullptr);
    EXPECT_EQ(pRes->m_dwFlags & (CRES_LOADED | CRES_FREED), 0u);
    EXPECT_EQ(Dimm().m_nResMemoryAllocated, nAllocated);
    // The next demand reads through the new locator.
    void* pData = pRes->Demand();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(IsArchive1Data(FILE_1000, pData, Archive1Size(FILE_1000)));
    pRes->Release();
    Dimm().ReleaseResObject(pRes);
}

TEST_F(CResTest, DumpWithReleaseDropsRequestsAndWithoutRequeues)
{
    CRes* pRes = Dimm().GetResObject(Archive1Name(FILE_600), TYPE_2DA);
    ASSERT_NE(pRes, nullptr);
    // One request and one demand are now open together, which lets the two dumps show that they
    // treat the counts differently.
    pRes->Request();
    ASSERT_NE(pRes->Demand(), nullptr);
    pRes->Dump(FALSE);
    EXPECT_EQ(pRes->m_pData, nullptr);
    EXPECT_EQ(pRes->m_nResSizeActual, 0u);
    EXPECT_EQ(pRes->m_nRequests.load(), 1);
    EXPECT_EQ(pRes->m_pList, &Dimm().m_lstRequestedLow);
    pRes->Dump(TRUE);
    EXPECT_EQ(pRes->m_nRequests.load(), 0);
    EXPECT_EQ(pRes->m_pList, nullptr);
    EXPECT_EQ(pRes->GetDemands(), 1); // a dump never changes the demands of a listed resource
    // The dump has already dropped the request, so the count must stay at 0 and not fall to -1.
    pRes->CancelRequest(); // finds no request
    EXPECT_EQ(pRes->m_nRequests.load(), 0);
    // The demand taken at the start is still open after both dumps and has to be given back before
    // the object is.
    pRes->Release();
    Dimm().ReleaseResObject(pRes);
    EXPECT_EQ(Dimm().m_pBiffs[ARCHIVE_ARCHIVE1]->m_nUsers, 0u);
}

TEST_F(CResTest, WritesGoThroughTheManager)
{
    CRes* pRes = Dimm().GetResObject(Archive1Name(FILE_1000), TYPE_2DA);
    ASSERT_NE(pRes, nullptr);
    ASSERT_TRUE(pRes->WriteToFile("hd0:\\override\\", "hello", 5));
    EXPECT_EQ(ReadFile("hd0:\\override\\FILE05.2DA"), (std::vector<BYTE> { 'h', 'e', 'l', 'l', 'o' }));
    // The write turns the archive file into a loose one: the locator keeps the low bits of
    // FILE_1000 and gains 0xFFF00000. The object's own ID must follow, or it would go on reading
    // the archive.
    EXPECT_EQ(Dimm().GetResID("FILE05", TYPE_2DA), 0xFFF00000u | FILE_1000);
    EXPECT_EQ(pRes->GetID(), 0xFFF00000u | FILE_1000);

    ASSERT_TRUE(WriteFile("hd0:\\saved\\keep.txt", "keep"));
    ASSERT_TRUE(pRes->WriteToDirectory("hd0:\\saved\\"));
    // Getting "hello" and not the archive's bytes shows that the copy was read through the new
    // locator.
    EXPECT_EQ(ReadFile("hd0:\\saved\\FILE05.2DA"), (std::vector<BYTE> { 'h', 'e', 'l', 'l', 'o' }));
    EXPECT_EQ(pRes->GetDemands(), 0);
    Dimm().ReleaseResObject(pRes);
}

// ---- the holder ------------------------------------------------------------------------------------

using CHolder2da = CResHelper<CRes, CDimmFixture::TYPE_2DA>;

TEST_F(CResTest, HolderRequestsOnceAndGivesBackWhenRepointed)
{
    const char* szA = Archive1Name(FILE_1000);
    const char* szB = Archive1Name(FILE_600);
    CTestRes::ResetCounters();
    {
        CHolder2da holder;
        holder.SetResRef(szA, TRUE, FALSE);
        holder.SetResRef(szA, TRUE, FALSE); // the name held: nothing
        CRes* pA = holder.GetRes();
        ASSERT_NE(pA, nullptr);
        EXPECT_EQ(pA->m_nRequests.load(), 1);
        EXPECT_EQ(Users(szA, TYPE_2DA), 1);
        EXPECT_TRUE(holder.m_bRequested);

        // Repointing gives A back completely: its request is cancelled and its only user goes,
        // which destroys the object. B is taken without a request, so the manager's total falls to
        // 0.
        holder.SetResRef(szB, FALSE, FALSE);
        EXPECT_EQ(Users(szA, TYPE_2DA), 0);
        EXPECT_EQ(Entry(szA, TYPE_2DA)->m_pRes, nullptr);
        EXPECT_EQ(CTestRes::s_nDestroyed, 1);
        EXPECT_EQ(Dimm().GetNumRequests(), 0);
        EXPECT_FALSE(holder.m_bRequested);
        ASSERT_NE(holder.GetRes(), nullptr);
        EXPECT_EQ(holder.GetRes()->m_nRequests.load(), 0);
        EXPECT_TRUE(holder.GetResRef() == szB);
        // The size is answered without loading anything, as the demand count of 0 on the next line
        // confirms.
        EXPECT_EQ(holder.GetDataSize(), Archive1Size(FILE_600));
        EXPECT_EQ(holder.GetRes()->GetDemands(), 0);
    }
    // The holder went without cancelling anything: B had no request.
    EXPECT_EQ(CTestRes::s_nDestroyed, 2);
    EXPECT_EQ(Users(szB, TYPE_2DA), 0);
    EXPECT_EQ(Dimm().m_pBiffs[ARCHIVE_ARCHIVE1]->m_nUsers, 0u);
}

TEST_F(CResTest, EmptyHoldersTouchNothing)
{
    const char* szA = Archive1Name(FILE_1000);
    CRes* pA = Dimm().GetResObject(szA, TYPE_2DA);
    ASSERT_NE(pA, nullptr);
    // A serves as a witness with one user and one request. Empty holders that wrongly released or
    // cancelled something could disturb these counts.
    pA->Request();
    CTestRes::ResetCounters();
    {
        CHolder2da empty;
        CHolder2da emptyName;
        emptyName.SetResRef("", TRUE, TRUE);
        CHolder2da missing("NOSUCH");
        EXPECT_EQ(empty.GetRes(), nullptr);
        EXPECT_EQ(emptyName.GetRes(), nullptr);
        EXPECT_EQ(missing.GetRes(), nullptr);
        // A name that is not found is not kept, so the holder looks as if it had never been set.
        EXPECT_TRUE(missing.GetResRef().IsEmpty());
        EXPECT_EQ(empty.GetData(), nullptr);
        EXPECT_EQ(empty.GetDataSize(), 0u);
        // Must do nothing, since there is no resource whose demand could be given back.
        empty.ReleaseData();
    }
    EXPECT_EQ(Users(szA, TYPE_2DA), 1);
    EXPECT_EQ(pA->m_nRequests.load(), 1);
    EXPECT_EQ(pA->GetDemands(), 0);
    EXPECT_EQ(CTestRes::s_nDestroyed, 0);
    pA->CancelRequest();
    Dimm().ReleaseResObject(pA);
}

TEST_F(CResTest, HolderDataAreTheCallersDemands)
{
    CHolder2da holder(Archive1Name(FILE_600));
    ASSERT_NE(holder.GetRes(), nullptr);
    // Constructed from a name alone, the holder has already made its request, unlike the SetResRef
    // calls above that pass FALSE.
    EXPECT_TRUE(holder.m_bRequested);
    void* pData = holder.GetData();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(IsArchive1Data(FILE_600, pData, Archive1Size(FILE_600)));
    EXPECT_EQ(holder.GetRes()->GetDemands(), 1);
    holder.ReleaseData();
    EXPECT_EQ(holder.GetRes()->GetDemands(), 0);
    // Still requested: the bytes stay on the serviced list.
    EXPECT_EQ(holder.GetRes()->m_pList, &Dimm().m_lstServicedLow);
}
