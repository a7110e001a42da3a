// RecordTextsFixture: the character record screen over a small rule set, with the record panel
// (2), the level-up popup (3) and the statistics popup (4) built straight into its UI manager
// (labels, text displays, scroll bars and plain buttons under the ids the screen uses), party
// members made for a test, and a talk table whose entry n is "#n" except for a few entries that
// carry the tokens the record sets ("#16480 <CLASS>/<LEVEL>/<EXPERIENCE>/<NEXTLEVEL>" ...).
//
// Rule tables: XPLevel (FIGHTER, MAGE, THIEF, levels 1 to 6) and a WeapProf of 10 rows (ids 89 to
// 98, name strref 200 + row, every class column row % 3), 60 columns wide.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "PartyFixture.h"
#include "stream/CWriteStream.h"

// Prepares a character screen whose output can be read as plain text, since the talk table names
// each entry by its number. SetUp writes the rule tables, calls BeforeBuild for a derived test's
// own files, builds the game, swaps in the talk table and only then makes the screen and its three
// panels. A test adds members with AddMember, lets the screen work, and reads the result through
// Paragraphs, Label, Active and Enabled, which find controls by id. The panel pointers are
// borrowed from the screen's UI manager and end with TearDown.
class RecordTextsFixture : public testing::Test {
public:
    // The talk-table entries with tokens.
    static std::string TokenText(DWORD n)
    {
        // The texts keep the "#n" start of the plain entries, so a test still sees which entry was
        // used. The empty string for other numbers tells WriteTalkTable to write a plain entry.
        switch (n) {
        case 16480:
            return "#16480 <CLASS>/<LEVEL>/<EXPERIENCE>/<NEXTLEVEL>";
        case 19719:
            return "#19719 <CLASS>";
        case 19720:
            return "#19720 <CLASS>";
        case 10345:
            return "#10345 <SPELLLEVEL>";
        case 10476:
            return "#10476 <WEAPONNAME>";
        default:
            return std::string();
        }
    }

    void SetUp() override
    {
        // The first cell of a row is its name, so a row has one cell more than there are columns:
        // FIGHTER under column 3 is 4000.
        m_fx.Set().Table("XPLevel", "-1", { "1", "2", "3", "4", "5", "6" },
            { { "FIGHTER", "0", "2000", "4000", "8000", "16000", "32000" },
                { "MAGE", "0", "2500", "5000", "10000", "20000", "40000" },
                { "THIEF", "0", "1250", "2500", "5000", "10000", "20000" } });
        std::vector<std::string> aColumns;
        for (int n = 0; n < 60; n++) {
            aColumns.push_back("C" + std::to_string(n));
        }
        std::vector<std::vector<std::string>> aRows;
        for (int r = 0; r < 10; r++) {
            // Row 4, for example, starts as ROW4, 93, 204, 304, and its remaining cells are 4 % 3
            // = 1.
            std::vector<std::string> row { "ROW" + std::to_string(r), std::to_string(89 + r),
                std::to_string(200 + r), std::to_string(300 + r) };
            // A full row has 61 cells, the name and 60 columns. Four are there already, so the
            // loop adds 57, for C3 to C59.
            while (row.size() < aColumns.size() + 1) {
                row.push_back(std::to_string(r % 3));
            }
            aRows.push_back(row);
        }
        m_fx.Set().Table("WeapProf", "0", aColumns, aRows);
        // Last chance to add files to the rule set, because the next line builds the game from it.
        BeforeBuild(m_fx.Set().Folder() + "/hd0/override");
        m_pGame = &m_fx.Build();
        // Comes after Build and before the screen is made, so the screen meets only the test's own
        // texts.
        WriteTalkTable();
        m_pScreen = std::make_unique<CScreenCharacter>();
        m_pScreen->m_cUIManager.m_bLoaded = TRUE;
        MakeRecordPanel();
        MakeLevelUpPanel();
        MakeStatisticsPanel();
    }

    // Resources a test writes into the override folder before the set is built.
    virtual void BeforeBuild(const std::string& /*sOverride*/) { }

    void TearDown() override
    {
        // The stack holds plain panel pointers, so removing them deletes no panel. It is emptied
        // before UnInit takes down the manager the panels belong to.
        while (!m_pScreen->m_lPopupStack.IsEmpty()) {
            m_pScreen->m_lPopupStack.RemoveTail();
        }
        m_pScreen->m_cUIManager.UnInit();
        m_pScreen.reset();
    }

    // A failed ASSERT_TRUE returns from this function alone: the failure is recorded and SetUp
    // carries on with the screen.
    void WriteTalkTable()
    {
        CTlkWriter writer;
        std::string sError;
        // AddEntry is given no number, so an entry's number is its place in the order of adding.
        // The loop must start at 0 and skip nothing for entry n to read "#n".
        for (DWORD n = 0; n <= 62200; n++) {
            const std::string sTokens = TokenText(n);
            const BOOL bTokens = !sTokens.empty();
            // Only entries with tokens get the token flag: 16480 has both flags, while 16481 has
            // FLAG_TEXT alone and the text "#16481".
            ASSERT_TRUE(writer.AddEntry(
                static_cast<WORD>(CTlkWriter::FLAG_TEXT | (bTokens ? CTlkWriter::FLAG_TOKENS : 0)),
                bTokens ? sTokens : "#" + std::to_string(n), "", 0, 0, nullptr, sError))
                << sError;
        }
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        const std::string sPath = m_fx.Set().Folder() + "/record.tlk";
        std::ofstream file(sPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.Data()), static_cast<std::streamsize>(out.Size()));
        // Closed by hand because the stream is still in scope when the table is opened below, and
        // buffered bytes have to reach the disk before that.
        file.close();
        CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
        // Frees number 0 of this variant first, since the new file is added under the same pair.
        tlk.CloseTlkFile(0, g_nTlkVariantMale);
        ASSERT_TRUE(tlk.AddTlkFile(CString(sPath.c_str()), 0, g_nTlkVariantMale, TRUE));
    }

    CUIPanel* AddPanel(LONG nId)
    {
        CHU_PANEL record;
        record.nId = nId;
        record.nWidth = 640;
        record.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&m_pScreen->m_cUIManager, &record);
        m_pScreen->m_cUIManager.AddPanel(pPanel);
        return pPanel;
    }

    static void AddLabels(CUIPanel* pPanel, const std::vector<DWORD>& aIds)
    {
        // The empty braces leave x and y at 0, so the labels of a panel lie on top of each other.
        // That does no harm to lookups by id, but a test that clicks or draws would need places.
        for (DWORD nId : aIds) {
            CHU_CONTROL_LABEL label {};
            label.nId = nId;
            label.nWidth = 300;
            label.nHeight = 8;
            label.strText = 0xFFFFFFFF;
            // The cast selects the nFlags that belongs to the CHU_LABEL part of the record.
            static_cast<CHU_LABEL&>(label).nFlags = CUIControlLabel::FLAG_USE_COLORS;
            pPanel->AddControl(new CUIControlLabel(pPanel, &label));
        }
    }

    // Both ends are included, so equal ends make a single button, which is how scattered ids are
    // added one at a time.
    static void AddButtons(CUIPanel* pPanel, DWORD nFirst, DWORD nLast)
    {
        for (DWORD nId = nFirst; nId <= nLast; nId++) {
            CHU_CONTROL_BUTTON record {};
            record.nId = nId;
            record.nWidth = 10;
            record.nHeight = 10;
            pPanel->AddControl(new CUIControlButton(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0));
        }
    }

    static void AddScrollBar(CUIPanel* pPanel, DWORD nId, DWORD nTextId)
    {
        CHU_CONTROL_SCROLLBAR bar {};
        bar.nId = nId;
        bar.nWidth = 12;
        bar.nHeight = 60;
        bar.nTextDisplayId = nTextId;
        pPanel->AddControl(new CUIControlScrollBar(pPanel, &bar));
    }

    static CUIControlTextDisplay* AddTextDisplay(
        CUIPanel* pPanel, DWORD nId, DWORD nScrollBarId, WORD nHeight)
    {
        CHU_CONTROL_TEXTDISPLAY record {};
        record.nId = nId;
        record.nWidth = 600;
        record.nHeight = nHeight;
        record.nScrollBarId = nScrollBarId;
        auto* pText = new CUIControlTextDisplay(pPanel, &record, TRUE);
        pPanel->AddControl(pText);
        return pText;
    }

    void MakeRecordPanel()
    {
        m_pRecord = AddPanel(CScreenCharacter::PANEL_RECORD);
        AddLabels(m_pRecord,
            { 0x1000002F, 0x10000009, 0x1000000A, 0x1000000B, 0x1000000C, 0x1000000D, 0x1000000E, 0x1000000F,
                0x10000010, 0x10000011, 0x10000028, 0x10000029, 0x1000002A, 0x10000030 });
        // The display and its scroll bar name each other by id, 45 and 46, so the two numbers must
        // be changed together here and in the next line.
        m_pInformation = AddTextDisplay(m_pRecord, 45, 46, 20);
        AddScrollBar(m_pRecord, 46, 45);
        for (DWORD nId : { 0u, 1u, 36u, 37u, 50u, 51u }) {
            AddButtons(m_pRecord, nId, nId);
        }
        CHU_CONTROL_BUTTON picture {};
        // Id 2 is left out of the list above because it needs the portrait class instead of a
        // plain button.
        picture.nId = 2;
        picture.nWidth = 100;
        picture.nHeight = 100;
        m_pRecord->AddControl(new CUIControlButtonCharacterPortraitPicture(m_pRecord, &picture));
    }

    void MakeLevelUpPanel()
    {
        m_pLevelUp = AddPanel(CScreenCharacter::PANEL_LEVELUP);
        AddLabels(m_pLevelUp, { 0x1000007E, 0x10000028, 0x1000005A, 0x1000006A, 0x10000024, 0x10000025 });
        // Covers 0x10000018 to 0x1000001E.
        for (DWORD n = 0; n < 7; n++) {
            AddLabels(m_pLevelUp, { 0x10000018 + n });
        }
        // Two runs of four in one loop: 0x1000002B to 0x1000002E and 0x10000020 to 0x10000023. The
        // ids 0x10000024 and 0x10000025, which follow the second run, are already in the list
        // above.
        for (DWORD n = 0; n < 4; n++) {
            AddLabels(m_pLevelUp, { 0x1000002B + n, 0x10000020 + n });
        }
        // The ranges leave gaps on purpose of the ids alone: 15, 16, 124 and 125 get no control,
        // so Active and Enabled must not be asked about them.
        AddButtons(m_pLevelUp, 0, 14);
        AddButtons(m_pLevelUp, 17, 24);
        AddButtons(m_pLevelUp, 120, 123);
        AddButtons(m_pLevelUp, 126, 126);
        AddTextDisplay(m_pLevelUp, 110, 0xFFFFFFFF, 60);
        AddScrollBar(m_pLevelUp, 108, 0xFFFFFFFF);
        AddScrollBar(m_pLevelUp, 109, 0xFFFFFFFF);
    }

    void MakeStatisticsPanel()
    {
        m_pStatistics = AddPanel(CScreenCharacter::PANEL_STATISTICS);
        AddLabels(m_pStatistics, { 0x10000000, 0x10000018, 0x10000005, 0x10000006, 0x10000007, 0x10000008 });
        // The last id is included, which makes eight labels. 0x10000017 stays unused, and
        // 0x10000018 comes from the list above.
        for (DWORD nId = 0x1000000F; nId <= 0x10000016; nId++) {
            AddLabels(m_pStatistics, { nId });
        }
        AddButtons(m_pStatistics, 24, 24);
    }

    // A new party member (portrait order) of the class, with the first level given.
    CGameSprite* AddMember(BYTE nClass, WORD nLevel = 1)
    {
        PartyFixture::SCreature c;
        c.nClass = nClass;
        c.nLevel = nLevel;
        CGameSprite* pSprite = m_fx.Creature(c);
        // The old count is the new member's slot, so the first member gets slot 0 and leaves the
        // count at 1. Both arrays take the same id, which keeps portrait order equal to the order
        // of the calls.
        const SHORT n = m_pGame->m_nCharacters++;
        m_pGame->m_characterPortraits[n] = pSprite->m_id;
        m_pGame->m_characters[n] = pSprite->m_id;
        return pSprite;
    }

    // A timed effect of the opcode on the creature.
    static void AddTimedEffect(CGameSprite* pSprite, WORD nOpcode)
    {
        ITEM_EFFECT item;
        // Fills the local record before CreateEffect reads it.
        CGameEffect::ClearItemEffect(&item, nOpcode);
        // The effect is put straight on the list; no call here applies it to the creature.
        pSprite->m_timedEffects.AddTail(
            CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
    }

    // The paragraphs of a text display, in order.
    static std::vector<std::string> Paragraphs(CUIControlTextDisplay* pText)
    {
        std::vector<std::string> aParagraphs;
        CString sName;
        CString sText;
        // GetItemStrings returns false past the last paragraph, which ends the loop. The name it
        // also fills in is dropped.
        for (int n = 0; pText->GetItemStrings(n, sName, sText); n++) {
            aParagraphs.push_back(std::string(static_cast<const char*>(sText)));
        }
        return aParagraphs;
    }

    static std::string Label(CUIPanel* pPanel, DWORD nId)
    {
        // dynamic_cast gives null both for a null control and for one of another class, so both
        // read "(none)", which a label with an empty text does not.
        auto* pLabel = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(nId));
        return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : "(none)";
    }

    // The control is used without a null check, so the id must exist in the panel.
    static BOOL Active(CUIPanel* pPanel, DWORD nId) { return pPanel->GetControl(nId)->m_bActive != 0; }
    static BOOL Enabled(CUIPanel* pPanel, DWORD nId)
    {
        // The cast is unchecked as well, so the id must belong to a button and not to a label or
        // text display.
        return static_cast<CUIControlButton*>(pPanel->GetControl(nId))->GetEnabled();
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    std::unique_ptr<CScreenCharacter> m_pScreen;
    CUIPanel* m_pRecord = nullptr;
    CUIPanel* m_pLevelUp = nullptr;
    CUIPanel* m_pStatistics = nullptr;
    CUIControlTextDisplay* m_pInformation = nullptr;
};
