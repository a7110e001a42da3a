// The controls of the generation screen's identity and ability popups for a "GUICG" layout made
// by a test: the choice buttons, the help displays the resets write to, the ability panel's
// plus/minus buttons, row labels, Reroll, Store, Recall and score labels, the hated-race rows and
// scroll bar and the kit buttons. Called right after ChuBuilder::Panel for each popup.
#pragma once

#include <initializer_list>
#include <string>

#include "C2DArray.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace CreateCharIdentityLayout {

// The scroll bar's picture the layout names ("CGSCRL": UiArt::ScrollBar()).
constexpr const char* SCROLL_BAR_BAM = "CGSCRL";

inline void AddPanelControls(ChuBuilder& chu, DWORD nPanel, const CHU_BUTTON_DESC& button, const CHU_TEXTDISPLAY_DESC& text)
{
    CHU_TEXTDISPLAY_DESC help = text;
    help.nScrollBarId = 0xFFFFFFFF;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    label.rgbText = 0xFFFFFF;
    CHU_SCROLLBAR_DESC bar;
    bar.sBam = SCROLL_BAR_BAM;
    bar.nFrameUpPressed = 1;
    bar.nFrameDown = 2;
    bar.nFrameDownPressed = 3;
    bar.nFrameTrough = 4;
    bar.nFrameKnob = 5;
    bar.nTextDisplayId = 0xFFFFFFFF;
    WORD nSlot = 0;
    auto buttons = [&](std::initializer_list<DWORD> ids) {
        for (DWORD nId : ids) {
            chu.Button(nId, static_cast<WORD>(10 + 44 * (nSlot % 9)), static_cast<WORD>(10 + 24 * (nSlot / 9)), 40,
                20, button);
            nSlot++;
        }
    };
    auto range = [&](DWORD nFirst, DWORD nLast) {
        for (DWORD nId = nFirst; nId <= nLast; nId++) {
            buttons({ nId });
        }
    };
    switch (nPanel) {
    case 1:
        range(2, 3);
        chu.TextDisplay(5, 20, 200, 400, 60, help);
        break;
    case 2:
        range(2, 10);
        range(15, 17);
        chu.TextDisplay(13, 20, 200, 400, 60, help);
        break;
    case 3:
        range(2, 10);
        chu.TextDisplay(11, 20, 200, 400, 60, help);
        break;
    case 4:
        buttons({ 2 });
        range(16, 27);
        range(30, 35);
        buttons({ 37, 38 });
        chu.TextDisplay(29, 20, 200, 400, 60, help);
        for (DWORD nLabel = 0x10000002; nLabel <= 0x10000008; nLabel++) {
            chu.Label(nLabel, static_cast<WORD>(10 + 50 * (nLabel - 0x10000002)), 150, 48, 16, label);
        }
        break;
    case 8:
        range(2, 8);
        chu.TextDisplay(12, 20, 200, 400, 60, help);
        break;
    case 10:
        range(2, 11);
        chu.TextDisplay(12, 20, 200, 400, 60, help);
        break;
    case 12:
        range(2, 9);
        range(13, 14);
        chu.TextDisplay(11, 20, 200, 400, 60, help);
        break;
    case 15:
        chu.ScrollBar(1, 420, 10, 12, 100, bar);
        chu.TextDisplay(2, 20, 200, 400, 60, help);
        range(5, 16);
        break;
    case 22:
        range(1, 4);
        range(9, 14);
        chu.TextDisplay(5, 20, 200, 400, 60, help);
        buttons({ 7 });
        break;
    default:
        break;
    }
}

// Rule-table text ("2DA V1.0", the default, then sBody) parsed into the table.
inline void ParseTable(C2DArray& table, const std::string& sBody)
{
    const std::string sText = "2DA V1.0\n" + sBody;
    table.Parse(sText.c_str(), static_cast<int>(sText.size()), FALSE);
}

} // namespace CreateCharIdentityLayout

// The generation screen on the interface test bed with every popup of the identity and ability
// steps built by the factory from a layout of our own, and a creature under construction (a human
// male fighter made from "CHARBASE").
class CreateCharPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CHU_BUTTON_DESC button;
        button.sBam = "CGBTN";
        button.nFramePressed = 1;
        button.nFrameDisabled = 3;
        CHU_TEXTDISPLAY_DESC text;
        text.sTextFont = UiFonts::MONO12;
        text.rgbText = 0xE0E0E0;
        ChuBuilder chu;
        chu.Panel(0, 0, 0, 640, 480);
        for (DWORD n = 0; n < 9; n++) {
            chu.Button(n, 20, static_cast<WORD>(20 + 40 * n), 100, 30, button);
        }
        chu.TextDisplay(9, 300, 20, 300, 400, text);
        for (DWORD n : { 11, 12, 13, 15, 16 }) {
            chu.Button(n, 150, static_cast<WORD>(20 + 40 * (n - 10)), 100, 30, button);
        }
        for (DWORD nPanel = 1; nPanel <= 24; nPanel++) {
            chu.Panel(nPanel, 100, 60, 440, 360);
            chu.Button(0, 20, 300, 100, 30, button);
            CreateCharIdentityLayout::AddPanelControls(chu, nPanel, button, text);
        }
        m_bed.Override("GUICG.CHU", chu.Bytes());
        m_bed.Override("CGBTN.BAM", UiArt::Button(40, 20).Bam());
        m_bed.Override(std::string(CreateCharIdentityLayout::SCROLL_BAR_BAM) + ".BAM", UiArt::ScrollBar().Bam());
        m_bed.Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        // Allegiance 2, general 1, human, fighter, male, lawful good.
        m_bed.Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
        const std::pair<DWORD, const char*> aTexts[] = { { 13084, "Female help" }, { 9556, "Fighter help" },
            { 45866, "Sorcerer help" }, { 45869, "Fighter kit help" }, { 9574, "Fighter/mage help" },
            { 9568, "Gnome school help" }, { 14838, "At its maximum" }, { 14840, "At its minimum" },
            { 9584, "Dexterity <MINIMUM> to <MAXIMUM>" }, { 17256, "Hated race help" } };
        for (const auto& text : aTexts) {
            m_bed.Text(text.first, text.second);
        }
        m_bed.Start();
        m_pScreen = new CScreenCreateChar();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen;
        m_pScreen->EngineInitialized();
        CTestCallLog::Clear();
        m_pScreen->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    }

    void TearDown() override
    {
        if (g_pTavrelTessel->m_pActiveEngine == m_pScreen) {
            g_pTavrelTessel->m_pActiveEngine = nullptr;
        }
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_cUIManager.UnInit();
    }

    CScreenCreateChar& Screen() { return *m_pScreen; }
    CRuleTables& Rules() { return m_bed.Game().GetRuleTables(); }
    CUIPanel* Panel(DWORD nId) { return m_pScreen->m_cUIManager.GetPanel(nId); }
    template <class T = CUIControlButton> T* Control(DWORD nPanel, DWORD nId)
    {
        CUIPanel* pPanel = Panel(nPanel);
        return pPanel != nullptr ? dynamic_cast<T*>(pPanel->GetControl(nId)) : nullptr;
    }

    // The creature under construction (one thread: no access is kept).
    CGameSprite* Sprite()
    {
        CGameObject* pObject = nullptr;
        const LONG id = m_pScreen->m_nCharacterId;
        if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }

    // Sets the creature's race, class and kit in all three of its object types.
    void Identity(BYTE nRace, BYTE nClass, DWORD nKit)
    {
        CGameSprite* pSprite = Sprite();
        for (CAIObjectType* pType : { &pSprite->GetAIType(), &pSprite->m_typeAIOriginal, &pSprite->m_typeAIPersistent }) {
            pType->m_race = nRace;
            pType->m_class = nClass;
        }
        pSprite->SetKit(nKit);
    }

    // The text of the panel's help display (its first line).
    std::string Help(DWORD nPanel, DWORD nDisplay)
    {
        CUIControlTextDisplay* pText = Control<CUIControlTextDisplay>(nPanel, nDisplay);
        CString sName;
        CString sText;
        if (pText == nullptr || !pText->GetItemStrings(0, sName, sText)) {
            return "";
        }
        return static_cast<const char*>(sText);
    }

    // Runs work on this thread (the game loop's) while a second thread draws the screen's panels
    // under its render lock, as the main thread does: one frame for each RequestFrame of the work,
    // drawn while the work goes on. The number of frames drawn.
    int WhileDrawn(const std::function<void()>& work)
    {
        std::atomic<bool> bStop { false };
        std::atomic<int> nFrames { 0 };
        m_nFrameRequests = 0;
        std::thread mainThread([&] {
            while (!bStop || nFrames.load() < m_nFrameRequests.load()) {
                if (nFrames.load() >= m_nFrameRequests.load()) {
                    std::this_thread::yield();
                    continue;
                }
                m_pScreen->GetRenderLock().Lock();
                for (DWORD nPanel = 0; nPanel <= 24; nPanel++) {
                    if (CUIPanel* pPanel = Panel(nPanel)) {
                        pPanel->InvalidateRect(nullptr);
                    }
                }
                m_pScreen->m_cUIManager.Render();
                m_pScreen->GetRenderLock().Unlock();
                nFrames++;
            }
        });
        work();
        bStop = true;
        mainThread.join();
        return nFrames.load();
    }
    void RequestFrame() { m_nFrameRequests++; }
    std::atomic<int> m_nFrameRequests { 0 };

    DWORD Top()
    {
        CUIPanel* pPanel = m_pScreen->GetTopPopup();
        return pPanel != nullptr ? pPanel->m_nID : 0xFFFFFFFF;
    }

    UiTestBed m_bed;
    CScreenCreateChar* m_pScreen = nullptr; // the application's
};
