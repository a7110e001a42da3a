// CGameArea::UpdateCrossAreaActions: familiars follow the party leader into other areas (and
// stay beside it), scripted exits leave for their area, escapes that name an area jump.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CNetwork.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD CROSS_ANIMATION = 0x7F01;
constexpr BYTE OTHER_SLOT = 5;

enum ELeader { LEADER_HERE, LEADER_OTHER, LEADER_NOWHERE, LEADER_NONE };
// No session; a session in which this machine, or another player, controls the creature.
enum EControl { SOLO, SESSION_LOCAL, SESSION_REMOTE };

struct SCrossCase {
    const char* szWhat;
    ELeader eLeader;
    BOOL bFamiliar;
    SHORT nAction;
    const char* szString1;
    // The expected transition after the creature's id ("" for none).
    const char* szLeave;
    EControl eControl = SOLO;
};

TEST(CGameAreaCrossAreaTest, SendsFamiliarsAndTravellersOnTheirWay)
{
    CreatureTestBed bed;
    bed.Build();
    COmnGame& game = bed.Game();
    CGameSprite* pLeader = bed.AddPartyMember(CreatureTestBed::Creature(CROSS_ANIMATION), CPoint(420, 240));
    ASSERT_NE(pLeader, nullptr);
    // A second loaded area (in name only: nothing enters it).
    CGameArea other(OTHER_SLOT);
    other.m_resRef = CResRef("ZZOTHER");
    ASSERT_EQ(game.m_gameAreas[OTHER_SLOT], nullptr);

    const SCrossCase aCases[] = {
        { "a familiar beside its leader stays", LEADER_HERE, TRUE, 0, "", "" },
        { "a familiar follows its leader into another area", LEADER_OTHER, TRUE, 0, "",
            "ZZOTHER 420 240 0 " },
        { "a leader in no area: the last other loaded area", LEADER_NOWHERE, TRUE, 0, "",
            "ZZOTHER 420 240 0 " },
        { "without a leader no familiar is sent", LEADER_NONE, TRUE, 0, "", "" },
        { "an escape without an area name: the familiar follows", LEADER_OTHER, TRUE, 108, "",
            "ZZOTHER 420 240 0 " },
        { "a scripted exit leaves for its area", LEADER_HERE, FALSE, 110, "ZZFAR", "ZZFAR 5 6 3 ZZPIC" },
        { "a scripted exit of a familiar leaves for its own area", LEADER_OTHER, TRUE, 110, "ZZFAR",
            "ZZFAR 5 6 3 ZZPIC" },
        { "a creature with nothing to do elsewhere", LEADER_OTHER, FALSE, 0, "", "" },
        { "an escape naming an area jumps", LEADER_OTHER, TRUE, 108, "ZZFAR", "" },
        { "a session: this machine's familiar follows", LEADER_OTHER, TRUE, 0, "", "ZZOTHER 420 240 0 ",
            SESSION_LOCAL },
        { "a session: another player's familiar is not touched", LEADER_OTHER, TRUE, 0, "", "",
            SESSION_REMOTE },
        { "a session: another player's scripted exit is not touched", LEADER_HERE, FALSE, 110, "ZZFAR", "",
            SESSION_REMOTE },
    };
    for (const SCrossCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(CROSS_ANIMATION), CPoint(200, 200));
        ASSERT_NE(p, nullptr);
        const LONG id = p->GetId();
        if (c.bFamiliar) {
            game.m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
        }
        p->m_curAction.m_actionID = c.nAction;
        p->m_curAction.m_string1 = c.szString1;
        p->m_curAction.m_string2 = "ZZPIC";
        p->m_curAction.m_dest = CPoint(5, 6);
        p->m_curAction.m_specificID = 3;
        p->m_bEscapingArea = 1;
        const LONG idLeader = game.m_characters[0];
        switch (c.eLeader) {
        case LEADER_HERE:
            break;
        case LEADER_OTHER:
            pLeader->m_pArea = &other;
            break;
        case LEADER_NOWHERE:
            pLeader->m_pArea = nullptr;
            game.m_gameAreas[OTHER_SLOT] = &other;
            break;
        case LEADER_NONE:
            game.m_characters[0] = -1;
            break;
        }
        CNetwork& net = g_pTessel->cNetwork;
        net.m_bSessionOpen = c.eControl != SOLO;
        p->m_remotePlayerId
            = static_cast<LONG>(net.GetLocalPlayerID()) + (c.eControl == SESSION_REMOTE ? 1 : 0);
        CStandInLog::Clear();
        bed.Area().UpdateCrossAreaActions();
        net.m_bSessionOpen = FALSE;
        pLeader->m_pArea = &bed.Area();
        game.m_gameAreas[OTHER_SLOT] = nullptr;
        game.m_characters[0] = idLeader;

        const std::vector<std::string> aLeaves
            = CStandInLog::EntriesStartingWith("CGameSprite::LeaveAreaLUA");
        if (*c.szLeave == '\0') {
            EXPECT_TRUE(aLeaves.empty()) << aLeaves[0];
        } else {
            EXPECT_EQ(aLeaves,
                (std::vector<std::string> {
                    "CGameSprite::LeaveAreaLUA " + std::to_string(id) + " " + c.szLeave }));
        }
        if (c.nAction == 108 && *c.szString1 != '\0') {
            EXPECT_EQ(p->m_bEscapingArea, 0);
        } else {
            EXPECT_EQ(p->m_bEscapingArea, 1);
        }
        game.m_lstFamiliars.RemoveAll();
        if (p->GetArea() != nullptr) {
            p->m_curAction.m_actionID = 0;
            p->RemoveFromArea();
            bed.Area().UpdateVertLists();
        }
    }
}

} // namespace
