// The generation screen's abilities step: the roll within the race and class tables, the bounds it
// leaves for the plus and minus buttons, exceptional strength, the endless-roll guard, and the
// panel's plus/minus, Reroll, Store and Recall buttons.
#include "CScreenCreateChar.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "CCreatureFileHeader.h"
#include "CScreenCreateCharControls.h"
#include "CUIControlLabel.h"
#include "CreateCharIdentityLayout.h"
#include "ErrLogCapture.h"
#include "afx/CSingleLock.h"

#include <gtest/gtest.h>

namespace {

using CreateCharIdentityLayout::ParseTable;

// One race row's bounds and modifier, or a class row's minimum and modifier (nMax unused), the
// same for all six abilities.
struct SRow {
    const char* szLabel;
    int nMin, nMax, nMod;
};

const char* const ABILITY_NAMES[] = { "STR", "DEX", "CON", "INT", "WIS", "CHR" };

// The four tables: every row the same for the six abilities.
void Tables(CRuleTables& rules, const std::vector<SRow>& aRaces, const std::vector<SRow>& aClasses)
{
    std::string sRaceRq = "0\n";
    std::string sRaceAd = "0\n";
    std::string sClasRq = "0\n";
    std::string sClsMod = "0\n";
    for (const char* szName : ABILITY_NAMES) {
        sRaceRq += std::string("MIN_") + szName + " MAX_" + szName + " ";
        sRaceAd += std::string("MOD_") + szName + " ";
        sClasRq += std::string("MIN_") + szName + " ";
        sClsMod += std::string("MOD_") + szName + " ";
    }
    sRaceRq += "\n";
    sRaceAd += "\n";
    sClasRq += "\n";
    sClsMod += "\n";
    for (const SRow& race : aRaces) {
        sRaceRq += race.szLabel;
        sRaceAd += race.szLabel;
        for (int n = 0; n < 6; n++) {
            sRaceRq += " " + std::to_string(race.nMin) + " " + std::to_string(race.nMax);
            sRaceAd += " " + std::to_string(race.nMod);
        }
        sRaceRq += "\n";
        sRaceAd += "\n";
    }
    for (const SRow& cls : aClasses) {
        sClasRq += cls.szLabel;
        sClsMod += cls.szLabel;
        for (int n = 0; n < 6; n++) {
            sClasRq += " " + std::to_string(cls.nMin);
            sClsMod += " " + std::to_string(cls.nMod);
        }
        sClasRq += "\n";
        sClsMod += "\n";
    }
    ParseTable(rules.m_tAbRaceRq, sRaceRq);
    ParseTable(rules.m_tAbRaceAd, sRaceAd);
    ParseTable(rules.m_tAbClasRq, sClasRq);
    ParseTable(rules.m_tAbClsMod, sClsMod);
}

// The rounds of three dice rand() gives after srand(nSeed) with bounds that accept every roll:
// the six scores of the first round that reaches 75, and how many rounds that took.
std::vector<int> ExpectedScores(unsigned nSeed, int& nRounds)
{
    srand(nSeed);
    std::vector<int> aScores(6);
    for (nRounds = 1;; nRounds++) {
        int nTotal = 0;
        for (int& nScore : aScores) {
            nScore = 0;
            for (int n = 0; n < 3; n++) {
                nScore += rand() % 6 + 1;
            }
            nTotal += nScore;
        }
        if (nTotal >= 75) {
            return aScores;
        }
    }
}

class CScreenCreateCharAbilitiesTest : public CreateCharPopupTest {
protected:
    std::vector<int> Scores()
    {
        std::vector<int> aScores;
        for (INT n = 0; n < CScreenCreateChar::NUM_ABILITIES; n++) {
            aScores.push_back(*CScreenCreateChar::GetAbilityByte(Sprite(), n));
        }
        return aScores;
    }
    std::string Label(DWORD nId)
    {
        CUIControlLabel* pLabel = Control<CUIControlLabel>(CScreenCreateChar::PANEL_ABILITIES, nId);
        return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : "no label";
    }
};

TEST_F(CScreenCreateCharAbilitiesTest, RollKeepsTheRaceAndClassBounds)
{
    // A seed whose first round already reaches 75 and one whose first round does not.
    unsigned nSeedFirst = 0;
    unsigned nSeedAgain = 0;
    for (unsigned nSeed = 1; nSeed < 500 && (nSeedFirst == 0 || nSeedAgain == 0); nSeed++) {
        int nRounds = 0;
        ExpectedScores(nSeed, nRounds);
        (nRounds == 1 ? nSeedFirst : nSeedAgain) = nSeed;
    }
    ASSERT_NE(nSeedFirst, 0u);
    ASSERT_NE(nSeedAgain, 0u);

    struct Case {
        const char* szWhat;
        BYTE nRace, nClass;
        SRow race, cls;
        unsigned nSeed; // 0: any
        int nMin, nMax; // the bounds left for each ability
        BOOL bSimulated; // the scores are the simulated rounds'
        int nExtraLow, nExtraHigh; // exceptional strength
    };
    const Case aCases[] = {
        { "all modifiers 0, 3 to 18, first round", 1, 2, { "HUMAN", 3, 18, 0 }, { "FIGHTER", 3, 0 }, nSeedFirst, 3,
            18, TRUE, 1, 100 },
        { "a total below 75 rolls all six again", 1, 1, { "HUMAN", 3, 18, 0 }, { "MAGE", 3, 0 }, nSeedAgain, 3, 18,
            TRUE, 0, 0 },
        // Race minimum 6 + 1 against class minimum 9: the class's.
        { "the class minimum above the adjusted race minimum", 2, 1, { "ELF", 6, 17, 1 }, { "MAGE", 9, 0 }, 7, 9,
            18, FALSE, 0, 0 },
        // Race minimum 8 - 1 against class minimum 4: the race's; the maximum has both modifiers.
        { "the adjusted race minimum above the class minimum", 5, 2, { "HALFLING", 8, 17, -1 },
            { "FIGHTER", 4, 0, 1 }, 11, 7, 17, FALSE, 0, 0 },
        { "a human fighter's exceptional strength", 1, 2, { "HUMAN", 3, 18, 0 }, { "FIGHTER", 3, 0 }, 12, 3, 18,
            FALSE, 1, 100 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Tables(Rules(), { c.race }, { c.cls });
        Identity(c.nRace, c.nClass, CScreenCreateChar::NO_KIT);
        Screen().m_nExtraAbilityPoints = 9;
        srand(c.nSeed);
        Screen().RollAbilities(Sprite());
        EXPECT_EQ(Screen().m_nExtraAbilityPoints, 0);
        const std::vector<int> aScores = Scores();
        int nTotal = 0;
        for (int n = 0; n < 6; n++) {
            EXPECT_EQ(Screen().m_nAbilityMin[n], c.nMin) << ABILITY_NAMES[n];
            EXPECT_EQ(Screen().m_nAbilityMax[n], c.nMax) << ABILITY_NAMES[n];
            EXPECT_GE(aScores[n], c.nMin) << ABILITY_NAMES[n];
            EXPECT_LE(aScores[n], c.nMax) << ABILITY_NAMES[n];
            nTotal += aScores[n];
        }
        EXPECT_GE(nTotal, 75);
        if (c.bSimulated) {
            int nRounds = 0;
            EXPECT_EQ(aScores, ExpectedScores(c.nSeed, nRounds));
            EXPECT_EQ(nRounds, c.nSeed == nSeedFirst ? 1 : nRounds);
            EXPECT_GT(nRounds, c.nSeed == nSeedAgain ? 1 : 0);
        }
        const int nExtra = Sprite()->m_baseStats.m_STRExtraBase;
        EXPECT_GE(nExtra, c.nExtraLow);
        EXPECT_LE(nExtra, c.nExtraHigh);
    }

    // A halfling fighter never gets exceptional strength; a human fighter always does, whatever
    // the strength (shown only at 18).
    Tables(Rules(), { { "HUMAN", 3, 18, 0 }, { "HALFLING", 3, 18, 0 } }, { { "FIGHTER", 3, 0 } });
    BOOL bBelow18 = FALSE;
    for (unsigned nSeed = 1; nSeed <= 40; nSeed++) {
        srand(nSeed);
        Identity(5, 2, CScreenCreateChar::NO_KIT);
        Screen().RollAbilities(Sprite());
        EXPECT_EQ(Sprite()->m_baseStats.m_STRExtraBase, 0) << "halfling, seed " << nSeed;
        Identity(1, 2, CScreenCreateChar::NO_KIT);
        Screen().RollAbilities(Sprite());
        EXPECT_GE(Sprite()->m_baseStats.m_STRExtraBase, 1) << "human, seed " << nSeed;
        bBelow18 = bBelow18 || Sprite()->m_baseStats.m_STRBase < 18;
    }
    EXPECT_TRUE(bBelow18);
}

TEST_F(CScreenCreateCharAbilitiesTest, DiceAndStrengthText)
{
    // RollDie: the sum, less the lowest with bDropLowest; no dice give 0.
    for (unsigned nSeed : { 3u, 17u, 99u }) {
        srand(nSeed);
        int aDice[4];
        int nSum = 0;
        int nLowest = 6;
        for (int& nDie : aDice) {
            nDie = rand() % 6 + 1;
            nSum += nDie;
            nLowest = std::min(nLowest, nDie);
        }
        srand(nSeed);
        EXPECT_EQ(Screen().RollDie(6, 4, TRUE), nSum - nLowest) << "seed " << nSeed;
        srand(nSeed);
        EXPECT_EQ(Screen().RollDie(6, 4, FALSE), nSum) << "seed " << nSeed;
    }
    EXPECT_EQ(Screen().RollDie(6, 0, TRUE), 0);
    EXPECT_EQ(Screen().RollDie(6, 0, FALSE), 0);

    struct {
        BYTE nStrength, nExtra;
        const char* szText;
    } const aTexts[] = { { 12, 55, "12" }, { 18, 100, "18/00" }, { 18, 0, "18" }, { 18, 5, "18/05" }, { 17, 40, "17" } };
    for (const auto& t : aTexts) {
        EXPECT_EQ(std::string(CScreenCreateChar::FormatStrength(t.nStrength, t.nExtra)), t.szText)
            << int(t.nStrength) << "/" << int(t.nExtra);
    }
    // The panel's strength label says the same.
    Tables(Rules(), { { "HUMAN", 3, 18, 0 } }, { { "FIGHTER", 3, 0 } });
    Screen().SummonPopup(CScreenCreateChar::PANEL_ABILITIES, Sprite());
    Sprite()->m_baseStats.m_STRBase = 18;
    Sprite()->m_baseStats.m_STRExtraBase = 100;
    Sprite()->m_baseStats.m_CHRBase = 9;
    Screen().m_nExtraAbilityPoints = 4;
    Screen().UpdatePopupPanel(CScreenCreateChar::PANEL_ABILITIES, Sprite());
    EXPECT_EQ(Label(0x10000003), "18/00");
    EXPECT_EQ(Label(0x10000008), "9");
    EXPECT_EQ(Label(0x10000002), "4");
}

// Tables that admit no roll end the roll with the last one standing and one line in the error
// log naming the race and the class.
TEST_F(CScreenCreateCharAbilitiesTest, TablesThatAdmitNoRollEnd)
{
    struct Case {
        const char* szWhat;
        std::vector<SRow> aRaces, aClasses;
    };
    const Case aCases[] = {
        { "no tables", {}, {} },
        { "a race maximum below the lowest roll", { { "HUMAN", 1, 2, 0 } }, { { "FIGHTER", 1, 0 } } },
        { "maxima whose sum is below 75", { { "HUMAN", 3, 12, 0 } }, { { "FIGHTER", 3, 0 } } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Tables(Rules(), c.aRaces, c.aClasses);
        Identity(1, 2, CScreenCreateChar::NO_KIT);
        ErrLogCapture log;
        srand(5);
        Screen().RollAbilities(Sprite());
        EXPECT_EQ(log.NewLines(), 1);
        const std::string sLine = log.NewText();
        EXPECT_NE(sLine.find("HUMAN"), std::string::npos) << sLine;
        EXPECT_NE(sLine.find("FIGHTER"), std::string::npos) << sLine;
    }
}

// Plus and minus move single points within the bounds and say why at a bound; a press shows the
// row's help with its bounds first; Store keeps the roll and its points and Recall brings them
// back, after any number of rerolls; with nothing kept Recall is disabled and does nothing.
TEST_F(CScreenCreateCharAbilitiesTest, PointsMoveWithinTheBoundsAndStoreRecallRoundTrip)
{
    Tables(Rules(), { { "HUMAN", 5, 17, 0 } }, { { "FIGHTER", 3, 0 } });
    srand(8);
    Screen().SummonPopup(CScreenCreateChar::PANEL_ABILITIES, Sprite());
    ASSERT_EQ(Top(), CScreenCreateChar::PANEL_ABILITIES);
    EXPECT_EQ(Help(4, 29), "");
    struct Case {
        const char* szWhat;
        DWORD nButton; // 16 + 2r raises row r, 17 + 2r lowers it
        BYTE nValue;
        INT nPoints;
        BYTE nValueAfter;
        INT nPointsAfter;
        const char* szHelp; // nullptr: unchanged
    };
    const Case aCases[] = {
        { "raise", 18, 10, 2, 11, 1, nullptr },
        { "raise at the maximum", 18, 17, 2, 17, 2, "At its maximum" },
        { "raise without points: nothing, no message", 18, 10, 0, 10, 0, nullptr },
        { "lower without points", 19, 10, 0, 9, 1, nullptr },
        { "lower at the minimum", 19, 5, 0, 5, 0, "At its minimum" },
        { "raise charisma", 26, 12, 1, 13, 0, nullptr },
        { "lower strength", 17, 12, 1, 11, 2, nullptr },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        const INT nRow = static_cast<INT>(c.nButton - 16) / 2;
        *CScreenCreateChar::GetAbilityByte(Sprite(), nRow) = c.nValue;
        Screen().m_nExtraAbilityPoints = c.nPoints;
        Screen().UpdateHelp(4, 29, static_cast<STRREF>(-1));
        auto* pButton = Control<CUIControlButtonCharGenAbilityPlusMinus>(4, c.nButton);
        ASSERT_NE(pButton, nullptr);
        pButton->OnLButtonPressed();
        EXPECT_EQ(*CScreenCreateChar::GetAbilityByte(Sprite(), nRow), c.nValueAfter);
        EXPECT_EQ(Screen().m_nExtraAbilityPoints, c.nPointsAfter);
        if (c.nPointsAfter != c.nPoints) {
            EXPECT_EQ(Label(0x10000002), std::to_string(c.nPointsAfter)) << "the panel shows the points";
        }
        EXPECT_EQ(Help(4, 29), c.szHelp != nullptr ? c.szHelp : "");
    }
    // The press: the row's help with its bounds, then the point.
    *CScreenCreateChar::GetAbilityByte(Sprite(), 1) = 10;
    Screen().m_nExtraAbilityPoints = 1;
    auto* pDexterity = Control<CUIControlButtonCharGenAbilityPlusMinus>(4, 18);
    ASSERT_NE(pDexterity, nullptr);
    EXPECT_TRUE(pDexterity->OnLButtonDown(150, 75));
    pDexterity->OnLButtonUp(150, 75);
    EXPECT_EQ(Help(4, 29), "Dexterity 5 to 17");
    EXPECT_EQ(*CScreenCreateChar::GetAbilityByte(Sprite(), 1), 11);
    // The row label shows the same help.
    Screen().UpdateHelp(4, 29, static_cast<STRREF>(-1));
    Control<CUIControlButtonCharGenAbilityLabel>(4, 31)->OnLButtonPressed(0, 0);
    EXPECT_EQ(Help(4, 29), "Dexterity 5 to 17");

    // Store, Reroll, Recall.
    auto* pRecall = Control<CUIControlButtonCharGenAbilityRecall>(4, 38);
    ASSERT_NE(pRecall, nullptr);
    Screen().ResetPopupPanel(4, Sprite());
    Screen().UpdatePopupPanel(4, Sprite());
    EXPECT_FALSE(pRecall->m_bEnabled) << "nothing stored after a reset";
    const std::vector<int> aBefore = Scores();
    pRecall->OnLButtonClick(0, 0);
    EXPECT_EQ(Scores(), aBefore) << "recall with nothing stored";

    Screen().m_nExtraAbilityPoints = 3;
    const BYTE nStoredExtra = Sprite()->m_baseStats.m_STRExtraBase;
    Control<CUIControlButtonCharGenAbilityStore>(4, 37)->OnLButtonClick(0, 0);
    EXPECT_TRUE(pRecall->m_bEnabled);
    const std::vector<int> aStored = Scores();
    for (int n = 0; n < 3; n++) {
        Control<CUIControlButtonCharGenAbilityReroll>(4, 2)->OnLButtonClick(0, 0);
    }
    EXPECT_EQ(Screen().m_nExtraAbilityPoints, 0) << "a reroll starts without points";
    pRecall->OnLButtonClick(0, 0);
    EXPECT_EQ(Scores(), aStored);
    EXPECT_EQ(Sprite()->m_baseStats.m_STRExtraBase, nStoredExtra);
    EXPECT_EQ(Screen().m_nExtraAbilityPoints, 3);

    // Kept bytes of 0xFF are skipped; a negative count keeps the points.
    Screen().StoreAbilities(255, 255, 255, 255, 255, 255, 255, 6);
    EXPECT_FALSE(Screen().IsStoredAbilitiesEmpty());
    Screen().m_nExtraAbilityPoints = 1;
    pRecall->OnLButtonClick(0, 0);
    EXPECT_EQ(Scores(), aStored);
    EXPECT_EQ(Screen().m_nExtraAbilityPoints, 6);
    Screen().StoreAbilities(14, 0, 255, 255, 255, 255, 255, -1);
    pRecall->OnLButtonClick(0, 0);
    EXPECT_EQ(Sprite()->m_baseStats.m_STRBase, 14);
    EXPECT_EQ(Screen().m_nExtraAbilityPoints, 6);
}

// The main thread draws the abilities popup while the game loop presses plus and minus, the row
// labels, Reroll, Store and Recall: every value the drawing reads (labels, help, the buttons'
// states) is written under the render lock.
TEST_F(CScreenCreateCharAbilitiesTest, DrawnWhileThePointsMove)
{
    Tables(Rules(), { { "HUMAN", 3, 18, 0 } }, { { "FIGHTER", 3, 0 } });
    srand(21);
    {
        CSingleLock lock(&Screen().GetRenderLock(), TRUE);
        Screen().SummonPopup(CScreenCreateChar::PANEL_ABILITIES, Sprite());
    }
    const int nFrames = WhileDrawn([this] {
        for (int n = 0; n < 40; n++) {
            Screen().m_nExtraAbilityPoints = 2;
            for (DWORD nButton = 16; nButton <= 27; nButton++) {
                auto* pButton = Control<CUIControlButtonCharGenAbilityPlusMinus>(4, nButton);
                pButton->OnLButtonDown(0, 0);
                pButton->OnLButtonUp(0, 0);
                RequestFrame();
            }
            Control<CUIControlButtonCharGenAbilityLabel>(4, 30 + n % 6)->OnLButtonPressed(0, 0);
            Control<CUIControlButtonCharGenAbilityStore>(4, 37)->OnLButtonClick(0, 0);
            Control<CUIControlButtonCharGenAbilityReroll>(4, 2)->OnLButtonClick(0, 0);
            Control<CUIControlButtonCharGenAbilityRecall>(4, 38)->OnLButtonClick(0, 0);
            RequestFrame();
        }
    });
    EXPECT_GT(nFrames, 0);
    int nTotal = 0;
    for (INT n = 0; n < CScreenCreateChar::NUM_ABILITIES; n++) {
        nTotal += *CScreenCreateChar::GetAbilityByte(Sprite(), n);
    }
    EXPECT_GE(nTotal + Screen().m_nExtraAbilityPoints, 75) << "the recalled roll and its points";
}

} // namespace
