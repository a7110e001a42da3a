// Tests of the key file reader's refusal record: every refused form answers its offset and reason,
// a missing file answers offset 0, and a later good key clears the record.
#include "CKeyFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKeyFixture.h"
#include "CResRef.h"
#include "TempDir.h"

namespace {

// One reader object goes through every case, so each refused View has to replace the record left
// by the one before. The reasons matter as much as the offsets, since the version and the too
// short file are both refused at offset 4.
TEST(CKeyFileTest, GetRefusalAnswersOffsetAndReasonOfEachRefusedForm)
{
    struct SCase {
        CKeyFixture::KeyDamage eDamage;
        DWORD nOffset;
        const char* szReason;
    };
    // The offsets of the small damaged key: one archive entry at 24, its name at 36.
    const SCase cases[] = {
        { CKeyFixture::BAD_SIGNATURE, 0, "the signature is not \"KEY \"" },
        { CKeyFixture::BAD_VERSION, 4, "the version is not \"V1  \"" },
        { CKeyFixture::NO_ENTRIES, 8, "it lists neither archives nor resources" },
        { CKeyFixture::HUGE_RESOURCE_COUNT, 12, "the resource entries do not fit the file" },
        { CKeyFixture::OFFSETS_REVERSED, 20, "the resource entries start before the archive entries" },
        { CKeyFixture::NAME_OFFSET_OUTSIDE, 28, "an archive name lies outside the archive block" },
        { CKeyFixture::UNTERMINATED_NAME, 36,
            "an archive name has no terminating zero inside the archive block" },
    };
    CKeyFile key;
    // Neither 99 nor "x" is a value of an empty record, so the checks below pass only if
    // GetRefusal writes both outputs even when it answers FALSE.
    DWORD nOffset = 99;
    CString sReason("x");
    EXPECT_FALSE(key.GetRefusal(nOffset, sReason)) << "nothing read yet";
    EXPECT_EQ(nOffset, 0u);
    EXPECT_TRUE(sReason.IsEmpty());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szReason);
        const std::vector<BYTE> aKey = CKeyFixture::DamagedKey(c.eDamage);
        ASSERT_FALSE(key.View(aKey.data(), static_cast<DWORD>(aKey.size()), "Tessel.key"));
        ASSERT_TRUE(key.GetRefusal(nOffset, sReason));
        EXPECT_EQ(nOffset, c.nOffset);
        EXPECT_STREQ(static_cast<LPCTSTR>(sReason), c.szReason);
    }
    // The four bytes are a correct signature, so the refusal comes from the length alone. The
    // offset is 4, the place where the data ends.
    const BYTE aShort[] = { 'K', 'E', 'Y', ' ' };
    ASSERT_FALSE(key.View(aShort, sizeof(aShort), "Tessel.key"));
    ASSERT_TRUE(key.GetRefusal(nOffset, sReason));
    EXPECT_EQ(nOffset, 4u);
    EXPECT_STREQ(static_cast<LPCTSTR>(sReason), "the file is shorter than its 24-byte header");

    // A good key clears the record.
    const std::vector<BYTE> aGood = CKeyFixture::DamagedKey(CKeyFixture::NO_DAMAGE);
    ASSERT_TRUE(key.View(aGood.data(), static_cast<DWORD>(aGood.size()), "Tessel.key"));
    EXPECT_FALSE(key.GetRefusal(nOffset, sReason));
    EXPECT_EQ(nOffset, 0u);
    EXPECT_TRUE(sReason.IsEmpty());
}

TEST(CKeyFileTest, LoadKeepsTheRefusalOfAFileThatDoesNotOpenAndReadsAGoodOne)
{
    TempDir dir;
    CKeyFile key;
    // Starting at 7 shows that the 0 for a file that does not open is really written.
    DWORD nOffset = 7;
    CString sReason;
    EXPECT_FALSE(key.Load((dir / "none.key").c_str()));
    ASSERT_TRUE(key.GetRefusal(nOffset, sReason));
    EXPECT_EQ(nOffset, 0u);
    EXPECT_STREQ(static_cast<LPCTSTR>(sReason), "the file does not open");

    CKeyFixture fixture;
    ASSERT_EQ(fixture.AddArchive("data\\A.bif", 100, 0x001), 0u);
    // The name goes in with lower case letters and is compared in upper case below, so the test
    // also covers the handling of case on the way from key to CResRef.
    ASSERT_TRUE(fixture.AddResource("spwi101", 1006, 3));
    const std::vector<BYTE> aKey = fixture.Build();
    dir.WriteFile("good.key", std::string(aKey.begin(), aKey.end()));
    // The same reader that just refused a missing file loads this one, so a successful Load has to
    // clear the record as a successful View does.
    ASSERT_TRUE(key.Load((dir / "good.key").c_str()));
    EXPECT_FALSE(key.GetRefusal(nOffset, sReason));
    ASSERT_EQ(key.GetResCount(), 1u);
    CResRef name;
    WORD nType = 0;
    DWORD nLocator = 0;
    key.GetResEntry(0, name, nType, nLocator);
    EXPECT_TRUE(name == "SPWI101");
    EXPECT_EQ(nType, 1006);
    EXPECT_EQ(nLocator, 3u);
}

} // namespace
