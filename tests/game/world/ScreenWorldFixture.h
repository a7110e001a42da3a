// ScreenWorldFixture: the world screen over the shared-controls application (game object, cursor,
// world screen) with the viewport rectangles at their 640 x 480 starting values, an optional
// visible area ("area A", 2048 x 1536 with the normal viewport) and helpers that build the world
// screen's panels with text displays and scroll bars straight into its UI manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ui/SharedControlsFixture.h"
#include "CGameArea.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "VisibleAreaSlot.h"

class ScreenWorldFixture : public SharedControlsFixture {
protected:
    void SetUp() override
    {
        SharedControlsFixture::SetUp();
        for (int n = 0; n < 8; n++) {
            m_aSavedRects[n] = *Rects()[n];
        }
        // The 640 x 480 starting values.
        const RECT aStart[8] = { { 64, 6, 576, 390 }, { 64, 6, 576, 198 }, { 64, 6, 576, 326 }, { 64, 6, 576, 341 },
            { 64, 6, 576, 370 }, { 64, 6, 576, 234 }, { 64, 6, 576, 390 }, { 0, 0, 639, 479 } };
        for (int n = 0; n < 8; n++) {
            *Rects()[n] = aStart[n];
        }
        // A fresh screen built over the starting values.
        m_pApp->m_pEngineWorld = nullptr;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pActiveEngine = m_pWorld.get();
        g_pTavrelTessel->m_bInGame = 0;
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        ShowArea(*m_pGame, nullptr);
        m_pApp->m_pActiveEngine = nullptr;
        m_pArea.reset();
        m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        for (int n = 0; n < 8; n++) {
            *Rects()[n] = m_aSavedRects[n];
        }
        SharedControlsFixture::TearDown();
    }

    // RECT_1 ... RECT_7, RECT_FULL.
    static std::vector<RECT*> Rects()
    {
        return { &COmnara::VIEWPORT_RECT_1, &COmnara::VIEWPORT_RECT_2, &COmnara::VIEWPORT_RECT_3, &COmnara::VIEWPORT_RECT_4, &COmnara::VIEWPORT_RECT_5,
            &COmnara::VIEWPORT_RECT_6, &COmnara::VIEWPORT_RECT_7, &COmnara::VIEWPORT_RECT_FULL };
    }

    // Area A made visible: 2048 x 1536, viewport RECT_1, view at (x, y).
    CGameArea* ShowAreaA(LONG x = 0, LONG y = 0)
    {
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_bAreaLoaded = 1;
        m_pArea->m_cOmnara.nAreaX = 2048;
        m_pArea->m_cOmnara.nAreaY = 1536;
        m_pArea->m_cOmnara.rViewPort = COmnara::VIEWPORT_RECT_1;
        m_pArea->m_cOmnara.nNewX = x;
        m_pArea->m_cOmnara.nNewY = y;
        ShowArea(*m_pGame, m_pArea.get());
        return m_pArea.get();
    }

    // A text display of the world screen: control nId of the panel, with a linked scroll bar
    // (control nScrollBarId, 0xFFFFFFFF none); bOwn: the display keeps its own line list.
    CUIControlTextDisplay* AddTextDisplay(CUIPanel* pPanel, DWORD nId, DWORD nScrollBarId = 0xFFFFFFFF, BOOL bOwn = FALSE)
    {
        CHU_CONTROL_TEXTDISPLAY record {};
        record.nId = nId;
        record.x = 10;
        record.y = 10;
        record.nWidth = 120;
        record.nHeight = 60;
        record.nScrollBarId = nScrollBarId;
        auto* pDisplay = new CUIControlTextDisplay(pPanel, &record, bOwn);
        pPanel->AddControl(pDisplay);
        if (nScrollBarId != 0xFFFFFFFF) {
            CHU_CONTROL_SCROLLBAR bar {};
            bar.nId = nScrollBarId;
            bar.x = 130;
            bar.y = 10;
            bar.nWidth = 12;
            bar.nHeight = 60;
            bar.nTextDisplayId = nId;
            pPanel->AddControl(new CUIControlScrollBar(pPanel, &bar));
        }
        return pDisplay;
    }

    // The message-window family: the small window (panel 4, display 3 with scroll bar 5, its own
    // lines), the medium and large windows (display 1 with scroll bar 4) of both session modes,
    // the bottom bar 3 and the console panel 6 with a button as control 0; the small window and
    // the bottom bar shown, the others hidden. Marks the game loaded.
    void BuildMessagePanels()
    {
        m_pGame->m_bGameLoaded = TRUE;
        CUIPanel* pSmall = AddPanel(*m_pWorld, 4, 0, 390, 640, 90);
        m_pSmallDisplay = AddTextDisplay(pSmall, 3, 5, TRUE);
        for (DWORD nPanel : { 7u, 12u, 18u, 22u }) {
            CUIPanel* pPanel = AddPanel(*m_pWorld, nPanel, 0, 200, 640, 280);
            AddTextDisplay(pPanel, 1, 4);
            pPanel->SetControlsActive(FALSE);
        }
        AddPanel(*m_pWorld, 3, 0, 390, 640, 90);
        CUIPanel* pConsole = AddPanel(*m_pWorld, 6, 0, 450, 640, 30);
        AddButton<CUIControlButton>(pConsole, 0, 0, 450, 600, 20, CUIControlButton::MOUSE_LBUTTON, 0);
        pConsole->SetControlsActive(FALSE);
        m_pWorld->m_pActiveTextDisplay = m_pSmallDisplay;
    }

    CUIControlTextDisplay* DisplayOf(DWORD nPanel, DWORD nControl)
    {
        CUIPanel* pPanel = m_pWorld->m_cUIManager.GetPanel(nPanel);
        return pPanel != nullptr ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nControl)) : nullptr;
    }

    BOOL PanelActive(DWORD nPanel)
    {
        CUIPanel* pPanel = m_pWorld->m_cUIManager.GetPanel(nPanel);
        return pPanel != nullptr && pPanel->IsActive();
    }

    RECT PendingViewport()
    {
        return m_pWorld->m_rPendingViewport;
    }

    std::unique_ptr<CGameArea> m_pArea;
    CUIControlTextDisplay* m_pSmallDisplay = nullptr;
    RECT m_aSavedRects[8] {};
};

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
