// CLUACheats: the nine cheats, each a fixed use of the console's procedures.
#include "CLUACheats.h"

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CLUAConsole.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

namespace {

// The jump-to-point action: the creature is moved to the destination at once.
constexpr SHORT ACTION_JUMP_TO_POINT = 48;
// The gold Midas adds.
constexpr long MIDAS_GOLD = 500;
// The creatures TheGreatZambo makes.
constexpr int ZAMBO_COUNT = 10;

} // namespace

CLUACheats* CLUACheats::GetInstance()
{
    static CLUACheats* s_pInstance = new CLUACheats;
    return s_pInstance;
}

void CLUACheats::VorlanAttacks()
{
    CLUAConsole::CreateCreatureProcedure("vorlaatt");
}

void CLUACheats::VorlanDefends()
{
    CLUAConsole::CreateCreatureProcedure("vorladef");
}

void CLUACheats::Midas()
{
    CLUAConsole::GetInstance()->AddGold(MIDAS_GOLD);
}

void CLUACheats::CowKill()
{
    CLUAConsole::CreateItemProcedure("scrlzz", 1, 0, 0);
}

void CLUACheats::CriticalItems()
{
    // Separate procedures: each item goes to the first member with room at that moment.
    CLUAConsole::CreateItemProcedure("misc78", 1, 0, 0);
    CLUAConsole::CreateItemProcedure("scrl2k", 1, 0, 0);
    CLUAConsole::CreateItemProcedure("scrl3F", 1, 0, 0);
}

void CLUACheats::FirstAid()
{
    CLUAConsole::CreateItemProcedure("potn08", 5, 0, 0);
    CLUAConsole::CreateItemProcedure("potn20", 5, 0, 0);
    CLUAConsole::CreateItemProcedure("scrlpet", 1, 0, 0);
}

void CLUACheats::Vorm()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    // 1. The pointer point: (-1, -1) outside the viewport or without a visible area, passed on
    // unchanged.
    CPoint ptWorld(-1, -1);
    if (CGameArea* pArea = pGame->GetVisibleArea()) {
        POINT ptScreen;
        g_pTessel->GetPointerPosition(ptScreen);
        pArea->m_cOmnara.ScreenToWorld(ptWorld, CPoint(ptScreen.x, ptScreen.y));
    }
    // 2. The jump order.
    CAIAction action(ACTION_JUMP_TO_POINT);
    action.m_dest = ptWorld;
    action.m_specificID = 0;
    action.m_specificID2 = -1;
    action.m_specificID3 = 0;
    // 3. To the whole selection group, queued actions cleared first.
    pGame->GetGroup()->GroupAction(action, TRUE, nullptr);
}

void CLUACheats::ExploreArea()
{
    CLUAConsole::GetInstance()->ExploreArea();
}

void CLUACheats::TheGreatZambo()
{
    for (int n = 0; n < ZAMBO_COUNT; n++) {
        CLUAConsole::CreateCreatureProcedure("chickdef");
    }
}
