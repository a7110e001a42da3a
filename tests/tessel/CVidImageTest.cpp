// Tests of the image base: the colour record's defaults and setters, the translucency table's
// values and its lifetime (it follows the count of live images), and images built and destroyed
// on several threads while another blends through the table.
#include "CVidImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

BYTE TableEntry(const BYTE* pTable, DWORD a, DWORD b, DWORD i)
{
    return pTable[(a << 11) + (b << 5) + i];
}

class CVidImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No image may outlive a test: the table's lifetime is read from the count.
        ASSERT_EQ(CVidImage::m_nInstances.load(), 0);
        ASSERT_EQ(CVidImage::m_pTransTable.load(), nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(CVidImage::m_nInstances.load(), 0);
        EXPECT_EQ(CVidImage::m_pTransTable.load(), nullptr);
    }
};

TEST_F(CVidImageTest, ConstructionGivesTheColourRecordDefaults)
{
    CVidImage image;
    EXPECT_EQ(image.m_cPalette.m_nType, CVidPalette::TYPE_RESOURCE);
    EXPECT_EQ(image.GetTintColor(), 0xFFFFFFu);
    EXPECT_EQ(image.GetLightenColor(), 0u);
    EXPECT_EQ(image.GetAddColor(), 0x080808u);
    for (int n = 0; n < CVIDIMG_NUM_RANGES; n++) {
        EXPECT_EQ(image.m_pRangeTint[n], nullptr);
        EXPECT_EQ(image.m_pRangeLighten[n], nullptr);
        EXPECT_EQ(image.m_pRangeAdd[n], nullptr);
        EXPECT_EQ(image.m_nRangeTintPeriod[n], 0);
        EXPECT_EQ(image.m_nRangeLightenPeriod[n], 0);
        EXPECT_EQ(image.m_nRangeAddPeriod[n], 0);
    }
    EXPECT_EQ(image.m_nLuminousRanges, 0);
}

TEST_F(CVidImageTest, TranslucencyTableHoldsTheWeightedMix)
{
    CVidImage image;
    const BYTE* pTable = CVidImage::m_pTransTable.load();
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(TableEntry(pTable, 63, 0, 31), 61);
    EXPECT_EQ(TableEntry(pTable, 0, 63, 0), 63);
    for (DWORD a = 0; a < 64; a++) {
        for (DWORD b = 0; b < 64; b++) {
            ASSERT_EQ(TableEntry(pTable, a, b, 16), (a + b) >> 1) << "a " << a << " b " << b;
            ASSERT_EQ(TableEntry(pTable, a, b, 0), b) << "a " << a << " b " << b;
            for (DWORD i = 0; i < 32; i++) {
                ASSERT_EQ(TableEntry(pTable, a, b, i), (a * 2 * i + b * (64 - 2 * i)) >> 6)
                    << "a " << a << " b " << b << " i " << i;
            }
        }
    }
}

TEST_F(CVidImageTest, TableLivesFromTheFirstImageToTheLast)
{
    auto pFirst = std::make_unique<CVidImage>();
    EXPECT_EQ(CVidImage::m_nInstances.load(), 1);
    BYTE* pTable = CVidImage::m_pTransTable.load();
    ASSERT_NE(pTable, nullptr);

    auto pSecond = std::make_unique<CVidImage>();
    EXPECT_EQ(CVidImage::m_nInstances.load(), 2);
    EXPECT_EQ(CVidImage::m_pTransTable.load(), pTable) << "a second image keeps the table";
    // Asking again (as a translucent writer does when it finds none) keeps it too.
    EXPECT_TRUE(CVidImage::InitTransTable());
    EXPECT_EQ(CVidImage::m_pTransTable.load(), pTable);

    pFirst.reset();
    EXPECT_EQ(CVidImage::m_nInstances.load(), 1);
    EXPECT_EQ(CVidImage::m_pTransTable.load(), pTable) << "an image still lives";
    pSecond.reset();
    EXPECT_EQ(CVidImage::m_nInstances.load(), 0);
    EXPECT_EQ(CVidImage::m_pTransTable.load(), nullptr) << "the last image frees the table";

    CVidImage third;
    EXPECT_EQ(CVidImage::m_nInstances.load(), 1);
    ASSERT_NE(CVidImage::m_pTransTable.load(), nullptr) << "the next image builds it again";
    EXPECT_EQ(TableEntry(CVidImage::m_pTransTable.load(), 63, 0, 31), 61);
}

TEST_F(CVidImageTest, LightenAdjustmentStaysWithinAByte)
{
    CVidImage image;
    image.SetLightenColor(RGB(10, 10, 10));
    image.AdjustLightenColor(-20, 0, 300);
    EXPECT_EQ(image.GetLightenColor(), RGB(0, 10, 255));
    image.AdjustLightenColor(-32768, 32767, -1);
    EXPECT_EQ(image.GetLightenColor(), RGB(0, 255, 254));
    // The top byte is not a channel: it does not survive the adjustment.
    image.SetLightenColor(0xFF000000u | RGB(1, 2, 3));
    image.AdjustLightenColor(1, 1, 1);
    EXPECT_EQ(image.GetLightenColor(), RGB(2, 3, 4));
}

TEST_F(CVidImageTest, AddColourTakesTheLowByteOfEachArgument)
{
    CVidImage image;
    image.SetAddColor(511, 2, 3);
    EXPECT_EQ(image.GetAddColor(), RGB(255, 2, 3));
    image.SetAddColor(-1, 256, 0x1234);
    EXPECT_EQ(image.GetAddColor(), RGB(255, 0, 0x34));
    EXPECT_EQ(image.GetAddColor() >> 24, 0u);
}

// Images are built and destroyed on two threads while a third, holding an image of its own part
// of the time, blends through the translucency table, so the count passes through 0 with the
// table being freed and built again while other threads construct. Every thread checks, while its
// own image lives, that the table is there and holds the mix. Meaningful under ThreadSanitizer:
// the count, the table pointer and the table's bytes are shared across the threads.
TEST(CVidImageThreadTest, ImagesBuiltAndDestroyedWhileAThirdBlends)
{
    ASSERT_EQ(CVidImage::m_nInstances.load(), 0);
    std::atomic<int> nFaults { 0 };
    std::atomic<bool> bStop { false };

    const auto builder = [&nFaults](int nRounds) {
        for (int n = 0; n < nRounds; n++) {
            std::vector<std::unique_ptr<CVidImage>> aImages;
            for (int k = 0; k <= n % 3; k++) {
                aImages.push_back(std::make_unique<CVidImage>());
                const BYTE* pTable = CVidImage::m_pTransTable.load();
                if (pTable == nullptr || TableEntry(pTable, 63, 0, 31) != 61) {
                    nFaults++;
                }
            }
        }
    };
    const auto blender = [&nFaults, &bStop]() {
        DWORD nSum = 0;
        int nRound = 0;
        // At least one round, however late this thread starts.
        do {
            CVidImage image;
            const BYTE* pTable = CVidImage::m_pTransTable.load();
            if (pTable == nullptr) {
                nFaults++;
                continue;
            }
            // A 16-bit translucent pixel mix: 5-6-5 fields of a background and a frame colour.
            for (DWORD i = 0; i < 32; i++) {
                const DWORD d = (nRound + i) & 31;
                const DWORD c = (nRound * 7 + i) & 63;
                const BYTE r = TableEntry(pTable, d, c & 31, i);
                const BYTE g = TableEntry(pTable, c, d, i);
                if (r != ((d * 2 * i + (c & 31) * (64 - 2 * i)) >> 6)
                    || g != ((c * 2 * i + d * (64 - 2 * i)) >> 6)) {
                    nFaults++;
                }
                nSum += r + g;
            }
            nRound++;
        } while (!bStop.load());
        EXPECT_GT(nSum, 0u);
    };

    std::thread third(blender);
    std::thread first(builder, 300);
    std::thread second(builder, 300);
    first.join();
    second.join();
    bStop = true;
    third.join();

    EXPECT_EQ(nFaults.load(), 0);
    EXPECT_EQ(CVidImage::m_nInstances.load(), 0);
    EXPECT_EQ(CVidImage::m_pTransTable.load(), nullptr);
}

} // namespace
