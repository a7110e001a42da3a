// CGameArea::OpenMapForTimedVisibility: the area map opens for the player to pick the point of a
// timed sight, only when the map control has a picture of the caster's area.
#include <gtest/gtest.h>

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CResUI.h"
#include "CScreenMap.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "ShellFixture.h"

namespace {

TEST(CGameAreaOpenMapTest, TheMapOpensOnlyWithAPicture)
{
    ShellFixture shell;
    CTavrelTessel& app = shell.Construct();
    app.m_pEngineMap = new CScreenMap(); // the application deletes it
    CScreenMap& screen = *app.m_pEngineMap;
    // The side panels, which the map hides while the pick is pending.
    for (DWORD nSide : { 0u, 1u }) {
        CHU_PANEL sideInfo;
        sideInfo.nId = nSide;
        screen.GetManager()->AddPanel(new CUIPanel(screen.GetManager(), &sideInfo));
    }
    CHU_PANEL panelInfo;
    panelInfo.nId = 2;
    CUIPanel* pPanel = new CUIPanel(screen.GetManager(), &panelInfo);
    screen.GetManager()->AddPanel(pPanel);
    CHU_CONTROL_BUTTON controlInfo {};
    controlInfo.nId = 2;
    CUIControlButtonMapAreaMap* pControl = new CUIControlButtonMapAreaMap(pPanel, &controlInfo);
    pPanel->AddControl(pControl);

    CGameArea area(0);
    CGameAIBase caster;
    caster.m_id = 0x00010004;
    caster.m_pArea = &area;

    // No picture: the control is set to the area, nothing is pending, no screen switch.
    area.OpenMapForTimedVisibility(&caster, 900, 1);
    EXPECT_EQ(pControl->m_pArea, &area);
    EXPECT_EQ(screen.m_nPickSourceId, -1);
    EXPECT_NE(app.m_pActiveEngine, &screen);

    pControl->m_bMapLoaded = 1;
    area.OpenMapForTimedVisibility(&caster, 900, 1);
    EXPECT_EQ(screen.m_nPickSourceId, 0x00010004);
    EXPECT_EQ(screen.m_nPickDuration, 900);
    EXPECT_EQ(screen.m_nPickParameter, 1);
    EXPECT_EQ(app.m_pActiveEngine, &screen);
    caster.m_pArea = nullptr;
}

} // namespace
