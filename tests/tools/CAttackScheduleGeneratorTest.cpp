// The attack schedules of the demo set: for every number of attacks and every delay row, one
// decision per attack in order, each followed by its wind-up, swing, strike and swing's end, and
// the round's end on the last pass; the bitmap holds the phases as its pixel values, delay 0 on top.
#include "CAttackScheduleGenerator.h"
#include "CBitmapWriter.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using G = CAttackScheduleGenerator;

TEST(CAttackScheduleGeneratorTest, EveryRowHoldsOneSlotPerAttackInOrderAndEndsTheRound)
{
    for (DWORD nAttacks = 1; nAttacks <= G::MAX_ATTACKS; nAttacks++) {
        std::vector<BYTE> a;
        std::string sError;
        ASSERT_TRUE(G::Schedule(nAttacks, a, sError)) << sError;
        ASSERT_EQ(a.size(), size_t(G::COLUMNS) * G::ROWS);
        for (DWORD nDelay = 0; nDelay < G::ROWS; nDelay++) {
            SCOPED_TRACE("attacks " + std::to_string(nAttacks) + ", delay " + std::to_string(nDelay));
            const BYTE* pRow = &a[size_t(nDelay) * G::COLUMNS];
            std::vector<DWORD> aDecisions;
            DWORD nRoundOver = 0;
            DWORD nRoundOvers = 0;
            for (DWORD t = 0; t < G::COLUMNS; t++) {
                const BYTE v = pRow[t];
                // Phases 2 to 5 are never written, nor anything above the round's end.
                EXPECT_TRUE(v <= G::PHASE_HOLD || (v >= G::PHASE_WIND_UP && v <= G::PHASE_ROUND_OVER)) << t;
                if (v >= G::PHASE_FIRST_DECISION && v < G::PHASE_ROUND_OVER) {
                    EXPECT_EQ(v, G::PHASE_FIRST_DECISION + aDecisions.size())
                        << "decisions in order, at " << t;
                    aDecisions.push_back(t);
                }
                if (v == G::PHASE_ROUND_OVER) {
                    nRoundOver = t;
                    nRoundOvers++;
                }
            }
            ASSERT_EQ(aDecisions.size(), nAttacks);
            EXPECT_EQ(aDecisions[0], nDelay) << "the delay puts off the first attack";
            EXPECT_EQ(nRoundOvers, 1u);
            EXPECT_EQ(nRoundOver, G::ROUND_OVER_AT);
            size_t nStrikes = 0;
            for (DWORD t = 0; t < G::COLUMNS; t++) {
                nStrikes += pRow[t] == G::PHASE_STRIKE ? 1 : 0;
            }
            EXPECT_EQ(nStrikes, nAttacks);
            for (size_t n = 0; n < aDecisions.size(); n++) {
                const DWORD s = aDecisions[n];
                EXPECT_EQ(pRow[s + G::WIND_UP_AFTER], G::PHASE_WIND_UP);
                EXPECT_EQ(pRow[s + G::SWING_AFTER], G::PHASE_SWING);
                EXPECT_EQ(pRow[s + G::STRIKE_AFTER], G::PHASE_STRIKE);
                EXPECT_EQ(pRow[s + G::SWING_OVER_AFTER], G::PHASE_SWING_OVER);
                // Between the decision and the strike nothing resets the swing.
                for (DWORD t = s + 1; t < s + G::STRIKE_AFTER; t++) {
                    EXPECT_NE(pRow[t], G::PHASE_READY) << t;
                }
                // The next slot starts after this one's swing is over, before the round's end.
                const DWORD nNext = n + 1 < aDecisions.size() ? aDecisions[n + 1] : G::ROUND_OVER_AT;
                EXPECT_GT(nNext, s + G::SWING_OVER_AFTER);
            }
        }
    }
}

TEST(CAttackScheduleGeneratorTest, TheBitmapHoldsThePhasesWithTheFirstDelayOnTop)
{
    std::vector<BYTE> aPhases;
    std::vector<BYTE> aFile;
    std::string sError;
    ASSERT_TRUE(G::Schedule(3, aPhases, sError)) << sError;
    ASSERT_TRUE(G::Make(3, aFile, sError)) << sError;
    const BYTE* p = aFile.data();
    ASSERT_GE(aFile.size(), 54u);
    EXPECT_EQ(ReadUint32LE(p + CBitmapWriter::OFFSET_WIDTH), G::COLUMNS);
    EXPECT_EQ(static_cast<LONG>(ReadUint32LE(p + CBitmapWriter::OFFSET_HEIGHT)), static_cast<LONG>(G::ROWS));
    EXPECT_EQ(ReadUint16LE(p + CBitmapWriter::OFFSET_BITS), 8u);
    const DWORD nPixels = ReadUint32LE(p + CBitmapWriter::OFFSET_PIXELS);
    const DWORD nRowBytes = CBitmapWriter::RowBytes(G::COLUMNS, 8);
    ASSERT_EQ(aFile.size(), size_t(nPixels) + size_t(nRowBytes) * G::ROWS);
    // The file's rows run bottom up.
    for (DWORD y = 0; y < G::ROWS; y++) {
        for (DWORD x = 0; x < G::COLUMNS; x++) {
            ASSERT_EQ(p[nPixels + (G::ROWS - 1 - y) * nRowBytes + x], aPhases[size_t(y) * G::COLUMNS + x])
                << x << ", " << y;
        }
    }
}

TEST(CAttackScheduleGeneratorTest, AttackCountsOutsideOneToFiveAreRefused)
{
    for (DWORD nAttacks : { 0u, 6u, 255u }) {
        std::vector<BYTE> a;
        std::string sError;
        EXPECT_FALSE(G::Make(nAttacks, a, sError)) << nAttacks;
        EXPECT_NE(sError.find("1 to 5"), std::string::npos) << sError;
    }
}

} // namespace
