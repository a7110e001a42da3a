// CScreenJournal's popups: resting from the journal, the message and question answers, the note
// editor opened from the list or the sort button, and its Done, Revert and Delete (see
// JournalScreenFixture.h for the fixture).
#include <atomic>
#include <thread>

#include "CGameArea.h"
#include "CSessionNetworkDouble.h"
#include "CTlkTable.h"
#include "JournalScreenFixture.h"
#include "VisibleAreaSlot.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

using namespace journaltest;

// Kinds of the entries the tests add.
constexpr WORD NOTE = CGameJournalEntry::TYPE_PLAIN;
constexpr WORD QUEST = CGameJournalEntry::TYPE_QUEST;

class CScreenJournalPopupsTest : public JournalScreenFixture {
protected:
    void SetUp() override
    {
        JournalScreenFixture::SetUp();
        // The players' own texts go into the talk table's override store.
        const std::string sFolder = m_fx.Set().Folder();
        g_pTavrelTessel->GetTlkTable()->m_cOverride.Create(
            (sFolder + "/jnl.toh").c_str(), (sFolder + "/jnl.tot").c_str());
        m_pApp->m_bConfirmQuestions = 1;
        SetChapter(1);
        m_pJournal->m_nChapter = 1;
        // As game initialisation sets the entry list: headings on lines of their own.
        m_pJournal->GetTextDisplay()->m_bNameColumn = FALSE;
        m_pJournal->GetTextDisplay()->m_sNameSuffix = "";
    }
    void TearDown() override
    {
        m_pJournal->m_lPopupStack.RemoveAll();
        m_pJournal->m_cUIManager.ClearCapture();
        if (m_pArea != nullptr) {
            ShowArea(*m_pGame, nullptr);
            Member()->m_pArea = nullptr;
        }
        m_pGame->m_cJournal.Clear();
        g_pTavrelTessel->GetTlkTable()->m_cOverride.Close();
        m_pApp->m_bConfirmQuestions = 1;
        m_pNet.reset();
        JournalScreenFixture::TearDown();
    }

    CGameSprite* Member()
    {
        CGameObject* pObject = nullptr;
        m_pGame->GetObjectArray().GetShare(
            m_pGame->m_characterPortraits[0], CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        m_pGame->GetObjectArray().ReleaseShare(
            m_pGame->m_characterPortraits[0], CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }

    // An entry at the end of chapter 1 (mask 1: the party sees it; 2: hidden from it).
    void AddEntry(STRREF strText, WORD type, BYTE nMask = 1, DWORD time = 100)
    {
        auto* pEntry = new CGameJournalEntry(strText, time, type);
        pEntry->m_nCharacterMask = nMask;
        m_pGame->m_cJournal.m_aChapters[1]->AddTail(pEntry);
    }
    void AddNote(const char* szText)
    {
        ASSERT_TRUE(m_pGame->m_cJournal.AddUserEntry(CString(szText), -1, NOTE));
    }

    // The texts of chapter 1's entries, in byte order (a note's change sorts its chapter again).
    std::vector<std::string> Sorted()
    {
        std::vector<std::string> a = Entries();
        std::sort(a.begin(), a.end());
        return a;
    }
    int Count(const std::string& sText)
    {
        const std::vector<std::string> a = Entries();
        return static_cast<int>(std::count(a.begin(), a.end(), sText));
    }
    // The texts of chapter 1's entries, in list order.
    std::vector<std::string> Entries()
    {
        std::vector<std::string> a;
        CGameJournal::CEntryList* pList = m_pGame->m_cJournal.m_aChapters[1];
        for (INT n = 0; n < pList->GetCount(); n++) {
            a.emplace_back(static_cast<const char*>(m_pGame->m_cJournal.GetEntryText(n)));
        }
        return a;
    }

    // The editor opened on entry nNote of the mode, as a click on its text does.
    void OpenEditor(BYTE nMode, INT nNote)
    {
        m_pJournal->SetDisplayMode(nMode);
        CSingleLock lock(&m_pJournal->m_cUIManager.m_csRender, TRUE);
        m_pJournal->m_bNewNote = 0;
        m_pJournal->m_nSelectedNote = nNote;
        m_pJournal->SummonPopup(CScreenJournal::PANEL_NOTE);
    }
    CUIControlEditMultiLine* Edit()
    {
        return static_cast<CUIControlEditMultiLine*>(PopupControl(9, CScreenJournal::CONTROL_NOTE_EDIT));
    }
    BOOL NoteEnabled(DWORD nButton)
    {
        return static_cast<CUIControlButton*>(PopupControl(9, nButton))->GetEnabled();
    }
    void Press(DWORD nPanel, DWORD nButton)
    {
        static_cast<CUIControlButton*>(PopupControl(nPanel, nButton))->OnLButtonClick(0, 0);
    }
    std::string DateLabel()
    {
        return static_cast<const char*>(
            static_cast<CUIControlLabel*>(PopupControl(9, CScreenJournal::LABEL_NOTE_DATE))->m_sText);
    }

    // The member in an outdoor area, and this machine a client (a rest is its request to the host).
    void PrepareRest()
    {
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = m_pGame;
        m_pArea->m_resRef = CResRef("ZZREST");
        m_pArea->m_header.m_areaType = 0x01;
        ShowArea(*m_pGame, m_pArea.get());
        Member()->m_pArea = m_pArea.get();
        Member()->m_pos = CPoint(100, 100);
        m_pNet = std::make_unique<CSessionNetworkDouble>();
        m_pNet->Install();
        m_pNet->Client(1, 2, "Ana", 0, 1, "Host");
    }
    int Rests()
    {
        int n = 0;
        for (const CSessionNetworkDouble::SSend& send : m_pNet->m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == 'r' && send.message[2] == 'R' ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<CGameArea> m_pArea;
    std::unique_ptr<CSessionNetworkDouble> m_pNet;
};

// Resting from the journal: refused with the game's reason in the one-button message, asked with
// "Over Confirm Everything" (Enter rests, Escape does not), at once without it.
TEST_F(CScreenJournalPopupsTest, RestIsRefusedAskedOrDoneAtOnce)
{
    m_pJournal->OnRestButtonClick();
    ASSERT_EQ(Stack(), std::vector<DWORD> { 7 }) << "nobody in an area: refused";
    EXPECT_EQ(m_pJournal->m_nErrorState, CScreenJournal::ERROR_CANNOT_REST);
    EXPECT_EQ(m_pJournal->m_strError, 10309u);
    EXPECT_FALSE(m_pMain->m_bActive);
    Key(VK_RETURN);
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(m_pMain->m_bActive);

    PrepareRest();
    const struct {
        const char* szName;
        BYTE bConfirm;
        BYTE nKey;
        int nRests;
    } aCases[] = {
        { "Enter on the question rests", 1, VK_RETURN, 1 },
        { "Escape on the question does not", 1, VK_ESCAPE, 0 },
        { "without the question at once", 0, 0, 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pNet->m_aSends.clear();
        m_pApp->m_bConfirmQuestions = c.bConfirm;
        m_pJournal->OnRestButtonClick();
        if (c.bConfirm) {
            ASSERT_EQ(Stack(), std::vector<DWORD> { 8 });
            EXPECT_EQ(m_pJournal->m_strError, 15358u);
            EXPECT_EQ(m_pJournal->GetErrorButtonText(0), 17199u);
            EXPECT_EQ(m_pJournal->GetErrorButtonText(1), 13727u);
            EXPECT_EQ(Rests(), 0);
            Key(c.nKey);
        }
        EXPECT_TRUE(Stack().empty());
        EXPECT_EQ(Rests(), c.nRests);
    }
}

// The message shows one button: the second is inactive while it shows, and a click on it (a
// layout's spare button) does nothing.
TEST_F(CScreenJournalPopupsTest, AButtonBeyondTheShownOnesDoesNothing)
{
    m_pJournal->OnRestButtonClick();
    ASSERT_EQ(Stack(), std::vector<DWORD> { 7 });
    EXPECT_EQ(m_pJournal->GetNumErrorButtons(), 1);
    EXPECT_TRUE(PopupControl(7, 0)->m_bActive);
    EXPECT_FALSE(PopupControl(7, 1)->m_bActive);
    Press(7, 1);
    EXPECT_EQ(Stack(), std::vector<DWORD> { 7 });
    m_pJournal->OnErrorButtonClick(5);
    m_pJournal->OnErrorButtonClick(-1);
    EXPECT_EQ(Stack(), std::vector<DWORD> { 7 });
    Press(7, 0);
    EXPECT_TRUE(Stack().empty());
}

// What the editor shows and allows, by the entry it opens on: a note may be deleted, not
// reverted; a game entry reworded and reverted (only once reworded), not deleted; a new note
// neither, with the game time now as its date. Entries hidden from the party are not counted.
TEST_F(CScreenJournalPopupsTest, TheEditorShowsTheEntryClicked)
{
    AddEntry(700, QUEST);
    AddEntry(701, QUEST, 2); // another player's quest
    AddEntry(702, QUEST);
    AddNote("First note");
    AddEntry(703, NOTE, 2); // another player's note
    AddNote("Second note");
    m_pJournal->SetDisplayMode(CScreenJournal::MODE_QUESTS);
    m_pGame->m_cJournal.ChangeUserEntry(1, CString("Reworded quest")); // entry 702
    m_pGame->m_worldTime.m_gameTime = 4000;
    CString sNow;
    CTimerWorld::GetCurrentTimeString(4000, 15980, sNow);
    CString sEntryTime;
    CTimerWorld::GetCurrentTimeString(100, 15980, sEntryTime);

    const struct {
        const char* szName;
        BYTE nMode;
        INT nNote; // -1: a new note
        const char* szText;
        BOOL bRevert, bDelete;
    } aCases[] = {
        { "a quest never reworded", CScreenJournal::MODE_QUESTS, 0, "#700", FALSE, FALSE },
        { "the reworded quest after the hidden one", CScreenJournal::MODE_QUESTS, 1, "Reworded quest", TRUE,
            FALSE },
        { "the first note", CScreenJournal::MODE_NOTES, 0, "First note", FALSE, TRUE },
        { "the second note, past the hidden one", CScreenJournal::MODE_NOTES, 1, "Second note", FALSE, TRUE },
        { "a new note", CScreenJournal::MODE_NOTES, -1, "", FALSE, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        if (c.nNote < 0) {
            m_pJournal->SetDisplayMode(c.nMode);
            m_pJournal->OnSortButtonClick();
        } else {
            OpenEditor(c.nMode, c.nNote);
        }
        ASSERT_EQ(Stack(), std::vector<DWORD> { 9 });
        EXPECT_EQ(std::string(static_cast<const char*>(Edit()->GetText())), c.szText);
        EXPECT_EQ(m_pJournal->m_cUIManager.GetCapture(), Edit());
        EXPECT_EQ(DateLabel(), std::string(static_cast<const char*>(c.nNote < 0 ? sNow : sEntryTime)));
        EXPECT_TRUE(NoteEnabled(CScreenJournal::CONTROL_NOTE_DONE));
        EXPECT_TRUE(NoteEnabled(CScreenJournal::CONTROL_NOTE_CANCEL));
        EXPECT_EQ(NoteEnabled(CScreenJournal::CONTROL_NOTE_REVERT), c.bRevert);
        EXPECT_EQ(NoteEnabled(CScreenJournal::CONTROL_NOTE_DELETE), c.bDelete);
        Press(9, CScreenJournal::CONTROL_NOTE_CANCEL);
        EXPECT_TRUE(Stack().empty());
    }
}

// The editor's buttons: Done adds a new note or stores the wording (an emptied text deletes, a
// game entry too); Revert drops a game entry's wording; Delete asks with "Over Confirm
// Everything" (Escape keeps the note and the editor does not come back) or deletes at once.
TEST_F(CScreenJournalPopupsTest, TheEditorsButtonsChangeTheEntryClicked)
{
    AddEntry(700, QUEST);
    AddNote("First note");
    AddEntry(703, NOTE, 2);
    AddNote("Second note");
    const std::vector<std::string> aAll { "#700", "First note", "#703", "Second note" };
    auto done = [&](BYTE nMode, INT nNote, const char* szText) {
        OpenEditor(nMode, nNote);
        Edit()->SetText(CString(szText));
        Press(9, CScreenJournal::CONTROL_NOTE_DONE);
        EXPECT_TRUE(Stack().empty());
    };

    // A new note from the sort button goes to the end.
    m_pJournal->SetDisplayMode(CScreenJournal::MODE_NOTES);
    m_pJournal->OnSortButtonClick();
    Edit()->SetText(CString("Meet Orla at the mill"));
    Press(9, CScreenJournal::CONTROL_NOTE_DONE);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Entries(),
        (std::vector<std::string> { "#700", "First note", "#703", "Second note", "Meet Orla at the mill" }));
    // An empty new note adds nothing.
    m_pJournal->OnSortButtonClick();
    Press(9, CScreenJournal::CONTROL_NOTE_DONE);
    EXPECT_EQ(m_pGame->m_cJournal.m_aChapters[1]->GetCount(), 5);

    // The second note shown is the list's fourth entry (the hidden note is not counted).
    done(CScreenJournal::MODE_NOTES, 1, "Second note, changed");
    EXPECT_EQ(Sorted(),
        (std::vector<std::string> {
            "#700", "#703", "First note", "Meet Orla at the mill", "Second note, changed" }));
    done(CScreenJournal::MODE_QUESTS, 0, "The quest in my words");
    EXPECT_EQ(Entries()[0], "The quest in my words");
    OpenEditor(CScreenJournal::MODE_QUESTS, 0);
    EXPECT_TRUE(NoteEnabled(CScreenJournal::CONTROL_NOTE_REVERT));
    Press(9, CScreenJournal::CONTROL_NOTE_REVERT);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Entries()[0], "#700");

    // Delete asks first; Escape keeps the note and closes the question only.
    OpenEditor(CScreenJournal::MODE_NOTES, 0);
    EXPECT_EQ(std::string(static_cast<const char*>(Edit()->GetText())), "First note");
    Press(9, CScreenJournal::CONTROL_NOTE_DELETE);
    ASSERT_EQ(Stack(), std::vector<DWORD> { 8 });
    EXPECT_EQ(m_pJournal->m_strError, 57669u);
    EXPECT_EQ(m_pJournal->GetErrorButtonText(0), 13957u);
    Key(VK_ESCAPE);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Sorted().size(), 5u);
    // The question's Delete deletes.
    OpenEditor(CScreenJournal::MODE_NOTES, 0);
    Press(9, CScreenJournal::CONTROL_NOTE_DELETE);
    Press(8, 0);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Sorted(),
        (std::vector<std::string> { "#700", "#703", "Meet Orla at the mill", "Second note, changed" }));
    // Without the option Delete deletes at once (the second note shown).
    m_pApp->m_bConfirmQuestions = 0;
    OpenEditor(CScreenJournal::MODE_NOTES, 1);
    const std::string sSecond = static_cast<const char*>(Edit()->GetText());
    Press(9, CScreenJournal::CONTROL_NOTE_DELETE);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Sorted().size(), 3u);
    EXPECT_EQ(Count(sSecond), 0);
    // An emptied game entry goes although its Delete is disabled.
    done(CScreenJournal::MODE_QUESTS, 0, "");
    EXPECT_EQ(Sorted().size(), 2u);
    EXPECT_EQ(Count("#700"), 0);
    // A disabled button does nothing: Revert of a note.
    OpenEditor(CScreenJournal::MODE_NOTES, 0);
    EXPECT_FALSE(NoteEnabled(CScreenJournal::CONTROL_NOTE_REVERT));
    Press(9, CScreenJournal::CONTROL_NOTE_REVERT);
    EXPECT_EQ(Stack(), std::vector<DWORD> { 9 });
    // Enter leaves the editor alone; Escape closes it.
    Key(VK_RETURN);
    EXPECT_EQ(Stack(), std::vector<DWORD> { 9 });
    m_pJournal->CleanUp();
    EXPECT_TRUE(Stack().empty());
}

// A click on the entry list: on an entry's text it opens the editor for it; on an empty line
// (or the heading) a new note in the notes view and nothing in the other views.
TEST_F(CScreenJournalPopupsTest, AListClickOpensTheEntryOrANewNote)
{
    AddEntry(700, QUEST);
    AddEntry(701, QUEST);
    AddNote("First note");
    AddNote("Second note");
    // Lines of each entry: the heading (its time), its text, the empty paragraph after it.
    const struct {
        const char* szName;
        BYTE nMode;
        LONG nLine;
        BOOL bOpens;
        BYTE bNewNote;
        INT nSelected;
    } aCases[] = {
        { "the first quest's text", CScreenJournal::MODE_QUESTS, 1, TRUE, 0, 0 },
        { "the second quest's text", CScreenJournal::MODE_QUESTS, 4, TRUE, 0, 1 },
        { "an empty line between quests", CScreenJournal::MODE_QUESTS, 2, FALSE, 0, -1 },
        { "the second note's text", CScreenJournal::MODE_NOTES, 4, TRUE, 0, 1 },
        { "an empty line after the first note", CScreenJournal::MODE_NOTES, 2, TRUE, 1, 0 },
        { "past the last line", CScreenJournal::MODE_NOTES, 40, TRUE, 1, 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pJournal->SetDisplayMode(c.nMode);
        m_pJournal->m_nSelectedNote = -1;
        m_pJournal->OnEntryLineClick(c.nLine);
        EXPECT_EQ(Stack(), c.bOpens ? std::vector<DWORD> { 9 } : std::vector<DWORD> {});
        EXPECT_EQ(m_pJournal->m_bNewNote, c.bNewNote);
        EXPECT_EQ(m_pJournal->m_nSelectedNote, c.nSelected);
        if (c.bOpens) {
            EXPECT_EQ(m_pJournal->m_nSelectedLine, c.nLine);
            EXPECT_EQ(std::string(static_cast<const char*>(Edit()->GetText())),
                c.bNewNote ? ""
                           : (c.nMode == CScreenJournal::MODE_NOTES ? "Second note"
                                                                    : (c.nSelected ? "#701" : "#700")));
            m_pJournal->OnCancelButtonClick();
        }
    }

    // An empty notes view: a click opens a new note; an empty quests view opens nothing.
    m_pGame->m_cJournal.Clear();
    m_pJournal->SetDisplayMode(CScreenJournal::MODE_NOTES);
    m_pJournal->OnEntryLineClick(0);
    EXPECT_EQ(Stack(), std::vector<DWORD> { 9 });
    EXPECT_EQ(m_pJournal->m_bNewNote, 1);
    m_pJournal->OnCancelButtonClick();
    m_pJournal->SetDisplayMode(CScreenJournal::MODE_DONE);
    m_pJournal->OnEntryLineClick(0);
    EXPECT_TRUE(Stack().empty());
}

// The main thread draws the journal while the game loop opens and closes the editor and the
// question over it.
TEST_F(CScreenJournalPopupsTest, PopupsChangeWhileTheMainThreadDraws)
{
    AddNote("First note");
    m_pJournal->SetDisplayMode(CScreenJournal::MODE_NOTES);
    std::atomic<BOOL> bStop { FALSE };
    std::thread render([&] {
        // At least one frame after the game loop finished.
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bStop.load();
            m_pJournal->m_cUIManager.Render();
        }
    });
    for (int n = 0; n < 50; n++) {
        OpenEditor(CScreenJournal::MODE_NOTES, 0);
        Press(9, CScreenJournal::CONTROL_NOTE_DELETE);
        Key(VK_ESCAPE);
        m_pJournal->OnSortButtonClick();
        Press(9, CScreenJournal::CONTROL_NOTE_CANCEL);
    }
    bStop = TRUE;
    render.join();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Entries(), std::vector<std::string> { "First note" });
}

} // namespace
