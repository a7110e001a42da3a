// COmnButtonArray: the bar states, their layouts, entering and leaving them, and the choice lists
// (see the header).
#include "COmnButtonArray.h"

#include "CGameOptions.h"
#include "COmnButtonArrayLeader.h"
#include "CScreenWorld.h"
#include "CUIManager.h"
#include "CVidMode.h"
#include "TsLog.h"

namespace {

// Turns a bar state number into twelve button types and, for the choice states, fetches the
// entries to choose from out of the group's leader. SetState does the work: it drops the old
// choice list, fills a layout, records the new state and ends in UpdateButtons; ResetState and
// RefreshState go through it. m_nSavedState holds the bar beneath a choice, so that a finished
// choice can return to it. The choice list belongs to the bar and is deleted on each state change,
// so a record pointer taken from it is dead after SetState.
constexpr INT T_NONE = COmnButtonArray::TYPE_NONE;

// Buttons 3 to 6 of the class bars 1 to 20 (state 19 has no layout).
struct SClassButtons {
    INT nState;
    INT a[4];
};
// Rows are found by nState and not by position, so their order is free. T_NONE leaves a button
// empty.
constexpr SClassButtons CLASS_BUTTONS[] = {
    { 1, { 24, 25, 26, 3 } },
    { 2, { 29, 30, 7, T_NONE } },
    { 3, { 13, 24, 25, 3 } },
    { 4, { 4, 12, 11, T_NONE } },
    { 5, { 2, 12, 24, 3 } },
    { 6, { 29, 7, 13, 3 } },
    { 7, { 24, 25, 26, 3 } },
    { 8, { 13, 24, 25, 3 } },
    { 9, { 4, 12, 11, T_NONE } },
    { 10, { 4, 12, 11, 3 } },
    { 11, { 24, 25, 26, 3 } },
    { 12, { 29, 7, 11, 3 } },
    { 13, { 4, 12, 11, 3 } },
    { 14, { 13, 24, 25, 3 } },
    { 15, { 4, 13, 11, 3 } },
    { 16, { 24, 25, 26, 3 } },
    { 17, { 13, 24, 25, 3 } },
    { 18, { 13, 11, 24, 3 } },
    { 20, { 29, 7, 4, 11 } },
};

constexpr INT GROUP_LAYOUT[COmnButtonArray::BUTTON_COUNT] = { 5, 8, 15, T_NONE, T_NONE, T_NONE, T_NONE, 16, 17, 18,
    19, 20 };
constexpr INT DEFAULT_LAYOUT[COmnButtonArray::BUTTON_COUNT] = { 5, 8, T_NONE, 24, 25, 26, 3, 14, 21, 22, 23, 10 };

// The entry layout of a choice list: the entries on every button, or the previous-page button,
// ten entries and the next-page button when the list holds more than twelve.
void EntryLayout(INT* aTypes, INT nEntries)
{
    if (nEntries > COmnButtonArray::BUTTON_COUNT) {
        aTypes[0] = COmnButtonArray::TYPE_PAGE_PREVIOUS;
        for (INT n = 1; n <= 10; n++) {
            // The types number places on the bar, not list entries: with 13 entries button 1 has
            // TYPE_CHOICE and button 10 has TYPE_CHOICE + 9. Paging moves m_nFirstEntry while
            // these stay.
            aTypes[n] = COmnButtonArray::TYPE_CHOICE + n - 1;
        }
        aTypes[11] = COmnButtonArray::TYPE_PAGE_NEXT;
    } else {
        for (INT n = 0; n < COmnButtonArray::BUTTON_COUNT; n++) {
            aTypes[n] = COmnButtonArray::TYPE_CHOICE + n;
        }
    }
}

} // namespace

COmnButtonArray::CRenderLock::CRenderLock()
    : m_pManager(WorldManager())
{
    // The manager found at construction is kept, so the destructor unlocks the same one. Locks
    // nest on one thread, since ResetState holds one while SetState takes its own, so m_csRender
    // has to allow re-entry.
    if (m_pManager != nullptr) {
        m_pManager->m_csRender.Lock();
    }
}

COmnButtonArray::CRenderLock::~CRenderLock()
{
    if (m_pManager != nullptr) {
        m_pManager->m_csRender.Unlock();
    }
}

CUIManager* COmnButtonArray::WorldManager()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr ? &pWorld->m_cUIManager : nullptr;
}

LONG COmnButtonArray::LeaderId() { return ButtonArrayLeader::LeaderId(); }

void (*COmnButtonArray::s_pfnTrace)(const char* szLine) = nullptr;

namespace {

// Inside ResetState or RefreshState: their own SetState is not traced.
thread_local INT s_nBarTraceDepth = 0;

void Trace(const char* szLine)
{
    if (COmnButtonArray::s_pfnTrace != nullptr) {
        COmnButtonArray::s_pfnTrace(szLine);
    }
}

} // namespace

COmnButtonArray::COmnButtonArray()
{
    for (INT& nType : m_buttonTypes) {
        nType = TYPE_NONE;
    }
    // SetState deletes m_pChoiceList, so that member has to be null before this call.
    SetState(STATE_NONE);
}

COmnButtonArray::~COmnButtonArray() { FreeChoiceList(); }

void COmnButtonArray::FreeChoiceList()
{
    delete m_pChoiceList;
    // Nulled so that a second call deletes nothing: click handlers free the list and SetState then
    // frees it again.
    m_pChoiceList = nullptr;
}

BOOL COmnButtonArray::GetLayout(INT nState, INT aTypes[BUTTON_COUNT])
{
    if (nState == STATE_NONE) {
        for (INT n = 0; n < BUTTON_COUNT; n++) {
            aTypes[n] = TYPE_NONE;
        }
        return TRUE;
    }
    if (nState == STATE_GROUP || nState == STATE_DEFAULT) {
        const INT* pLayout = nState == STATE_GROUP ? GROUP_LAYOUT : DEFAULT_LAYOUT;
        for (INT n = 0; n < BUTTON_COUNT; n++) {
            aTypes[n] = pLayout[n];
        }
        return TRUE;
    }
    for (const SClassButtons& c : CLASS_BUTTONS) {
        if (c.nState == nState) {
            // The row's four types go between fixed ones: state 2 becomes 5, 27, 28, 29, 30, 7,
            // none, 14, 21, 22, 23, 10.
            const INT aClass[BUTTON_COUNT] = { 5, 27, 28, c.a[0], c.a[1], c.a[2], c.a[3], 14, 21, 22, 23, 10 };
            for (INT n = 0; n < BUTTON_COUNT; n++) {
                aTypes[n] = aClass[n];
            }
            return TRUE;
        }
    }
    // aTypes is left unwritten here, so the caller has to fill it another way, as SetState does
    // with STATE_NONE.
    return FALSE;
}

BOOL COmnButtonArray::SetState(INT nState, BOOL bLogLine)
{
    CRenderLock lock;
    if (s_nBarTraceDepth == 0) {
        CString sLine;
        sLine.Format("COmnButtonArray::SetState %d", nState);
        Trace(sLine);
    }
    // 1.
    if (m_vcButtonFrames.m_cResCell.GetResRef() != CResRef("GUIWDBUT")) {
        m_vcButtonFrames.SetResRef(CResRef("GUIWDBUT"));
    }
    if (m_vcActionFrames.m_cResCell.GetResRef() != CResRef("GUIBTACT")) {
        m_vcActionFrames.SetResRef(CResRef("GUIBTACT"));
    }
    if (m_vcHighlight.m_cResCell.GetResRef() != CResRef("HIGHLGHT")) {
        m_vcHighlight.SetResRef(CResRef("HIGHLGHT"));
    }
    // 2.
    if (g_pTessel != nullptr && g_pTessel->m_pActiveEngine != nullptr && g_pTessel->m_pActiveEngine->pVidMode != nullptr) {
        if (CUIManager* pManager = WorldManager()) {
            pManager->KillToolTip();
        }
    }
    // 3.
    FreeChoiceList();
    // 4.
    INT aTypes[BUTTON_COUNT];
    // Tells a choice state, laid over the current bar, from a plain state that replaces it.
    BOOL bChoice = TRUE;
    switch (nState) {
    case STATE_WEAPON_CHOICE:
        // Weapon slot k is asked for at index 35 + k, so slot 2 gives 37. The count of 0 on the
        // next line picks the layout without page buttons.
        m_pChoiceList = GetChoiceList(m_nChoiceSlot + 35, 1, FALSE);
        EntryLayout(aTypes, 0);
        break;
    case STATE_QUICK_SPELL_CHOICE:
    case STATE_SPELL_CHOICE:
    case STATE_QUICK_ITEM_CHOICE:
    case STATE_ITEM_CHOICE:
    case STATE_EFFECT_SPELL_CHOICE: {
        const INT nKind = nState == STATE_EFFECT_SPELL_CHOICE ? 5
            : (nState == STATE_QUICK_ITEM_CHOICE || nState == STATE_ITEM_CHOICE) ? 3
                                                                                 : 2;
        // The last argument is TRUE just for STATE_ITEM_CHOICE, which gets the full item list even
        // when the quick item option would narrow it to one slot.
        m_pChoiceList = GetChoiceList(m_nChoiceSlot, nKind, nState == STATE_ITEM_CHOICE);
        EntryLayout(aTypes, ChoiceCount());
        m_nFirstEntry = 0;
        break;
    }
    case STATE_INNATE_CHOICE:
        m_pChoiceList = GetChoiceList(m_nChoiceSlot, 4, FALSE);
        // m_nState still names the bar being left; it changes after the switch.
        if (m_nState == 15) {
            // The thieving button stays in front of the entries.
            aTypes[0] = TYPE_THIEVING;
            if (ChoiceCount() > BUTTON_COUNT) {
                aTypes[1] = TYPE_PAGE_PREVIOUS;
                for (INT n = 2; n <= 10; n++) {
                    // Two buttons stand in front, so a page has nine entries on buttons 2 to 10.
                    // LeftClickInnate pages by nine to match.
                    aTypes[n] = TYPE_CHOICE + n - 2;
                }
                aTypes[11] = TYPE_PAGE_NEXT;
            } else {
                for (INT n = 1; n < BUTTON_COUNT; n++) {
                    aTypes[n] = TYPE_CHOICE + n - 1;
                }
            }
        } else {
            EntryLayout(aTypes, ChoiceCount());
        }
        m_nFirstEntry = 0;
        break;
    case STATE_FORMATION_CHOICE:
        EntryLayout(aTypes, 0);
        break;
    case STATE_SPELL_CHOICE_GROUPS:
    case STATE_QUICK_SPELL_CHOICE_GROUPS:
        m_pChoiceList = GetChoiceList(m_nChoiceSlot, 2, FALSE);
        // Index of the second group's first entry: with 14 priest spells it is 14, where
        // LeftClickEntryList jumps to.
        m_nSecondGroupStart = m_pChoiceList != nullptr ? m_pChoiceList->m_nPriestSpells : 0;
        if (ChoiceCount() > BUTTON_COUNT) {
            aTypes[0] = TYPE_PAGE_PREVIOUS;
            // The button names the group to go to, not the one in view.
            aTypes[1] = m_bFirstGroupShown ? TYPE_SECOND_GROUP : TYPE_FIRST_GROUP;
            for (INT n = 2; n <= 10; n++) {
                aTypes[n] = TYPE_CHOICE + n - 2;
            }
            aTypes[11] = TYPE_PAGE_NEXT;
        } else {
            EntryLayout(aTypes, 0);
        }
        m_nFirstEntry = 0;
        m_bFirstGroupShown = TRUE;
        break;
    default:
        bChoice = FALSE;
        if (nState != 19 && GetLayout(nState, aTypes)) {
            m_nState = m_nSavedState = nState;
        } else {
            // State 19 or a state without a layout ends as an empty bar; aTypes has no contents
            // until this call.
            GetLayout(STATE_NONE, aTypes);
            m_nState = m_nSavedState = STATE_NONE;
        }
        break;
    }
    if (bChoice) {
        // Saved before m_nState is overwritten: a choice opened from bar 5 leaves 5 here for the
        // return.
        m_nSavedState = m_nState;
        m_nState = nState;
    }
    for (INT n = 0; n < BUTTON_COUNT; n++) {
        m_buttonTypes[n] = aTypes[n];
    }
    // One log line per state entered (written with "Logging On").
    if (g_bLoggingOn && bLogLine) {
        // Logs m_nState, not the argument, so a refused state shows as STATE_NONE.
        g_logLine.Format("COmnButtonArray: state %d\n", m_nState);
        LogWrite(&g_logFile, &g_logLine);
        // A spell choice names the spell of each entry with the function key that takes it, so
        // that a run can pick a spell by its name whatever order the list has.
        if ((nState == STATE_QUICK_SPELL_CHOICE || nState == STATE_SPELL_CHOICE) && m_pChoiceList != nullptr) {
            const INT nFirst = FirstEntryButton();
            // On a paged list button 11 is the next-page button and has no entry.
            const INT nLast = ChoiceCount() > BUTTON_COUNT ? 10 : 11;
            for (INT n = nFirst; n <= nLast; n++) {
                const CButtonData* pEntry = m_pChoiceList->GetRecord(m_nFirstEntry + n - nFirst);
                if (pEntry == nullptr) {
                    break;
                }
                g_logLine.Format("COmnButtonArray: choice F%d %s\n", static_cast<int>(n + 1),
                    static_cast<const char*>(pEntry->m_abilityId.m_spellResRef.GetResRefStr()));
                LogWrite(&g_logFile, &g_logLine);
            }
        }
    }
    // 5.
    return UpdateButtons();
}

void COmnButtonArray::ResetState()
{
    CRenderLock lock;
    Trace("COmnButtonArray::ResetState");
    s_nBarTraceDepth++;
    // Leaves a choice for the bar beneath it: an innate choice opened from bar 15 goes back to 15.
    SetState(m_nSavedState != 0 ? m_nSavedState : m_nState);
    s_nBarTraceDepth--;
    m_bFirstGroupShown = TRUE;
}

void COmnButtonArray::RefreshState()
{
    CRenderLock lock;
    Trace("COmnButtonArray::RefreshState");
    // Re-entering a choice makes SetState save the choice itself as the bar beneath. The copy puts
    // the real one back, or the choice could not be left.
    const INT nSaved = m_nSavedState;
    s_nBarTraceDepth++;
    SetState(m_nState);
    s_nBarTraceDepth--;
    m_nSavedState = nSaved;
}

BYTE COmnButtonArray::FindButton(INT nType)
{
    CRenderLock lock;
    for (INT n = 0; n < BUTTON_COUNT; n++) {
        // A disabled button counts as absent, and the lowest matching button wins.
        if (m_buttonTypes[n] == nType && !m_buttons[n].m_bDisabled) {
            return static_cast<BYTE>(n);
        }
    }
    return 255;
}

CButtonDataList* COmnButtonArray::GetChoiceList(INT nIndex, INT nKind, BOOL bAll)
{
    if (nKind < 1 || nKind > 5) {
        return nullptr;
    }
    const LONG id = LeaderId();
    BYTE nResult = 0;
    // Shared access is enough, as the leader is just read. The list returned is the caller's to
    // delete.
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, FALSE, TRUE, &nResult);
    if (pLeader == nullptr) {
        return nullptr;
    }
    CButtonDataList* pList = nullptr;
    switch (nKind) {
    case 1:
        pList = pLeader->GetItemAbilityList(static_cast<SHORT>(nIndex), 1, -1);
        break;
    case 2:
        pList = pLeader->GetButtonDataList(2, FALSE);
        break;
    case 3: {
        COmnGame* pGame = ButtonArrayLeader::Game();
        const BOOL bMapping = pGame != nullptr && pGame->GetOptions().m_bStupidQuickItemStuff != 0;
        // With the option set and bAll FALSE, only the abilities of one quick slot's item are
        // listed: slot 1 asks for index 16.
        pList = (!bMapping || bAll) ? pLeader->GetButtonDataList(3, FALSE) : pLeader->GetItemAbilityList(static_cast<SHORT>(nIndex + 15), 3, -1);
        break;
    }
    case 4:
        pList = pLeader->GetButtonDataList(4, FALSE);
        break;
    default:
        pList = pLeader->GetSelectSpellList();
        break;
    }
    ButtonArrayLeader::Release(id, FALSE);
    return pList;
}
