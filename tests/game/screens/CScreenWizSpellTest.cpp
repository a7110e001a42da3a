// The spell books on a small rule set: a party of a mage and a second member, hand-made panels
// of the mage book (side bar, portraits, the memorising page 2, the sorcerer's page 8, the
// information popup 3, the message popups 100 and 101) and of the priest book (2, 3, 4, 5) with
// the books' own controls, spell files written by the test, and recordings of the interface
// sounds and the screen switches. The talk table answers "#n" for entry n. No flash art is
// written: every flash phase ends at its first frame.
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CContingency.h"
#include "CContingencyList.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CGameEffect.h"
#include "CMessageAddEffect.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenPriestSpell.h"
#include "CScreenWizSpell.h"
#include "CScreenWizSpellControls.h"
#include "CScreenWorld.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "PartyFixture.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

// Filled by the screen-switch hook that SetUp installs. It sits at namespace scope because the
// hook is a lambda without captures and has no other way to reach test state. SetUp clears it for
// each test, and the table-driven tests clear it again per case.
std::vector<int> s_aBookSwitches;
// Names of the interface sounds in the order they were played, so a test can check the sequence as
// well as the count. Tests clear it just before the action they measure, which keeps the sounds of
// their own preparation out of the comparison.
std::vector<std::string> s_aBookSounds;

// Writes one spell file into the override folder. The numbers are linked so that a test can
// recognise a spell by its texts: name 301 brings description 1301. ASSERT_TRUE returns from this
// helper alone, so after a failed build no file is written but the caller carries on.
void WriteBookSpell(
    const std::string& sFolder, const std::string& sName, WORD nType, STRREF nName, BOOL bIcon, WORD nLevel = 1)
{
    SSplFile spell;
    spell.nSpellType = nType;
    spell.nLevel = nLevel;
    spell.nName = nName;
    spell.nDescription = nName + 1000;
    if (bIcon) {
        // The last letter of the icon name is a placeholder that the controls swap for their own
        // variant. From SPWI101X the slot button takes SPWI101C and the description's icon takes
        // SPWI101B, as SlotButtonsTakeTheSpellsIconAndName checks. A spell written without bIcon
        // keeps an empty name and so an empty icon.
        spell.sIcon = sName + "X";
    }
    std::vector<BYTE> aBytes;
    std::string sError;
    ASSERT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
    std::ofstream out(sFolder + "/" + sName + ".SPL", std::ios::binary);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

// Places a button on a grid derived from its id, fifteen to a row, 36 pixels wide in cells of 40,
// so that buttons with different ids on a panel never overlap. Id 27 lands at x 480, y 40, and the
// highest id used here, 64, at x 160, y 160.
CHU_CONTROL_BUTTON BookButton(DWORD nId)
{
    CHU_CONTROL_BUTTON record {};
    record.nId = nId;
    record.x = static_cast<WORD>(40 * (nId % 15));
    record.y = static_cast<WORD>(40 * (nId / 15));
    record.nWidth = 36;
    record.nHeight = 36;
    return record;
}

// Shared fixture for both books. It builds a two-member party, gives each book hand-made panels,
// and installs hooks that record sounds and screen switches. Tests drive a book through its
// controls or keys and then read back the controls, the creature's spell lists and the recordings.
// The helpers take the base class CScreenSpellBook, so most of them serve either book.
class CScreenSpellBookTest : public testing::Test {
public:
    void SetUp() override
    {
        // The spells and tables are written before Build is called, and the global application
        // pointer is read after it. Keep new rule files in this block, ahead of Build.
        const std::string sOverride = m_fx.Set().Folder() + "/hd0/override";
        WriteBookSpell(sOverride, "SPWI101", 1, 301, TRUE);
        WriteBookSpell(sOverride, "SPWI102", 1, 302, TRUE);
        // The one known mage spell without an icon. The tests use it in slot 29 to check that an
        // empty icon name stays empty.
        WriteBookSpell(sOverride, "SPWI103", 1, 303, FALSE);
        WriteBookSpell(sOverride, "SPPR101", 2, 311, TRUE);
        WriteBookSpell(sOverride, "SPPR102", 2, 312, TRUE);
        // Row 2 has -1 as its text, and the contingency panel leaves such a row out. Four rows
        // therefore give three list entries, while row 3 keeps its number 3 when it is chosen.
        m_fx.Set().Table("ContCond", "0", { "TEXT", "DESCRIPTION" },
            { { "0", "100", "1100" }, { "1", "101", "1101" }, { "2", "-1", "1102" }, { "3", "103", "1103" } });
        m_fx.Set().Table("ContTarg", "0", { "TEXT", "DESCRIPTION" }, { { "0", "200", "1200" }, { "1", "201", "1201" } });
        // Level 1 bars SPWI104 and, below the end mark, nothing more.
        m_fx.Set().Table("CONTINGX", "****", { "L1", "L2" },
            { { "0", "SPWI104", "SPWI201" }, { "1", "****", "****" }, { "2", "SPWI105", "****" } });
        // Spells for the contingency tests. There have to be enough different ones to overflow the
        // eleven candidate buttons. Nobody knows them at the start; a test puts them straight into
        // the memorised list.
        for (const char* szSpell : { "SPWI104", "SPWI105", "SPWI106", "SPWI107", "SPWI108", "SPWI109", "SPWI110",
                 "SPWI111", "SPWI112", "SPWI113", "SPWI114" }) {
            WriteBookSpell(sOverride, szSpell, 1, 320, TRUE);
        }
        WriteBookSpell(sOverride, "SPWI201", 1, 321, TRUE, 2);
        WriteBookSpell(sOverride, "SPWI202", 1, 322, TRUE, 2);
        // Build supplies the game that the creatures and the party below belong to, so no creature
        // can be made before this line.
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pWiz = std::make_unique<CScreenWizSpell>();
        m_pPriest = std::make_unique<CScreenPriestSpell>();
        // The books find each other and the world screen through the application object, so its
        // pointers have to be in place before a test presses Escape or opens a contingency from
        // the priest book. TearDown clears them again before the screens are destroyed.
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineWizSpell = m_pWiz.get();
        m_pApp->m_pEnginePriestSpell = m_pPriest.get();
        m_pApp->m_pActiveEngine = m_pWiz.get();
        // Starts each test with confirmation questions on. Tests that expect an immediate forget,
        // erase or dispel set it to 0 themselves.
        m_pApp->m_bConfirmQuestions = 1;
        PartyFixture::SCreature mage;
        mage.nClass = CScreenWizSpell::CLASS_MAGE;
        m_pMage = m_fx.Creature(mage);
        PartyFixture::SCreature cleric;
        cleric.nClass = CScreenPriestSpell::CLASS_CLERIC;
        m_pCleric = m_fx.Creature(cleric);
        // The party order is what the portrait keys and SelectCharacter count by: index 0 is the
        // mage and index 1 the cleric, so key '2' selects the cleric.
        m_pGame->m_nCharacters = 2;
        m_pGame->m_characterPortraits[0] = m_pMage->m_id;
        m_pGame->m_characterPortraits[1] = m_pCleric->m_id;
        s_aBookSwitches.clear();
        s_aBookSounds.clear();
        CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aBookSwitches.push_back(nScreen); };
        CTavrelEngine::s_pfnGUISoundHook
            = [](const CResRef& sound) { s_aBookSounds.push_back(static_cast<const char*>(sound.GetResRefStr())); };
        // Panels come before any spells are given, and no page is filled yet at the end of SetUp.
        // A test calls EngineActivated or UpdateMainPanel to bring the controls in line with the
        // creatures.
        MakePanels(*m_pWiz, FALSE);
        MakePanels(*m_pPriest, TRUE);
        GiveSpells(*m_pMage, FALSE, 3);
        GiveSpells(*m_pCleric, TRUE, 2);
    }

    void TearDown() override
    {
        // The hooks are static members of the engine class and outlive the fixture, so they are
        // removed here. Otherwise a later test in the same process would go on recording into
        // these vectors.
        CTavrelEngine::s_pfnSwitchToScreenHook = NULL;
        CTavrelEngine::s_pfnGUISoundHook = NULL;
        m_pApp->m_bConfirmQuestions = 1;
        // The page test opens a session and may leave it hosting. Both flags go back to FALSE so
        // that ownership rules do not leak into the next test.
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        m_pApp->cNetwork.m_bSessionHosting = FALSE;
        for (CScreenSpellBook* pBook : { static_cast<CScreenSpellBook*>(m_pWiz.get()), static_cast<CScreenSpellBook*>(m_pPriest.get()) }) {
            // The popup list is emptied before its manager is shut down, so that it holds no entry
            // for a panel by the time the manager lets its panels go.
            pBook->m_lPopups.RemoveAll();
            pBook->m_cUIManager.UnInit();
        }
        // The application's pointers are cleared before the screens are reset. In the other order
        // they would point at destroyed objects for a moment, and the active engine might be one
        // of them.
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineWorld = NULL;
        m_pApp->m_pEngineWizSpell = NULL;
        m_pApp->m_pEnginePriestSpell = NULL;
        m_pWiz.reset();
        m_pPriest.reset();
        m_pWorld.reset();
    }

    // Known spells of level 1 and a memorisation record of nSlots slots.
    void GiveSpells(CGameSprite& sprite, BOOL bPriest, WORD nSlots)
    {
        // The second argument is a level index, so 0 means spell level 1. The order matters to the
        // tests: the first spell given is expected in control 27, the next in 28 and, for the
        // mage, the third in 29.
        if (bPriest) {
            sprite.AddKnownSpellPriest(CResRef("SPPR101"), 0);
            sprite.AddKnownSpellPriest(CResRef("SPPR102"), 0);
        } else {
            sprite.AddKnownSpellMage(CResRef("SPWI101"), 0);
            sprite.AddKnownSpellMage(CResRef("SPWI102"), 0);
            sprite.AddKnownSpellMage(CResRef("SPWI103"), 0);
        }
        SetSlots(sprite, bPriest, nSlots);
    }
    // Sets the slot count of level index 0 in two places: the creature's own memorisation record
    // and the derived stats that are currently active. Setting one alone would leave the two
    // disagreeing. The page is not refreshed, so a caller that wants to see the change has to
    // update or activate the book.
    static void SetSlots(CGameSprite& sprite, BOOL bPriest, WORD nSlots)
    {
        if (bPriest) {
            sprite.SetMemorizationPriest(0, nSlots);
            sprite.GetActiveStats()->m_memorizationPriest[0].m_nMemorizable = nSlots;
        } else {
            sprite.SetMemorizationMage(0, nSlots);
            sprite.GetActiveStats()->m_memorizationMage[0].m_nMemorizable = nSlots;
        }
    }
    // A memorised entry of a level (index), ready or cast.
    static void Memorised(CGameSprite& sprite, const char* szSpell, BOOL bReady, INT nLevel = 0)
    {
        // Adds an entry directly, bypassing the book and its slot limit, which lets a test set up
        // levels with no slots or a spell the mage does not know. The list stores a plain pointer,
        // so whoever empties it by hand must also delete the entry.
        auto* pEntry = new CCreatureFileMemorizedSpell();
        pEntry->m_spellId = CResRef(szSpell);
        // With the flag clear the entry still takes up a place in the list but counts as already
        // cast. The slot then shows as not ready, and the contingency panel does not offer it.
        pEntry->m_flags = bReady ? CCreatureFileMemorizedSpell::FLAG_MEMORIZED : 0;
        sprite.m_memorizedSpellsMage[nLevel].AddTail(pEntry);
    }
    // Counts entries that match the name and are also flagged as memorised, adding each
    // comparison's 0 or 1. With SPWI101 listed once ready and once cast the result is 1.
    static INT ReadyCopies(CGameSprite& sprite, const char* szSpell, INT nLevel = 0)
    {
        INT n = 0;
        // The loop has no upper bound of its own. It ends at the first index for which the
        // creature returns null, that is, just past the end of the level's list.
        for (INT i = 0; CCreatureFileMemorizedSpell* p = sprite.GetMemorizedSpellMage(nLevel, i); i++) {
            n += p->m_spellId == CResRef(szSpell) && (p->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0;
        }
        return n;
    }

    // Each panel covers the full 640 x 480 screen, so panels of one book lie on top of each other.
    // That does no harm here because tests call controls directly instead of clicking at screen
    // positions.
    static CUIPanel* AddPanel(CScreenSpellBook& book, DWORD nId)
    {
        CHU_PANEL info;
        info.nId = nId;
        info.x = 0;
        info.y = 0;
        info.nWidth = 640;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&book.m_cUIManager, &info);
        book.m_cUIManager.AddPanel(pPanel);
        return pPanel;
    }
    // Works for any control class whose constructor takes a panel and a button record. The control
    // goes straight to the panel, and tests look it up again by id through Slot or Button.
    template <class T> static void Add(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_BUTTON record = BookButton(nId);
        pPanel->AddControl(new T(pPanel, &record));
    }
    // Labels share one position and size whatever their id, unlike buttons. Label reads the stored
    // text and never pixels, so the overlap has no effect on the tests.
    static void AddLabel(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_LABEL label {};
        label.nId = nId;
        label.y = 470;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        pPanel->AddControl(new CUIControlLabel(pPanel, &label));
    }
    // Plain text areas for descriptions and messages. The condition and target lists of the
    // contingency panel have constructors with two arguments and go through AddList instead.
    static void AddText(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_TEXTDISPLAY record {};
        record.nId = nId;
        record.y = 300;
        record.nWidth = 300;
        record.nHeight = 100;
        record.nScrollBarId = 0xFFFFFFFF;
        pPanel->AddControl(new CUIControlTextDisplay(pPanel, &record, TRUE));
    }

    // Builds a memorising page from one book's own control classes. Both books use the same ids
    // for arrows, slots and spells; the level buttons differ, with 56 to 64 for the mage's nine
    // levels and 55 to 61 for the priest's seven.
    template <class TSlot, class TPrev, class TNext, class TLevel>
    static void AddPage(CUIPanel* pPage, BOOL bSlots, DWORD nFirstLevel, DWORD nLastLevel)
    {
        Add<TPrev>(pPage, 1);
        Add<TNext>(pPage, 2);
        // Controls 3 to 14 are the twelve memorisation slots, so a level with more slots than that
        // can show no more than twelve. The sorcerer's page is built without them.
        if (bSlots) {
            for (DWORD n = 3; n <= 14; n++) {
                Add<TSlot>(pPage, n);
            }
        }
        // Controls 27 to 50 hold the known spells, 24 to a page, with the first known spell in 27.
        for (DWORD n = 27; n <= 50; n++) {
            Add<TSlot>(pPage, n);
        }
        for (DWORD n = nFirstLevel; n <= nLastLevel; n++) {
            Add<TLevel>(pPage, n);
        }
        AddLabel(pPage, CScreenSpellBook::LABEL_NAME);
        AddLabel(pPage, CScreenSpellBook::LABEL_LEVEL);
    }

    // Creates the whole layout of one book. bPriest has to match the real type of the book,
    // because it selects the control classes and the extra panels, and those classes belong to one
    // book each.
    void MakePanels(CScreenSpellBook& book, BOOL bPriest)
    {
        // Nothing is loaded from a layout file, so the manager is marked as loaded by hand before
        // panels are added to it.
        book.m_cUIManager.m_bLoaded = TRUE;
        CUIPanel* pLeft = AddPanel(book, 0);
        for (DWORD n = 0; n <= 9; n++) {
            CHU_CONTROL_BUTTON record = BookButton(n);
            // The first eight side bar buttons are three-state controls; 8 and 9 are plain
            // buttons. Control 8 is the multiplayer button, which is switched off just below.
            if (n < 8) {
                pLeft->AddControl(new CUIControlButton3State(pLeft, &record, CUIControlButton::MOUSE_LBUTTON, 0));
            } else {
                pLeft->AddControl(new CUIControlButton(pLeft, &record, CUIControlButton::MOUSE_LBUTTON, 0));
            }
        }
        // Outside a session the multiplayer button is off.
        pLeft->GetControl(8)->SetActive(FALSE);
        CUIPanel* pRight = AddPanel(book, 1);
        for (DWORD n = 0; n <= 5; n++) {
            CHU_CONTROL_BUTTON record = BookButton(n);
            pRight->AddControl(new CUIControlButton(pRight, &record, CUIControlButton::MOUSE_LBUTTON, 0));
        }
        CUIPanel* pPage = AddPanel(book, 2);
        CUIPanel* pInfo = AddPanel(book, 3);
        AddText(pInfo, 3);
        AddLabel(pInfo, CScreenSpellBook::LABEL_INFO_NAME);
        if (bPriest) {
            AddPage<CUIControlButtonPriestSpellSlot, CUIControlButtonPriestSpellPrevLevel,
                CUIControlButtonPriestSpellNextLevel, CUIControlButtonPriestSpellLevel>(pPage, TRUE, 55, 61);
            Add<CUIControlButtonPriestSpellInfoIcon>(pInfo, 2);
            Add<CUIControlButtonPriestSpellDone>(pInfo, 5);
        } else {
            AddPage<CUIControlButtonWizSpellSlot, CUIControlButtonWizSpellPrevLevel, CUIControlButtonWizSpellNextLevel,
                CUIControlButtonWizSpellLevel>(pPage, TRUE, 56, 64);
            // In the mage book id 55 is the contingency review button, which is why its level
            // buttons start at 56. The priest book has no such button and uses 55 for its first
            // level.
            Add<CUIControlButtonWizSpellContingencies>(pPage, 55);
            // The sorcerer's page is a second main panel beside 2 and carries its own arrows,
            // spells, level buttons and contingency button. The extra label shows how many casts
            // are left.
            CUIPanel* pSorcerer = AddPanel(book, 8);
            AddPage<CUIControlButtonWizSpellSlot, CUIControlButtonWizSpellPrevLevel,
                CUIControlButtonWizSpellNextLevel, CUIControlButtonWizSpellLevel>(pSorcerer, FALSE, 56, 64);
            Add<CUIControlButtonWizSpellContingencies>(pSorcerer, 55);
            AddLabel(pSorcerer, CScreenWizSpell::LABEL_SPELLS_LEFT);
            Add<CUIControlButtonWizSpellInfoIcon>(pInfo, 2);
            Add<CUIControlButtonWizSpellDone>(pInfo, 5);
            // Control 6 is Erase and exists in the mage book alone.
            // ThePriestBookDiffersWhereItSaysSo relies on the priest's information panel returning
            // null for it.
            Add<CUIControlButtonWizSpellErase>(pInfo, 6);
            MakeContingencyPanels(book);
        }
        for (INT nButtons = 1; nButtons <= 2; nButtons++) {
            // Asks the book for the ids instead of writing them out, since the two books number
            // their message panels differently. One button means a plain notice and two a
            // question; in the mage book these are 100 and 101.
            CUIPanel* pError = AddPanel(book, book.GetErrorPanelId(nButtons));
            AddText(pError, 3);
            // Both message panels get buttons 0 and 1, including the one meant for a single
            // button. In the questions tested here, button 0 confirms.
            for (DWORD n = 0; n <= 1; n++) {
                if (bPriest) {
                    Add<CUIControlButtonPriestSpellError>(pError, n);
                } else {
                    Add<CUIControlButtonWizSpellError>(pError, n);
                }
            }
        }
        // Popups start with their controls inactive, the state they have while closed. The book
        // switches them on when it opens a popup, so tests can read m_bActive to see what is on
        // offer.
        for (DWORD nPanel : { 3u, book.GetErrorPanelId(1), book.GetErrorPanelId(2) }) {
            book.m_cUIManager.GetPanel(nPanel)->SetControlsActive(FALSE);
        }
    }

    template <class T> static void AddList(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_TEXTDISPLAY record {};
        record.nId = nId;
        record.y = static_cast<WORD>(20 * nId);
        record.nWidth = 300;
        record.nHeight = 100;
        record.nScrollBarId = 0xFFFFFFFF;
        pPanel->AddControl(new T(pPanel, &record));
    }
    // Adds the two panels that only the mage book has: 6, where a contingency is put together, and
    // 7, where existing ones are reviewed. MakePanels calls it on the mage branch.
    void MakeContingencyPanels(CScreenSpellBook& book)
    {
        CUIPanel* p6 = AddPanel(book, CScreenWizSpell::PANEL_CONTINGENCY);
        // Control 4 lists the conditions and 6 the targets. Tests choose from them by calling
        // OnItemSelected with a table row number.
        AddList<CUIControlTextDisplayWizSpellCondition>(p6, 4);
        AddList<CUIControlTextDisplayWizSpellTarget>(p6, 6);
        AddText(p6, 25);
        Add<CUIControlButtonWizSpellPriestToggle>(p6, 8);
        // Button 9 goes up a level and button 10 goes down. Both use the same class and are told
        // apart by id.
        Add<CUIControlButtonWizSpellContingencyLevel>(p6, 9);
        Add<CUIControlButtonWizSpellContingencyLevel>(p6, 10);
        // Eleven candidate buttons. When more spells are on offer than fit, 21 turns into an arrow
        // for more and, once scrolled, 11 into an arrow back, so these end buttons have two roles.
        for (DWORD n = 11; n <= 21; n++) {
            Add<CUIControlButtonWizSpellCandidate>(p6, n);
        }
        // The three chosen spells. A panel opened for fewer spells leaves the surplus ones
        // inactive, counting from 24 backwards.
        for (DWORD n = 22; n <= 24; n++) {
            Add<CUIControlButtonWizSpellChosen>(p6, n);
        }
        Add<CUIControlButtonWizSpellDone>(p6, 27);
        Add<CUIControlButtonWizSpellCancel>(p6, 29);
        // 0x0FFFFFFF is the panel's title, and the tests read it to see which text was picked for
        // the source spell.
        for (DWORD nLabel : { 0x0FFFFFFFu, 0x1000001Du, 0x10000002u, 0x10000000u, 0x10000001u }) {
            AddLabel(p6, nLabel);
        }
        CUIPanel* p7 = AddPanel(book, CScreenWizSpell::PANEL_REVIEW);
        Add<CUIControlButtonWizSpellDone>(p7, 2);
        // Review rows are addressed as first id plus row. Row 1, for instance, has spells 26, 32
        // and 38, Dispel 44, and labels 0x10000020 for the number, 0x10000026 for the condition
        // and 0x1000002C for the target.
        for (DWORD r = 0; r < 5; r++) {
            for (DWORD nFirst : { 25u, 31u, 37u }) {
                Add<CUIControlButtonWizSpellCandidate>(p7, nFirst + r);
            }
            Add<CUIControlButtonWizSpellDispel>(p7, 43 + r);
            for (DWORD nLabel : { 0x1000001Fu, 0x10000025u, 0x1000002Bu }) {
                AddLabel(p7, nLabel + r);
            }
        }
        for (DWORD nPanel : { 6u, 7u }) {
            book.m_cUIManager.GetPanel(nPanel)->SetControlsActive(FALSE);
        }
    }

    // Feeds one key through the book's key buffer. The argument 1 is the number of keys to read,
    // so a value left further along in the buffer is not processed.
    void Key(CScreenSpellBook& book, BYTE nKey)
    {
        book.m_pVirtualKeysFlags[0] = nKey;
        book.OnKeyDown(1);
    }
    // Also used for the priest book, so the cast depends on the priest's slot class deriving from
    // the wizard's. A wrong id or a control of another class gives null, which most callers
    // dereference without a check.
    static CUIControlButtonWizSpellSlot* Slot(CScreenSpellBook& book, DWORD nId, DWORD nPanel = 2)
    {
        return dynamic_cast<CUIControlButtonWizSpellSlot*>(book.m_cUIManager.GetPanel(nPanel)->GetControl(nId));
    }
    static CUIControlButton* Button(CScreenSpellBook& book, DWORD nPanel, DWORD nId)
    {
        return dynamic_cast<CUIControlButton*>(book.m_cUIManager.GetPanel(nPanel)->GetControl(nId));
    }
    static std::string Label(CScreenSpellBook& book, DWORD nPanel, DWORD nId)
    {
        auto* pLabel = dynamic_cast<CUIControlLabel*>(book.m_cUIManager.GetPanel(nPanel)->GetControl(nId));
        // Returns a marker text when the control is absent or not a label, so a wrong id shows up
        // as a readable mismatch and not as a crash.
        return pLabel != NULL ? static_cast<const char*>(pLabel->m_sText) : "<none>";
    }
    // Returns 0 when no popup is open. This cannot be confused with a real answer, because panel 0
    // is the side bar and is never opened as a popup.
    static DWORD Top(CScreenSpellBook& book)
    {
        CUIPanel* pTop = book.GetTopPopup();
        return pTop != NULL ? pTop->m_nID : 0;
    }
    // Both flash phases run through: the main thread's frame, then the game loop's tick.
    static void RunFlash(CScreenSpellBook& book)
    {
        // A flash needs two rounds, one per phase, and the loop stops as soon as neither flag is
        // set. The limit of 4 turns a flash that never ends into a failed check instead of a hang.
        for (int n = 0; n < 4 && (book.m_bFlashing || book.m_bFlashPhaseEnded); n++) {
            book.UpdateFlash();
            book.TakeFlashPhase();
        }
    }
    // Shares its name with the helper that adds an entry; the argument list decides which one is
    // meant. Given a creature and a BOOL it counts the entries of level index 0, ready and cast
    // alike.
    static INT Memorised(CGameSprite& sprite, BOOL bPriest)
    {
        return (bPriest ? sprite.m_memorizedSpellsPriest[0] : sprite.m_memorizedSpellsMage[0]).GetCount();
    }

    // Declared first and therefore destroyed last, after the screens below it. The raw pointers
    // further down are borrowed from the game and the application and are not deleted here.
    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenWizSpell> m_pWiz;
    std::unique_ptr<CScreenPriestSpell> m_pPriest;
    CGameSprite* m_pMage = nullptr;
    CGameSprite* m_pCleric = nullptr;
};

// Keys and clicks of the mage book: Escape with and without a popup, the page ends silent, screen
// keys that are key-map entries too acting only as screen keys, the multiplayer entry inert
// outside a session, the level buttons, and the portrait keys ignored during a flash.
TEST_F(CScreenSpellBookTest, KeysAndClicksOfTheMageBook)
{
    // These bindings put inventory and journal on keys the book uses itself. If the key map were
    // consulted for them, the recorded switches would no longer match the empty lists expected
    // below.
    m_pGame->m_pKeymap[0] = VK_TAB; // entry 0 (inventory) on a screen key
    m_pGame->m_pKeymap[3] = VK_NEXT; // entry 3 (journal) on Page Down
    m_pGame->m_pKeymap[8] = 'M'; // multiplayer
    m_pGame->m_pKeymap[5] = 'B'; // the mage book
    struct SCase {
        const char* szName;
        INT nLevel; // the page before
        BOOL bInfoPopup; // the information popup open before
        BOOL bFlash; // a memorise flash running before
        std::vector<int> aInput; // keys, or -n for a click on control n of the page
        INT nLevelAfter;
        DWORD nTopAfter;
        BOOL bWorldAfter;
        LONG nSelectedAfter;
        std::vector<std::string> aSounds;
        std::vector<int> aSwitches;
    };
    const SCase aCases[] = {
        { "Escape without a popup", 0, FALSE, FALSE, { VK_ESCAPE }, 0, 0, TRUE, 0, {}, {} },
        { "Escape with the description open", 0, TRUE, FALSE, { VK_ESCAPE }, 0, 0, FALSE, 0, { "GAM_04" }, {} },
        { "Page Up at level 1", 0, FALSE, FALSE, { VK_PRIOR }, 0, 0, FALSE, 0, {}, {} },
        { "Page Down at level 9", 8, FALSE, FALSE, { VK_NEXT }, 8, 0, FALSE, 0, {}, {} },
        { "Page Down and the next button", 3, FALSE, FALSE, { VK_NEXT, -2 }, 5, 0, FALSE, 0, { "GAM_05", "GAM_05" },
            {} },
        { "the previous button at level 1", 0, FALSE, FALSE, { -1 }, 0, 0, FALSE, 0, {}, {} },
        { "a level button and its double click", 0, FALSE, FALSE, { -60 }, 4, 0, FALSE, 0, { "GAM_05", "GAM_05" }, {} },
        { "Tab never reaches the key map", 0, FALSE, FALSE, { VK_TAB }, 0, 0, FALSE, 0, {}, {} },
        { "the multiplayer entry outside a session", 0, FALSE, FALSE, { 'M' }, 0, 0, FALSE, 0, {}, {} },
        { "a key-map screen entry", 0, FALSE, FALSE, { 'B' }, 0, 0, FALSE, 0, {}, { 5 } },
        { "a portrait key", 0, FALSE, FALSE, { '2' }, 0, 0, FALSE, 1, {}, {} },
        { "a portrait key during a flash", 0, FALSE, TRUE, { '2' }, 0, 0, FALSE, 0, {}, {} },
        { "keys with a popup do not turn pages", 2, TRUE, FALSE, { VK_NEXT, '2' }, 2, 3, FALSE, 0, {}, {} },
    };
    // The cases share one book, so each starts by restoring the active engine, the selected member
    // and the page. The order of preparation matters too: page, then popup or flash, then clearing
    // the recordings.
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pApp->m_pActiveEngine = m_pWiz.get();
        m_pWiz->m_nSelectedCharacter = 0;
        m_pWiz->EngineActivated();
        m_pWiz->SetSpellLevel(c.nLevel);
        if (c.bInfoPopup) {
            // Opens the description the way a right click does. The opening sound falls before the
            // recordings are cleared, so a case lists just the sounds that its input causes.
            m_pWiz->OnSpellSlotRightClick(27, CResRef("SPWI101"));
        }
        if (c.bFlash) {
            m_pWiz->StartMemorizeFlash(Slot(*m_pWiz, 27), Slot(*m_pWiz, 3));
        }
        s_aBookSounds.clear();
        s_aBookSwitches.clear();
        for (int nInput : c.aInput) {
            // Negative input means a click on that control of the page, so -2 is the next button
            // and -60 the fifth level button. 60 minus 56 gives level index 4, the page expected
            // afterwards.
            if (nInput < 0) {
                Button(*m_pWiz, 2, static_cast<DWORD>(-nInput))->OnLButtonClick(0, 0);
                // From 56 upwards the controls are level buttons. They receive a double click as
                // well, which must act like another click: the case with -60 expects two sounds
                // and still level index 4.
                if (nInput <= -56) {
                    Button(*m_pWiz, 2, static_cast<DWORD>(-nInput))->OnLButtonDoubleClick(0, 0);
                }
            } else {
                Key(*m_pWiz, static_cast<BYTE>(nInput));
            }
        }
        EXPECT_EQ(m_pWiz->m_nSpellLevel, c.nLevelAfter);
        EXPECT_EQ(Top(*m_pWiz), c.nTopAfter);
        // Leaving for the world screen is seen through the active engine and not through the
        // switch hook, so the Escape case expects TRUE here together with an empty switch list.
        EXPECT_EQ(m_pApp->m_pActiveEngine == m_pWorld.get(), c.bWorldAfter);
        EXPECT_EQ(m_pWiz->m_nSelectedCharacter, c.nSelectedAfter);
        EXPECT_EQ(s_aBookSounds, c.aSounds);
        EXPECT_EQ(s_aBookSwitches, c.aSwitches);
        // Drops flash and popup by hand, without running them to their end, so that a case which
        // ended halfway cannot block the input of the next one.
        m_pWiz->m_bMemorizeFlash = FALSE;
        m_pWiz->m_bFlashing = FALSE;
        m_pWiz->m_lPopups.RemoveAll();
    }
}

// What the page shows and lets the player use, by slots, state and owner.
TEST_F(CScreenSpellBookTest, ThePageShowsSlotsAndSpellsByWhoseBookItIs)
{
    struct SCase {
        const char* szName;
        WORD nSlots;
        DWORD nState;
        SHORT nHitPoints;
        BOOL bSession;
        BOOL bHost;
        BOOL bOtherPlayer;
        INT nUsable; // usable slots from control 3 on
        BOOL bKnownShown;
        BOOL bMemorisedShown;
        BOOL bActive;
    };
    const SCase aCases[] = {
        { "three slots", 3, 0, 10, FALSE, FALSE, FALSE, 3, TRUE, TRUE, TRUE },
        { "more than twelve slots", 14, 0, 10, FALSE, FALSE, FALSE, 12, TRUE, TRUE, TRUE },
        { "no slots", 0, 0, 10, FALSE, FALSE, FALSE, 0, TRUE, TRUE, TRUE },
        { "dead", 3, CGameSprite::STATE_DEAD, 0, FALSE, FALSE, FALSE, 0, FALSE, FALSE, FALSE },
        { "stunned", 3, 0x8, 10, FALSE, FALSE, FALSE, 0, FALSE, FALSE, FALSE },
        { "another player's, on a client", 3, 0, 10, TRUE, FALSE, TRUE, 0, FALSE, FALSE, FALSE },
        { "another player's, on the host", 3, 0, 10, TRUE, TRUE, TRUE, 0, TRUE, FALSE, TRUE },
    };
    // One ready and one cast entry, added once and kept for all cases. A case that expects neither
    // to be shown therefore tests the page's rules and not an empty list.
    Memorised(*m_pMage, "SPWI101", TRUE);
    Memorised(*m_pMage, "SPWI102", FALSE);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        SetSlots(*m_pMage, FALSE, c.nSlots);
        m_pMage->GetActiveStats()->m_generalState = c.nState;
        m_pMage->m_baseStats.m_hitPoints = c.nHitPoints;
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        m_pApp->cNetwork.m_bSessionHosting = c.bHost;
        // Any id other than the local player's makes the creature someone else's; 77 serves for
        // that. On a client such a book shows nothing, while on the host the known spells are
        // visible but no slot can be used.
        m_pMage->m_remotePlayerId = c.bOtherPlayer ? 77 : static_cast<LONG>(m_pApp->cNetwork.GetLocalPlayerID());
        m_pWiz->EngineActivated();
        for (DWORD n = 3; n <= 14; n++) {
            // The slot index is the control id minus 3. With 3 slots controls 3, 4 and 5 are
            // usable and 6 to 14 are not; with 14 slots the twelve controls are all usable and the
            // other two slots have no control.
            EXPECT_EQ(Slot(*m_pWiz, n)->m_bSlotEnabled.load(), static_cast<INT>(n - 3) < c.nUsable) << n;
        }
        // Comparing the match with the flag checks both directions: the spell must be there when
        // the flag is TRUE and must be missing when it is FALSE.
        EXPECT_EQ(Slot(*m_pWiz, 27)->m_cResSpell == CResRef("SPWI101"), c.bKnownShown);
        EXPECT_EQ(Slot(*m_pWiz, 29)->m_cResSpell == CResRef("SPWI103"), c.bKnownShown);
        // Just three spells are known, so the fourth control is empty in each case, whoever owns
        // the book.
        EXPECT_TRUE(Slot(*m_pWiz, 30)->m_cResSpell.IsEmpty());
        EXPECT_EQ(Slot(*m_pWiz, 3)->m_cResSpell == CResRef("SPWI101"), c.bMemorisedShown);
        EXPECT_EQ(Slot(*m_pWiz, 4)->m_cResSpell == CResRef("SPWI102"), c.bMemorisedShown);
        if (c.bMemorisedShown) {
            EXPECT_TRUE(Slot(*m_pWiz, 3)->m_bReady.load());
            EXPECT_FALSE(Slot(*m_pWiz, 4)->m_bReady.load());
        }
        // With no slots the mage's page stays active and still shows known and memorised spells.
        // The priest book differs: there a level without slots hides the known ones.
        EXPECT_EQ(m_pWiz->m_cUIManager.GetPanel(2)->IsActive(), c.bActive);
        EXPECT_EQ(Label(*m_pWiz, 2, CScreenSpellBook::LABEL_LEVEL), "#12137");
    }
}

// The sorcerer's page: panel 8 drawn instead of 2, "spells left" of the level, clicks inert.
TEST_F(CScreenSpellBookTest, TheSorcerersPageCountsWhatIsLeft)
{
    // The class is changed on the existing creature after the panels were built. The book picks
    // its main panel from the class when it refreshes, so EngineActivated has to come after this
    // line.
    m_pMage->m_typeAI.m_class = CScreenWizSpell::CLASS_SORCERER;
    SetSlots(*m_pMage, FALSE, 4);
    Memorised(*m_pMage, "SPWI101", TRUE);
    Memorised(*m_pMage, "SPWI101", TRUE);
    Memorised(*m_pMage, "SPWI102", TRUE);
    Memorised(*m_pMage, "SPWI102", FALSE);
    m_pWiz->EngineActivated();
    EXPECT_EQ(m_pWiz->GetMainPanelId(), CScreenWizSpell::PANEL_SORCERER);
    // Both pages exist side by side, so one has to be drawn and the other not. Checking both flags
    // catches a book that turns the sorcerer's page on without turning the usual page off.
    EXPECT_TRUE(m_pWiz->m_cUIManager.GetPanel(8)->m_bInactiveRender.load());
    EXPECT_FALSE(m_pWiz->m_cUIManager.GetPanel(2)->m_bInactiveRender.load());
    EXPECT_FALSE(m_pWiz->m_cUIManager.GetPanel(2)->IsActive());
    // Three of the four entries are ready and one is cast, which gives 3/4. The text before the
    // numbers is entry 61256 of the talk table.
    EXPECT_EQ(Label(*m_pWiz, 8, CScreenWizSpell::LABEL_SPELLS_LEFT), "#61256 3/4");
    EXPECT_EQ(Slot(*m_pWiz, 27, 8)->m_cResSpell, CResRef("SPWI101"));
    m_pWiz->OnSpellSlotClick(27);
    // The click must change neither the list nor start a flash. The number still includes the cast
    // entry, hence 4 and not 3.
    EXPECT_EQ(Memorised(*m_pMage, FALSE), 4);
    EXPECT_FALSE(m_pWiz->IsFlashBlocking());
    // The description offers no Erase on the sorcerer's page.
    m_pWiz->OnSpellSlotRightClick(27, CResRef("SPWI101"));
    EXPECT_FALSE(Button(*m_pWiz, 3, CScreenWizSpell::CONTROL_INFO_ERASE)->m_bActive.load());
}

// Memorising, forgetting, the description, erasing and resting, with and without "Over Confirm
// Everything".
TEST_F(CScreenSpellBookTest, MemoriseForgetEraseAndRest)
{
    // Each case has an action and a check, both run against the fixture itself. The lambdas take
    // it as a parameter because they capture nothing and so have no this to work with.
    struct SCase {
        const char* szName;
        BOOL bConfirm;
        std::function<void(CScreenSpellBookTest&)> act;
        std::function<void(CScreenSpellBookTest&)> check;
    };
    const SCase aCases[] = {
        { "a known spell memorised flashes twice, the slot fills after the first phase", TRUE,
            [](CScreenSpellBookTest& t) {
                t.Slot(*t.m_pWiz, 28)->OnLButtonClick(0, 0);
                EXPECT_TRUE(t.m_pWiz->m_bMemorizeFlash.load());
                // The flash begins on the clicked spell and moves to the slot that receives it.
                // The control stored here tells which of the two phases is running.
                EXPECT_EQ(t.m_pWiz->m_pFlashControl.load(), t.Slot(*t.m_pWiz, 28));
                EXPECT_TRUE(t.Slot(*t.m_pWiz, 3)->m_cResSpell.IsEmpty());
                // Stands for the main thread's frame. It marks the phase as over but leaves the
                // slot alone, and the page changes when the game loop calls TakeFlashPhase.
                // Updating the slot from the first call would move that work to the wrong thread.
                t.m_pWiz->UpdateFlash();
                // The main thread only hands the phase over.
                EXPECT_TRUE(t.Slot(*t.m_pWiz, 3)->m_cResSpell.IsEmpty());
                t.m_pWiz->TakeFlashPhase();
                EXPECT_EQ(t.Slot(*t.m_pWiz, 3)->m_cResSpell, CResRef("SPWI102"));
                EXPECT_EQ(t.m_pWiz->m_pFlashControl.load(), t.Slot(*t.m_pWiz, 3));
                t.RunFlash(*t.m_pWiz);
            },
            [](CScreenSpellBookTest& t) {
                EXPECT_EQ(Memorised(*t.m_pMage, FALSE), 1);
                EXPECT_FALSE(t.m_pWiz->IsFlashBlocking());
                // One sound for the whole action, although the flash has two phases.
                EXPECT_EQ(s_aBookSounds, std::vector<std::string> { "GAM_24" });
            } },
        { "a full level memorises nothing", TRUE,
            [](CScreenSpellBookTest& t) {
                // One click more than there are slots. Each flash is run to its end, because a
                // click during a flash could be ignored for that reason and would not test the
                // limit of three.
                for (int n = 0; n < 4; n++) {
                    t.Slot(*t.m_pWiz, 27)->OnLButtonClick(0, 0);
                    t.RunFlash(*t.m_pWiz);
                }
            },
            [](CScreenSpellBookTest& t) { EXPECT_EQ(Memorised(*t.m_pMage, FALSE), 3); } },
        { "a ready slot asks first; its first button forgets", TRUE,
            [](CScreenSpellBookTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                t.m_pWiz->UpdateMainPanel();
                t.Slot(*t.m_pWiz, 3)->OnLButtonClick(0, 0);
                EXPECT_EQ(Top(*t.m_pWiz), CScreenWizSpell::PANEL_ERROR_2);
                EXPECT_EQ(t.m_pWiz->m_nErrorState, CScreenSpellBook::ERROR_FORGET);
                // The spell is still memorised while the question is open; it goes when button 0
                // is pressed.
                EXPECT_EQ(Memorised(*t.m_pMage, FALSE), 1);
                s_aBookSounds.clear();
                t.Button(*t.m_pWiz, 101, 0)->OnLButtonClick(0, 0);
            },
            [](CScreenSpellBookTest& t) {
                EXPECT_EQ(Memorised(*t.m_pMage, FALSE), 0);
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
                // First the sound of the popup closing, then that of forgetting. The sounds of the
                // first click were cleared before the confirmation.
                EXPECT_EQ(s_aBookSounds, (std::vector<std::string> { "GAM_04", "GAM_44" }));
                EXPECT_TRUE(t.m_pWiz->m_bForgetFlash.load());
            } },
        { "a cast slot forgets without asking", TRUE,
            [](CScreenSpellBookTest& t) {
                Memorised(*t.m_pMage, "SPWI101", FALSE);
                t.m_pWiz->UpdateMainPanel();
                t.Slot(*t.m_pWiz, 3)->OnLButtonClick(0, 0);
            },
            [](CScreenSpellBookTest& t) {
                EXPECT_EQ(Memorised(*t.m_pMage, FALSE), 0);
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
            } },
        { "with the option off a ready slot forgets at once", FALSE,
            [](CScreenSpellBookTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                t.m_pWiz->UpdateMainPanel();
                t.Slot(*t.m_pWiz, 3)->OnLButtonClick(0, 0);
            },
            [](CScreenSpellBookTest& t) {
                EXPECT_EQ(Memorised(*t.m_pMage, FALSE), 0);
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
                EXPECT_TRUE(t.Slot(*t.m_pWiz, 3)->m_cResSpell.IsEmpty());
            } },
        { "Erase is offered for an own known spell, not for a slot", TRUE,
            [](CScreenSpellBookTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                t.m_pWiz->UpdateMainPanel();
                t.Slot(*t.m_pWiz, 3)->OnRButtonClick(0, 0);
                EXPECT_EQ(Top(*t.m_pWiz), 3u);
                EXPECT_FALSE(t.Button(*t.m_pWiz, 3, 6)->m_bActive.load());
                // Closes the first description before the second is opened, so that the popup
                // checked below is the one for the known spell.
                t.m_pWiz->OnDoneButtonClick();
                t.Slot(*t.m_pWiz, 27)->OnRButtonClick(0, 0);
            },
            [](CScreenSpellBookTest& t) {
                EXPECT_EQ(Top(*t.m_pWiz), 3u);
                EXPECT_EQ(t.m_pWiz->m_resInfoSpell, CResRef("SPWI101"));
                EXPECT_TRUE(t.Button(*t.m_pWiz, 3, 6)->m_bActive.load());
                EXPECT_EQ(Label(*t.m_pWiz, 3, CScreenSpellBook::LABEL_INFO_NAME), "#301");
            } },
        { "Erase with the option off acts at once", FALSE,
            [](CScreenSpellBookTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                t.m_pWiz->UpdateMainPanel();
                t.Slot(*t.m_pWiz, 27)->OnRButtonClick(0, 0);
                t.Button(*t.m_pWiz, 3, 6)->OnLButtonClick(0, 0);
            },
            [](CScreenSpellBookTest& t) {
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
                EXPECT_EQ(t.m_pMage->FindKnownSpellMage(CResRef("SPWI101"), 0), -1);
                EXPECT_EQ(Memorised(*t.m_pMage, FALSE), 0);
                // Erasing removes the known spell and its memorised copy together. The remaining
                // known spells move up, so SPWI102 now stands in control 27.
                EXPECT_EQ(t.Slot(*t.m_pWiz, 27)->m_cResSpell, CResRef("SPWI102"));
            } },
        { "Erase asks first with the option on", TRUE,
            [](CScreenSpellBookTest& t) {
                t.Slot(*t.m_pWiz, 27)->OnRButtonClick(0, 0);
                t.Button(*t.m_pWiz, 3, 6)->OnLButtonClick(0, 0);
                EXPECT_EQ(t.m_pWiz->m_nErrorState, CScreenWizSpell::ERROR_ERASE);
                t.Button(*t.m_pWiz, 101, 0)->OnLButtonClick(0, 0);
            },
            [](CScreenSpellBookTest& t) {
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
                EXPECT_EQ(t.m_pMage->FindKnownSpellMage(CResRef("SPWI101"), 0), -1);
            } },
        { "rest as the game allows it", TRUE,
            [](CScreenSpellBookTest& t) { t.m_pWiz->OnRestButtonClick(); },
            [](CScreenSpellBookTest& t) {
                // The rule set decides whether resting is possible, so the check asks the game the
                // same question and accepts either result. What is fixed is the pairing: a
                // question with two buttons if rest is possible, a notice with one if not.
                STRREF strReason = 0;
                const BOOL bCan = t.m_pGame->CanRest(&strReason, FALSE);
                EXPECT_EQ(Top(*t.m_pWiz), bCan ? CScreenWizSpell::PANEL_ERROR_2 : CScreenWizSpell::PANEL_ERROR_1);
                EXPECT_EQ(t.m_pWiz->m_nErrorState, bCan ? CScreenSpellBook::ERROR_REST : CScreenSpellBook::ERROR_REST_REFUSED);
                // Closes the question with its second button, which does not confirm, and the
                // notice with its sole button.
                t.Button(*t.m_pWiz, Top(*t.m_pWiz), bCan ? 1 : 0)->OnLButtonClick(0, 0);
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
            } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Removes the first entry until the level is empty, so each case starts with nothing
        // memorised, whatever the one before left behind.
        while (!m_pMage->m_memorizedSpellsMage[0].IsEmpty()) {
            m_pMage->UnmemorizeSpellMage(0, 0);
        }
        // Cases that erase SPWI101 need it back for those after them. The second Erase case
        // right-clicks control 27 and expects SPWI101 there, so the restored spell has to return
        // to first place.
        if (m_pMage->FindKnownSpellMage(CResRef("SPWI101"), 0) < 0) {
            m_pMage->AddKnownSpellMage(CResRef("SPWI101"), 0);
        }
        SetSlots(*m_pMage, FALSE, 3);
        m_pApp->m_bConfirmQuestions = c.bConfirm ? 1 : 0;
        m_pWiz->EngineActivated();
        // Finishes any flash the previous case left running; while one runs, the book ignores
        // clicks. The recordings are cleared afterwards, just before the action.
        RunFlash(*m_pWiz);
        s_aBookSounds.clear();
        c.act(*this);
        c.check(*this);
        RunFlash(*m_pWiz);
        m_pWiz->CleanUp();
    }
}

// The priest book: seven pages with their own sound, silent level buttons, no Erase, the
// paladin's kit rule, and the forgotten slot shown empty only when the flash has ended.
TEST_F(CScreenSpellBookTest, ThePriestBookDiffersWhereItSaysSo)
{
    m_pApp->m_pActiveEngine = m_pPriest.get();
    // The cleric is party index 1, while the book would otherwise look at the mage. Selection
    // comes before activation so that the first refresh already shows the priest spells.
    m_pPriest->SelectCharacter(1);
    m_pPriest->EngineActivated();
    EXPECT_EQ(Slot(*m_pPriest, 27)->m_cResSpell, CResRef("SPPR101"));
    const struct {
        std::vector<int> aInput; // keys, or -n a click on control n
        INT nLevel;
        size_t nSounds;
    } aPages[] = {
        { { VK_PRIOR }, 0, 0 },
        { { VK_NEXT, -2 }, 2, 2 },
        { { -61 }, 6, 0 },
        { { VK_NEXT, -2 }, 6, 0 },
        { { -55 }, 0, 0 },
    };
    // The rows build on each other, since the level is not reset in between. The second ends on
    // index 2, -61 then jumps to 6, the next two inputs stay there because it is the last page,
    // and -55 returns to 0.
    for (const auto& p : aPages) {
        s_aBookSounds.clear();
        for (int nInput : p.aInput) {
            if (nInput < 0) {
                Button(*m_pPriest, 2, static_cast<DWORD>(-nInput))->OnLButtonClick(0, 0);
            } else {
                Key(*m_pPriest, static_cast<BYTE>(nInput));
            }
        }
        EXPECT_EQ(m_pPriest->m_nSpellLevel, p.nLevel);
        EXPECT_EQ(s_aBookSounds.size(), p.nSounds);
        // A page turned by key or arrow plays the priest book's own sound, while the level buttons
        // change the page silently and leave the list empty.
        for (const std::string& s : s_aBookSounds) {
            EXPECT_EQ(s, "GAM_06");
        }
    }
    // A level without slots shows no known spells.
    SetSlots(*m_pCleric, TRUE, 0);
    m_pPriest->UpdateMainPanel();
    EXPECT_TRUE(Slot(*m_pPriest, 27)->m_cResSpell.IsEmpty());
    SetSlots(*m_pCleric, TRUE, 2);
    // Memorise, then forget with the option off: the slot empties with the flash's end.
    m_pApp->m_bConfirmQuestions = 0;
    Slot(*m_pPriest, 27)->OnLButtonClick(0, 0);
    RunFlash(*m_pPriest);
    EXPECT_EQ(Slot(*m_pPriest, 3)->m_cResSpell, CResRef("SPPR101"));
    Slot(*m_pPriest, 3)->OnLButtonClick(0, 0);
    // The creature's list changes at once, but the page keeps showing the spell until the flash is
    // over. Data and display differ on purpose between these lines, so the two must be checked
    // separately.
    EXPECT_EQ(Memorised(*m_pCleric, TRUE), 0);
    EXPECT_EQ(Slot(*m_pPriest, 3)->m_cResSpell, CResRef("SPPR101"));
    RunFlash(*m_pPriest);
    EXPECT_TRUE(Slot(*m_pPriest, 3)->m_cResSpell.IsEmpty());
    // The description has no Erase; Escape closes it.
    Slot(*m_pPriest, 27)->OnRButtonClick(0, 0);
    EXPECT_EQ(Top(*m_pPriest), 3u);
    EXPECT_EQ(m_pPriest->m_cUIManager.GetPanel(3)->GetControl(6), nullptr);
    Key(*m_pPriest, VK_ESCAPE);
    EXPECT_EQ(Top(*m_pPriest), 0u);
    // Who may use the book.
    const struct {
        BYTE nClass;
        DWORD nKit;
        BOOL bCaster;
    } aCasters[] = {
        { CScreenPriestSpell::CLASS_CLERIC, 0, TRUE },
        { CScreenPriestSpell::CLASS_DRUID, 0, TRUE },
        { CScreenPriestSpell::CLASS_RANGER, 0, TRUE },
        { CScreenPriestSpell::CLASS_PALADIN, 0, TRUE },
        { CScreenPriestSpell::CLASS_PALADIN, CScreenPriestSpell::KIT_NO_PRIEST_SPELLS, FALSE },
        { CScreenWizSpell::CLASS_MAGE, 0, FALSE },
    };
    // Class and kit are changed on one creature whose spells and slots stay the same. An empty
    // page for the mage or the excluded paladin therefore comes from the caster rule and not from
    // missing spells.
    for (const auto& c : aCasters) {
        SCOPED_TRACE(static_cast<int>(c.nClass));
        m_pCleric->m_typeAI.m_class = c.nClass;
        m_pCleric->SetKit(c.nKit);
        m_pPriest->UpdateMainPanel();
        EXPECT_EQ(CScreenPriestSpell::IsDivineCaster(*m_pCleric), c.bCaster);
        EXPECT_EQ(m_pPriest->m_cUIManager.GetPanel(2)->IsActive(), c.bCaster);
        EXPECT_EQ(Slot(*m_pPriest, 3)->m_bSlotEnabled.load(), c.bCaster);
        EXPECT_EQ(Slot(*m_pPriest, 27)->m_cResSpell.IsEmpty(), !c.bCaster);
    }
}

// A spell without an icon name keeps an empty icon; the slot's tooltip is the spell's name.
TEST_F(CScreenSpellBookTest, SlotButtonsTakeTheSpellsIconAndName)
{
    m_pWiz->EngineActivated();
    // Control 27 has a spell with an icon, 29 a spell without one, and 30 no spell. The last two
    // share the empty icon but differ in the tooltip, which is -1 when there is nothing to name.
    const struct {
        DWORD nControl;
        const char* szIcon;
        STRREF nToolTip;
    } aCases[] = {
        { 27, "SPWI101C", 301 },
        { 29, "", 303 },
        { 30, "", static_cast<STRREF>(-1) },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nControl);
        CUIControlButtonWizSpellSlot* pSlot = Slot(*m_pWiz, c.nControl);
        EXPECT_EQ(pSlot->m_cResIcon, CResRef(c.szIcon));
        EXPECT_EQ(pSlot->m_nToolTipStrRef, c.nToolTip);
    }
    // A press takes the capture without the click sound.
    s_aBookSounds.clear();
    EXPECT_TRUE(Slot(*m_pWiz, 27)->OnLButtonDown(0, 0));
    EXPECT_TRUE(s_aBookSounds.empty());
    EXPECT_EQ(m_pWiz->m_cUIManager.GetCapture(), Slot(*m_pWiz, 27));
    // The press was never followed by a release, so the capture is given up by hand before the
    // right click below.
    m_pWiz->m_lPopups.ReleaseCapture();
    m_pWiz->OnSpellSlotRightClick(27, CResRef("SPWI101"));
    auto* pIcon = dynamic_cast<CUIControlButtonWizSpellInfoIcon*>(m_pWiz->m_cUIManager.GetPanel(3)->GetControl(2));
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->m_cResIcon, CResRef("SPWI101B"));
}

// ---- the contingency panel and the review ----

class CScreenWizSpellContingencyTest : public CScreenSpellBookTest {
public:
    // The panel asked for from the priest book (the screen the player returns to).
    void Open(BYTE nMaxLevel, BYTE nSpells, SHORT nMode, const char* szSource = "SPWI617")
    {
        m_pApp->m_pActiveEngine = m_pPriest.get();
        m_pWiz->SelectCharacter(0);
        m_pWiz->StartContingency(nMaxLevel, nSpells, nMode, CString(szSource));
    }
    CUIPanel* Panel6() { return m_pWiz->m_cUIManager.GetPanel(6); }
    CUIControlButtonWizSpellCandidate* Candidate(DWORD nId, DWORD nPanel = 6)
    {
        return dynamic_cast<CUIControlButtonWizSpellCandidate*>(m_pWiz->m_cUIManager.GetPanel(nPanel)->GetControl(nId));
    }
    CUIControlButtonWizSpellChosen* Chosen(DWORD nId)
    {
        return dynamic_cast<CUIControlButtonWizSpellChosen*>(Panel6()->GetControl(nId));
    }
    CUIControlTextDisplay* List(DWORD nId) { return dynamic_cast<CUIControlTextDisplay*>(Panel6()->GetControl(nId)); }
    BOOL DoneEnabled() { return Button(*m_pWiz, 6, 27)->GetEnabled(); }
    // Picks the add-effect messages out of those waiting in the fixture, in the order they were
    // sent. The pointers are borrowed from that queue, so use them before it is cleared.
    std::vector<CMessageAddEffect*> Sent()
    {
        std::vector<CMessageAddEffect*> a;
        for (CMessage* p : m_fx.Messages()) {
            if (auto* pAdd = dynamic_cast<CMessageAddEffect*>(p)) {
                a.push_back(pAdd);
            }
        }
        return a;
    }
    // Adds a contingency straight to the mage's derived stats. The two spare fields carry the text
    // numbers of condition and target, which the review shows as labels. The flag set by bBook
    // decides whether the review lists the record at all.
    void AddRecord(BOOL bBook, STRREF nCondition)
    {
        auto* pRecord = new CContingency();
        pRecord->m_spell1 = CResRef("SPWI101");
        pRecord->m_flags = bBook ? CContingency::FLAG_ONE_SHOT : 0;
        pRecord->m_nSpare2 = static_cast<LONG>(nCondition);
        pRecord->m_nSpare1 = 200;
        m_pMage->m_derivedStats.m_contingencies.AddTail(pRecord);
    }
    // Reads the number column of the five review rows. An unused row gives an empty string, so a
    // single comparison checks both the position in the list and how many rows are filled.
    std::vector<std::string> ReviewNumbers()
    {
        std::vector<std::string> a;
        for (DWORD r = 0; r < 5; r++) {
            a.push_back(Label(*m_pWiz, 7, 0x1000001F + r));
        }
        return a;
    }
};

// The panel's rules over its levels, slots, lists and candidates.
TEST_F(CScreenWizSpellContingencyTest, ThePanelOffersTheMemorisedSpellsByItsRules)
{
    struct SCase {
        const char* szName;
        std::function<void(CScreenWizSpellContingencyTest&)> run;
    };
    const SCase aCases[] = {
        { "nothing on level 1: the panel opens on index 0; level up finds the next used level",
            [](CScreenWizSpellContingencyTest& t) {
                // Memorised at level index 1 and nowhere lower, so the panel opens on an empty
                // first level. Going up must then find this spell.
                Memorised(*t.m_pMage, "SPWI202", TRUE, 1);
                t.Open(9, 3, 0);
                EXPECT_EQ(Top(*t.m_pWiz), 6u);
                EXPECT_EQ(t.m_pWiz->m_nContingencyLevel, 0);
                EXPECT_TRUE(t.m_pWiz->m_lCandidates.empty());
                EXPECT_FALSE(t.Candidate(11)->GetEnabled());
                // Acts on the press.
                t.Button(*t.m_pWiz, 6, 9)->OnLButtonDown(0, 0);
                EXPECT_EQ(t.m_pWiz->m_nContingencyLevel, 1);
                EXPECT_EQ(t.Candidate(11)->m_cResSpell, CResRef("SPWI202"));
                EXPECT_EQ(Label(*t.m_pWiz, 6, 0x0FFFFFFF), "#11941");
            } },
        { "at most six levels",
            [](CScreenWizSpellContingencyTest& t) {
                for (INT n = 0; n < 9; n++) {
                    Memorised(*t.m_pMage, "SPWI101", TRUE, n);
                }
                t.Open(6, 3, 0);
                // Twelve presses are more than the nine levels filled above, so the stop at index
                // 5 comes from the limit of 6 passed to Open and not from running out of spells.
                for (int n = 0; n < 12; n++) {
                    t.m_pWiz->OnContingencyLevelButton(9);
                }
                EXPECT_EQ(t.m_pWiz->m_nContingencyLevel, 5);
                t.m_pWiz->OnContingencyLevelButton(10);
                EXPECT_EQ(t.m_pWiz->m_nContingencyLevel, 4);
            } },
        { "a sequence of two needs both slots; the third is not offered",
            [](CScreenWizSpellContingencyTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                Memorised(*t.m_pMage, "SPWI102", TRUE);
                t.Open(9, 2, 2);
                EXPECT_FALSE(t.List(4)->m_bActive.load());
                t.Candidate(11)->OnLButtonClick(0, 0);
                EXPECT_FALSE(t.DoneEnabled());
                // The same button is clicked twice for two different spells. Taking the one copy
                // of SPWI101 removes it from the candidates, and SPWI102 moves up into control 11.
                t.Candidate(11)->OnLButtonClick(0, 0);
                EXPECT_TRUE(t.DoneEnabled());
                EXPECT_FALSE(t.Chosen(24)->m_bActive.load());
                EXPECT_EQ(t.Chosen(22)->m_cResSpell, CResRef("SPWI101"));
                EXPECT_EQ(t.Chosen(23)->m_cResSpell, CResRef("SPWI102"));
            } },
        { "a contingency of three needs one spell, a condition and a target",
            [](CScreenWizSpellContingencyTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                t.Open(9, 3, 0);
                // Row 2 has no list text.
                EXPECT_EQ(t.m_pWiz->m_aConditionItems.size(), 3u);
                t.Candidate(11)->OnLButtonClick(0, 0);
                EXPECT_FALSE(t.DoneEnabled());
                // The value is the table row and not the position in the list: the list has three
                // entries, yet row 3 can be chosen and is stored as 3.
                t.List(4)->OnItemSelected(3);
                EXPECT_FALSE(t.DoneEnabled());
                t.List(6)->OnItemSelected(1);
                EXPECT_TRUE(t.DoneEnabled());
                EXPECT_EQ(t.m_pWiz->m_nCondition, 3);
                EXPECT_EQ(t.m_pWiz->m_nTarget, 1);
            } },
        { "mode 1 lists the first target only, chosen",
            [](CScreenWizSpellContingencyTest& t) {
                t.Open(9, 1, 1);
                // The target table has two rows but this mode offers one, and it is selected from
                // the start. The conditions remain the usual three.
                EXPECT_EQ(t.m_pWiz->m_aTargetItems.size(), 1u);
                EXPECT_EQ(t.m_pWiz->m_nTarget, 0);
                EXPECT_EQ(t.m_pWiz->m_aConditionItems.size(), 3u);
            } },
        { "three copies are one candidate; a choice leaves two",
            [](CScreenWizSpellContingencyTest& t) {
                for (int n = 0; n < 3; n++) {
                    Memorised(*t.m_pMage, "SPWI101", TRUE);
                }
                t.Open(9, 3, 0);
                EXPECT_EQ(t.Candidate(11)->m_nCount, 3);
                t.Candidate(11)->OnLButtonClick(0, 0);
                EXPECT_EQ(t.Candidate(11)->m_nCount, 2);
                // The copy is taken from the creature as soon as it is chosen, not when Done is
                // pressed. Every way out other than Done therefore has to give it back.
                EXPECT_EQ(ReadyCopies(*t.m_pMage, "SPWI101"), 2);
                // Given back from its slot.
                t.Chosen(22)->OnLButtonClick(0, 0);
                EXPECT_EQ(t.Candidate(11)->m_nCount, 3);
                EXPECT_TRUE(t.Chosen(22)->m_cResSpell.IsEmpty());
            } },
        { "a barred spell is never offered; one named below the end mark is",
            [](CScreenWizSpellContingencyTest& t) {
                Memorised(*t.m_pMage, "SPWI104", TRUE);
                Memorised(*t.m_pMage, "SPWI105", TRUE);
                Memorised(*t.m_pMage, "SPWI102", FALSE);
                t.Open(9, 3, 0);
                // Of three entries one remains: SPWI104 is barred, SPWI102 is already cast, and
                // SPWI105 is named in the table after the end mark, where reading has stopped.
                ASSERT_EQ(t.m_pWiz->m_lCandidates.size(), 1u);
                EXPECT_EQ(t.m_pWiz->m_lCandidates[0].m_resSpell, CResRef("SPWI105"));
            } },
        { "ten candidates without arrows, twelve with them",
            [](CScreenWizSpellContingencyTest& t) {
                const char* aSpells[] = { "SPWI101", "SPWI102", "SPWI103", "SPWI105", "SPWI106", "SPWI107", "SPWI108",
                    "SPWI109", "SPWI110", "SPWI111", "SPWI112", "SPWI113" };
                for (int n = 0; n < 10; n++) {
                    Memorised(*t.m_pMage, aSpells[n], TRUE);
                }
                t.Open(9, 3, 0);
                for (DWORD n = 11; n <= 20; n++) {
                    EXPECT_EQ(t.Candidate(n)->m_nArrow.load(), 0) << n;
                    EXPECT_FALSE(t.Candidate(n)->m_cResSpell.IsEmpty()) << n;
                }
                EXPECT_TRUE(t.Candidate(21)->m_cResSpell.IsEmpty());
                t.m_pWiz->CleanUp();
                Memorised(*t.m_pMage, aSpells[10], TRUE);
                Memorised(*t.m_pMage, aSpells[11], TRUE);
                t.Open(9, 3, 0);
                // With twelve spells the last button becomes an arrow and ten spells remain
                // visible in 11 to 20, so control 20 holds the tenth, index 9.
                EXPECT_EQ(t.Candidate(21)->m_nArrow.load(), 1);
                EXPECT_EQ(t.Candidate(20)->m_cResSpell, CResRef(aSpells[9]));
                t.Candidate(21)->OnLButtonClick(0, 0);
                // Both ends now matter: 11 is the arrow back, 12 to 21 show ten spells, and the
                // first of them is index 2. Index 11, the last spell, then falls exactly on
                // control 21.
                EXPECT_EQ(t.m_pWiz->m_nTopItem, 2);
                EXPECT_EQ(t.Candidate(11)->m_nArrow.load(), -1);
                EXPECT_EQ(t.Candidate(12)->m_cResSpell, CResRef(aSpells[2]));
                EXPECT_EQ(t.Candidate(21)->m_cResSpell, CResRef(aSpells[11]));
                t.Candidate(11)->OnLButtonClick(0, 0);
                EXPECT_EQ(t.m_pWiz->m_nTopItem, 0);
                EXPECT_EQ(t.Candidate(11)->m_cResSpell, CResRef(aSpells[0]));
            } },
        { "a cancel after two choices asks, then gives both back and returns",
            [](CScreenWizSpellContingencyTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                Memorised(*t.m_pMage, "SPWI102", TRUE);
                t.Open(9, 3, 0);
                t.Candidate(11)->OnLButtonClick(0, 0);
                t.Candidate(11)->OnLButtonClick(0, 0);
                // Both copies already count as spent while the panel is open, which is what makes
                // the sum of 2 after the cancel meaningful.
                EXPECT_EQ(ReadyCopies(*t.m_pMage, "SPWI101") + ReadyCopies(*t.m_pMage, "SPWI102"), 0);
                t.Button(*t.m_pWiz, 6, 29)->OnLButtonClick(0, 0);
                EXPECT_EQ(Top(*t.m_pWiz), CScreenWizSpell::PANEL_ERROR_2);
                t.Button(*t.m_pWiz, 101, 0)->OnLButtonClick(0, 0);
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
                EXPECT_EQ(ReadyCopies(*t.m_pMage, "SPWI101") + ReadyCopies(*t.m_pMage, "SPWI102"), 2);
                EXPECT_EQ(t.m_pApp->m_pActiveEngine, t.m_pPriest.get());
            } },
        { "leaving the book cancels without asking",
            [](CScreenWizSpellContingencyTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                t.Open(9, 3, 0);
                t.Candidate(11)->OnLButtonClick(0, 0);
                t.m_pWiz->CleanUp();
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
                EXPECT_EQ(ReadyCopies(*t.m_pMage, "SPWI101"), 1);
            } },
        { "Done stores a contingency and returns to the screen that asked",
            [](CScreenWizSpellContingencyTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                t.Open(9, 3, 0, "SpWi420");
                EXPECT_EQ(Label(*t.m_pWiz, 6, 0x0FFFFFFF), "#55374");
                t.Candidate(11)->OnLButtonClick(0, 0);
                t.List(4)->OnItemSelected(1);
                t.List(6)->OnItemSelected(0);
                // Drops messages from the preparation, so that the count below covers what Done
                // sends.
                t.m_fx.ClearMessages();
                t.Button(*t.m_pWiz, 6, 27)->OnLButtonClick(0, 0);
                EXPECT_EQ(Top(*t.m_pWiz), 0u);
                EXPECT_EQ(t.m_pApp->m_pActiveEngine, t.m_pPriest.get());
                // After Done the copy stays spent, in contrast to the two ways of cancelling.
                EXPECT_EQ(ReadyCopies(*t.m_pMage, "SPWI101"), 0);
                const std::vector<CMessageAddEffect*> aSent = t.Sent();
                ASSERT_EQ(aSent.size(), 1u);
                const CGameEffect& e = *aSent[0]->m_pEffect;
                EXPECT_EQ(e.m_effectId, 232u);
                EXPECT_EQ(e.m_param1, 0);
                EXPECT_EQ(e.m_param2, 1);
                EXPECT_EQ(e.m_param3, 1);
                EXPECT_EQ(e.m_resource, CResRef("SPWI101"));
                EXPECT_EQ(e.m_sourceResource, CResRef("SPWI420"));
                // It lands whatever the creature's probability roll.
                EXPECT_EQ(e.m_probabilityLow, 0u);
                EXPECT_EQ(e.m_probabilityHigh, 100u);
            } },
        { "Done of a sequence also gives the releasing spell; opened in the book it stays there",
            [](CScreenWizSpellContingencyTest& t) {
                Memorised(*t.m_pMage, "SPWI101", TRUE);
                // Replaces the helper Open, which would make the priest book the screen to return
                // to. With the mage book already active there is nowhere to go back to, and it
                // must stay the active engine.
                t.m_pApp->m_pActiveEngine = t.m_pWiz.get();
                t.m_pWiz->StartContingency(9, 1, 2, CString("SpWi420"));
                t.Candidate(11)->OnLButtonClick(0, 0);
                t.m_fx.ClearMessages();
                t.m_pWiz->OnDoneButtonClick();
                EXPECT_EQ(t.m_pApp->m_pActiveEngine, t.m_pWiz.get());
                const std::vector<CMessageAddEffect*> aSent = t.Sent();
                // The sequence effect comes first and the one that grants the releasing spell
                // second. That spell is named after the source with a D added, so SPWI420 gives
                // SPWI420D.
                ASSERT_EQ(aSent.size(), 2u);
                EXPECT_EQ(aSent[0]->m_pEffect->m_effectId, 256u);
                EXPECT_EQ(aSent[1]->m_pEffect->m_effectId, 171u);
                EXPECT_EQ(aSent[1]->m_pEffect->m_resource, CResRef("SPWI420D"));
                for (const CMessageAddEffect* pSent : aSent) {
                    EXPECT_EQ(pSent->m_pEffect->m_probabilityLow, 0u);
                    EXPECT_EQ(pSent->m_pEffect->m_probabilityHigh, 100u);
                }
            } },
        { "levels and spells of 0 count as 1",
            [](CScreenWizSpellContingencyTest& t) {
                t.Open(0, 0, 0);
                EXPECT_EQ(t.m_pWiz->m_nContingencyMaxLevel, 1);
                EXPECT_EQ(t.m_pWiz->m_nContingencySpells, 1);
                // With a single level allowed the button for going up must do nothing.
                t.m_pWiz->OnContingencyLevelButton(9);
                EXPECT_EQ(t.m_pWiz->m_nContingencyLevel, 0);
                EXPECT_TRUE(t.Chosen(22)->m_bActive.load());
                EXPECT_FALSE(t.Chosen(23)->m_bActive.load());
            } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Goes through each spell level and not just the first, since some cases memorise on
        // higher ones. The entries were created with new by the helper and the list does not
        // delete them on removal, so that is done here.
        for (CPtrList& list : m_pMage->m_memorizedSpellsMage) {
            while (!list.IsEmpty()) {
                delete static_cast<CCreatureFileMemorizedSpell*>(list.RemoveHead());
            }
        }
        m_pApp->m_bConfirmQuestions = 1;
        m_pApp->m_pActiveEngine = m_pWiz.get();
        m_pWiz->EngineActivated();
        c.run(*this);
        // Closes a panel that a case left open and gives back its chosen spells, so the next case
        // does not start inside an old contingency.
        m_pWiz->CleanUp();
    }
}

// The review: the book-made contingencies five at a time, numbered, with their dispel buttons.
TEST_F(CScreenWizSpellContingencyTest, TheReviewListsTheBooksContingencies)
{
    m_pWiz->EngineActivated();
    // The review button is inactive as long as the mage has no contingency made in the book.
    EXPECT_FALSE(Button(*m_pWiz, 2, 55)->m_bActive.load());
    AddRecord(TRUE, 100);
    AddRecord(FALSE, 101);
    AddRecord(TRUE, 103);
    AddRecord(TRUE, 100);
    m_pWiz->UpdateMainPanel();
    EXPECT_TRUE(Button(*m_pWiz, 2, 55)->m_bActive.load());
    Button(*m_pWiz, 2, 55)->OnLButtonClick(0, 0);
    EXPECT_EQ(Top(*m_pWiz), 7u);
    // Three of the four records came from the book. The numbers run over these alone, so there is
    // no gap where the other record stands.
    EXPECT_EQ(ReviewNumbers(), (std::vector<std::string> { "1", "2", "3", "", "" }));
    // Label of the second row. It shows 103, the condition of the third record, because the second
    // record with 101 is not listed.
    EXPECT_EQ(Label(*m_pWiz, 7, 0x10000026), "#103");
    EXPECT_EQ(Label(*m_pWiz, 7, 0x1000002B), "#200");
    EXPECT_EQ(Candidate(25, 7)->m_cResSpell, CResRef("SPWI101"));
    EXPECT_TRUE(Candidate(28, 7)->m_cResSpell.IsEmpty());
    for (DWORD r = 0; r < 5; r++) {
        // Dispel is active exactly on the filled rows: 43, 44 and 45 here.
        EXPECT_EQ(Button(*m_pWiz, 7, 43 + r)->m_bActive.load(), r < 3) << r;
    }
    // The review's spells take no clicks.
    Candidate(25, 7)->OnLButtonClick(0, 0);
    EXPECT_EQ(Top(*m_pWiz), 7u);
    // Seven: page down shows numbers 3 to 7, line up 2 to 6.
    for (int n = 0; n < 4; n++) {
        AddRecord(TRUE, 100);
    }
    m_pWiz->SetReviewTop(m_pWiz->m_nTopItem + 9);
    EXPECT_EQ(ReviewNumbers(), (std::vector<std::string> { "4", "5", "6", "7", "" }));
    m_pWiz->SetReviewTop(m_pWiz->m_nTopItem - 1);
    EXPECT_EQ(ReviewNumbers(), (std::vector<std::string> { "3", "4", "5", "6", "7" }));
    Key(*m_pWiz, VK_ESCAPE);
    // Dispelling one by one: asked first with the option on; at once without.
    Button(*m_pWiz, 2, 55)->OnLButtonClick(0, 0);
    Button(*m_pWiz, 7, 43)->OnLButtonClick(0, 0);
    EXPECT_EQ(m_pWiz->m_nErrorState, CScreenWizSpell::ERROR_DISPEL);
    Button(*m_pWiz, 101, 0)->OnLButtonClick(0, 0);
    EXPECT_EQ(Top(*m_pWiz), 7u);
    // Eight records were added in all, seven from the book and one not, so one dispel leaves
    // seven.
    EXPECT_EQ(m_pMage->m_derivedStats.m_contingencies.GetCount(), 7);
    m_pApp->m_bConfirmQuestions = 0;
    // Each dispel moves the remaining rows up, so pressing the first row's button again and again
    // works through the list. Its becoming inactive ends the loop once no listed record is left.
    while (Button(*m_pWiz, 7, 43)->m_bActive.load()) {
        Button(*m_pWiz, 7, 43)->OnLButtonClick(0, 0);
    }
    // The record that did not come from the book is still there: the review neither shows nor
    // removes it.
    EXPECT_EQ(m_pMage->m_derivedStats.m_contingencies.GetCount(), 1);
    EXPECT_EQ(ReviewNumbers(), (std::vector<std::string> { "", "", "", "", "" }));
    Button(*m_pWiz, 7, 2)->OnLButtonClick(0, 0);
    EXPECT_EQ(Top(*m_pWiz), 0u);
    EXPECT_FALSE(Button(*m_pWiz, 2, 55)->m_bActive.load());
}

// Adds nothing to the fixture but gives the threaded test a suite name of its own, by which it can
// be selected or left out.
class CScreenSpellBookThreadTest : public CScreenSpellBookTest { };

// The main thread advances the flash and draws the page's slots (reading what Render reads under
// the render lock) while the game loop, here the test's thread, memorises, forgets, switches the
// flash phases and selects party members.
TEST_F(CScreenSpellBookThreadTest, TheBookFlashesWhileTheGameLoopMemorisesAndSelects)
{
    // With questions on, a click on a ready slot would open a popup that nobody in the loop
    // answers. Switching them off lets forgetting go through at once.
    m_pApp->m_bConfirmQuestions = 0;
    m_pWiz->EngineActivated();
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<LONG> nFrames { 0 };
    // Failures here show up mostly as crashes, hangs or data race reports from a thread checker,
    // since the thread itself checks nothing. It runs until bStop is set and must be joined before
    // the fixture is torn down.
    std::thread render([&] {
        while (!bStop.load()) {
            m_pWiz->UpdateFlash();
            {
                // The lock covers the reads of spell, icon and label, which the game loop rewrites
                // at the same time. It is released at the end of the inner block, so the other
                // thread gets its turn between frames.
                CSingleLock lock(&m_pWiz->m_cUIManager.m_csRender, TRUE);
                for (DWORD n : { 3u, 4u, 27u, 28u }) {
                    CUIControlButtonWizSpellSlot* pSlot = Slot(*m_pWiz, n);
                    (void)pSlot->m_cResSpell.IsEmpty();
                    (void)pSlot->m_cResIcon.IsEmpty();
                    m_pWiz->RenderFlash(pSlot);
                }
                (void)Label(*m_pWiz, 2, CScreenSpellBook::LABEL_NAME);
            }
            nFrames++;
        }
    });
    // Runs at least 300 rounds and goes on until the other thread has finished 20 frames, so that
    // the two really overlap. The upper bound of a million rounds keeps a stalled thread from
    // making the loop endless.
    for (int nRound = 0; nRound < 300 || (nFrames.load() < 20 && nRound < 1000000); nRound++) {
        m_pWiz->TakeFlashPhase();
        if (m_pWiz->IsFlashBlocking()) {
            // While a flash runs, the round passes without input, but the loop still calls
            // TakeFlashPhase each time, which is what lets the flash come to its end.
            continue;
        }
        // Memorise, forget, then switch to the cleric and back. Since blocked rounds are counted
        // too, the steps do not always follow in this order, and a click may also arrive while the
        // cleric is selected.
        switch (nRound % 4) {
        case 0:
            Slot(*m_pWiz, 27)->OnLButtonClick(0, 0);
            break;
        case 1:
            Slot(*m_pWiz, 3)->OnLButtonClick(0, 0);
            break;
        case 2:
            m_pWiz->SelectCharacter(1);
            break;
        default:
            m_pWiz->SelectCharacter(0);
            break;
        }
    }
    bStop = TRUE;
    render.join();
    // The thread has been joined, so both halves of the flash can be driven from here. The last
    // click may have left one running.
    RunFlash(*m_pWiz);
    EXPECT_FALSE(m_pWiz->IsFlashBlocking());
    // The exact number depends on how the threads interleaved. What must hold in any case is the
    // limit of the mage's three slots.
    EXPECT_LE(Memorised(*m_pMage, FALSE), 3);
}

} // namespace
