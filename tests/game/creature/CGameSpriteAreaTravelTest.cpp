// Scripted area travel by entry point: the point of an "Entries" cell and the member's place in
// the party formation, and cells that hold no point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD TRAVEL_ANIMATION = 0x7F01;

} // namespace

// Action 350 into the creature's own area: a jump to the entry point plus the formation offset
// of the member's portrait place; a cell without two numbers around a "." moves nobody.
TEST(CGameSpriteAreaTravelTest, EntryCellsAndFormationPlaces)
{
    CreatureTestBed bed;
    bed.Build();
    COmnGame& game = bed.Game();
    CGameSprite* aMembers[3] = {};
    for (int n = 0; n < 3; n++) {
        aMembers[n] = bed.AddPartyMember(CreatureTestBed::Creature(TRAVEL_ANIMATION), CPoint(100 + 40 * n, 100));
        ASSERT_NE(aMembers[n], nullptr);
    }
    const std::string sArea = static_cast<const char*>(bed.Area().m_resRef.GetResRefStr());
    const std::string sTable = "2DA V1.0\n*\nGOOD BARE EMPTY BADX\n" + sArea + " 160.120 160 * x.y\n";
    C2DArray& entries = game.GetRuleTables().m_tEntries;
    entries.Parse(sTable.c_str(), static_cast<int>(sTable.size()), FALSE);
    const struct {
        const char* szColumn;
        int nMember;
        SHORT nExpected;
    } cases[] = {
        { "GOOD", 2, CGameAIBase::ACTION_DONE },
        { "GOOD", 0, CGameAIBase::ACTION_DONE },
        { "BARE", 2, CGameAIBase::ACTION_FAILED },
        { "EMPTY", 2, CGameAIBase::ACTION_FAILED },
        { "BADX", 2, CGameAIBase::ACTION_FAILED },
        { "NOSUCH", 2, CGameAIBase::ACTION_FAILED },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szColumn << " member " << c.nMember);
        CGameSprite& s = *aMembers[c.nMember];
        ASSERT_EQ(game.GetCharacterPortraitNum(s.GetId()), c.nMember);
        s.m_curAction.m_actionID = 350;
        s.m_curAction.m_string1 = sArea.c_str();
        s.m_curAction.m_string2 = c.szColumn;
        s.m_curAction.m_specificID = 4;
        s.m_actionCount = 0;
        const CPoint before = s.GetPos();
        EXPECT_EQ(s.LeaveAreaLuaEntryAction(), c.nExpected);
        if (c.nExpected != CGameAIBase::ACTION_DONE) {
            EXPECT_EQ(s.GetPos(), before);
            continue;
        }
        // The formation offsets are thousandths of a cell, for the facing's angle.
        const SHORT nAngle = static_cast<SHORT>(((4 + 8) * 360 / 16) % 360);
        CPoint* pOffsets = game.GetGroup()->GetOffsets(game.m_gameSave.m_curFormation, nAngle, TRUE);
        ASSERT_NE(pOffsets, nullptr);
        const CPoint o = pOffsets[c.nMember];
        delete[] pOffsets;
        EXPECT_EQ(s.GetPos(), CPoint(160 + o.x / 1000 * 16, 120 + o.y / 1000 * 12));
    }
}
