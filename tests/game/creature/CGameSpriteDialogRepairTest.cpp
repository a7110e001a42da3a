// The AI pass's dialog-state repair: a first dialog-state value left set is cleared on the next
// pass, except while the store screen is the active screen.
#include <memory>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetDialogStateValue.h"
#include "CScreenStore.h"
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
        app.m_cMessageHandler.m_lMessages.clear();
        p->m_nDialogStateA = 5;
        app.m_pActiveEngine = c.bStoreActive ? static_cast<CEngine*>(pStore.get()) : pAppActive;
        p->ProcessAI();
        // The value's message to every machine: it clears the value when it runs.
        int nSent = 0;
        for (const auto& pMessage : app.m_cMessageHandler.m_lMessages) {
            const auto* pValue = dynamic_cast<const CMessageSetDialogStateValue*>(pMessage.get());
            if (pValue != nullptr && pValue->m_targetId == p->m_id) {
                EXPECT_EQ(pValue->m_nValue, 0);
                nSent++;
            }
        }
        EXPECT_EQ(nSent, c.nValueAfter == 0 ? 1 : 0);
        app.m_cMessageHandler.RunQueuedMessages();
        EXPECT_EQ(p->m_nDialogStateA, c.nValueAfter);
    }
    app.m_pActiveEngine = pAppActive;
    app.m_pEngineStore = pAppStore;
    app.m_cMessageHandler.m_lMessages.clear();
}

} // namespace
