// The opcodes that reach the player: effect texts by the effect-text level, movies that the key
// table or the movie-sound table knows, the shake's amounts and length, the spell book's selection
// mode (not in a cut scene, waiting while the book is open) and the area map's timed mode.
#include <memory>
#include <string>

#include "C2DArray.h"
#include "CGameArea.h"
#include "CGameEffect_Screen.h"
#include "CKeyTable.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageScreenShake.h"
#include "CRuleTables.h"
#include "CScreenWizSpell.h"
#include "CTavrelProjector.h"
#include "EffectStatesBed.h"

namespace {

class CGameEffectScreenTest : public EffectStatesBed { };

// Each row sets the effect-text level before effect 139 is given, then reads the queued text
// messages. The table changes one condition at a time: 62 and 54 differ only in the bit of value
// 8, and the last row keeps the good level but passes -1 as the text.
TEST_F(CGameEffectScreenTest, DisplayStringByTheEffectTextLevel)
{
    struct Row {
        const char* szCase;
        LONG nText;
        DWORD nLevel;
        BOOL bShown;
    };
    const Row rows[] = {
        { "level 62 shows the line", 1234, 62, TRUE },
        { "level 54 (no bit 8) does not", 1234, 54, FALSE },
        { "text -1 shows nothing", -1, 62, FALSE },
    };
    const DWORD nLevelBefore = Game().m_cOptions.m_nEffectTextLevel;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        Game().m_cOptions.m_nEffectTextLevel = row.nLevel;
        CGameSprite& c = Add();
        // A null result means the effect has not stayed on the creature: it ends at once whether
        // or not the line was shown.
        EXPECT_EQ(Give(c, 139, row.nText), nullptr);
        const auto sent = Sent<CMessageDisplayTextRef>();
        // The assertion leaves the test on a wrong count, so sent[0] below is read only when a
        // message exists.
        ASSERT_EQ(sent.size(), row.bShown ? 1u : 0u);
        if (row.bShown) {
            EXPECT_EQ(sent[0]->m_strName, static_cast<STRREF>(c.GetNameRef()));
            EXPECT_EQ(sent[0]->m_strText, 1234u);
            EXPECT_EQ(sent[0]->m_rgbTextColor, 0xBED7D7u);
            EXPECT_EQ(sent[0]->m_nMarker, -1);
        }
    }
    Game().m_cOptions.m_nEffectTextLevel = nLevelBefore;
}

// The three names cover the two ways a movie can be known: ZZREEL has a key, ZZFILM has only a row
// in the table, and ZZNONE has neither and must not reach the player.
TEST_F(CGameEffectScreenTest, MoviesTheKeyTableOrTheMovieSoundTableKnow)
{
    CKeyTable* pKeys = g_pTessel->cDimm.GetKeyTable();
    ASSERT_TRUE(pKeys->AddKey(CResRef("ZZREEL"), CTavrelProjector::RES_TYPE_MOVIE, 0x5000));
    C2DArray& table = Game().GetRuleTables().m_tMVESND;
    const char szTable[] = "2DA V1.0\n*\n         OVERRIDE SOUND_OVERRIDE\nZZFILM   ZZREEL   *\n";
    // The length leaves out the terminating zero that sizeof counts.
    table.Parse(szTable, static_cast<int>(sizeof(szTable) - 1), FALSE);

    struct Row {
        const char* szMovie;
        BOOL bPlayed;
    };
    const Row rows[] = { { "ZZREEL", TRUE }, { "ZZFILM", TRUE }, { "ZZNONE", FALSE } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szMovie);
        CTestCallLog::Clear();
        CGameSprite& c = Add();
        EXPECT_EQ(GiveWith(c, 152, 0, 0, row.szMovie, CPoint(-1, -1), CPoint(-1, -1)), nullptr);
        // The call must carry the name the effect was given. ZZFILM is expected as ZZFILM,
        // although its row names ZZREEL as the override.
        const std::string sPlayed = std::string("CScreenWorld::PlayMovie ") + row.szMovie + " 0 1";
        EXPECT_EQ(CTestCallLog::Count(sPlayed.c_str()), row.bPlayed ? 1 : 0);
        // Counting by prefix as well catches a call with another name or other arguments, which
        // the exact match above would miss.
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CScreenWorld::PlayMovie").size(), row.bPlayed ? 1u : 0u);
    }
    // The key and the parsed table live in shared objects, so both are put back for the tests that
    // follow.
    pKeys->RemoveKey(CResRef("ZZREEL"), CTavrelProjector::RES_TYPE_MOVIE);
    table.Load(CResRef(CRuleTables::TABLE_MVESND));
}

TEST_F(CGameEffectScreenTest, ScreenShakeAmountsAndLength)
{
    struct Row {
        const char* szCase;
        LONG nParam1, nParam2;
        DWORD nTiming, nSeconds;
        CHAR nFirst, nSecond;
        WORD nTicks;
    };
    // The length is 15 ticks a second: 3 s give 45 and 1 s gives 15. Parameter 2 of 1 negates the
    // second amount, while 0 and 2 leave both alike. 0x105 is cut to its low byte, 5.
    const Row rows[] = {
        { "5 and -5", 5, 1, CGameEffect::TIMING_DURATION, 3, 5, -5, 45 },
        { "5 and 5", 5, 0, CGameEffect::TIMING_DURATION, 3, 5, 5, 45 },
        { "only the low byte", 0x105, 2, CGameEffect::TIMING_DURATION, 1, 5, 5, 15 },
        { "no time left shakes for none", 5, 0, CGameEffect::TIMING_PERMANENT, 0, 5, 5, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        CGameSprite& c = Add();
        EXPECT_EQ(Give(c, 269, row.nParam1, row.nParam2, row.nTiming, row.nSeconds), nullptr);
        const auto sent = Sent<CMessageScreenShake>();
        // One message is expected in every row, even the last, where the shake has a length of 0.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->m_nAmplitudeX, row.nFirst);
        EXPECT_EQ(sent[0]->m_nAmplitudeY, row.nSecond);
        EXPECT_EQ(sent[0]->m_nDuration, row.nTicks);
        EXPECT_EQ(sent[0]->m_bForced, 1);
    }
}

TEST_F(CGameEffectScreenTest, SpellBookSelectionOutsideCutScenes)
{
    // The bed's application has no spell book screen: the test gives it one.
    ASSERT_EQ(g_pTavrelTessel->m_pEngineWizSpell, nullptr);
    // The test owns the book and the application holds only a plain pointer to it, so that pointer
    // must be cleared before the book goes out of scope.
    auto book = std::make_unique<CScreenWizSpell>();
    CScreenWizSpell* pBook = book.get();
    g_pTavrelTessel->m_pEngineWizSpell = pBook;
    CEngine* pActive = g_pTessel->m_pActiveEngine;
    CGameSprite& c = AddMember();
    // The book is expected to select the caster by portrait number, so the creature has to be a
    // party member; -1 would mean it has no place.
    const LONG nPortrait = Game().GetCharacterPortraitNum(c.m_id);
    ASSERT_NE(nPortrait, -1);
    const DWORD nModeBefore = Game().m_gameSave.m_mode;

    struct Row {
        const char* szCase;
        WORD nId;
        DWORD nGameMode;
        LONG nParam1, nParam2;
        BOOL bOpens;
        BYTE nLevels, nSpells;
        SHORT nMode;
    };
    // For 234, parameter 2 packs two values: 0x10002 is 2 spells in the low word and mode 1 in the
    // high word. 0x30007 asks for 7 spells and gets 3, in mode 3. The 257 row passes 5 in the high
    // word and still expects mode 2, so that effect does not take its mode from there.
    const Row rows[] = {
        { "234 in a cut scene only ends", 234, 0x1016E, 4, 0x10002, FALSE, 0, 0, 0 },
        { "234 in the second special mode only ends", 234, 0x3016E, 4, 0x10002, FALSE, 0, 0, 0 },
        { "234 opens the book", 234, 0, 4, 0x10002, TRUE, 4, 2, 1 },
        { "234 keeps at most 9 levels and 3 spells", 234, 0, 0x10C, 0x30007, TRUE, 9, 3, 3 },
        { "257 in mode 2", 257, 0, 6, 0x50001, TRUE, 6, 1, 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        // Zeroed for each row, so the zeros expected in a cut scene prove that nothing was written
        // and no values carry over from the row before.
        pBook->m_nContingencyMaxLevel = 0;
        pBook->m_nContingencySpells = 0;
        pBook->m_nContingencyMode = 0;
        Game().m_gameSave.m_mode = row.nGameMode;
        EXPECT_EQ(Give(c, row.nId, row.nParam1, row.nParam2), nullptr);
        EXPECT_EQ(pBook->m_nContingencyMaxLevel, row.nLevels);
        EXPECT_EQ(pBook->m_nContingencySpells, row.nSpells);
        EXPECT_EQ(pBook->m_nContingencyMode, row.nMode);
        if (row.bOpens) {
            EXPECT_EQ(pBook->m_nSelectedCharacter, nPortrait);
            EXPECT_EQ(pBook->m_pReturnEngine, pActive);
        }
        // If the book were still the active screen, the next row's effect would wait instead of
        // ending at once.
        g_pTessel->m_pActiveEngine = pActive;
    }

    // While the book is the active screen the effect waits and asks for another pass.
    Game().m_gameSave.m_mode = 0;
    g_pTessel->m_pActiveEngine = pBook;
    pBook->m_nContingencyMaxLevel = 0;
    // Here the effect must stay on the creature, so a pointer comes back, and the level count
    // stays 0 through the next pass.
    CGameEffect* p = Give(c, 234, 4, 2);
    ASSERT_NE(p, nullptr);
    Pass(c);
    EXPECT_TRUE(Holds(c, p));
    EXPECT_TRUE(c.m_bRefreshStats);
    EXPECT_EQ(pBook->m_nContingencyMaxLevel, 0);
    // Once the book is closed the effect opens it.
    g_pTessel->m_pActiveEngine = pActive;
    Pass(c);
    EXPECT_FALSE(Holds(c, p));
    EXPECT_EQ(pBook->m_nContingencyMaxLevel, 4);
    g_pTessel->m_pActiveEngine = pActive;
    g_pTavrelTessel->m_pEngineWizSpell = nullptr;
    Game().m_gameSave.m_mode = nModeBefore;
}

TEST_F(CGameEffectScreenTest, AreaMapInItsTimedMode)
{
    CGameSprite& c = Add();
    // Without an area-map screen (or a map picture) the pick opens nothing and the effect ends at
    // once; the map screen's own tests place the sight.
    CEngine* pActive = g_pTessel->m_pActiveEngine;
    // Null is expected despite the duration of 2 s, so the timing alone does not keep the effect
    // on the creature.
    EXPECT_EQ(Give(c, 239, 0, 0x103, CGameEffect::TIMING_DURATION, 2), nullptr);
    EXPECT_EQ(g_pTessel->m_pActiveEngine, pActive);
}

} // namespace
