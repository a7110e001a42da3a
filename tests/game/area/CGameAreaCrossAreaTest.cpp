// CGameArea::UpdateCrossAreaActions: familiars follow the party leader into other areas (and
// stay beside it), scripted exits leave for their area, escapes that name an area jump, chasers
// walk to the exit toward the area their target went to.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CAreaFileTrigger.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CNetwork.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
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
    // The creature walks to the exit toward the leader's area (its target; the extra object for
    // action 134).
    BOOL bChase = FALSE;
};

TEST(CGameAreaCrossAreaTest, SendsFamiliarsAndTravellersOnTheirWay)
{
    const SCrossCase aCases[] = {
        { "a familiar beside its leader stays", LEADER_HERE, TRUE, 0, "", "" },
        { "a familiar follows its leader into another area", LEADER_OTHER, TRUE, 0, "",
            "ZZOTHER 420 240 0 " },
        // The last other loaded area is in memory but not ready: the familiar waits for it.
        { "a leader in no area: the last other loaded area", LEADER_NOWHERE, TRUE, 0, "", "" },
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
        { "a chase after a target that left walks to the exit toward its area", LEADER_OTHER, FALSE, 3, "", "",
            SOLO, TRUE },
        { "action 134 chases its extra object", LEADER_OTHER, FALSE, 134, "", "", SOLO, TRUE },
        { "a chase after a target still here gives no order", LEADER_HERE, FALSE, 3, "", "" },
        { "a chase after a target in no area gives no order", LEADER_NOWHERE, FALSE, 3, "", "" },
        { "an escape without an area name that chases", LEADER_OTHER, FALSE, 108, "", "", SOLO, TRUE },
        { "an escape naming an area jumps instead of chasing", LEADER_OTHER, FALSE, 108, "ZZFAR", "" },
        { "a familiar follows its leader instead of chasing", LEADER_OTHER, TRUE, 3, "", "ZZOTHER 420 240 0 " },
        { "an action outside the chase list", LEADER_OTHER, FALSE, 4, "", "" },
        { "a session: another player's chaser is not touched", LEADER_OTHER, FALSE, 3, "", "", SESSION_REMOTE },
    };
    for (const SCrossCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        // Each case in a game of its own: a traveller's move loads its area (empty: the data set
        // lacks it) and stores the area it leaves.
        CreatureTestBed bed;
        bed.Build();
        COmnGame& game = bed.Game();
        CGameSprite* pLeader = bed.AddPartyMember(CreatureTestBed::Creature(CROSS_ANIMATION), CPoint(420, 240));
        ASSERT_NE(pLeader, nullptr);
        // A second loaded area (in name only: nothing enters it).
        CGameArea other(OTHER_SLOT);
        other.m_resRef = CResRef("ZZOTHER");
        ASSERT_EQ(game.m_gameAreas[OTHER_SLOT], nullptr);
        // The chase actions, and an exit of this area toward the other one.
        game.GetRuleTables().m_tCHASE.ParseText("IDS\n3 ZZSTRIKE\n108 ZZFLEE\n134 ZZGUARD\n", FALSE);
        CAreaFileTrigger exitRecord;
        exitRecord.m_triggerType = CGameTrigger::TRAVEL;
        std::memcpy(exitRecord.m_destArea, "ZZOTHER", 7);
        exitRecord.m_boundingLeft = 0;
        exitRecord.m_boundingTop = 0;
        exitRecord.m_boundingRight = 32;
        exitRecord.m_boundingBottom = 32;
        CGameTrigger* pExit = CGameTrigger::CreateTrigger(&bed.Area(), exitRecord, nullptr, 0);
        ASSERT_NE(pExit, nullptr);
        const LONG idExit = pExit->GetId();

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
        // The target is the leader; action 134 chases its extra object instead, and its target
        // is the creature itself (here), so that the wrong one gives no order.
        const LONG idLeader0 = game.m_characters[0];
        p->m_curAction.m_target.SetInstance(c.nAction == 134 ? id : idLeader0);
        p->m_curAction.m_target2.SetInstance(c.nAction == 134 ? idLeader0 : id);
        p->m_travelExitId = -1;
        bed.Area().m_bTransitionSaved = 1;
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
        // The session layer's view of the network: a client whose host is player 99.
        CSessionNetworkDouble layerNet;
        layerNet.Client(1, net.GetLocalPlayerID(), "Ana", 0, 99, "Host");
        layerNet.m_bSessionOpen = c.eControl != SOLO;
        layerNet.Install();
        CTestCallLog::Clear();
        // A global traveller sets out: alone it moves, in a session it asks the host first.
        p->m_bGlobal = 1;
        bed.Area().UpdateCrossAreaActions();
        net.m_bSessionOpen = FALSE;
        pLeader->m_pArea = &bed.Area();
        game.m_gameAreas[OTHER_SLOT] = nullptr;
        game.m_characters[0] = idLeader;

        // The requests to the host, read back as "<remote id> <area> <x> <y> <facing> <picture>".
        std::vector<std::string> aAsked;
        for (const CSessionNetworkDouble::SSend& s : layerNet.m_aSends) {
            const std::vector<BYTE>& m = s.message;
            if (m.size() < 23 || m[1] != 'X' || m[2] != 'R') {
                continue;
            }
            auto dword = [&m](size_t n) {
                return static_cast<LONG>(m[n] | (m[n + 1] << 8) | (m[n + 2] << 16) | (static_cast<DWORD>(m[n + 3]) << 24));
            };
            const size_t nPicture = m[21];
            const std::string sPicture(m.begin() + 22, m.begin() + 22 + static_cast<long>(nPicture));
            const std::string sArea(m.begin() + 23 + static_cast<long>(nPicture), m.end());
            aAsked.push_back("CTavrelMessage::SendLeaveAreaLuaRequestToServer " + std::to_string(dword(7)) + " "
                + sArea + " " + std::to_string(dword(11)) + " " + std::to_string(dword(15)) + " "
                + std::to_string(static_cast<SHORT>(m[19] | (m[20] << 8))) + " " + sPicture);
        }
        if (*c.szLeave == '\0') {
            EXPECT_TRUE(p->GetArea() == nullptr || p->GetArea() == &bed.Area());
            EXPECT_TRUE(aAsked.empty());
        } else if (c.eControl == SOLO) {
            // It arrived in the area named (loaded empty: the data set lacks it).
            const std::string sLeave(c.szLeave);
            ASSERT_NE(p->GetArea(), nullptr);
            EXPECT_EQ(std::string(static_cast<const char*>(p->GetArea()->m_resRef.GetResRefStr())),
                sLeave.substr(0, sLeave.find(' ')));
        } else {
            EXPECT_EQ(aAsked,
                (std::vector<std::string> {
                    "CTavrelMessage::SendLeaveAreaLuaRequestToServer " + std::to_string(p->m_remoteObjectId) + " "
                    + c.szLeave }));
        }
        EXPECT_EQ(p->m_travelExitId, c.bChase ? idExit : -1);
        // Every creature that still chases clears the area's saved-transition mark, found target
        // or not.
        const BOOL bChasing = (c.nAction == 3 || c.nAction == 134 || (c.nAction == 108 && *c.szString1 == '\0'))
            && !c.bFamiliar && c.eControl != SESSION_REMOTE;
        EXPECT_EQ(bed.Area().m_bTransitionSaved, bChasing ? 0 : 1);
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
