// Party upkeep: gold, shared experience, placing the party, the protagonist's tokens, volumes,
// the local party mask, the death sequence and the folder listings.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageDisplayText.h"
#include "CMessagePartyGold.h"
#include "COmnGame.h"
#include "CSoundChannel.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "PartyFixture.h"
#include "TempDir.h"

namespace {

// Each test gets a fresh game from its own PartyFixture, then reads results from the game's fields
// or from the messages the fixture collected. Tests that open a session do so on the global
// g_pTavrelTessel, which outlives the fixture.
class COmnGameUpkeepTest : public ::testing::Test {
protected:
    void SetUp() override { m_pGame = &m_fx.Build(); }
    void TearDown() override
    {
        // These flags sit in a global object, so without the reset a test that opened a session
        // would leave the next one posting gold messages instead of changing the gold directly.
        g_pTavrelTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTavrelTessel->cNetwork.m_bSessionHosting = FALSE;
    }

    // Filters the collected messages by runtime type and keeps their order, which lets callers
    // match effects to party members by index. The vector only borrows the pointers and frees
    // nothing.
    std::vector<CMessageAddEffect*> Effects()
    {
        std::vector<CMessageAddEffect*> aEffects;
        for (CMessage* p : m_fx.Messages()) {
            if (auto* pEffect = dynamic_cast<CMessageAddEffect*>(p)) {
                aEffects.push_back(pEffect);
            }
        }
        return aEffects;
    }

    // Copies each text, so the result no longer depends on the messages and can be compared as a
    // whole, order included.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> aLines;
        for (CMessage* p : m_fx.Messages()) {
            if (auto* pText = dynamic_cast<CMessageDisplayText*>(p)) {
                aLines.push_back(static_cast<const char*>(pText->m_sText));
            }
        }
        return aLines;
    }

    PartyFixture m_fx;
    // Points at the game that m_fx.Build() returns by reference; the test never deletes it.
    COmnGame* m_pGame = nullptr;
};

// Takes ownership: the list is deleted here, so a caller may pass a getter's result directly but
// must not use it again. The list's order is kept, so the comparisons also check sorting. pList
// must not be null.
std::vector<std::string> OmnGameUpkeepNames(CStringList* pList)
{
    std::vector<std::string> aNames;
    POSITION pos = pList->GetHeadPosition();
    while (pos != nullptr) {
        aNames.push_back(static_cast<const char*>(pList->GetNext(pos)));
    }
    delete pList;
    return aNames;
}

// The temporary stream is closed at the end of the statement, so the file is on disk before any
// listing runs. The parent folder must already exist, as ofstream creates none.
void Touch(const std::string& sPath) { std::ofstream(sPath) << "x"; }

} // namespace

TEST_F(COmnGameUpkeepTest, GoldIsClampedAtZeroAndAtTheTopAndGoesThroughAMessageInASession)
{
    COmnGame& game = *m_pGame;
    // The edges matter here: 0xFFFFFFF0 + 100 would wrap to 84 in 32 bits but must stop at
    // 0xFFFFFFFF. INT32_MIN has no positive counterpart in 32 bits, so negating it there would
    // fail. 5 + INT32_MAX is 0x80000004, beyond a signed LONG yet a valid DWORD, so it must not be
    // clamped.
    struct {
        DWORD nStart;
        LONG nAmount;
        DWORD nEnd;
    } const aCases[] = { { 300, -500, 0 }, { 300, -300, 0 }, { 300, -200, 100 }, { 300, 0, 300 },
        { 0xFFFFFFF0u, 100, 0xFFFFFFFFu }, { 5, INT32_MIN, 0 }, { 5, INT32_MAX, 5u + 0x7FFFFFFFu } };
    for (const auto& c : aCases) {
        game.m_gameSave.m_nPartyGold = c.nStart;
        game.AddPartyGold(c.nAmount);
        EXPECT_EQ(game.m_gameSave.m_nPartyGold, c.nEnd) << c.nStart << " " << c.nAmount;
    }
    EXPECT_TRUE(m_fx.Messages().empty());

    game.m_gameSave.m_nPartyGold = 300;
    g_pTavrelTessel->cNetwork.m_bSessionOpen = TRUE;
    game.AddPartyGold(50);
    game.AddPartyGold(0);
    // In a session the call only posts a message, so the balance stays at 300 until that message
    // runs. The single message also shows that the amount of 0 posted nothing.
    EXPECT_EQ(game.m_gameSave.m_nPartyGold, 300u);
    ASSERT_EQ(m_fx.Messages().size(), 1u);
    auto* pGold = dynamic_cast<CMessagePartyGold*>(m_fx.Messages()[0]);
    ASSERT_NE(pGold, nullptr);
    EXPECT_EQ(pGold->m_targetId, -1);
    EXPECT_EQ(pGold->m_sourceId, -1);
    EXPECT_EQ(pGold->m_nAmount, 50);
    EXPECT_EQ(pGold->m_nMode, 1);
    EXPECT_EQ(pGold->m_bFeedback, 0);
}

// Outside a session the gold message changes the gold where it runs and, when asked (add mode
// only), shows the gold feedback line with the amount.
TEST_F(COmnGameUpkeepTest, TheGoldMessageShowsItsFeedbackLineWhenAsked)
{
    COmnGame& game = *m_pGame;
    // Mode 1 adds to the 300 set before each case: 40 gives 340 and -25 gives 275, with the loss
    // shown under its own string as a positive 25. Mode 0 replaces the balance, ending at 750, and
    // shows no line even with feedback on.
    struct {
        BYTE bFeedback;
        BYTE nMode;
        LONG nAmount;
        DWORD nEnd;
        std::vector<std::string> aLines;
    } const aCases[] = { { 1, 1, 40, 340, { "#17572: 40" } }, { 1, 1, -25, 275, { "#17573: 25" } },
        { 0, 1, 40, 340, {} }, { 1, 0, 750, 750, {} } };
    for (const auto& c : aCases) {
        game.m_gameSave.m_nPartyGold = 300;
        m_fx.ClearMessages();
        CMessagePartyGold message(c.bFeedback, c.nMode, c.nAmount, 7, 7);
        message.Run();
        EXPECT_EQ(game.m_gameSave.m_nPartyGold, c.nEnd) << c.nAmount;
        EXPECT_EQ(Lines(), c.aLines) << static_cast<int>(c.bFeedback) << " " << static_cast<int>(c.nMode);
    }
}

TEST_F(COmnGameUpkeepTest, ExperienceIsSharedAmongTheLivingWithTheRestToTheFirst)
{
    COmnGame& game = *m_pGame;
    PartyFixture::SCreature c;
    c.bDead = TRUE;
    // The dead creature is created first and so takes index 0. The three living members are
    // therefore at n + 1 in the checks below.
    std::vector<LONG> aIds { m_fx.Creature(c)->m_id };
    c.bDead = FALSE;
    for (int n = 0; n < 3; n++) {
        aIds.push_back(m_fx.Creature(c)->m_id);
    }
    for (LONG id : aIds) {
        ASSERT_TRUE(game.AddCharacterToParty(id, -1));
    }
    // Drops anything posted while the party was being built, so that only the award's messages are
    // counted.
    m_fx.ClearMessages();
    game.AddExperienceParty(1000);
    std::vector<CMessageAddEffect*> aEffects = Effects();
    ASSERT_EQ(aEffects.size(), 3u);
    // The shares add up to 1100, a tenth more than the award, while the text line still says 1000.
    // 1100 / 3 is 366 with 2 left over, and the first two living members get one extra point each.
    const LONG aAmounts[] = { 367, 367, 366 };
    for (size_t n = 0; n < 3; n++) {
        EXPECT_EQ(aEffects[n]->m_targetId, aIds[n + 1]);
        EXPECT_EQ(aEffects[n]->m_sourceId, aIds[n + 1]);
        EXPECT_EQ(aEffects[n]->m_pEffect->m_effectId, 104u);
        EXPECT_EQ(aEffects[n]->m_pEffect->m_timing, 1u);
        EXPECT_EQ(aEffects[n]->m_pEffect->m_param1, aAmounts[n]);
    }
    EXPECT_EQ(Lines(), std::vector<std::string> { "#17574: 1000" });

    // Small and large awards: the total and the line, in 64 bits, saturated.
    struct {
        // An award of 7 becomes 7.7 and is cut to 7. The line's 6 fits taking the tenth off again,
        // 7 / 1.1 = 6.36, cut to 6. For 50000000, multiplying by 110 percent gives 5500000000
        // before the division, which no longer fits in 32 bits.
        DWORD nAward;
        LONG nTotal;
        const char* szLine;
    } const aCases[] = { { 7, 7, "#17574: 6" }, { 50000000, 55000000, "#17574: 50000000" } };
    for (const auto& award : aCases) {
        m_fx.ClearMessages();
        game.AddExperienceParty(award.nAward);
        LONG nTotal = 0;
        for (CMessageAddEffect* pEffect : Effects()) {
            nTotal += pEffect->m_pEffect->m_param1;
        }
        EXPECT_EQ(nTotal, award.nTotal);
        EXPECT_EQ(Lines(), std::vector<std::string> { award.szLine });
    }
}

TEST_F(COmnGameUpkeepTest, SetupCharactersPlacesTheNewPartyInTheStartArea)
{
    COmnGame& game = *m_pGame;
    CGameArea* pArea = new CGameArea(0);
    pArea->m_pGame = &game;
    pArea->m_resRef = "ZZSTART";
    game.m_gameAreas[0] = pArea;
    game.m_bFromNewGame = 1;
    game.m_bStartTutorial = 1;
    game.m_bStartTutorial = 0;
    // Setup replaces -10 with a starting reputation, whereas the -5 used further down survives, so
    // -10 acts as the value for "not set yet".
    game.m_nReputation = -10;

    PartyFixture::SCreature c;
    c.nAlignment = 0x33; // C_E: repstart 2, raised to 1 point by the clamp
    c.nGender = 2;
    c.nRace = 153;
    c.nNameRef = 4242;
    CGameSprite* pLeader = m_fx.Creature(c);
    CGameSprite* pSecond = m_fx.Creature();
    CGameSprite* pPlaced = m_fx.Creature();
    // Gives the leader gold of its own, so the zero checked after setup proves that setup cleared
    // it.
    pLeader->m_baseStats.m_gold = 40;
    pPlaced->m_pos = CPoint(7, 8);
    game.SetCharacterSlot(0, pLeader->m_id);
    game.SetCharacterSlot(1, pSecond->m_id);
    // Slot 2 is left without a character, so setup has to step over a gap to reach slot 3.
    game.SetCharacterSlot(3, pPlaced->m_id);

    game.SetupCharacters(0);
    EXPECT_EQ(pLeader->GetPos(), CPoint(110, 210));
    EXPECT_EQ(pSecond->GetPos(), CPoint(120, 220));
    EXPECT_EQ(pLeader->GetArea(), pArea);
    // Already placed: stays where it is, not added again.
    EXPECT_EQ(pPlaced->GetPos(), CPoint(7, 8));
    EXPECT_EQ(pPlaced->GetArea(), nullptr);
    EXPECT_EQ(pLeader->m_baseStats.m_gold, 0u);
    EXPECT_EQ(game.m_nReputation, 20);
    EXPECT_TRUE(game.m_gameSave.m_saveStateArea == "ZZSTART");
    EXPECT_EQ(game.m_gameSave.m_nSaveStateValue, 0xFFFFFFFFu);
    EXPECT_EQ(game.m_bStartTutorial, 0u);
    EXPECT_EQ(game.m_bInLoadGame, 0);
    EXPECT_EQ(game.m_iProtagonist, pLeader->m_id);

    // The tokens of a female protagonist of race 153.
    CString sValue;
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    // A string reference reads back as "#" and its number, so the name reference 4242 becomes
    // "#4242". The female forms share 27487 for PRO_HISHER and PRO_HIMHER; the male forms need two
    // strings, 27486 and 27488.
    struct {
        const char* szToken;
        const char* szValue;
    } const aTokens[] = { { "CHARNAME", "#4242" }, { "PRO_RACE", "#8332" }, { "PRO_HESHE", "#27485" },
        { "PRO_HISHER", "#27487" }, { "PRO_HIMHER", "#27487" }, { "PRO_SONDAUGHTER", "#70568" } };
    for (const auto& token : aTokens) {
        ASSERT_TRUE(tlk.LookupToken(token.szToken, sValue)) << token.szToken;
        EXPECT_STREQ(static_cast<const char*>(sValue), token.szValue) << token.szToken;
    }

    // A stored reputation of -5 (tenths) is kept; a male protagonist of an unknown race.
    game.m_nReputation = -5;
    pLeader->m_pos = CPoint(1, 1);
    // The leader is changed in place and setup runs again, so the tokens must be rebuilt from the
    // new values. For the unknown race PRO_RACE must still be found but be empty, not keep "#8332"
    // from the first run.
    pLeader->GetAIType().m_gender = 1;
    pLeader->GetAIType().m_race = 9;
    game.SetupCharacters(0);
    EXPECT_EQ(game.m_nReputation, -5);
    struct {
        const char* szToken;
        const char* szValue;
    } const aMale[] = { { "PRO_RACE", "" }, { "PRO_HESHE", "#27484" }, { "PRO_HISHER", "#27486" },
        { "PRO_HIMHER", "#27488" } };
    for (const auto& token : aMale) {
        ASSERT_TRUE(tlk.LookupToken(token.szToken, sValue)) << token.szToken;
        EXPECT_STREQ(static_cast<const char*>(sValue), token.szValue) << token.szToken;
    }
}

TEST_F(COmnGameUpkeepTest, VolumesReachTheirChannels)
{
    COmnGame& game = *m_pGame;
    CSoundMixer& mixer = g_pTavrelTessel->cSoundMixer;
    // Channel 20 is the highest the loop reads. Without this check a mixer with no channels would
    // lead to a null dereference there.
    if (mixer.GetChannel(20) == nullptr) {
        GTEST_SKIP() << "the mixer has no channels here";
    }
    game.m_cOptions.m_soundMusicVolume = 80;
    game.m_cOptions.m_soundFXVolume = 100;
    game.m_cOptions.m_soundDialogVolume = 60;
    game.m_cOptions.m_soundAmbientVolume = 40;
    game.ApplyVolumeSettings();
    for (INT n = 0; n <= 20; n++) {
        // Channels 0 and 6 to 12 follow the dialog volume, 1, 16 and 17 the ambient volume, and
        // the rest the effects volume. The music value of 80 is expected on none of them.
        const INT nExpected = n == 0 || (n >= 6 && n <= 12) ? 60 : n == 1 || n == 16 || n == 17 ? 40 : 100;
        // Compares a percentage of the channel's maximum, so the check does not depend on the
        // scale a channel uses.
        EXPECT_EQ(mixer.GetChannel(n)->m_nVolume * 100 / mixer.GetChannel(n)->m_nMaxVolume, nExpected) << n;
    }
}

TEST_F(COmnGameUpkeepTest, LocalPartyMaskAndAreaPlayerIds)
{
    COmnGame& game = *m_pGame;
    std::vector<CGameSprite*> aMembers;
    for (int n = 0; n < 4; n++) {
        aMembers.push_back(m_fx.Creature());
        game.AddCharacterToParty(aMembers.back()->m_id, -1);
    }
    // Each bit stands for a party position. Outside a session all four members count as local,
    // which gives 0x0F.
    EXPECT_EQ(game.GetLocalPartyMask(), 0x0F);
    g_pTavrelTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTavrelTessel->cNetwork.m_idPlayer = 7;
    aMembers[1]->m_remotePlayerId = 7;
    aMembers[3]->m_remotePlayerId = 7;
    // Only members whose remote id equals the local player's 7 count now: positions 1 and 3, so 2
    // + 8 = 0x0A.
    EXPECT_EQ(game.GetLocalPartyMask(), 0x0A);

    CGameArea* pArea = new CGameArea(3);
    pArea->m_nLoadPlayerId = -2;
    // Stored at index 3, so the lookup must search beyond the first entry of the area table.
    game.m_gameAreas[3] = pArea;
    EXPECT_TRUE(game.IsAreaPlayerId(-2));
    EXPECT_FALSE(game.IsAreaPlayerId(-1));
    EXPECT_EQ(game.GetLoadingStrRef("ANYAREA"), 9885u);
}

TEST_F(COmnGameUpkeepTest, DeathSequence)
{
    COmnGame& game = *m_pGame;
    // In arena mode the start must do nothing: neither the death flag nor the countdown may be
    // set.
    game.m_gameSave.m_bArenaMode = 1;
    game.StartDeathSequence();
    EXPECT_EQ(game.m_bPartyDeath, 0u);
    EXPECT_EQ(game.m_nDeathCountdown, 0u);

    game.m_gameSave.m_bArenaMode = 0;
    // Differs from the 4 expected below, so that check passes only if the sequence really writes
    // the index.
    game.m_nIconIndex.store(9, std::memory_order_relaxed);
    game.StartDeathSequence();
    EXPECT_EQ(game.m_bPartyDeath, 1u);
    EXPECT_EQ(game.m_gameSave.m_mode, 0x1016Eu);
    EXPECT_EQ(game.m_gameSave.m_cutScene, 1u);
    EXPECT_EQ(game.m_gameSave.m_nCutSceneCountdown, 45u);
    EXPECT_EQ(game.m_nIconIndex.load(std::memory_order_relaxed), 4);
    EXPECT_EQ(game.m_nDeathCountdown, 90u);

    // Ending resets the mode and the cut scene but leaves m_bPartyDeath at 1, so code that runs
    // afterwards can still see that the party died.
    game.EndDeathSequence();
    EXPECT_EQ(game.m_gameSave.m_mode, 0xFFFFFFFFu);
    EXPECT_EQ(game.m_gameSave.m_cutScene, 0u);
    EXPECT_EQ(game.m_bPartyDeath, 1u);
}

TEST_F(COmnGameUpkeepTest, FolderListings)
{
    TempDir dir;
    const std::string sRoot = dir.Path() + "/";
    for (const char* szFolder : { "scripts", "portraits", "characters", "sounds" }) {
        mkdir((sRoot + szFolder).c_str(), 0755);
    }
    // Each odd name covers one rule. ABCA and ABCB lose their last letter and merge into one ABC;
    // the longer ABCDEFGHX is left out. Character names are upper-cased, and .CHR and .chr count
    // but the mixed .Chr does not. The eight letters of PALADIN2 pass, while LONGSCRIPTNAME is too
    // long. Portraits keep their case, so A and a stay separate, which needs a case-sensitive file
    // system.
    for (const char* szFile : { "sounds/ABCA.WAV", "sounds/ABCB.WAV", "sounds/ABCDEFGHX.WAV", "characters/KNIGHT.CHR",
             "characters/mage.chr", "characters/ROGUE.Chr", "characters/PALADIN2.CHR", "scripts/LONGSCRIPTNAME.BS",
             "scripts/short.bs", "portraits/b.bmp", "portraits/A.bmp", "portraits/a.bmp" }) {
        Touch(sRoot + szFile);
    }
    // A folder with a matching extension must not be listed as a character.
    mkdir((sRoot + "characters/X.CHR").c_str(), 0755);

    COmnGame& game = *m_pGame;
    game.m_sScriptsDir = (sRoot + "scripts/").c_str();
    game.m_sPortraitsDir = (sRoot + "portraits/").c_str();
    game.m_sCharactersDir = (sRoot + "characters/").c_str();
    game.m_sSoundsDir = (sRoot + "sounds/").c_str();
    EXPECT_EQ(OmnGameUpkeepNames(game.GetSoundSetFileList()), std::vector<std::string> { "ABC" });
    EXPECT_EQ(OmnGameUpkeepNames(game.GetCharacterFileList()),
        (std::vector<std::string> { "KNIGHT", "MAGE", "PALADIN2" }));
    EXPECT_EQ(OmnGameUpkeepNames(game.GetScriptFileList()), std::vector<std::string> { "SHORT" });
    EXPECT_EQ(OmnGameUpkeepNames(game.GetPortraitFileList()), (std::vector<std::string> { "A", "a", "b" }));

    game.m_sPortraitsDir = (sRoot + "missing/").c_str();
    // A missing folder must give an empty list, not null, because the helper dereferences and
    // deletes what it receives.
    EXPECT_TRUE(OmnGameUpkeepNames(game.GetPortraitFileList()).empty());
}
