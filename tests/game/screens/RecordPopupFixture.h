// RecordPopupFixture: a record screen of the test's game with party members, and the popup panels
// a test builds control by control (no layout file), for the tests of the record screen's lists,
// resets and choice popups. The panels go into the screen's UI manager, which owns them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlEdit.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "PartyFixture.h"

class RecordPopupFixture : public ::testing::Test {
protected:
    // Rule tables of the test, written before the game is built.
    virtual void Tables(RuleSetBuilder& /*set*/) { }

    void SetUp() override
    {
        Tables(m_fx.Set());
        m_pGame = &m_fx.Build();
        m_pScreen = std::make_unique<CScreenCharacter>();
        m_pScreen->m_cUIManager.m_bLoaded = TRUE;
        m_pSprite = Member(PartyFixture::SCreature());
        m_pScreen->m_nSelectedCharacter = 0;
        m_pScreen->m_bCharacterControllable = TRUE;
    }

    void TearDown() override
    {
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen.reset();
    }

    // A creature of the test's game in the next portrait slot.
    CGameSprite* Member(const PartyFixture::SCreature& c)
    {
        CGameSprite* pSprite = m_fx.Creature(c);
        const SHORT n = m_pGame->m_nCharacters++;
        m_pGame->m_characterPortraits[n] = pSprite->m_id;
        m_pGame->m_characters[n] = pSprite->m_id;
        return pSprite;
    }

    // Exclusive access to the selected member, as the screen's actions hold it.
    class CAccess {
    public:
        explicit CAccess(LONG id)
            : m_id(id)
        {
            CGameObject* pObject = nullptr;
            EXPECT_EQ(Objects().GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
                CGameObjectArray::SUCCESS);
        }
        ~CAccess() { Objects().ReleaseDeny(m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE); }
        CAccess(const CAccess&) = delete;
        CAccess& operator=(const CAccess&) = delete;

    private:
        static CGameObjectArray& Objects() { return g_pTavrelTessel->GetObjectGame()->GetObjectArray(); }
        LONG m_id;
    };
    std::unique_ptr<CAccess> Access() { return std::make_unique<CAccess>(m_pSprite->m_id); }

    // The popup alone on the stack, as while it is open: its refresh tests its Done.
    void OnTop(CUIPanel* pPanel)
    {
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_lPopupStack.AddTail(pPanel);
    }

    // A panel of the screen's manager.
    CUIPanel* Panel(DWORD nId)
    {
        CHU_PANEL info {};
        info.nId = nId;
        info.nWidth = 640;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&m_pScreen->m_cUIManager, &info);
        m_pScreen->m_cUIManager.AddPanel(pPanel);
        return pPanel;
    }

    // A spell file of the test's rules (the icon is its name followed by "C").
    struct SSpell {
        const char* szName;
        DWORD nNameRef;
        WORD nLevel;
        DWORD nExclusion;
        BYTE nSchool;
    };
    static void WriteSpells(RuleSetBuilder& set, const std::vector<SSpell>& aSpells)
    {
        const std::string sOverride = set.Folder() + "/hd0/override";
        std::filesystem::create_directories(sOverride);
        for (const SSpell& s : aSpells) {
            SSplFile spell;
            spell.nName = s.nNameRef;
            spell.nLevel = s.nLevel;
            spell.nExclusionFlags = s.nExclusion;
            spell.nSchool = s.nSchool;
            spell.sIcon = std::string(s.szName) + "C";
            std::vector<BYTE> aBytes;
            std::string sError;
            ASSERT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
            std::ofstream out(sOverride + "/" + s.szName + ".SPL", std::ios::binary | std::ios::trunc);
            out.write(
                reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
        }
    }

public:
    // Controls of a panel, each at its own place.
    template <class TRecord> static TRecord Record(DWORD nId)
    {
        TRecord record {};
        record.nId = nId;
        record.x = static_cast<WORD>(4 * (nId % 100));
        record.nWidth = 4;
        record.nHeight = 4;
        return record;
    }

protected:
    static CUIControlButton* Button(CUIPanel* pPanel, DWORD nId)
    {
        const CHU_CONTROL_BUTTON record = Record<CHU_CONTROL_BUTTON>(nId);
        auto* pButton = new CUIControlButton(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
        pPanel->AddControl(pButton);
        return pButton;
    }
    static CUIControlButton3State* Button3State(CUIPanel* pPanel, DWORD nId)
    {
        const CHU_CONTROL_BUTTON record = Record<CHU_CONTROL_BUTTON>(nId);
        auto* pButton = new CUIControlButton3State(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
        pPanel->AddControl(pButton);
        return pButton;
    }
    static CUIControlButtonCharacterPortraitPicture* Picture(CUIPanel* pPanel, DWORD nId)
    {
        const CHU_CONTROL_BUTTON record = Record<CHU_CONTROL_BUTTON>(nId);
        auto* pPicture = new CUIControlButtonCharacterPortraitPicture(pPanel, &record);
        pPanel->AddControl(pPicture);
        return pPicture;
    }
    static CUIControlTextDisplay* Text(CUIPanel* pPanel, DWORD nId)
    {
        // Colours of their own, which the rows may change.
        CHU_CONTROL_TEXTDISPLAY record = Record<CHU_CONTROL_TEXTDISPLAY>(nId);
        record.rgbText = 0xC0C0C0;
        record.rgbInitials = 0x808080;
        record.nScrollBarId = 0xFFFFFFFF;
        auto* pText = new CUIControlTextDisplay(pPanel, &record, TRUE);
        pPanel->AddControl(pText);
        return pText;
    }
    static CUIControlEdit* Edit(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_EDIT record = Record<CHU_CONTROL_EDIT>(nId);
        record.nMaxLength = 32;
        auto* pEdit = new CUIControlEdit(pPanel, &record, FALSE);
        pPanel->AddControl(pEdit);
        return pEdit;
    }
    static CUIControlLabel* Label(CUIPanel* pPanel, DWORD nId)
    {
        const CHU_CONTROL_LABEL record = Record<CHU_CONTROL_LABEL>(nId);
        auto* pLabel = new CUIControlLabel(pPanel, &record);
        pPanel->AddControl(pLabel);
        return pLabel;
    }
    static CUIControlScrollBar* Scroll(CUIPanel* pPanel, DWORD nId)
    {
        const CHU_CONTROL_SCROLLBAR record = Record<CHU_CONTROL_SCROLLBAR>(nId);
        auto* pScroll = new CUIControlScrollBar(pPanel, &record);
        pPanel->AddControl(pScroll);
        return pScroll;
    }

    // The text of a label (empty without one).
    static std::string LabelText(CUIPanel* pPanel, DWORD nId)
    {
        auto* pLabel = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(nId));
        return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : std::string();
    }
    // The rows of a text display, in order.
    static std::vector<std::string> Rows(CUIControlTextDisplay* pText)
    {
        std::vector<std::string> aRows;
        CString sName;
        CString sText;
        for (int n = 0; pText->GetItemStrings(n, sName, sText); n++) {
            aRows.emplace_back(static_cast<const char*>(sText));
        }
        return aRows;
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    std::unique_ptr<CScreenCharacter> m_pScreen;
    CGameSprite* m_pSprite = nullptr;
};
