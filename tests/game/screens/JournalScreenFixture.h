// JournalScreenFixture: CScreenJournal on a small rule set: a party of one, hand-made panels 0, 1
// and 2 (the real mode and sort buttons, chapter arrows, caption label and the two text
// displays), the popups 7 and 8 (their real buttons and a text) and the note editor 9 (its edit
// field, real buttons, scroll bar and date label), and recordings of the screen switches and the
// interface sounds. The talk table answers "#n" for entry n.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenJournal.h"
#include "CScreenJournalControls.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVariableHash.h"
#include "PartyFixture.h"

namespace journaltest {

// Puts a journal screen on top of the game that PartyFixture builds, so that tests can send keys
// and buttons to it and read back its popups and texts. SetUp works in a fixed order: rule tables,
// game, screens, hooks and last the panels, which need the screen's UI manager. The hook lambdas
// capture nothing and so can't reach the fixture's members, which is why the two recordings are
// kept at namespace scope. TearDown clears the hooks and the application's pointers before it
// destroys the screens.
inline std::vector<int> s_aJournalSwitches;
// Each name is copied into a std::string, so an entry stays valid after the CResRef given to the
// hook is gone.
inline std::vector<std::string> s_aJournalSounds;

class JournalScreenFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // A calendar of one month, for the entries' time texts.
        m_fx.Set().Table("MONTHS", "2DA V1.0\n0\nDAYS NAME\n0 30 100\n");
        // The literal is split inside the NORMALDAYMONTHFORMAT row, and the blank before the
        // closing quote is what parts that name from its value 200.
        m_fx.Set().Table("YEARS",
            "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\nNORMALDAYMONTHFORMAT "
            "200\nSPECIALDAYMONTHFORMAT 201\n");
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pJournal = std::make_unique<CScreenJournal>();
        // The application gets plain pointers while the unique_ptr members keep ownership, so
        // TearDown has to null them before it resets the screens.
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineJournal = m_pJournal.get();
        m_pApp->m_pActiveEngine = m_pJournal.get();
        CGameSprite* pMember = m_fx.Creature();
        m_pGame->AddCharacterToParty(pMember->m_id, -1);
        // The recordings outlive a single test, so they are emptied before the hooks can add to
        // them.
        s_aJournalSwitches.clear();
        s_aJournalSounds.clear();
        CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aJournalSwitches.push_back(nScreen); };
        CTavrelEngine::s_pfnGUISoundHook = [](const CResRef& sound) {
            s_aJournalSounds.push_back(static_cast<const char*>(sound.GetResRefStr()));
        };
        // Every panel is constructed with the address of the journal's UI manager, so the journal
        // has to exist by now.
        MakePanels();
    }

    // The hooks go first, so that nothing the journal does on its way down is recorded. UnInit has
    // to run before the reset because the manager is a member of the journal.
    void TearDown() override
    {
        CTavrelEngine::s_pfnSwitchToScreenHook = NULL;
        CTavrelEngine::s_pfnGUISoundHook = NULL;
        m_pJournal->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineWorld = NULL;
        m_pApp->m_pEngineJournal = NULL;
        m_pJournal.reset();
        m_pWorld.reset();
    }

    void SetChapter(LONG nValue)
    {
        CVariable chapter;
        // strncpy fills the rest of the field with zeros after the seven letters, so the whole
        // name is defined.
        strncpy(chapter.m_name, "CHAPTER", sizeof(chapter.m_name));
        chapter.m_nValue = nValue;
        m_pGame->m_variables.AddKey(chapter);
    }

    CUIPanel* AddPanel(DWORD nId)
    {
        CHU_PANEL info;
        info.nId = nId;
        // Panel 2 covers x 0 to 640, while panel 0 starts at 700 and panel 1 at 800, each 60 wide,
        // so none of the three overlaps another.
        info.x = static_cast<WORD>(nId == 2 ? 0 : 700 + 100 * nId);
        info.y = 0;
        info.nWidth = nId == 2 ? 640 : 60;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&m_pJournal->m_cUIManager, &info);
        m_pJournal->m_cUIManager.AddPanel(pPanel);
        return pPanel;
    }

    // Places the 40 x 30 buttons on a grid of ten columns, 50 apart across and 40 apart down, so
    // different ids don't overlap. Id 3 lands at 150, 400 and id 10 at 0, 440.
    static CHU_CONTROL_BUTTON ButtonRecord(DWORD nId)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = static_cast<WORD>(50 * (nId % 10));
        record.y = static_cast<WORD>(400 + 40 * (nId / 10));
        record.nWidth = 40;
        record.nHeight = 30;
        return record;
    }

    void MakePanels()
    {
        CUIManager& manager = m_pJournal->m_cUIManager;
        // No layout file is read here, so the manager is marked as loaded by hand.
        manager.m_bLoaded = TRUE;
        for (DWORD nId : { 0u, 1u }) {
            CUIPanel* pPanel = AddPanel(nId);
            for (DWORD nControl = 0; nControl <= (nId == 0 ? 8u : 5u); nControl++) {
                CHU_CONTROL_BUTTON record = ButtonRecord(nControl);
                // The grid's x would leave a panel only 60 wide (id 5 would be at 250), so the
                // buttons form one column instead. The last one, id 8, covers y 400 to 430 of the
                // 480.
                record.x = 0;
                record.y = static_cast<WORD>(50 * nControl);
                if (nId == 0 && nControl < 8) {
                    pPanel->AddControl(new CUIControlButton3State(pPanel, &record, 1, 0));
                } else {
                    pPanel->AddControl(new CUIControlButton(pPanel, &record, 1, 0));
                }
            }
        }
        m_pMain = AddPanel(2);
        for (DWORD nId : { 1u, 5u }) {
            CHU_CONTROL_TEXTDISPLAY record {};
            record.nId = nId;
            // Display 5 takes y 0 to 90 and display 1 takes y 100 to 350, which leaves the rows
            // from 400 down to the buttons.
            record.y = static_cast<WORD>(nId == 5 ? 0 : 100);
            record.nWidth = 400;
            record.nHeight = nId == 5 ? 90 : 250;
            record.nScrollBarId = 0xFFFFFFFF;
            if (nId == 1) {
                m_pMain->AddControl(new CUIControlTextDisplayJournal(m_pMain, &record));
            } else {
                m_pMain->AddControl(new CUIControlTextDisplay(m_pMain, &record, TRUE));
            }
        }
        for (DWORD nId : { 3u, 4u }) {
            CHU_CONTROL_BUTTON record = ButtonRecord(nId);
            m_pMain->AddControl(new CUIControlButtonJournalChapter(m_pMain, &record));
        }
        for (DWORD nId = 6; nId <= 9; nId++) {
            CHU_CONTROL_BUTTON record = ButtonRecord(nId);
            m_pMain->AddControl(new CUIControlButtonJournalMode(m_pMain, &record));
        }
        CHU_CONTROL_BUTTON sort = ButtonRecord(10);
        m_pMain->AddControl(new CUIControlButtonJournalSort(m_pMain, &sort));
        CHU_CONTROL_LABEL label {};
        label.nId = CScreenJournal::LABEL_SORT;
        // Just below the sort button, which covers y 440 to 470.
        label.y = 470;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        m_pMain->AddControl(new CUIControlLabel(m_pMain, &label));
        MakePopupPanels();
    }

    // The message (7), the question (8) and the note editor (9), inactive as game init leaves them.
    void MakePopupPanels()
    {
        // The popups share one rectangle over the main panel. AddPanel is not used for them
        // because its formula would put panel 7 at x 1400.
        for (DWORD nId : { 7u, 8u, 9u }) {
            CHU_PANEL info;
            info.nId = nId;
            info.x = 100;
            info.y = 100;
            info.nWidth = 300;
            info.nHeight = 260;
            CUIPanel* pPanel = new CUIPanel(&m_pJournal->m_cUIManager, &info);
            m_pJournal->m_cUIManager.AddPanel(pPanel);
            if (nId == 9) {
                CHU_CONTROL_EDIT edit {};
                edit.nId = 0;
                edit.nWidth = 200;
                edit.nHeight = 100;
                edit.nMaxLength = 500;
                pPanel->AddControl(new CUIControlEditMultiLineNote(pPanel, &edit));
                for (DWORD nButton = 1; nButton <= 4; nButton++) {
                    CHU_CONTROL_BUTTON record = ButtonRecord(nButton);
                    // ButtonRecord's first row, y 400, lies outside a popup 260 high. At 150 the
                    // buttons fit between the edit field, which ends at 100, and the date label at
                    // 200.
                    record.y = 150;
                    pPanel->AddControl(new CUIControlButtonJournalNote(pPanel, &record));
                }
                CHU_CONTROL_SCROLLBAR scroll {};
                scroll.nId = 5;
                scroll.x = 250;
                scroll.nWidth = 12;
                scroll.nHeight = 100;
                scroll.nTextDisplayId = 0xFFFFFFFF;
                pPanel->AddControl(new CUIControlScrollBarSimple(pPanel, &scroll));
                CHU_CONTROL_LABEL date {};
                date.nId = CScreenJournal::LABEL_NOTE_DATE;
                date.y = 200;
                date.nWidth = 200;
                date.nHeight = 8;
                date.strText = 0xFFFFFFFF;
                pPanel->AddControl(new CUIControlLabel(pPanel, &date));
            } else {
                for (DWORD nButton = 0; nButton <= 1; nButton++) {
                    CHU_CONTROL_BUTTON record = ButtonRecord(nButton);
                    record.y = 200;
                    pPanel->AddControl(new CUIControlButtonJournalError(pPanel, &record));
                }
                CHU_CONTROL_TEXTDISPLAY text {};
                text.nId = 3;
                text.nWidth = 200;
                text.nHeight = 100;
                text.nScrollBarId = 0xFFFFFFFF;
                pPanel->AddControl(new CUIControlTextDisplay(pPanel, &text, TRUE));
            }
            // Comes after the AddControl calls, so that the controls are there to be switched off
            // along with their panel.
            pPanel->SetActive(FALSE);
            pPanel->SetControlsActive(FALSE);
        }
    }

    // The ids of the popups on the stack, bottom first.
    std::vector<DWORD> Stack()
    {
        std::vector<DWORD> aIds;
        // GetNext returns the entry at pos and moves pos on, so the loop needs no step of its own.
        // An empty stack gives an empty vector.
        for (POSITION pos = m_pJournal->m_lPopupStack.GetHeadPosition(); pos != NULL;) {
            aIds.push_back(static_cast<CUIPanel*>(m_pJournal->m_lPopupStack.GetNext(pos))->m_nID);
        }
        return aIds;
    }
    // The panel is used without a null check, so nPanel must be one built here: 0, 1, 2, 7, 8 or
    // 9.
    CUIControlBase* PopupControl(DWORD nPanel, DWORD nId)
    {
        return m_pJournal->m_cUIManager.GetPanel(nPanel)->GetControl(nId);
    }

    // Fills only the first slot of the key buffer and passes 1 to match, so one call stands for
    // one key.
    void Key(BYTE nKey)
    {
        m_pJournal->m_pVirtualKeysFlags[0] = nKey;
        m_pJournal->OnKeyDown(1);
    }
    // The cast is unchecked, so nId must be 6 to 9, the ids that MakePanels gives this class.
    CUIControlButtonJournalMode* Mode(DWORD nId)
    {
        return static_cast<CUIControlButtonJournalMode*>(m_pMain->GetControl(nId));
    }
    // For the button ids 3, 4 and 6 to 10 only, since 1 and 5 are text displays and the cast would
    // not notice.
    CUIControlButton* Control(DWORD nId) { return static_cast<CUIControlButton*>(m_pMain->GetControl(nId)); }
    std::string SortText()
    {
        CUIControlButton* pSort = Control(10);
        // The line count is tested first, so m_pText is not read when the button has no text.
        return pSort->m_nTextLines > 0 ? static_cast<const char*>(pSort->m_pText[0]) : "";
    }
    std::string Caption()
    {
        return static_cast<const char*>(
            static_cast<CUIControlLabel*>(m_pMain->GetControl(CScreenJournal::LABEL_SORT))->m_sText);
    }
    // Game initialisation's chapter from "CHAPTER", without loading a layout.
    void InitChapter(LONG nValue)
    {
        SetChapter(nValue);
        // The chapter is read back through the game and then held in range: -3 would become 0, and
        // a number above MAX_CHAPTER becomes MAX_CHAPTER. Naming LONG gives the three arguments of
        // clamp one common type.
        m_pJournal->m_nChapter = static_cast<INT>(
            std::clamp<LONG>(m_pGame->GetCurrentChapter(), 0, CScreenJournal::MAX_CHAPTER));
    }

    // Declared first and therefore destroyed last, after the members below that refer to its game.
    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenJournal> m_pJournal;
    // Borrowed from the journal's UI manager, so it must not be used once TearDown has called
    // UnInit.
    CUIPanel* m_pMain = nullptr;
};

} // namespace journaltest
