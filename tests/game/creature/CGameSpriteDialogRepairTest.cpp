// The AI pass's dialog-state repair: a first dialog-state value left set is cleared on the next
// pass, except while the store screen is the active screen.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CScreenStore.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

TEST(CGameSpriteDialogRepairTest, TheFirstValueStaysWhileTheStoreScreenIsUp)
{
    CreatureTestBed bed;
    bed.Build();
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    p->SetAnimation(new CreatureTestBed::StepAnimation());
    CTavrelTessel& app = *g_pTavrelTessel;
    auto pStore = std::make_unique<CScreenStore>();
    CScreenStore* pAppStore = app.m_pEngineStore;
    CEngine* pAppActive = app.m_pActiveEngine;
    app.m_pEngineStore = pStore.get();
    struct {
        const char* szName;
        BOOL bStoreActive;
        LONG nValueAfter;
    } const aCases[] = {
        { "the store screen is up: kept", TRUE, 5 },
        { "another screen: cleared", FALSE, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        CStandInLog::Clear();
        p->m_nDialogStateA = 5;
        app.m_pActiveEngine = c.bStoreActive ? static_cast<CEngine*>(pStore.get()) : pAppActive;
        p->ProcessAI();
        EXPECT_EQ(p->m_nDialogStateA, c.nValueAfter);
        const std::string sSent = "CMessageSetDialogStateValue " + std::to_string(p->m_id) + " 0";
        EXPECT_EQ(CStandInLog::Count(sSent.c_str()), c.nValueAfter == 0 ? 1 : 0);
    }
    app.m_pActiveEngine = pAppActive;
    app.m_pEngineStore = pAppStore;
    app.m_cMessageHandler.m_lMessages.clear();
    CStandInLog::Clear();
}

} // namespace
