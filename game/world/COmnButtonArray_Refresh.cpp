// COmnButtonArray: the refresh of the twelve buttons from their types and the selection's leader
// (see the header).
#include "COmnButtonArray.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CDerivedStats.h"
#include "COmnButtonArrayLeader.h"
#include "CScreenWorld.h"
#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

constexpr WORD NO_KEY = 0xFFFF;
constexpr STRREF NO_STRREF = static_cast<STRREF>(-1);
// The first per-spell entry of the key map (the entries up to COMNGAME_KEYMAP_SIZE - 1 are spells).
constexpr SHORT KEYMAP_CASTSPELLSTART = 48;

// An action-icon type: its tooltip, its key-map entry and its "GUIBTACT" frames.
struct SActionType {
    INT nType;
    STRREF strTip;
    WORD nKey;
    INT nFrame;
    INT nSelectedFrame;
};
constexpr SActionType ACTION_TYPES[] = {
    { 2, 4918, 11, 22, 24 },
    { 3, 4688, 12, 12, 52 },
    { 4, 4927, 17, 34, 36 },
    { 5, 4933, 14, 4, 6 },
    { 7, 15925, NO_KEY, 0, 2 },
    { 8, 4666, 19, 14, 16 },
    { 10, 4954, 20, 38, 54 },
    { 11, 4968, 16, 30, 32 },
    { 12, 4971, 15, 26, 28 },
    { 13, 4974, 10, 8, 10 },
    { 14, 4978, 13, 18, 56 },
    { 15, 15924, 18, 58, 58 },
    { 43, NO_STRREF, NO_KEY, 64, 64 },
    { 44, NO_STRREF, NO_KEY, 66, 66 },
    { 67, 63206, NO_KEY, 68, 68 },
    { 69, 63205, NO_KEY, 70, 70 },
};

// The highest action-icon type.
constexpr INT LAST_ACTION_TYPE = 69;

// The action-icon type's entry of ACTION_TYPES by its number (null for the other types), made once:
// every refresh asks it for each of the twelve buttons.
const SActionType* FindActionType(INT nType)
{
    struct SIndex {
        const SActionType* a[LAST_ACTION_TYPE + 1] = {};
        constexpr SIndex()
        {
            for (const SActionType& type : ACTION_TYPES) {
                a[type.nType] = &type;
            }
        }
    };
    static constexpr SIndex INDEX;
    return nType >= 0 && nType <= LAST_ACTION_TYPE ? INDEX.a[nType] : nullptr;
}

// The slot of the disabled-button array of the types that have one; -1 for the others.
INT DisabledSlot(INT nType)
{
    switch (nType) {
    case 11: return 0;
    case 12: return 1;
    case 3: return 2;
    case 24: return 3;
    case 25: return 4;
    case 26: return 5;
    case 13: return 6;
    case 5: return 7;
    case 14: return 8;
    case 21: return 9;
    case 22: return 11;
    case 23: return 12;
    case 10: return 13;
    default: return -1;
    }
}

// The list of the leader's kind is missing or empty. The whole list is empty exactly when its
// first record is missing, so only the first is built (a spell list reads every memorised spell).
BOOL ListEmpty(CGameSprite* pLeader, SHORT nKind)
{
    CButtonDataList* pList = pLeader->GetButtonDataList(nKind, TRUE);
    const BOOL bEmpty = pList == nullptr || pList->IsEmpty();
    delete pList;
    return bEmpty;
}

// A resref's eight bytes as one number (equal numbers exactly when the resrefs are equal).
std::uint64_t NameBytes(const CResRef& name)
{
    static_assert(CResRef::SIZE == sizeof(std::uint64_t), "a resref is eight bytes");
    std::uint64_t n = 0;
    std::memcpy(&n, name.GetBuffer(), sizeof(n));
    return n;
}

// What one refresh of the bar (UpdateButtons, on this thread) has already found, for the buttons
// refreshed after: the control being refreshed and whether the leader's castable-spell and
// usable-item lists are empty (-1: not asked yet). The refresh runs on the game loop, the one
// thread that changes the leader, so the answers stay true while it lasts although the leader is
// given back after each button.
struct SRefreshRun {
    CUIControlBase* pControl = nullptr;
    INT aListEmpty[2] = { -1, -1 };
};
thread_local SRefreshRun* t_pRefreshRun = nullptr;

// ListEmpty for kind 2 or 3, asked once per refresh.
BOOL LeaderListEmpty(CGameSprite* pLeader, SHORT nKind)
{
    SRefreshRun* pRun = t_pRefreshRun;
    if (pRun == nullptr) {
        return ListEmpty(pLeader, nKind);
    }
    INT& nEmpty = pRun->aListEmpty[nKind == 2 ? 0 : 1];
    if (nEmpty < 0) {
        nEmpty = ListEmpty(pLeader, nKind) ? 1 : 0;
    }
    return nEmpty != 0;
}

// The two texts are equal, byte for byte (the function-key texts are two or three bytes: compared
// in place).
BOOL SameText(const CString& a, const CString& b)
{
    const INT nLength = a.GetLength();
    if (nLength != b.GetLength()) {
        return FALSE;
    }
    const char* pA = a;
    const char* pB = b;
    for (INT n = 0; n < nLength; n++) {
        if (pA[n] != pB[n]) {
            return FALSE;
        }
    }
    return TRUE;
}

// Sets the control's tooltip keys and text unless it already holds them: the refresh sets the same
// ones every time, and each call copies the text.
void SetButtonToolTip(CUIControlBase* pControl, WORD nKey1, WORD nKey2, const CString& sText)
{
    if (pControl->m_nToolTipKey1 == static_cast<SHORT>(nKey1)
        && pControl->m_nToolTipKey2 == static_cast<SHORT>(nKey2)
        && SameText(pControl->m_sToolTipText, sText)) {
        return;
    }
    pControl->SetToolTip(nKey1, nKey2, sText);
}

// The per-spell key-map entry (48 to 386) named by the spell; NO_KEY when none. The names are
// compared as the 8-byte resrefs they are.
WORD SpellKey(const CResRef& spell)
{
    if (spell.IsEmpty()) {
        return NO_KEY;
    }
    // The entries' names are the program's constants: made resrefs once and looked up by their
    // eight bytes (the first entry of a name wins; an entry without a name matches no spell).
    static const std::unordered_map<std::uint64_t, WORD> s_keys = [] {
        std::unordered_map<std::uint64_t, WORD> keys;
        for (SHORT n = KEYMAP_CASTSPELLSTART; n < COMNGAME_KEYMAP_SIZE; n++) {
            const char* szSection = nullptr;
            const char* szKey = nullptr;
            COmnGame::GetKeymapEntryName(n, szSection, szKey);
            const CResRef name = szKey != nullptr ? CResRef(szKey) : CResRef();
            if (!name.IsEmpty()) {
                keys.emplace(NameBytes(name), static_cast<WORD>(n));
            }
        }
        return keys;
    }();
    const auto found = s_keys.find(NameBytes(spell));
    return found != s_keys.end() ? found->second : NO_KEY;
}

// The icon of quick formation nFormation (-1: the empty slot). A value outside -1 to 11 (only a
// saved game can hold one) shows the empty slot, with one log line.
CResRef FormationIcon(SHORT nFormation)
{
    if (nFormation == -1) {
        return CResRef("STONFORM");
    }
    if (nFormation < 0 || nFormation > 11) {
        if (g_bLoggingOn) {
            g_logLine.Format("COmnButtonArray: quick formation %d out of range\n", static_cast<int>(nFormation));
            LogWrite(&g_logFile, &g_logLine);
        }
        return CResRef("STONFORM");
    }
    CString s;
    if (nFormation < 10) {
        s.Format("FORM%d", static_cast<int>(nFormation));
    } else {
        s.Format("FORM%c", static_cast<char>(55 + nFormation));
    }
    return CResRef(s);
}

// The cell already holds this picture under this name at this size: setting it again would only
// look its resources up anew (a missing one is looked for again).
inline BOOL IconHeld(const CVidCell& cell, const CResRef& name, const CResRef& icon)
{
    const std::uint64_t nIcon = NameBytes(icon);
    return NameBytes(name) == nIcon && NameBytes(cell.m_cResCell.m_resRef) == nIcon
        && (icon.IsEmpty()
            || (cell.m_cResCell.GetRes() != nullptr && cell.m_bDoubleSize == COmnButtonArray::DoubleSize()));
}

// A button's two pictures as its refresh decides them, set on the button's cells (each only when
// it changed) when the refresh ends; the first is left alone when the page sets it afterwards.
struct ButtonIcons {
    ButtonIcons(CActionButton& b, BOOL bPageSetsIcon)
        : button(b)
        , bPageIcon(bPageSetsIcon)
    {
    }
    ~ButtonIcons()
    {
        // Most refreshes give a button the pictures it shows already: those are left as they are
        // here, without the call.
        if (!bPageIcon && !IconHeld(button.m_vcIcon, button.m_icon, icon)) {
            COmnButtonArray::SetIcon(button.m_vcIcon, button.m_icon, icon);
        }
        if (!IconHeld(button.m_vcSecondIcon, button.m_secondIcon, second)) {
            COmnButtonArray::SetIcon(button.m_vcSecondIcon, button.m_secondIcon, second);
        }
    }
    ButtonIcons(const ButtonIcons&) = delete;
    ButtonIcons& operator=(const ButtonIcons&) = delete;

    CActionButton& button;
    const BOOL bPageIcon;
    CResRef icon;
    CResRef second;
};

// The states whose page fills the choice entries (step 3 of the refresh).
BOOL PageFillsChoices(INT nState)
{
    return (nState >= COmnButtonArray::STATE_WEAPON_CHOICE && nState <= COmnButtonArray::STATE_INNATE_CHOICE)
        || nState == COmnButtonArray::STATE_EFFECT_SPELL_CHOICE || nState == COmnButtonArray::STATE_SPELL_CHOICE_GROUPS
        || nState == COmnButtonArray::STATE_QUICK_SPELL_CHOICE_GROUPS;
}

// The last button of a choice page of nChoices entries.
INT LastEntryButton(INT nChoices) { return nChoices > COmnButtonArray::BUTTON_COUNT ? 10 : 11; }

} // namespace

BOOL COmnButtonArray::DoubleSize()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_bDoubleSizeInterface : FALSE;
}

void COmnButtonArray::SetIcon(CVidCell& cell, CResRef& name, const CResRef& icon)
{
    if (IconHeld(cell, name, icon)) {
        return;
    }
    name = icon;
    if (icon.IsEmpty()) {
        cell.SetResRef(CResRef());
        return;
    }
    cell.SetResRef(icon, DoubleSize());
}

BYTE COmnButtonArray::GetQuickSlotData(BYTE n, CButtonData* pOut, INT nKind)
{
    switch (nKind) {
    case 1:
        TESSEL_ASSERT(n < CGameSprite::NUM_QUICK_WEAPONS);
        break;
    case 2:
        TESSEL_ASSERT(n < CGameSprite::NUM_QUICK_SPELLS);
        break;
    case 3:
        TESSEL_ASSERT(n < CGameSprite::NUM_QUICK_ITEMS);
        break;
    default:
        break;
    }
    const LONG id = LeaderId();
    if (id == CGameObjectArray::INVALID_INDEX) {
        return TRUE;
    }
    BYTE nResult = 0;
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, FALSE, TRUE, &nResult);
    if (pLeader == nullptr) {
        return 4;
    }
    switch (nKind) {
    case 1:
        pLeader->GetQuickWeapon(n, pOut);
        break;
    case 2:
        *pOut = pLeader->m_quickSpells[n];
        break;
    case 3:
        pLeader->UpdateQuickItemName(n);
        *pOut = pLeader->m_quickItems[n];
        break;
    default:
        break;
    }
    return ButtonArrayLeader::Release(id, FALSE);
}

BYTE COmnButtonArray::GetCurrentWeaponData(CButtonData* pOut)
{
    const LONG id = LeaderId();
    if (id == CGameObjectArray::INVALID_INDEX) {
        return TRUE;
    }
    BYTE nResult = 0;
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, FALSE, TRUE, &nResult);
    if (pLeader == nullptr) {
        return 4;
    }
    pLeader->FillLastWeaponButtonData(pOut);
    return ButtonArrayLeader::Release(id, FALSE);
}

BYTE COmnButtonArray::GetLeaderModalState()
{
    const LONG id = LeaderId();
    BYTE nResult = 0;
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, FALSE, FALSE, &nResult, TRUE);
    if (pLeader == nullptr) {
        return 0;
    }
    const BYTE nModal = pLeader->m_nModalState;
    ButtonArrayLeader::Release(id, FALSE);
    return nModal;
}

BOOL COmnButtonArray::IsButtonTypeUsable(INT nType)
{
    const INT nSlot = DisabledSlot(nType);
    if (nSlot < 0) {
        return TRUE;
    }
    const LONG id = LeaderId();
    BYTE nResult = 0;
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, FALSE, TRUE, &nResult);
    if (pLeader == nullptr) {
        return TRUE;
    }
    const BOOL bUsable = pLeader->GetActiveStats()->m_disabledButtons[nSlot] == 0;
    ButtonArrayLeader::Release(id, FALSE);
    return bUsable;
}

BOOL COmnButtonArray::UpdateButtons()
{
    CRenderLock lock;
    CUIManager* pManager = WorldManager();
    // 1.
    CUIPanel* pPanel = pManager != nullptr ? pManager->GetPanel(PANEL_ACTION_BAR) : nullptr;
    if (pPanel == nullptr) {
        return TRUE;
    }
    // 2. The leader is taken shared for each button that reads it (the empty type and the choice
    // entries read nothing of it) and given back before the next button, so the drawing thread
    // and the path search wait at most one button's reads for it.
    const LONG id = LeaderId();
    SRefreshRun run;
    SRefreshRun* const pOuterRun = t_pRefreshRun;
    t_pRefreshRun = &run;
    // Controls 0 to 11 found in one walk over the panel's controls (the first of each number, as
    // the panel's own look-up finds it).
    CUIControlBase* aControls[BUTTON_COUNT] = {};
    for (POSITION pos = pPanel->m_lControls.GetHeadPosition(); pos != nullptr;) {
        auto* pControl = static_cast<CUIControlBase*>(pPanel->m_lControls.GetNext(pos));
        if (pControl->m_nID < static_cast<DWORD>(BUTTON_COUNT) && aControls[pControl->m_nID] == nullptr) {
            aControls[pControl->m_nID] = pControl;
        }
    }
    static const CString FUNCTION_KEYS[BUTTON_COUNT] = { "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
        "F11", "F12" };
    for (INT n = 0; n < BUTTON_COUNT; n++) {
        CUIControlBase* pControl = aControls[n];
        if (pControl == nullptr) {
            TESSEL_WARNING(FALSE);
            continue;
        }
        const CString& sKey = FUNCTION_KEYS[n];
        CActionButton& button = m_buttons[n];
        button.m_bSelected = m_nSelectedType == m_buttonTypes[n];
        button.m_bDisabled = FALSE;
        run.pControl = pControl;
        const INT nType = m_buttonTypes[n];
        const BOOL bReadsLeader = nType != TYPE_NONE && !(nType >= TYPE_CHOICE && nType < TYPE_CHOICE + 12);
        BYTE nResult = 0;
        CGameSprite* pLeader = bReadsLeader ? ButtonArrayLeader::Take(id, FALSE, TRUE, &nResult) : nullptr;
        RefreshButton(n, pLeader, sKey);
        if (button.m_bVisible && !button.m_bDisabled) {
            // IsButtonTypeUsable's test, on the leader already held (usable when unreachable).
            const INT nSlot = DisabledSlot(nType);
            button.m_bDisabled = nSlot >= 0 && pLeader != nullptr && pLeader->GetActiveStats()->m_disabledButtons[nSlot] != 0;
        }
        if (pLeader != nullptr) {
            ButtonArrayLeader::Release(id, FALSE);
        }
    }
    t_pRefreshRun = pOuterRun;
    // 3.
    if (m_nState == STATE_FORMATION_CHOICE) {
        for (INT n = 0; n < BUTTON_COUNT; n++) {
            SetIcon(m_buttons[n].m_vcIcon, m_buttons[n].m_icon, FormationIcon(static_cast<SHORT>(n)));
        }
    } else if (PageFillsChoices(m_nState)) {
        FillChoiceEntries();
    }
    // 4.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    COmnGame* pGame = ButtonArrayLeader::Game();
    if (pWorld != nullptr && pWorld->GetTopPopupId() == -1 && pGame != nullptr
        && pGame->m_gameSave.m_mode == 0xFFFFFFFFu) {
        pPanel->InvalidateRect(nullptr);
    }
    return TRUE;
}

// Refreshes button n by its type; pLeader (NULL when unreachable or no selection) is held shared.
void COmnButtonArray::RefreshButton(INT n, CGameSprite* pLeader, const CString& sKey)
{
    // The control UpdateButtons has just found (looked up here when called otherwise).
    CUIControlBase* pControl = t_pRefreshRun != nullptr ? t_pRefreshRun->pControl : nullptr;
    if (pControl == nullptr) {
        pControl = WorldManager()->GetPanel(PANEL_ACTION_BAR)->GetControl(static_cast<DWORD>(n));
    }
    CActionButton& button = m_buttons[n];
    const INT nType = m_buttonTypes[n];
    const BYTE nModal = pLeader != nullptr ? pLeader->m_nModalState : 0;

    // Every field is set: what a type does not name is 0, FALSE or -1.
    button.m_bVisible = FALSE;
    button.m_bIconButton = FALSE;
    button.m_bActionFrames = FALSE;
    button.m_nFrame = -1;
    button.m_nSelectedFrame = -1;
    button.m_bInUse = FALSE;
    button.m_nCount = 0;
    // The two pictures are decided below (both empty unless a type names one) and set on their
    // cells once, as this function returns. The page (step 3 of the refresh) sets the first anew on
    // every button of the formation page and on the entry buttons of a choice page: it is left to it.
    BOOL bPageIcon = m_nState == STATE_FORMATION_CHOICE;
    if (!bPageIcon && PageFillsChoices(m_nState) && m_pChoiceList != nullptr) {
        bPageIcon = n >= FirstEntryButton() && n <= LastEntryButton(ChoiceCount());
    }
    ButtonIcons icons(button, bPageIcon);

    if (const SActionType* pAction = FindActionType(nType)) {
        button.m_bVisible = TRUE;
        button.m_bActionFrames = TRUE;
        button.m_nFrame = pAction->nFrame;
        button.m_nSelectedFrame = pAction->nSelectedFrame;
        switch (nType) {
        case TYPE_BATTLE_SONG:
            button.m_bSelected = nModal == 1;
            break;
        case TYPE_FIND_TRAPS:
            button.m_bSelected = nModal == 2;
            break;
        case TYPE_STEALTH:
            button.m_bSelected = nModal == 3;
            button.m_bDisabled = pLeader != nullptr && pLeader->m_nStealthWaitTicks > 0;
            break;
        case TYPE_TURN_UNDEAD:
            button.m_bSelected = nModal == 4;
            button.m_bDisabled = pLeader != nullptr && pLeader->GetTurnUndeadLevel() < 1;
            break;
        case TYPE_CAST_SPELL:
            button.m_bDisabled = pLeader != nullptr && LeaderListEmpty(pLeader, 2);
            break;
        case TYPE_USE_ITEM:
            button.m_bDisabled = pLeader != nullptr && LeaderListEmpty(pLeader, 3);
            break;
        case TYPE_SPECIAL:
            if (m_nState != 15) {
                button.m_bDisabled = pLeader != nullptr && pLeader->GetKnownSpellInnate(0, 0) == nullptr;
            }
            break;
        case TYPE_SECOND_GROUP:
            button.m_bDisabled = m_nSecondGroupStart == ChoiceCount();
            break;
        case TYPE_FIRST_GROUP:
            button.m_bDisabled = m_nSecondGroupStart == 0;
            break;
        default:
            break;
        }
        pControl->SetToolTipStrRef(pAction->strTip);
        SetButtonToolTip(pControl, pAction->nKey, NO_KEY, sKey);
        return;
    }

    if (nType >= TYPE_QUICK_FORMATION && nType < TYPE_QUICK_FORMATION + 5) {
        const INT k = nType - TYPE_QUICK_FORMATION;
        COmnGame* pGame = ButtonArrayLeader::Game();
        const SHORT nFormation = pGame != nullptr ? static_cast<SHORT>(pGame->m_gameSave.m_quickFormations[k]) : -1;
        button.m_bVisible = TRUE;
        button.m_bIconButton = TRUE;
        icons.icon = FormationIcon(nFormation);
        button.m_bSelected = pGame != nullptr && pGame->m_gameSave.m_quickFormations[k] == pGame->m_gameSave.m_curFormation;
        pControl->SetToolTipStrRef(4935);
        SetButtonToolTip(pControl, static_cast<WORD>(43 + k), NO_KEY, sKey);
        return;
    }

    if (nType >= TYPE_QUICK_ITEM && nType < TYPE_QUICK_WEAPON + 4) {
        // The leader's record, read in place while the leader is held (a quick weapon is built
        // into a copy); the cleared record when the leader cannot be reached.
        static const CButtonData CLEARED;
        std::optional<CButtonData> weapon;
        const CButtonData* pRecord = &CLEARED;
        INT k = 0;
        STRREF strDefault = 0;
        WORD nKey1 = NO_KEY;
        WORD nKey2 = NO_KEY;
        // The pictures of the empty slots and the fist, made once.
        static const CResRef EMPTY_ITEM("STONITEM");
        static const CResRef EMPTY_SPELL("STONSPEL");
        static const CResRef EMPTY_WEAPON("STONWEAP");
        static const CResRef FIST("FIST");
        const CResRef* pEmpty = nullptr;
        if (pLeader != nullptr) {
            if (nType < TYPE_QUICK_SPELL) {
                k = nType - TYPE_QUICK_ITEM;
                pLeader->UpdateQuickItemName(static_cast<BYTE>(k));
                pRecord = &pLeader->m_quickItems[k];
            } else if (nType < TYPE_QUICK_WEAPON) {
                k = nType - TYPE_QUICK_SPELL;
                pRecord = &pLeader->m_quickSpells[k];
            } else {
                k = nType - TYPE_QUICK_WEAPON;
                weapon.emplace();
                pLeader->GetQuickWeapon(static_cast<BYTE>(k), &*weapon);
                pRecord = &*weapon;
            }
        }
        if (nType < TYPE_QUICK_SPELL) {
            k = nType - TYPE_QUICK_ITEM;
            strDefault = 4937;
            nKey1 = static_cast<WORD>(40 + k);
            pEmpty = &EMPTY_ITEM;
        } else if (nType < TYPE_QUICK_WEAPON) {
            k = nType - TYPE_QUICK_SPELL;
            strDefault = 4938;
            nKey1 = SpellKey(pRecord->m_abilityId.m_spellResRef);
            nKey2 = static_cast<WORD>(33 + k);
            pEmpty = &EMPTY_SPELL;
            button.m_bDisabled = pLeader != nullptr && LeaderListEmpty(pLeader, 2);
        } else {
            k = nType - TYPE_QUICK_WEAPON;
            strDefault = 4950;
            nKey1 = static_cast<WORD>(36 + k);
            pEmpty = &EMPTY_WEAPON;
        }
        button.m_bVisible = TRUE;
        button.m_bIconButton = TRUE;
        CResRef icon = pRecord->m_icon.IsEmpty() ? *pEmpty : pRecord->m_icon;
        // The fist counts once: a later quick weapon holding it shows the empty stone and is never
        // in use. (An empty slot shows the same stone and can be in use like any other.)
        BOOL bRepeatedFist = FALSE;
        if (nType >= TYPE_QUICK_WEAPON && pRecord->m_icon == FIST) {
            for (INT m = 0; m < n; m++) {
                if (m_buttonTypes[m] >= TYPE_QUICK_WEAPON && m_buttonTypes[m] < TYPE_QUICK_WEAPON + 4
                    && m_buttons[m].m_icon == FIST) {
                    icon = EMPTY_WEAPON;
                    bRepeatedFist = TRUE;
                    break;
                }
            }
        }
        icons.icon = icon;
        if (nType >= TYPE_QUICK_WEAPON) {
            icons.second = pRecord->m_launcherIcon;
        }
        // The count shows when the record's show-count byte (its last byte) is set.
        button.m_nCount = pRecord->m_bUsableWithoutCount != 0 ? pRecord->m_count : 0;
        if (nType >= TYPE_QUICK_WEAPON && pLeader != nullptr && !bRepeatedFist) {
            CButtonData current;
            pLeader->FillLastWeaponButtonData(&current);
            button.m_bInUse = current.m_abilityId.m_slot == pRecord->m_abilityId.m_slot
                && current.m_abilityId.m_ability == pRecord->m_abilityId.m_ability;
        }
        if (nType >= TYPE_QUICK_WEAPON) {
            button.m_bSelected = button.m_bInUse && m_nSelectedType >= TYPE_QUICK_WEAPON && m_nSelectedType < TYPE_QUICK_WEAPON + 4;
        }
        pControl->SetToolTipStrRef(pRecord->m_name == NO_STRREF ? strDefault : pRecord->m_name);
        SetButtonToolTip(pControl, nKey1, nKey2, sKey);
        return;
    }

    if (nType >= TYPE_CHOICE && nType < TYPE_CHOICE + 12) {
        button.m_bVisible = TRUE;
        button.m_bIconButton = TRUE;
        pControl->SetToolTipStrRef(NO_STRREF);
        SetButtonToolTip(pControl, NO_KEY, NO_KEY, sKey);
        return;
    }

    // Every other type, the empty type included: nothing shows; the keys stay.
    button.m_bSelected = FALSE;
    button.m_bDisabled = FALSE;
    pControl->SetToolTipStrRef(NO_STRREF);
}

INT COmnButtonArray::FirstEntryButton() const
{
    INT nFirst = 0;
    if (ChoiceCount() > BUTTON_COUNT) {
        nFirst = (m_nState == STATE_SPELL_CHOICE_GROUPS || m_nState == STATE_QUICK_SPELL_CHOICE_GROUPS) ? 2 : 1;
    }
    if (m_nState == STATE_INNATE_CHOICE && m_nSavedState == 15) {
        nFirst++;
    }
    return nFirst;
}

void COmnButtonArray::FillChoiceEntries()
{
    if (m_pChoiceList == nullptr) {
        return;
    }
    CUIPanel* pPanel = WorldManager()->GetPanel(PANEL_ACTION_BAR);
    const INT nFirst = FirstEntryButton();
    const INT nLast = LastEntryButton(ChoiceCount());
    const BOOL bSpells = m_nState == STATE_QUICK_SPELL_CHOICE || m_nState == STATE_SPELL_CHOICE
        || m_nState == STATE_EFFECT_SPELL_CHOICE || m_nState == STATE_SPELL_CHOICE_GROUPS
        || m_nState == STATE_QUICK_SPELL_CHOICE_GROUPS;
    const char* szEmpty = m_nState == STATE_WEAPON_CHOICE ? "STONWEAP" : bSpells ? "STONSPEL" : "STONITEM";
    INT nEntry = m_nFirstEntry;
    for (INT n = nFirst; n <= nLast; n++, nEntry++) {
        CActionButton& button = m_buttons[n];
        CUIControlBase* pControl = pPanel->GetControl(static_cast<DWORD>(n));
        const CButtonData* pEntry = m_pChoiceList->GetRecord(nEntry);
        if (pEntry == nullptr) {
            button.m_bVisible = FALSE;
            SetIcon(button.m_vcIcon, button.m_icon, CResRef());
            continue;
        }
        button.m_bVisible = TRUE;
        SetIcon(button.m_vcIcon, button.m_icon, pEntry->m_icon.IsEmpty() ? CResRef(szEmpty) : pEntry->m_icon);
        button.m_nCount = pEntry->m_bUsableWithoutCount != 0 ? pEntry->m_count : 0;
        if (bSpells) {
            button.m_bDisabled = pEntry->m_bDisabled != 0;
        }
        if (pControl == nullptr) {
            continue;
        }
        STRREF strTip = NO_STRREF;
        if (m_nState == STATE_EFFECT_SPELL_CHOICE) {
            strTip = pEntry->m_abilityId.m_tooltip == NO_STRREF ? 4938 : pEntry->m_abilityId.m_tooltip;
        } else if (bSpells) {
            strTip = pEntry->m_name == NO_STRREF ? 4938 : pEntry->m_name;
        } else {
            strTip = pEntry->m_abilityId.m_tooltip == NO_STRREF ? 4950 : pEntry->m_abilityId.m_tooltip;
        }
        pControl->SetToolTipStrRef(strTip);
        CString sKey;
        sKey.Format("F%d", n + 1);
        SetButtonToolTip(pControl, NO_KEY, NO_KEY, sKey);
    }
}
