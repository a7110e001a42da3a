// COmnButtonArray: left and right clicks on the buttons and the orders they give (see the header).
#include "COmnButtonArray.h"

#include "CAIAction.h"
#include "CDerivedStats.h"
#include "CMessageAddAction.h"
#include "CMessageHandler.h"
#include "COmnButtonArrayLeader.h"
#include "CSound.h"
#include "TsAssert.h"

namespace {

// Turns clicks on the bar into orders. A left click is sent on by the bar state: to a choice list,
// to the group bar or to the leader's own bar; a right click on a quick slot or formation button
// opens the choice for that slot. The handlers share the game's targeting mode and code,
// m_nSelectedType for the lit button, and the choice list that SetState replaces. The leader is
// taken from the object table for each piece of work and has to be released on every path out.
// Targeting is set in the order mode, then code.
constexpr SHORT ACTION_TALK_CODE = 18;
constexpr SHORT ACTION_ATTACK_CODE = 12;
constexpr BYTE CODE_THIEVING = 36;
constexpr BYTE CODE_THIEVING_BARD = 40;
constexpr SHORT ACTION_MODAL = 83; // the modal action's own action
// Equal to ACTION_TALK_CODE by number but of another kind: this is an action id sent in a message,
// the other a target code kept in the game.
constexpr SHORT ACTION_HIDE = 18; // stealth's action
constexpr INT MODAL_SOUND_CHANNEL = 5;
constexpr BYTE CLASS_BARD = 5;

COmnGame* Game() { return ButtonArrayLeader::Game(); }

// The game's targeting mode: 0 none, 2 act on the next clicked target with the target action
// code, 3 guard or protect the next clicked creature. A new mode forgets the pending targets.
void SetTargetMode(SHORT nMode)
{
    if (COmnGame* pGame = Game()) {
        pGame->m_nState = nMode;
        // m_nActionButtonMode is left as it was, so an old target code outlives its mode. That is
        // why the handlers compare the mode before they trust the code.
        pGame->m_nTargetAction = 0;
        pGame->ClearTargetLists();
    }
}

// The target action code (12 attack, 18 talk, 36 thieving, 40 a bard's thieving); the target
// resref is emptied and the targets still to pick reset.
void SetTargetAction(BYTE nCode)
{
    if (COmnGame* pGame = Game()) {
        // Call after SetTargetMode(2): the mode alone would leave the code of the previous order
        // in force.
        pGame->m_nActionButtonMode = nCode;
        pGame->m_targetingResRef = CResRef();
        pGame->m_nTargetsRemaining = -1;
    }
}

SHORT TargetMode()
{
    COmnGame* pGame = Game();
    // Without a game the answer is 0, the same as no targeting, so callers need no check of their
    // own.
    return pGame != nullptr ? pGame->m_nState.load() : 0;
}

BYTE TargetCode()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->m_nActionButtonMode : 0;
}

// A sound of the modal actions, played to its end.
void PlayModalSound(const char* szName)
{
    if (g_pTessel == nullptr) {
        return;
    }
    CSound cSound(CResRef(szName), 0, 0, FALSE, 0x7FFFFFFF);
    // cSound is a local that is destroyed on return, so the sound must not depend on it once
    // started.
    cSound.SetFireForget(TRUE);
    cSound.SetChannel(MODAL_SOUND_CHANNEL, NULL);
    cSound.Play(FALSE);
}

// A CMessageAddAction from the leader to itself with the action id and destination (-1, -1).
void SendLeaderAction(LONG id, SHORT nAction)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    CAIAction action(nAction, CPoint(-1, -1), 0, 0);
    // The action is queued and not run here, so this can be called while the leader is still held.
    // The message is allocated for the handler and not deleted in this function.
    g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageAddAction(action, id, id), FALSE);
}

BYTE LeaderClass(CGameSprite* pLeader) { return pLeader->GetAIType().GetClass(); }

} // namespace

BYTE COmnButtonArray::UseQuickSlot(INT k, INT nKind)
{
    // The answer is TRUE with no selection, 5 when the leader could not be had, otherwise what the
    // release returns. A nonzero value is therefore no sign of success.
    const LONG id = LeaderId();
    if (id == CGameObjectArray::INVALID_INDEX) {
        return TRUE;
    }
    BYTE nResult = 0;
    // Takes exclusive access itself and repeats while refused, so callers release their own hold
    // first, as LeftClickLeader does.
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, TRUE, TRUE, &nResult);
    if (pLeader == nullptr) {
        return 5;
    }
    switch (nKind) {
    case 1:
        pLeader->UseQuickWeapon(static_cast<BYTE>(k), FALSE);
        break;
    case 2:
        pLeader->UseQuickSpell(static_cast<BYTE>(k), FALSE);
        break;
    case 3:
        pLeader->UseQuickItem(static_cast<BYTE>(k), FALSE);
        break;
    default:
        break;
    }
    return ButtonArrayLeader::Release(id, TRUE);
}

BYTE COmnButtonArray::SetQuickSlotData(const CButtonData* pRecord, BYTE k, INT nKind)
{
    switch (nKind) {
    case 1:
        // k indexes a fixed array of the leader below, and each kind has its own size. The slot
        // has to be in range before the call.
        TESSEL_ASSERT(k < CGameSprite::NUM_QUICK_WEAPONS);
        break;
    case 2:
        TESSEL_ASSERT(k < CGameSprite::NUM_QUICK_SPELLS);
        break;
    case 3:
        TESSEL_ASSERT(k < CGameSprite::NUM_QUICK_ITEMS);
        break;
    default:
        break;
    }
    const LONG id = LeaderId();
    if (id == CGameObjectArray::INVALID_INDEX) {
        return TRUE;
    }
    BYTE nResult = 0;
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, TRUE, TRUE, &nResult);
    if (pLeader == nullptr) {
        // Same meaning as the 5 in UseQuickSlot, with another number.
        return 4;
    }
    switch (nKind) {
    case 1:
        // The record is copied into the slot by assignment, so the caller's may be a local, as the
        // cleared record of an empty item is.
        pLeader->m_quickWeapons[k] = *pRecord;
        break;
    case 2:
        pLeader->m_quickSpells[k] = *pRecord;
        break;
    case 3:
        pLeader->m_quickItems[k] = *pRecord;
        break;
    default:
        break;
    }
    return ButtonArrayLeader::Release(id, TRUE);
}

namespace {

// Hands a record to the leader with exclusive access; FALSE when the access was not had.
template <class F>
BOOL WithLeaderDeny(LONG id, F f)
{
    if (id == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    BYTE nResult = 0;
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, TRUE, TRUE, &nResult);
    if (pLeader == nullptr) {
        return FALSE;
    }
    // f runs under exclusive access and gets the leader by reference, which it must not keep. TRUE
    // afterwards means that f ran, not that the ability had an effect; the answer of the release
    // is dropped.
    f(*pLeader);
    ButtonArrayLeader::Release(id, TRUE);
    return TRUE;
}

} // namespace

BOOL COmnButtonArray::ReadyItemAbility(const CButtonData& record, BOOL bUse)
{
    // The leader's call takes the flag the other way round: a choice for immediate use (bUse TRUE)
    // passes FALSE, a quick slot choice passes TRUE.
    return WithLeaderDeny(LeaderId(), [&](CGameSprite& leader) { leader.UseItemButton(record, !bUse); });
}

BOOL COmnButtonArray::ReadySpell(const CButtonData& record, BOOL bUse)
{
    return WithLeaderDeny(LeaderId(), [&](CGameSprite& leader) { leader.UseSpellButton(record, !bUse); });
}

BOOL COmnButtonArray::ReadyInnateAbility(const CButtonData& record)
{
    // Innate abilities share the spell path. The fixed FALSE equals bUse TRUE in ReadySpell, as
    // there is no quick slot variant here.
    return WithLeaderDeny(LeaderId(), [&](CGameSprite& leader) { leader.UseSpellButton(record, FALSE); });
}

BOOL COmnButtonArray::ReadyEffectSpell(const CButtonData& record, BOOL bUse)
{
    return WithLeaderDeny(LeaderId(), [&](CGameSprite& leader) { leader.UseSpecialButton(record, !bUse); });
}

// The spell choice of the cast-spell button and of a quick spell's right click: the two-group
// state for a cleric-mage (14) or fighter-mage-cleric (17) whose two class parts are equal or
// whose second part's level is below the first's; the plain one otherwise.
INT COmnButtonArray::SpellChoiceState(CGameSprite* pLeader, BOOL bQuickSlot)
{
    const CAIObjectType& type = pLeader->GetAIType();
    const BYTE nClass = type.GetClass();
    BOOL bGroups = FALSE;
    if (nClass == 14 || nClass == 17) {
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        CDerivedStats* pStats = pLeader->GetActiveStats();
        // For class 14 with levels 9 and 7 the second part is lower and two groups are used; with
        // 7 and 7 the plain list is used, unless both parts are the same class.
        bGroups = nFirst == nSecond || pStats->GetClassLevel(nSecond, nClass) < pStats->GetClassLevel(nFirst, nClass);
    }
    // Both pairs show the same kind of list. The quick states also store the chosen spell in the
    // slot, and LeftClickEntryList tells them apart by state.
    if (bQuickSlot) {
        return bGroups ? STATE_QUICK_SPELL_CHOICE_GROUPS : STATE_QUICK_SPELL_CHOICE;
    }
    return bGroups ? STATE_SPELL_CHOICE_GROUPS : STATE_SPELL_CHOICE;
}

BOOL COmnButtonArray::OnLButtonPressed(INT nButton)
{
    // 1.
    if (nButton < 0 || nButton >= BUTTON_COUNT) {
        // FALSE is given just for a number off the bar. A click on a disabled button is answered
        // with TRUE, so it counts as handled although nothing happens.
        return FALSE;
    }
    // Held for the whole click, so the render lock covers the list and types from the first read
    // to the last change. The locks in SetState nest inside it.
    CRenderLock lock;
    if (m_buttons[nButton].m_bDisabled) {
        return TRUE;
    }
    // 2.
    if (COmnGame* pGame = Game()) {
        // Done before the click is handled, so an order given by it starts with no last point or
        // target.
        pGame->m_ptLastOrder = CPoint(-1, -1);
        pGame->m_iLastOrderTarget = -1;
    }
    // 3.
    BOOL bDone = FALSE;
    switch (m_nState) {
    case STATE_WEAPON_CHOICE: {
        // The weapon layout has no page buttons, so the button number is the entry number.
        const CButtonData* pEntry = m_pChoiceList != nullptr ? m_pChoiceList->GetRecord(nButton) : nullptr;
        if (pEntry != nullptr) {
            // Copied because the list that owns the record is deleted before this case ends.
            const CButtonData entry = *pEntry;
            SetQuickSlotData(&entry, static_cast<BYTE>(m_nChoiceSlot), 1);
            // Works from the slot number, so the new weapon has to be stored in the slot first.
            UseQuickSlot(m_nChoiceSlot, 1);
            bDone = TRUE;
        }
        FreeChoiceList();
        // Runs for a button without an entry too: such a click closes the choice and leaves the
        // slot as it was.
        SetState(m_nSavedState);
        break;
    }
    case STATE_QUICK_SPELL_CHOICE:
    case STATE_SPELL_CHOICE:
    case STATE_QUICK_ITEM_CHOICE:
    case STATE_ITEM_CHOICE:
    case STATE_EFFECT_SPELL_CHOICE:
    case STATE_SPELL_CHOICE_GROUPS:
    case STATE_QUICK_SPELL_CHOICE_GROUPS:
        bDone = LeftClickEntryList(nButton);
        break;
    case STATE_INNATE_CHOICE:
        bDone = LeftClickInnate(nButton);
        break;
    case STATE_FORMATION_CHOICE:
        if (COmnGame* pGame = Game()) {
            if (m_nChoiceSlot >= 0 && m_nChoiceSlot < 5) {
                // The button number itself, 0 to 11, is the formation stored. The slot was set by
                // the right click that opened this choice and has to be 0 to 4 here.
                pGame->m_gameSave.m_quickFormations[m_nChoiceSlot] = static_cast<WORD>(nButton);
                pGame->m_gameSave.m_curFormation = pGame->m_gameSave.m_quickFormations[m_nChoiceSlot];
            }
        }
        SetState(m_nSavedState);
        return TRUE;
    case STATE_GROUP:
        LeftClickGroup(nButton);
        return TRUE;
    default:
        LeftClickLeader(nButton);
        return TRUE;
    }
    // A handler answers TRUE when its order was taken or a page was turned, and the lit button
    // then stays. On FALSE the light goes out.
    if (!bDone) {
        m_nSelectedType = TYPE_NONE;
        UpdateButtons();
    }
    return TRUE;
}

BOOL COmnButtonArray::LeftClickEntryList(INT nButton)
{
    if (m_pChoiceList == nullptr) {
        return FALSE;
    }
    const INT nState = m_nState;
    const BOOL bGroups = nState == STATE_SPELL_CHOICE_GROUPS || nState == STATE_QUICK_SPELL_CHOICE_GROUPS;
    // States that ready the entry at once. The quick states are absent, since they put it in a
    // slot and ready it with the flag reversed.
    const BOOL bUse = nState == STATE_SPELL_CHOICE || nState == STATE_ITEM_CHOICE || nState == STATE_EFFECT_SPELL_CHOICE
        || nState == STATE_SPELL_CHOICE_GROUPS;
    const INT nEntries = ChoiceCount();
    // The group button takes one place from the entries, so a page there has nine instead of ten.
    const INT nStep = bGroups ? 9 : 10;
    const INT nType = m_buttonTypes[nButton];
    if (nType >= TYPE_CHOICE && nType < TYPE_CHOICE + 12) {
        BOOL bDone = FALSE;
        // With the first entry on button 1 and m_nFirstEntry at 10, button 3 stands for entry 12.
        const INT nEntry = m_nFirstEntry + nButton - FirstEntryButton();
        const CButtonData* pEntry = nButton >= FirstEntryButton() ? m_pChoiceList->GetRecord(nEntry) : nullptr;
        if (pEntry != nullptr) {
            // The copy has to outlive FreeChoiceList and the list that SetState builds.
            const CButtonData entry = *pEntry;
            // An entry can be taken when it needs no count or has some left; a count of 0 alone
            // does not rule it out.
            const BOOL bCounted = entry.m_bUsableWithoutCount != 0 || entry.m_count != 0;
            // 1.
            if (nState == STATE_QUICK_ITEM_CHOICE) {
                if (bCounted) {
                    SetQuickSlotData(&entry, static_cast<BYTE>(m_nChoiceSlot), 3);
                } else {
                    // An item with none left empties the quick slot and is not readied. bDone
                    // stays FALSE, so the caller puts the light out.
                    const CButtonData cleared;
                    SetQuickSlotData(&cleared, static_cast<BYTE>(m_nChoiceSlot), 3);
                }
            } else if (nState == STATE_QUICK_SPELL_CHOICE || nState == STATE_QUICK_SPELL_CHOICE_GROUPS) {
                SetQuickSlotData(&entry, static_cast<BYTE>(m_nChoiceSlot), 2);
            }
            // 2.
            if ((nState == STATE_QUICK_ITEM_CHOICE && bCounted) || nState == STATE_ITEM_CHOICE) {
                bDone = ReadyItemAbility(entry, bUse);
            } else if (nState == STATE_EFFECT_SPELL_CHOICE) {
                bDone = ReadyEffectSpell(entry, bUse);
            } else if (nState != STATE_QUICK_ITEM_CHOICE) {
                bDone = ReadySpell(entry, bUse);
            }
            // 3.
            FreeChoiceList();
            // Reached just with an entry. A click on an entry button past the end of the list
            // leaves the choice open, unlike in LeftClickInnate.
            SetState(m_nSavedState);
        }
        return bDone;
    }
    switch (nType) {
    case TYPE_PAGE_PREVIOUS:
        if (m_nFirstEntry > 0) {
            // Stops at the start: from entry 3 with a step of 10 the page goes to 0, not to -7.
            m_nFirstEntry = m_nFirstEntry > nStep ? m_nFirstEntry - nStep : 0;
            UpdateButtons();
        }
        return TRUE;
    case TYPE_PAGE_NEXT:
        if (m_nFirstEntry < nEntries - nStep) {
            // The last page is kept full by stopping at nEntries - nStep: 25 entries with a step
            // of 10 go from 0 to 10 and then to 15, so some entries show twice.
            m_nFirstEntry = m_nFirstEntry + nStep < nEntries - nStep ? m_nFirstEntry + nStep : nEntries - nStep;
            UpdateButtons();
        }
        return TRUE;
    case TYPE_SECOND_GROUP:
        m_bFirstGroupShown = !m_bFirstGroupShown;
        m_buttonTypes[1] = TYPE_FIRST_GROUP;
        if (m_nFirstEntry < m_nSecondGroupStart) {
            // Goes to the second group but no further than the last full page: with 20 entries and
            // a group start of 14 the page begins at 11, and entry 14 is still in view. A page
            // already at or past the start is not moved.
            m_nFirstEntry = m_nSecondGroupStart < nEntries - 9 ? m_nSecondGroupStart : nEntries - 9;
        }
        UpdateButtons();
        return TRUE;
    case TYPE_FIRST_GROUP:
        m_bFirstGroupShown = !m_bFirstGroupShown;
        m_buttonTypes[1] = TYPE_SECOND_GROUP;
        // The first group begins the list, so no limit is needed on the way back.
        m_nFirstEntry = 0;
        UpdateButtons();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL COmnButtonArray::LeftClickInnate(INT nButton)
{
    if (m_pChoiceList == nullptr) {
        return FALSE;
    }
    const INT nType = m_buttonTypes[nButton];
    const INT nEntries = ChoiceCount();
    // SetState chose the thieving layout by the bar it was leaving, which is now m_nSavedState.
    // Paged, that layout shows nine entries, so the step must be nine or entries would be skipped.
    const INT nStep = (m_nSavedState == 15 && nEntries > BUTTON_COUNT) ? 9 : 10;
    if (nType == TYPE_THIEVING) {
        SetTargetMode(2);
        // The plain code is used without the class check that LeftClickLeader makes.
        SetTargetAction(CODE_THIEVING);
        FreeChoiceList();
        SetState(m_nSavedState);
        return TRUE;
    }
    if (nType >= TYPE_CHOICE && nType < TYPE_CHOICE + 12) {
        BOOL bDone = FALSE;
        const CButtonData* pEntry
            = nButton >= FirstEntryButton() ? m_pChoiceList->GetRecord(m_nFirstEntry + nButton - FirstEntryButton()) : nullptr;
        if (pEntry != nullptr) {
            // The record is still in the list, so it has to be used before the list is freed
            // below. No copy is needed in this order.
            bDone = ReadyInnateAbility(*pEntry);
        }
        FreeChoiceList();
        SetState(m_nSavedState);
        return bDone;
    }
    if (nType == TYPE_PAGE_PREVIOUS) {
        if (m_nFirstEntry > 0) {
            m_nFirstEntry = m_nFirstEntry > nStep ? m_nFirstEntry - nStep : 0;
            UpdateButtons();
        }
        return TRUE;
    }
    if (nType == TYPE_PAGE_NEXT) {
        if (m_nFirstEntry < nEntries - nStep) {
            // The same stop as in the other lists: 14 entries with a step of 9 go from 0 to 5.
            m_nFirstEntry = m_nFirstEntry + nStep < nEntries - nStep ? m_nFirstEntry + nStep : nEntries - nStep;
            UpdateButtons();
        }
        return TRUE;
    }
    return FALSE;
}

void COmnButtonArray::LeftClickGroup(INT nButton)
{
    const INT nType = m_buttonTypes[nButton];
    COmnGame* pGame = Game();
    switch (nType) {
    case TYPE_TALK:
    case TYPE_GUARD:
    case TYPE_ATTACK: {
        // Guarding has a mode of its own and no target code. Talk and attack share mode 2 and
        // differ by code.
        const SHORT nMode = nType == TYPE_GUARD ? 3 : 2;
        const BYTE nCode = nType == TYPE_TALK ? ACTION_TALK_CODE : nType == TYPE_ATTACK ? ACTION_ATTACK_CODE : 0;
        // A second click on the pending order cancels it. With talk pending, attack finds mode 2
        // but code 18 instead of 12, so it replaces the order rather than cancelling it.
        if (TargetMode() == nMode && (nMode == 3 || TargetCode() == nCode)) {
            SetTargetMode(0);
            m_nSelectedType = TYPE_NONE;
        } else {
            SetTargetMode(nMode);
            if (nMode == 2) {
                SetTargetAction(nCode);
            }
            m_nSelectedType = nType;
        }
        break;
    }
    case TYPE_STOP:
        SetTargetMode(0);
        m_nSelectedType = TYPE_NONE;
        if (pGame != nullptr) {
            // Clears the orders of the whole group, after the pending target choice has been
            // dropped.
            pGame->m_group.ClearActions();
        }
        break;
    default:
        if (nType >= TYPE_QUICK_FORMATION && nType < TYPE_QUICK_FORMATION + 5 && pGame != nullptr) {
            // A left click takes the formation kept in the slot; which one the slot keeps is
            // changed through the right click.
            pGame->m_gameSave.m_curFormation = pGame->m_gameSave.m_quickFormations[nType - TYPE_QUICK_FORMATION];
        }
        break;
    }
    UpdateButtons();
}

void COmnButtonArray::LeftClickLeader(INT nButton)
{
    const LONG id = LeaderId();
    BYTE nResult = 0;
    // Repeats while the table answers SHARED but gives up on DENIED, so a click can be lost
    // without any order or change of light.
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, TRUE, FALSE, &nResult);
    if (pLeader == nullptr) {
        return;
    }
    const INT nType = m_buttonTypes[nButton];
    // A toggled modal action: off when it is on, else on with its type lit.
    auto ToggleModal = [&](BYTE nModal, INT nOwnType) -> BOOL {
        // Compares with the leader's actual mode, not the lit button. The answer is TRUE just when
        // the mode was switched on, and callers send their sound or action in that case alone.
        if (pLeader->m_nModalState == nModal) {
            pLeader->SetModalState(0, FALSE);
            m_nSelectedType = TYPE_NONE;
            return FALSE;
        }
        pLeader->SetModalState(nModal, FALSE);
        m_nSelectedType = nOwnType;
        return TRUE;
    };
    switch (nType) {
    case TYPE_BATTLE_SONG:
        if (ToggleModal(1, nType)) {
            PlayModalSound("ACT_01");
            SendLeaderAction(id, ACTION_MODAL);
        }
        SetTargetMode(0);
        UpdateButtons();
        break;
    case TYPE_CAST_SPELL:
        SetTargetMode(0);
        // Returns to the bar beneath first, so that the spell choice opened below saves that bar
        // as its way back. The light is set after it.
        ResetState();
        m_nSelectedType = TYPE_CAST_SPELL;
        pLeader->SetModalState(0, FALSE);
        UpdateButtons();
        // The class and levels are read from pLeader, so the state has to be worked out before the
        // leader is released.
        SetState(SpellChoiceState(pLeader, FALSE));
        break;
    case TYPE_FIND_TRAPS:
        if (pLeader->m_nModalState == 2) {
            pLeader->SetModalState(0, FALSE);
            m_nSelectedType = TYPE_NONE;
        } else {
            // The message comes before the mode is switched on and not when it is switched off, so
            // this case does not use ToggleModal.
            pLeader->FeedBack(52, 0, 0, 0, -1, 0, CString());
            pLeader->SetModalState(2, FALSE);
            m_nSelectedType = TYPE_FIND_TRAPS;
        }
        SetTargetMode(0);
        UpdateButtons();
        break;
    case TYPE_TALK:
    case TYPE_GUARD:
    case TYPE_ATTACK: {
        const SHORT nMode = nType == TYPE_GUARD ? 3 : 2;
        const BYTE nCode = nType == TYPE_TALK ? ACTION_TALK_CODE : nType == TYPE_ATTACK ? ACTION_ATTACK_CODE : 0;
        if (TargetMode() == nMode && (nMode == 3 || TargetCode() == nCode)) {
            SetTargetMode(0);
            m_nSelectedType = TYPE_NONE;
        } else {
            SetTargetMode(nMode);
            if (nMode == 2) {
                SetTargetAction(nCode);
            }
            m_nSelectedType = nType;
        }
        // Taking up or cancelling a target order ends any modal action, a step the group bar does
        // not have.
        pLeader->SetModalState(0, FALSE);
        UpdateButtons();
        break;
    }
    case TYPE_SPECIAL:
        SetTargetMode(0);
        m_nSelectedType = TYPE_SPECIAL;
        pLeader->SetModalState(0, FALSE);
        UpdateButtons();
        SetState(STATE_INNATE_CHOICE);
        break;
    case TYPE_STEALTH:
        if (ToggleModal(3, nType)) {
            // Stealth sends its own action instead of ACTION_MODAL, and no sound is started here.
            SendLeaderAction(id, ACTION_HIDE);
        }
        SetTargetMode(0);
        UpdateButtons();
        break;
    case TYPE_THIEVING:
        // Either code counts as thieving pending, so the class need not be looked up to cancel it.
        if (TargetMode() == 2 && (TargetCode() == CODE_THIEVING || TargetCode() == CODE_THIEVING_BARD)) {
            SetTargetMode(0);
            m_nSelectedType = TYPE_NONE;
        } else {
            SetTargetMode(2);
            SetTargetAction(LeaderClass(pLeader) == CLASS_BARD ? CODE_THIEVING_BARD : CODE_THIEVING);
            m_nSelectedType = TYPE_THIEVING;
        }
        pLeader->SetModalState(0, FALSE);
        UpdateButtons();
        break;
    case TYPE_TURN_UNDEAD:
        if (ToggleModal(4, nType)) {
            PlayModalSound("ACT_06");
            SendLeaderAction(id, ACTION_MODAL);
        }
        SetTargetMode(0);
        UpdateButtons();
        break;
    case TYPE_USE_ITEM:
        SetTargetMode(0);
        m_nSelectedType = TYPE_USE_ITEM;
        pLeader->SetModalState(0, FALSE);
        UpdateButtons();
        SetState(STATE_ITEM_CHOICE);
        break;
    default:
        if (nType >= TYPE_QUICK_ITEM && nType < TYPE_QUICK_WEAPON + 4) {
            // Relies on the item, spell and weapon types following each other in that order.
            // TYPE_QUICK_SPELL + 1 gives kind 2 and slot 1.
            const INT nKind = nType < TYPE_QUICK_SPELL ? 3 : nType < TYPE_QUICK_WEAPON ? 2 : 1;
            const INT k = nType - (nKind == 3 ? TYPE_QUICK_ITEM : nKind == 2 ? TYPE_QUICK_SPELL : TYPE_QUICK_WEAPON);
            // A second click on the lit slot cancels its targeting; the break leads to the release
            // at the end.
            if (m_nSelectedType == nType) {
                SetTargetMode(0);
                m_nSelectedType = TYPE_NONE;
                UpdateButtons();
                break;
            }
            if (nKind == 1) {
                CButtonData weapon;
                CButtonData current;
                pLeader->GetQuickWeapon(static_cast<BYTE>(k), &weapon);
                pLeader->FillLastWeaponButtonData(&current);
                // When weapons cannot be changed, the slot already in use is still allowed. A
                // refusal leaves before the targeting, light or modal action has been touched.
                if (!pLeader->CanChangeWeapon() && weapon.m_abilityId.m_slot != current.m_abilityId.m_slot) {
                    pLeader->FeedBack(12, 0, 0, 0, -1, 0, CString());
                    break;
                }
            }
            SetTargetMode(0);
            m_nSelectedType = nType;
            pLeader->SetModalState(0, FALSE);
            // The slot is used with the leader given back: the use takes it itself.
            ButtonArrayLeader::Release(id, TRUE);
            // A spell with no count left is not used, while items and weapons are passed on
            // whatever their count. pLeader must not be used from here on.
            if (nKind != 2 || m_buttons[nButton].m_nCount > 0) {
                UseQuickSlot(k, nKind);
            }
            // A use that asks for a target sets a mode, and the slot stays lit until it is picked.
            // With mode 0 nothing is pending, so the light goes out.
            if (TargetMode() == 0) {
                m_nSelectedType = TYPE_NONE;
            }
            SetState(m_nState);
            // Returns past the common release below, as the leader was already given back in this
            // branch.
            return;
        }
        break;
    }
    ButtonArrayLeader::Release(id, TRUE);
}

BOOL COmnButtonArray::OnRButtonPressed(INT nButton)
{
    // 1.
    if (nButton < 0 || nButton >= BUTTON_COUNT) {
        return FALSE;
    }
    CRenderLock lock;
    // Weapon and formation choices have nothing to open by a right click, so it is taken without
    // effect and the choice stays open.
    if (m_buttons[nButton].m_bDisabled || m_nState == STATE_WEAPON_CHOICE || m_nState == STATE_FORMATION_CHOICE) {
        return TRUE;
    }
    const INT nType = m_buttonTypes[nButton];
    // 2.
    if (m_nState == STATE_GROUP) {
        if (nType >= TYPE_QUICK_FORMATION && nType < TYPE_QUICK_FORMATION + 5) {
            // Set before the state changes, because the later left click stores the formation in
            // this slot.
            m_nChoiceSlot = nType - TYPE_QUICK_FORMATION;
            SetState(STATE_FORMATION_CHOICE);
        }
        return TRUE;
    }
    // 3.
    if (nType < TYPE_QUICK_ITEM || nType >= TYPE_QUICK_WEAPON + 4) {
        return TRUE;
    }
    // 4.
    SetTargetMode(0);
    m_nSelectedType = TYPE_NONE;
    const LONG id = LeaderId();
    BYTE nResult = 0;
    CGameSprite* pLeader = ButtonArrayLeader::Take(id, TRUE, FALSE, &nResult);
    if (pLeader == nullptr) {
        return TRUE;
    }
    pLeader->SetModalState(0, FALSE);
    // Exclusive access was needed just to change the modal state. The rest reads, so the leader is
    // taken again as shared, the same access that GetChoiceList asks for inside SetState.
    ButtonArrayLeader::Release(id, TRUE);
    // One attempt, whatever the answer. If it fails, the modal state and targeting are already
    // cleared and no choice opens.
    pLeader = ButtonArrayLeader::Take(id, FALSE, FALSE, &nResult, TRUE);
    if (pLeader == nullptr) {
        return TRUE;
    }
    // 5.
    CButtonDataList* pList = nullptr;
    if (nType < TYPE_QUICK_SPELL) {
        const INT k = nType - TYPE_QUICK_ITEM;
        pList = pLeader->GetItemAbilityList(static_cast<SHORT>(15 + k), 3, -1);
        // An item with a single ability leaves nothing to choose, so two or more are needed. The
        // weapon branch has the same rule.
        if (pList != nullptr && pList->GetCount() > 1) {
            m_nSelectedType = nType;
            // SetState reads the slot when it builds the list, so it has to be set first.
            m_nChoiceSlot = k;
            SetState(STATE_QUICK_ITEM_CHOICE);
        } else {
            UpdateButtons();
        }
    } else if (nType < TYPE_QUICK_WEAPON) {
        const INT k = nType - TYPE_QUICK_SPELL;
        pList = pLeader->GetButtonDataList(2, TRUE);
        // One spell is enough here, unlike the items: the choice decides which spell goes into the
        // slot.
        if (pList != nullptr && !pList->IsEmpty()) {
            m_nSelectedType = nType;
            m_nChoiceSlot = k;
            // TRUE asks for the quick slot states, so that the chosen spell is stored in the slot.
            SetState(SpellChoiceState(pLeader, TRUE));
        }
    } else {
        const INT k = nType - TYPE_QUICK_WEAPON;
        pList = pLeader->GetItemAbilityList(static_cast<SHORT>(35 + k), 1, -1);
        if (pList != nullptr && pList->GetCount() > 1) {
            m_nSelectedType = nType;
            m_nChoiceSlot = k;
            SetState(STATE_WEAPON_CHOICE);
        } else {
            UpdateButtons();
        }
    }
    // 6.
    delete pList;
    ButtonArrayLeader::Release(id, FALSE);
    return TRUE;
}
