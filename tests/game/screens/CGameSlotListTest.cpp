// CGameSlotList through the load and save screens: the order and names of the rows, the window,
// what is read from a game record (and what a hostile one cannot make it read), the save numbers
// and deletion.
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "SaveSlotsFixture.h"

namespace {

using namespace savetest;

class CGameSlotListTest : public SaveSlotsFixture { };

// Ordinary saves in byte order, then the quick and auto saves; "default" never; names after the
// number and dash; the window on the last four; the rows' labels; Load and Delete by the rows.
TEST_F(CGameSlotListTest, LoadListOrderNamesWindowAndRows)
{
    const std::string sRecord = GameRecord(1000, 3000, { { "CHAPTER", 2 } });
    for (const char* szName : { "000000010-Ten", "000000001-Quick-Save", "000000007-Seven", "default",
             "000000000-Auto-Save", "000000008-Eight", "12-Dungeon-2", "0123" }) {
        WriteSave(szName, sRecord);
    }
    m_pLoad->StartLoad(0);
    std::vector<std::string> aNames = FileNames(*m_pLoad);
    ASSERT_EQ(aNames.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(aNames.begin(), aNames.begin() + 5),
        (std::vector<std::string> {
            "000000007-Seven", "000000008-Eight", "000000010-Ten", "0123", "12-Dungeon-2" }));
    EXPECT_EQ(std::set<std::string>(aNames.begin() + 5, aNames.end()),
        (std::set<std::string> { "000000001-Quick-Save", "000000000-Auto-Save" }));
    EXPECT_EQ(m_pLoad->m_nTopGameSlot, 3);
    EXPECT_EQ(std::string(m_pLoad->m_aGameSlots[3]->m_sName), "0123"); // all digits: the whole name
    EXPECT_EQ(std::string(m_pLoad->m_aGameSlots[4]->m_sName), "Dungeon-2");
    // 1000 s x 15 - 3000 ticks; chapter 2's title.
    EXPECT_EQ(m_pLoad->m_aGameSlots[0]->m_nTime, 12000u);
    EXPECT_EQ(m_pLoad->m_aGameSlots[0]->m_nChapter, 2);

    m_pLoad->UpdateMainPanel();
    EXPECT_EQ(Label(*m_pLoad, 0, CGameSlotList::LABEL_NAME), "0123");
    EXPECT_EQ(Label(*m_pLoad, 0, CGameSlotList::LABEL_NAME + 1), "Dungeon-2");
    EXPECT_EQ(Label(*m_pLoad, 0, CGameSlotList::LABEL_INFO), "#500 #20670");
    EXPECT_EQ(m_pLoad->m_pControlWheelFocus, m_pLoad->m_cUIManager.GetPanel(0)->GetControl(25));
    for (DWORD n = 0; n < 4; n++) {
        EXPECT_TRUE(Enabled(*m_pLoad, 0, 26 + n));
        EXPECT_TRUE(Enabled(*m_pLoad, 0, 30 + n));
    }

    // No saves: every row blank, every Load and Delete off.
    SaveFolderBuilder::Remove(m_sRoot + "/save");
    SaveFolderBuilder::Write(m_sRoot + "/save", {});
    m_pLoad->StartLoad(0);
    m_pLoad->UpdateMainPanel();
    EXPECT_EQ(m_pLoad->m_nNumGameSlots, 0);
    for (DWORD n = 0; n < 4; n++) {
        EXPECT_EQ(Label(*m_pLoad, 0, CGameSlotList::LABEL_NAME + n), "");
        EXPECT_FALSE(Enabled(*m_pLoad, 0, 26 + n));
        EXPECT_FALSE(Enabled(*m_pLoad, 0, 30 + n));
    }
    // The save screen shows the new-save slot alone, without a Delete.
    m_pSave->StartSave(0);
    m_pSave->UpdateMainPanel();
    EXPECT_EQ(m_pSave->m_nNumGameSlots, 1);
    EXPECT_EQ(Label(*m_pSave, 0, CGameSlotList::LABEL_NAME), "#15304");
    EXPECT_EQ(Label(*m_pSave, 0, CGameSlotList::LABEL_INFO), "");
    EXPECT_TRUE(Enabled(*m_pSave, 0, 26));
    EXPECT_FALSE(Enabled(*m_pSave, 0, 30));
    EXPECT_FALSE(Enabled(*m_pSave, 0, 27));
}

// The record's fields are read only inside its bytes; the version decides whether it is listed.
TEST_F(CGameSlotListTest, GameRecordsAreReadWithinTheirBytes)
{
    const std::string sGood = GameRecord(1000, 3000, { { "CHAPTER", 2 } });
    const size_t nVariables = 0x40 + 0xF4;
    struct Case {
        const char* szCase;
        std::string sRecord;
        BOOL bListed;
        DWORD nTime;
        INT nChapter;
    };
    auto with = [&](std::function<void(std::string&)> f) {
        std::string s = sGood;
        f(s);
        return s;
    };
    std::string sLongName = sGood;
    memcpy(&sLongName[nVariables], "CHAPTERXXXXXXXXXXXXXXXXXXXXXXXXX", 32);
    const Case aCases[] = {
        { "good", sGood, TRUE, 12000, 2 },
        { "version 2.1", GameRecord(1000, 3000, { { "CHAPTER", 2 } }, "V2.1"), TRUE, 12000, 2 },
        { "other version", GameRecord(1000, 3000, {}, "V1.1"), FALSE, 0, 0 },
        { "seven bytes", sGood.substr(0, 7), FALSE, 0, 0 },
        { "version only", sGood.substr(0, 8), TRUE, 0, 0 },
        { "party outside", with([](std::string& s) { Put32(s, 0x20, 0xFFFFFF00u); }), TRUE, 0, 2 },
        { "join time cut", with([&](std::string& s) { Put32(s, 0x20, static_cast<DWORD>(s.size() - 0xF2)); }),
            TRUE, 0, 2 },
        { "joined later", GameRecord(10, 3000, { { "CHAPTER", 2 } }), TRUE, 0, 2 },
        { "time saturates", GameRecord(0xFFFFFFFFu, 0, {}), TRUE, 0xFFFFFFFFu, 0 },
        { "count wraps in 32 bits", with([](std::string& s) { Put32(s, 0x3C, 0x030C30C4u); }), TRUE, 12000,
            0 },
        { "variables outside", with([](std::string& s) { Put32(s, 0x38, 0xFFFFFFF0u); }), TRUE, 12000, 0 },
        { "variables cut", sGood.substr(0, sGood.size() - 1), TRUE, 12000, 0 },
        { "name of 32 bytes", sLongName, TRUE, 12000, 0 },
        { "last one wins, negative", GameRecord(1000, 3000, { { "CHAPTER", 2 }, { "CHAPTER", -4 } }), TRUE,
            12000, 0 },
        { "other case", GameRecord(1000, 3000, { { "chapter", 2 } }), TRUE, 12000, 0 },
    };
    for (const Case& c : aCases) {
        DWORD nTime = 7;
        INT nChapter = 7;
        EXPECT_EQ(CGameSlotList::ParseGameRecord(
                      reinterpret_cast<const BYTE*>(c.sRecord.data()), c.sRecord.size(), nTime, nChapter),
            c.bListed)
            << c.szCase;
        EXPECT_EQ(nTime, c.nTime) << c.szCase;
        EXPECT_EQ(nChapter, c.nChapter) << c.szCase;
        // The same through the folders: a refused version leaves the folder out.
        SaveFolderBuilder::Remove(m_sRoot + "/save");
        WriteSave("000000007-Case", c.sRecord);
        m_pLoad->StartLoad(0);
        ASSERT_EQ(m_pLoad->m_nNumGameSlots, c.bListed ? 1 : 0) << c.szCase;
        if (c.bListed) {
            EXPECT_EQ(m_pLoad->m_aGameSlots[0]->m_nTime, c.nTime) << c.szCase;
            EXPECT_EQ(std::string(m_pLoad->m_aGameSlots[0]->m_sChapterText), c.nChapter == 2 ? "#500" : "")
                << c.szCase;
        }
    }

    // Links are never followed: a record that is a link leaves the folder out, a picture that is
    // a link is not read; an empty record lists the folder with time 0.
    SaveFolderBuilder::Remove(m_sRoot + "/save");
    SaveFolderBuilder::Write(m_sRoot + "/outside", { { "TAVREL.GAM", sGood }, { "x.bmp", "BM outside" } });
    SaveFolderBuilder::Write(SavePath("000000007-Linked"), {});
    SaveFolderBuilder::Link(m_sRoot + "/outside/TAVREL.GAM", SavePath("000000007-Linked") + "/TAVREL.GAM");
    WriteSave("000000008-Pictures", sGood, { { "PORTRT0.BMP", "BM own" } });
    SaveFolderBuilder::Link(m_sRoot + "/outside/x.bmp", SavePath("000000008-Pictures") + "/Tavrel.BMP");
    WriteSave("000000009-Empty", "");
    m_pLoad->StartLoad(0);
    EXPECT_EQ(FileNames(*m_pLoad), (std::vector<std::string> { "000000008-Pictures", "000000009-Empty" }));
    EXPECT_EQ(m_pLoad->m_aGameSlots[0]->m_resScreenShot.m_pData, nullptr);
    EXPECT_NE(m_pLoad->m_aGameSlots[0]->m_resPortraits[0].m_pData, nullptr);
    EXPECT_EQ(m_pLoad->m_aGameSlots[0]->m_resPortraits[1].m_pData, nullptr);
    EXPECT_EQ(m_pLoad->m_aGameSlots[1]->m_nTime, 0u);
}

// The save screen's numbers: the other edition's saves count, the reserved ones never raise the
// counter above 6; an existing save keeps its number; read-only saves are the load screen's only.
TEST_F(CGameSlotListTest, SaveNumbersAndReadOnlySaves)
{
    const std::string sRecord = GameRecord(1000, 0, {});
    struct Case {
        const char* szCase;
        std::vector<std::string> aCurrent;
        std::vector<std::string> aOther; // expansion saves (with the marker file)
        const char* szNewFolder;
    };
    const Case aCases[] = {
        { "no saves", {}, {}, "000000007-Name" },
        { "other edition ahead", { "000000009-Nine" }, { "000000015-Exp" }, "000000016-Name" },
        { "quick save only", { "000000001-Quick-Save" }, {}, "000000007-Name" },
        { "other edition's reserved", {}, { "000000004-Quick-Save-ACW" }, "000000007-Name" },
        { "own twelve", { "000000012-Twelve", "Plain" }, {}, "000000013-Name" },
    };
    for (const Case& c : aCases) {
        SaveFolderBuilder::Remove(m_sRoot + "/save");
        SaveFolderBuilder::Write(m_sRoot + "/save", {});
        for (const std::string& s : c.aCurrent) {
            WriteSave(s, sRecord);
        }
        for (const std::string& s : c.aOther) {
            WriteSave(s, sRecord, { { "ACWTEMP.bmp", "BM" } });
        }
        m_pSave->StartSave(0);
        ASSERT_EQ(m_pSave->m_nNumGameSlots, static_cast<INT>(c.aCurrent.size()) + 1) << c.szCase;
        EXPECT_EQ(
            std::string(m_pSave->GetSaveFolderName(m_pSave->m_aGameSlots.back(), "Name")), c.szNewFolder)
            << c.szCase;
    }
    // Over an existing save: its number stays; a name without a number takes the next one.
    EXPECT_EQ(std::string(m_pSave->GetSaveFolderName(m_pSave->m_aGameSlots[0], "New")), "000000012-New");
    EXPECT_EQ(std::string(m_pSave->GetSaveFolderName(m_pSave->m_aGameSlots[1], "New")), "000000013-New");

    // A read-only record: listed for loading, not for saving.
    WriteSave("000000014-Locked", sRecord);
    ASSERT_EQ(chmod((SavePath("000000014-Locked") + "/TAVREL.GAM").c_str(), 0444), 0);
    m_pLoad->StartLoad(0);
    m_pSave->StartSave(0);
    const std::vector<std::string> aLoad = FileNames(*m_pLoad);
    const std::vector<std::string> aSave = FileNames(*m_pSave);
    EXPECT_NE(std::find(aLoad.begin(), aLoad.end(), "000000014-Locked"), aLoad.end());
    EXPECT_EQ(std::find(aSave.begin(), aSave.end(), "000000014-Locked"), aSave.end());
    chmod((SavePath("000000014-Locked") + "/TAVREL.GAM").c_str(), 0644);
}

// Deleting the last row with the window at the end moves the window up; the scroll bar's
// arrows, pages and knob keep it inside the list.
TEST_F(CGameSlotListTest, DeletionAndScrolling)
{
    const std::string sRecord = GameRecord(1000, 0, {});
    for (int n = 7; n < 13; n++) {
        WriteSave("0000000" + std::to_string(n / 10) + std::to_string(n % 10) + "-S", sRecord);
    }
    m_pLoad->StartLoad(0);
    ASSERT_EQ(m_pLoad->m_nNumGameSlots, 6);
    ASSERT_EQ(m_pLoad->m_nTopGameSlot, 2);
    m_pLoad->OnDeleteButtonClick(3);
    EXPECT_EQ(TopPopup(*m_pLoad), 1u);
    EXPECT_EQ(m_pLoad->m_nPopupGameSlot, 5);
    m_pLoad->OnErrorButtonClick(0);
    EXPECT_EQ(TopPopup(*m_pLoad), 0xFFFFFFFFu);
    EXPECT_EQ(m_pLoad->m_nNumGameSlots, 5);
    EXPECT_EQ(m_pLoad->m_nTopGameSlot, 1);
    EXPECT_TRUE(SaveFolderBuilder::Read(SavePath("000000012-S")).empty());

    struct Step {
        const char* szStep;
        std::function<void(CUIControlScrollBar*)> f;
        INT nTop;
    };
    const Step aSteps[] = {
        { "line down at the end", [](CUIControlScrollBar* p) { p->OnLineDown(); }, 1 },
        { "page up by 10", [](CUIControlScrollBar* p) { p->OnPageUp(10); }, 0 },
        { "line up at the top", [](CUIControlScrollBar* p) { p->OnLineUp(); }, 0 },
        { "page down by 10", [](CUIControlScrollBar* p) { p->OnPageDown(10); }, 1 },
    };
    CUIControlScrollBar* pBar
        = dynamic_cast<CUIControlScrollBar*>(m_pLoad->m_cUIManager.GetPanel(0)->GetControl(25));
    ASSERT_NE(pBar, nullptr);
    for (const Step& s : aSteps) {
        s.f(pBar);
        EXPECT_EQ(m_pLoad->m_nTopGameSlot, s.nTop) << s.szStep;
    }
    EXPECT_EQ(GameSlotsTopAfterLines(0, 20, 3), 3);
    EXPECT_EQ(GameSlotsTopAfterLines(15, 20, 3), 16);
    EXPECT_EQ(GameSlotsTopAfterKnob(20, 5, 10), 8);
    EXPECT_EQ(GameSlotsTopAfterKnob(3, 10, 10), 0); // three records: nothing to move
    EXPECT_EQ(GameSlotsTopAfterKnob(20, 5, 0), 0);
}

} // namespace
