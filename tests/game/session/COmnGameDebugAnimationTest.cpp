// The debug animation keys: the armour level and the animation list stepped on the group leader,
// wrapping at both ends, and nothing without a selection.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"

namespace {

class COmnGameDebugAnimationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pBed = new CreatureTestBed();
        s_pBed->Build();
    }
    static void TearDownTestSuite()
    {
        delete s_pBed;
        s_pBed = nullptr;
    }
    static CreatureTestBed* s_pBed;
};

CreatureTestBed* COmnGameDebugAnimationTest::s_pBed = nullptr;

TEST_F(COmnGameDebugAnimationTest, TheListAsDefined)
{
    // Rows by index: name and id, among them the character rows (0x6000 + class x 0x100 +
    // gender x 0x10 + race) and both ends.
    const struct {
        INT nRow;
        const char* szName;
        WORD nId;
    } rows[] = {
        { 0, "HALVORDEN", 0x6401 },
        { 2, "CLERIC MALE HUMAN", 0x6000 },
        { 6, "MONK MALE HUMAN", 0x6500 },
        { 11, "MONK FEMALE HUMAN", 0x6510 },
        { 12, "CLERIC MALE ELF", 0x6001 },
        { 263, "FIRE GIANT BRUL", 0x7F3F },
        { 264, "HALVORDEN", 0x6401 }, // outside the list: row 0
        { -1, "HALVORDEN", 0x6401 },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nRow);
        EXPECT_EQ(std::string(COmnGame::GetDebugAnimation(r.nRow).szName), r.szName);
        EXPECT_EQ(COmnGame::GetDebugAnimation(r.nRow).nAnimationId, r.nId);
    }
    std::set<std::string> names;
    for (INT i = 0; i < COmnGame::DEBUG_ANIMATION_COUNT; i++) {
        names.insert(COmnGame::GetDebugAnimation(i).szName);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(COmnGame::DEBUG_ANIMATION_COUNT))
        << "every row is named apart";
}

TEST_F(COmnGameDebugAnimationTest, KeysOnTheLeader)
{
    COmnGame& game = s_pBed->Game();
    game.m_nDebugArmorLevel = 49;
    game.m_nDebugAnimationIndex = -1;
    CGameSprite* pLeader = s_pBed->AddPartyMember(CreatureTestBed::Creature(0x6100), CPoint(300, 200));
    ASSERT_NE(pLeader, nullptr);
    const WORD nStart = pLeader->GetAnimation()->m_animationID;

    // Without a selection no key changes anything.
    game.GetGroup()->RemoveId(pLeader->m_id);
    for (BYTE key : { '1', '6', '7' }) {
        game.OnDebugAnimationKey(key);
    }
    EXPECT_EQ(game.m_nDebugArmorLevel, 49);
    EXPECT_EQ(game.m_nDebugAnimationIndex, -1);
    EXPECT_EQ(pLeader->GetAnimation()->m_animationID, nStart);

    game.GetGroup()->Add(pLeader->m_id);
    const struct {
        const char* szWhat;
        BYTE key;
        SHORT nArmor;
        SHORT nIndex;
    } steps[] = {
        { "the first '1': level 2", '1', '2', -1 },
        { "'1'", '1', '3', -1 },
        { "'1'", '1', '4', -1 },
        { "the fourth '1': level 1 again", '1', '1', -1 },
        { "the first '7': row 0", '7', '1', 0 },
        { "'6' at row 0 wraps to 263", '6', '1', 263 },
        { "'7' at row 263 wraps to 0", '7', '1', 0 },
        { "another key changes nothing", '5', '1', 0 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.szWhat);
        game.OnDebugAnimationKey(s.key);
        EXPECT_EQ(game.m_nDebugArmorLevel, s.nArmor);
        EXPECT_EQ(game.m_nDebugAnimationIndex, s.nIndex);
        ASSERT_NE(pLeader->GetAnimation(), nullptr);
        if (s.nIndex >= 0) {
            EXPECT_EQ(
                pLeader->GetAnimation()->m_animationID, COmnGame::GetDebugAnimation(s.nIndex).nAnimationId);
        }
    }
    // From the start the first '6' gives the last row.
    game.m_nDebugAnimationIndex = -1;
    game.OnDebugAnimationKey('6');
    EXPECT_EQ(game.m_nDebugAnimationIndex, 263);
    // Every row in turn, without stopping.
    for (INT i = 0; i < COmnGame::DEBUG_ANIMATION_COUNT; i++) {
        game.OnDebugAnimationKey('7');
        ASSERT_EQ(game.m_nDebugAnimationIndex, i);
        ASSERT_NE(pLeader->GetAnimation(), nullptr);
    }
    game.GetGroup()->RemoveId(pLeader->m_id);
}

} // namespace
