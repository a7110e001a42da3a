// CVefWriter: a visual effect's file written field by field and read back; each value the game
// cannot use refused with a message naming the field; files whose lists reach beyond their end
// refused by the reader; the demo's spark effect as its recipe gives it.
#include "CVefWriter.h"
#include "CRecordRecipe.h"
#include "TestSourcePaths.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

CVefWriter::SComponent VefComponent(
    LONG nStart, LONG nKind, const char* szName, LONG nPeriod = 0, DWORD nFlags = 0)
{
    CVefWriter::SComponent c;
    c.start = nStart;
    c.kind = nKind;
    c.name = szName;
    c.repeatPeriod = nPeriod;
    c.flags = nFlags;
    return c;
}

TEST(CVefWriterTest, FieldsLandAtTheirOffsetsAndReadBack)
{
    CVefWriter::SVef vef;
    vef.first = { VefComponent(0, CVefWriter::KIND_CELL, "ZZCELL", 0, CVefWriter::FLAG_CONTINUOUS),
        VefComponent(12, CVefWriter::KIND_SOUND, "ZZTONE", 7) };
    vef.first[1].unnamed = 0xA1B2C3D4u;
    vef.second = { VefComponent(40, CVefWriter::KIND_EFFECT, "ZZNESTED", 45) };
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CVefWriter::Write(vef, a, sError)) << sError;
    ASSERT_EQ(a.size(), CVefWriter::HEADER_SIZE + 3u * CVefWriter::COMPONENT_SIZE);
    EXPECT_EQ(std::memcmp(a.data(), "VEF V1.0", 8), 0);
    // The lists: the first after the header, the second after the first.
    EXPECT_EQ(ReadUint32LE(&a[0x08]), 0x38u);
    EXPECT_EQ(ReadUint32LE(&a[0x0C]), 2u);
    EXPECT_EQ(ReadUint32LE(&a[0x10]), 0x38u + 2u * 224u);
    EXPECT_EQ(ReadUint32LE(&a[0x14]), 1u);
    // The settings words, as a new visual effect has them.
    const DWORD aSettings[8] = { 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 2 };
    for (int n = 0; n < 8; n++) {
        EXPECT_EQ(ReadUint32LE(&a[0x18 + 4 * n]), aSettings[n]) << n;
    }
    struct SField {
        size_t nOffset;
        DWORD nValue;
    };
    const size_t n0 = 0x38, n1 = 0x38 + 224, n2 = 0x38 + 448;
    const SField fields[] = { { n0 + 0x00, 0 }, { n0 + 0x08, 0 }, { n0 + 0x0C, 1 }, { n0 + 0x18, 1 },
        { n1 + 0x00, 12 }, { n1 + 0x04, 0xA1B2C3D4u }, { n1 + 0x08, 7 }, { n1 + 0x0C, 0 }, { n1 + 0x18, 0 },
        { n2 + 0x00, 40 }, { n2 + 0x08, 45 }, { n2 + 0x0C, 2 } };
    for (const SField& f : fields) {
        EXPECT_EQ(ReadUint32LE(&a[f.nOffset]), f.nValue) << std::hex << f.nOffset;
    }
    EXPECT_EQ(std::memcmp(&a[n0 + 0x10], "ZZCELL\0\0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[n1 + 0x10], "ZZTONE\0\0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[n2 + 0x10], "ZZNESTED", 8), 0);
    for (size_t nRecord : { n0, n1, n2 }) {
        EXPECT_EQ(std::count(a.begin() + static_cast<long>(nRecord) + 0x1C,
                      a.begin() + static_cast<long>(nRecord) + 224, 0),
            224 - 0x1C)
            << "the words after the flags stay zero";
    }

    CVefWriter::SVef back;
    ASSERT_TRUE(CVefWriter::Read(a.data(), a.size(), back, sError)) << sError;
    ASSERT_EQ(back.first.size(), 2u);
    ASSERT_EQ(back.second.size(), 1u);
    const CVefWriter::SComponent* aWritten[] = { &vef.first[0], &vef.first[1], &vef.second[0] };
    const CVefWriter::SComponent* aRead[] = { &back.first[0], &back.first[1], &back.second[0] };
    for (int n = 0; n < 3; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(aRead[n]->start, aWritten[n]->start);
        EXPECT_EQ(aRead[n]->unnamed, aWritten[n]->unnamed);
        EXPECT_EQ(aRead[n]->repeatPeriod, aWritten[n]->repeatPeriod);
        EXPECT_EQ(aRead[n]->kind, aWritten[n]->kind);
        EXPECT_EQ(aRead[n]->name, aWritten[n]->name);
        EXPECT_EQ(aRead[n]->flags, aWritten[n]->flags);
    }

    // No components: both lists point at the end of the header, which is the end of the file.
    ASSERT_TRUE(CVefWriter::Write(CVefWriter::SVef(), a, sError)) << sError;
    ASSERT_EQ(a.size(), 0x38u);
    EXPECT_EQ(ReadUint32LE(&a[0x08]), 0x38u);
    EXPECT_EQ(ReadUint32LE(&a[0x0C]), 0u);
    EXPECT_EQ(ReadUint32LE(&a[0x10]), 0x38u);
    ASSERT_TRUE(CVefWriter::Read(a.data(), a.size(), back, sError)) << sError;
    EXPECT_TRUE(back.first.empty());
    EXPECT_TRUE(back.second.empty());
}

// Each value the game cannot use is refused, and the message names the list, the component and
// the field.
TEST(CVefWriterTest, BadComponentsAreRefusedByField)
{
    struct SCase {
        CVefWriter::SComponent c;
        BOOL bSecond;
        const char* szField;
    };
    CVefWriter::SComponent longName = VefComponent(0, 1, "ZZTOOLONG");
    CVefWriter::SComponent spaced = VefComponent(0, 1, "ZZ CELL");
    const SCase cases[] = {
        { VefComponent(-1, 1, "ZZCELL"), FALSE, "first[1].start" },
        { VefComponent(0, 1, "ZZCELL", -5), TRUE, "second[1].repeatPeriod" },
        { VefComponent(0, 3, "ZZCELL"), FALSE, "first[1].kind" },
        { VefComponent(0, -1, "ZZCELL"), FALSE, "first[1].kind" },
        { VefComponent(0, 1, ""), FALSE, "first[1].name" },
        { longName, FALSE, "first[1].name" },
        { spaced, TRUE, "second[1].name" },
        { VefComponent(0, 1, "ZZCELL", 0, 2), FALSE, "first[1].flags" },
        { VefComponent(0, 0, "ZZTONE", 0, 1), FALSE, "first[1].flags" },
        { VefComponent(0, 2, "ZZNESTED", 0, 1), TRUE, "second[1].flags" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szField);
        CVefWriter::SVef vef;
        std::vector<CVefWriter::SComponent>& list = c.bSecond ? vef.second : vef.first;
        list = { VefComponent(0, 1, "ZZGOOD"), c.c };
        std::vector<BYTE> a;
        std::string sError;
        EXPECT_FALSE(CVefWriter::Write(vef, a, sError));
        EXPECT_NE(sError.find(c.szField), std::string::npos) << sError;
        EXPECT_TRUE(a.empty());
    }
}

// The reader refuses short files, a wrong signature and lists that reach beyond the end of the
// file, offsets and counts taken in 64 bits.
TEST(CVefWriterTest, TheReaderRefusesListsOutsideTheFile)
{
    CVefWriter::SVef vef;
    vef.first = { VefComponent(0, 1, "ZZCELL") };
    std::vector<BYTE> aGood;
    std::string sError;
    ASSERT_TRUE(CVefWriter::Write(vef, aGood, sError)) << sError;
    struct SCase {
        const char* szWhat;
        size_t nOffset; // a DWORD to change, or the new size when nValue is ~0
        DWORD nValue;
    };
    const SCase cases[] = {
        { "first list one record too many", 0x0C, 2 },
        { "first list offset past the end", 0x08, 0x38 + 224 + 1 },
        { "first list offset and count wrapping in 32 bits", 0x0C, 0x80000000u },
        { "second list offset past the end", 0x10, 0xFFFFFFF0u },
        { "second list one record", 0x14, 1 },
        { "a component kind the writer refuses", 0x38 + 0x0C, 7 },
        { "shorter than the header", 0x37, ~0u },
        { "a wrong signature", 0x00, 0x20474556u },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        std::vector<BYTE> a = aGood;
        if (c.nValue == ~0u) {
            a.resize(c.nOffset);
        } else {
            WriteUint32LE(&a[c.nOffset], c.nValue);
        }
        CVefWriter::SVef back;
        sError.clear();
        EXPECT_FALSE(CVefWriter::Read(a.data(), a.size(), back, sError));
        EXPECT_FALSE(sError.empty());
        EXPECT_TRUE(back.first.empty());
    }
}

// The demo's spark effect DMSPARKE from its recipe: the spark cell at update 0, the chime at 10
// and the spark cell again as a nested effect at 30, every 45 updates; all in the first list.
TEST(CVefWriterTest, TheDemoSparkEffectHasItsThreeComponents)
{
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/records/dmsparke.json", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::vector<BYTE> aRecipe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1020, aRecipe, a, sError)) << sError;
    CVefWriter::SVef vef;
    ASSERT_TRUE(CVefWriter::Read(a.data(), a.size(), vef, sError)) << sError;
    ASSERT_EQ(vef.first.size(), 3u);
    EXPECT_TRUE(vef.second.empty());
    struct SExpected {
        LONG nStart;
        LONG nPeriod;
        LONG nKind;
        const char* szName;
    };
    const SExpected expected[] = { { 0, 0, CVefWriter::KIND_CELL, "DMSPARKV" },
        { 10, 0, CVefWriter::KIND_SOUND, "DMCHIME" }, { 30, 45, CVefWriter::KIND_EFFECT, "DMSPARKV" } };
    for (size_t n = 0; n < 3; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(vef.first[n].start, expected[n].nStart);
        EXPECT_EQ(vef.first[n].repeatPeriod, expected[n].nPeriod);
        EXPECT_EQ(vef.first[n].kind, expected[n].nKind);
        EXPECT_EQ(vef.first[n].name, expected[n].szName);
        EXPECT_EQ(vef.first[n].flags, 0u);
    }
}

} // namespace
