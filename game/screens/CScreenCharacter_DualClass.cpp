// CScreenCharacter: dual-classing and the class-change equipment check.
//
// A human of one of six base classes gives up its class for another: the wizard of panel 5 runs
// the step popups (new class 6, proficiencies 15, then mage spells 8, thief skills 7 or hated race
// 16), and its Done checks what the change does to the equipment (asking or refusing through the
// message popups) before the creature is rebuilt for the combined class. The same check guards
// the level-up's Done, and the same clean-up of unusable equipment follows every level-up.
#include "CScreenCharacter.h"

#include <algorithm>
#include <initializer_list>

#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CButtonData.h"
#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageChangeAnimation.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// Decides whether a character may change class, checks the worn equipment against the new class,
// and then rewrites the creature in place. OnDualClassDone turns the heaviest result over the
// slots into an immediate change, a question or a refusal; a confirmed question runs the same
// ResetClassForDualClass and ApplyDualClass pair from the popup's button handler. Reset must come
// first, because it reads the current class from the creature and Apply replaces that class with
// the combined one. Apply ends by clearing out equipment and changing the animation, both of which
// depend on the new class already being set. The wizard's state lives in m_nDualClass and
// m_nChosenOption, the popup's in m_nErrorState and m_strErrorText.
constexpr BYTE RACE_HUMAN = 1;
constexpr WORD OPCODE_LEVEL_DRAIN = 216;
// Handed to the alignment check in the kit's place, so a target class is judged without the
// character's own kit.
constexpr DWORD DUAL_CLASS_KIT_NONE = 0x4000;

// Equipment check codes, in the order of their weight (a larger code wins).
constexpr INT EQUIPMENT_NOTHING = 0;
// The class cannot use the item, but the item can be moved: the player is asked whether to go on.
constexpr INT EQUIPMENT_UNUSABLE = 1;
// The item would have to go but is held in place, so the popup offers nothing but cancelling.
constexpr INT EQUIPMENT_REFUSED = 2;
// The item lies in a weapon slot beyond the number the new class has; this too is a question the
// player may confirm.
constexpr INT EQUIPMENT_WEAPON_SLOT = 3;

// The slots examined, in this order: the four weapon slots, the quivers, then the worn slots.
constexpr SHORT EQUIPMENT_SLOTS[] = { 35, 36, 37, 38, 11, 12, 13, 5, 1, 6, 0, 2, 7, 9, 3, 4, 8, 15, 16, 17 };
constexpr SHORT FIRST_WEAPON_SLOT = 35;
// Slots 35 to 38 map to quick weapons 0 to 3 by subtracting FIRST_WEAPON_SLOT, so the four numbers
// must stay consecutive.
constexpr SHORT LAST_WEAPON_SLOT = 38;
constexpr SHORT FIRST_QUIVER_SLOT = 11;
constexpr SHORT LAST_QUIVER_SLOT = 13;
// Given to the backpack and ground pile swaps, where no particular slot is wanted.
constexpr SHORT ANY_SLOT = 0x7FFF;

// Item flags that keep an item where it is.
constexpr DWORD ITEM_CURSED = 0x10;
// This bit has the opposite sense to its neighbours: an item stays put when it is clear. It is
// read with GetFlagsFile, whereas INSTANCE_NOT_MOVABLE is read with GetFlags.
constexpr DWORD ITEM_MOVABLE = 0x4;
constexpr DWORD INSTANCE_NOT_MOVABLE = 0x8;

// The message popups of the dual-class Done.
constexpr STRREF STR_DUAL_CLASS = 7174;
constexpr STRREF STR_CANCEL = 13727;
constexpr STRREF STR_EQUIPMENT_DROPPED = 20648;
constexpr STRREF STR_EQUIPMENT_REFUSED = 10947;
constexpr STRREF STR_WEAPON_SLOT_LOST = 6457;

// The original-class flag (creature flags) and the classes a class may become.
struct SDualClassRow {
    BYTE nClass;
    DWORD dwFlag;
};
// Looked up by the class being given up, not by the new one: leaving class 2 sets flag 0x08,
// leaving class 11 sets 0x80.
constexpr SDualClassRow DUAL_CLASS_FLAGS[] = {
    { 1, 0x10 }, { 2, 0x08 }, { 3, 0x20 }, { 4, 0x40 }, { 11, 0x80 }, { 12, 0x100 },
};

BOOL IsOneOf(BYTE nValue, std::initializer_list<BYTE> aValues)
{
    for (BYTE n : aValues) {
        if (n == nValue) {
            return TRUE;
        }
    }
    return FALSE;
}

// Every base ability (strength, dexterity, constitution, intelligence, wisdom, charisma) at least
// its minimum.
template <class T> BOOL HasAbilities(const CCreatureFileHeader& base, const T (&aMinimum)[6])
{
    // The order here must match the order in which callers pass the elements of aMinimum to the
    // rule tables, or a score is compared with another ability's minimum.
    const BYTE aScores[6]
        = { base.m_STRBase, base.m_DEXBase, base.m_CONBase, base.m_INTBase, base.m_WISBase, base.m_CHRBase };
    for (INT i = 0; i < 6; i++) {
        // Both sides are widened to INT because the template is used with BYTE minimums for the
        // old class and INT minimums for the new one. A score equal to the minimum passes.
        if (static_cast<INT>(aScores[i]) < static_cast<INT>(aMinimum[i])) {
            return FALSE;
        }
    }
    return TRUE;
}

// The animation group (bits 8 to 11 of the animation id) of a class; -1 for a class outside.
INT AnimationGroup(BYTE nClass)
{
    if (IsOneOf(nClass, { 1, 19 })) {
        return 2;
    }
    if (IsOneOf(nClass, { 2, 6, 7, 8, 9, 10, 12, 16, 17, 18 })) {
        return 1;
    }
    if (IsOneOf(nClass, { 3, 11, 14, 15 })) {
        return 0;
    }
    if (IsOneOf(nClass, { 4, 5, 13 })) {
        return 3;
    }
    // The caller raises -1 to group 0, so a class missing from the lists still yields a valid
    // animation id.
    return -1;
}

} // namespace

using ScreenStoreSupport::Game;

// ---- the dual-class button and the wizard ----

BOOL CScreenCharacter::IsDualClassTargetAllowed(CGameSprite* pSprite, BYTE nClass)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    const CAIObjectType& type = pSprite->GetAIType();
    const CCreatureFileHeader& base = pSprite->m_baseStats;
    // The pairing of old class, new class and kit must be allowed, and the new class must accept
    // the character's alignment; the scores are looked at only after both.
    if (!rules.IsDualClassAllowed(type.GetClass(), nClass, pSprite->GetKit())
        || !rules.IsAlignmentAllowed(nClass, type.GetAlignment(), DUAL_CLASS_KIT_NONE)) {
        return FALSE;
    }
    // These are the minimums of the class being entered. CanDualClass tests those of the class
    // being left separately, and a character has to meet both sets.
    INT aMinimum[6] = {};
    rules.GetDualClassDestRequirements(
        nClass, m_nDualClassKit, &aMinimum[0], &aMinimum[1], &aMinimum[2], &aMinimum[3], &aMinimum[4], &aMinimum[5]);
    return HasAbilities(base, aMinimum);
}

// Answers whether the dual-class button may do anything: the character must qualify to leave its
// class, and at least one of the six offered classes must accept it.
BOOL CScreenCharacter::CanDualClass(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (!m_bCharacterValid || pSprite == NULL || pGame == NULL) {
        return FALSE;
    }
    // In a session a player may change only characters whose remote player id is the local
    // player's.
    if (SessionServices::InSession()
        && pSprite->m_remotePlayerId != static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID())) {
        return FALSE;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    const CAIObjectType& type = pSprite->GetAIType();
    const CCreatureFileHeader& base = pSprite->m_baseStats;
    BOOL bResult = FALSE;
    // The first level must be at least 2. Class 0 is passed as the target because no new class has
    // been picked yet; the actual targets are tried in the loop below.
    if (base.m_level1 > 1 && type.GetRace() == RACE_HUMAN) {
        bResult = rules.IsDualClassAllowed(type.GetClass(), 0, pSprite->GetKit());
    }
    // An active level drain effect blocks the change whatever the rule tables answered.
    if (pSprite->m_timedEffects.HasEffectType(OPCODE_LEVEL_DRAIN)) {
        return FALSE;
    }
    BYTE aMinimum[6] = {};
    rules.GetDualClassScoreRequirements(type.GetClass(), pSprite->GetKit(), &aMinimum[0], &aMinimum[1], &aMinimum[2],
        &aMinimum[3], &aMinimum[4], &aMinimum[5]);
    if (!HasAbilities(base, aMinimum)) {
        return FALSE;
    }
    if (!bResult || GetPanelLogged(PANEL_CLASS_CHOICE) == NULL) {
        return FALSE;
    }
    // Class choice buttons are numbered from 1. The current class is skipped, and one acceptable
    // target is enough.
    for (DWORD nButton = 1; nButton <= 6; nButton++) {
        const BYTE nClass = GetClassChoiceClass(nButton);
        if (nClass != type.GetClass() && IsDualClassTargetAllowed(pSprite, nClass)) {
            return TRUE;
        }
    }
    return FALSE;
}

void CScreenCharacter::OnDualClassButtonClick()
{
    CCharacterAccess access(*this, GetCharacterId(m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    // Eligibility is tested again at the click, so the wizard does not open on the strength of an
    // earlier button state.
    if (pSprite != NULL && CanDualClass(pSprite)) {
        SummonPopup(PANEL_DUALCLASS, pSprite);
    }
}

// The wizard's step stays within 0 to 2; a call at step 2 changes nothing, just as
// PrevDualClassStep does nothing at 0.
void CScreenCharacter::NextDualClassStep()
{
    if (m_nChosenOption < 2) {
        m_nChosenOption++;
    }
}

void CScreenCharacter::PrevDualClassStep()
{
    if (m_nChosenOption > 0) {
        m_nChosenOption--;
    }
}

// Chooses what follows the proficiencies by the new class. The proficiency popup is dismissed
// before the next one is summoned, so the two are not stacked on each other.
void CScreenCharacter::OnProficiencyDone(CGameSprite* pSprite)
{
    switch (m_nDualClass) {
    case 1:
    case 19:
        DismissPopup(pSprite);
        SummonPopup(PANEL_SPELLS, pSprite);
        break;
    // These classes have no further choice to make, so the wizard moves on at once; the other
    // branches open another popup and leave the step unchanged here.
    case 2:
    case 3:
    case 11:
        NextDualClassStep();
        DismissPopup(pSprite);
        break;
    case 4:
    case 20:
        DismissPopup(pSprite);
        SummonPopup(PANEL_THIEF_SKILLS, pSprite);
        break;
    case 12:
        DismissPopup(pSprite);
        SummonPopup(PANEL_HATED_RACE, pSprite);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

// Nothing on the creature changes until the equipment check has answered. With a question or a
// refusal this method returns after opening the popup, and the change, if confirmed, is made by
// OnErrorButtonClick.
void CScreenCharacter::OnDualClassDone(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    const BYTE nClass = pSprite->GetAIType().GetClass();
    BYTE nCombined = 0;
    const BOOL bSuccess = pGame->GetRuleTables().GetCombinedClass(nClass, m_nDualClass, &nCombined);
    TESSEL_WARNING(bSuccess);
    const INT nCode = CheckEquipmentForClass(nCombined, m_nDualClass, nClass, FALSE, pSprite->m_baseStats.m_flags);
    // Prepares the popup before summoning it, since the panel takes its text and button labels
    // from these members when it is reset. In the question form button 0 goes ahead and button 1
    // cancels; in the refusal form button 0 is itself the cancel button and the second label is
    // not shown.
    auto ask = [&](INT nState, STRREF strText, BOOL bQuestion) {
        m_nErrorState = nState;
        m_strErrorText = strText;
        SetErrorButtonText(0, bQuestion ? STR_DUAL_CLASS : STR_CANCEL);
        SetErrorButtonText(1, STR_CANCEL);
        SummonPopup(bQuestion ? PANEL_QUESTION : PANEL_ERROR, pSprite);
    };
    switch (nCode) {
    case EQUIPMENT_NOTHING:
        ResetClassForDualClass(pSprite, m_nDualClass);
        ApplyDualClass(pSprite, m_nDualClass);
        DismissPopup(pSprite);
        break;
    // States 4 and 9 lead to the same action in OnErrorButtonClick: confirming runs the reset and
    // the change. They differ in the text shown.
    case EQUIPMENT_UNUSABLE:
        ask(4, STR_EQUIPMENT_DROPPED, TRUE);
        break;
    // State 5 merely closes the popup, leaving the wizard open and the creature untouched.
    case EQUIPMENT_REFUSED:
        ask(5, STR_EQUIPMENT_REFUSED, FALSE);
        break;
    case EQUIPMENT_WEAPON_SLOT:
        ask(9, STR_WEAPON_SLOT_LOST, TRUE);
        break;
    default:
        TESSEL_WARNING(FALSE);
        break;
    }
}

// ---- the equipment check ----

INT CScreenCharacter::CheckEquipmentForClass(
    BYTE nClass, BYTE nFirstClass, BYTE nSecondClass, BOOL bDual, DWORD dwFlags)
{
    // The character being built in creation mode is no party member: the portrait calls would
    // look at the selected member's equipment instead.
    if (m_bCreationMode) {
        return EQUIPMENT_NOTHING;
    }
    INT nCode = EQUIPMENT_NOTHING;
    for (SHORT nSlot : EQUIPMENT_SLOTS) {
        // The result is the heaviest code over the slots, so the slot order does not affect it:
        // codes 0, 1 and 3 give 3.
        nCode = std::max(nCode, CheckEquipmentSlot(nSlot, nClass, nFirstClass, nSecondClass, bDual, dwFlags));
    }
    return nCode;
}

// Rates one slot without changing anything. The class values are passed in rather than read from
// the creature, because the check runs before the new class is applied.
INT CScreenCharacter::CheckEquipmentSlot(
    SHORT nSlot, BYTE nClass, BYTE nFirstClass, BYTE nSecondClass, BOOL bDual, DWORD dwFlags)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return EQUIPMENT_NOTHING;
    }
    // 1.
    CItem* pItem = NULL;
    STRREF strName = 0;
    CResRef icon;
    CResRef resRef;
    WORD nCount = 0;
    pGame->GetInventoryItemInfo(static_cast<SHORT>(m_nSelectedCharacter), nSlot, &pItem, &strName, icon, resRef, &nCount);
    // An empty slot can raise no objection.
    if (pItem == NULL) {
        return EQUIPMENT_NOTHING;
    }
    INT nCode = EQUIPMENT_NOTHING;
    if (nSlot >= FIRST_WEAPON_SLOT && nSlot <= LAST_WEAPON_SLOT) {
        // 2.
        if (nSlot - FIRST_WEAPON_SLOT
            >= pGame->GetRuleTables().GetNumQuickWeaponSlots(nClass, nFirstClass, nSecondClass, bDual)) {
            // Example: slot 37 has index 2, so a class with two quick weapon slots loses it (2 >=
            // 2), while slot 36 with index 1 stays.
            nCode = EQUIPMENT_WEAPON_SLOT;
        }
    }
    if (nCode == EQUIPMENT_NOTHING) {
        // 3.
        STRREF strError = 0;
        // Usability is tested only when the slot itself survives, so an item in a lost weapon slot
        // keeps the heavier code.
        if (!pGame->CheckItemUsableByClass(pItem, nClass, nFirstClass, nSecondClass, bDual, &strError, dwFlags)) {
            nCode = EQUIPMENT_UNUSABLE;
            ScreenStoreSupport::CObjectAccess share(
                GetCharacterId(m_nSelectedCharacter), CGameObjectArray::THREAD_ASYNCH, FALSE);
            if (CGameSprite* pSprite = share.Sprite()) {
                // A nonzero value here lifts the usability objection. It does not lift the loss of
                // a weapon slot, because this branch is not reached in that case.
                if (pSprite->GetActiveStats()->m_nStat191 != 0) {
                    nCode = EQUIPMENT_NOTHING;
                }
            }
        }
    }
    // 4.
    if (nCode > EQUIPMENT_NOTHING
        && ((pItem->GetFlagsFile() & ITEM_CURSED) != 0 || (pItem->GetFlagsFile() & ITEM_MOVABLE) == 0
            || (pItem->GetFlags() & INSTANCE_NOT_MOVABLE) != 0)) {
        // Applies only to an item that would have to go. A cursed item the new class can still use
        // in a slot it still has leaves the code at nothing and does not block the change.
        nCode = EQUIPMENT_REFUSED;
    }
    return nCode;
}

// Must run after the class and levels have been set, because the per-slot test asks about the
// selected character as it now stands and takes no class arguments. In creation mode it does
// nothing, for the same reason as the check.
void CScreenCharacter::RemoveUnusableEquipment()
{
    if (m_bCreationMode) {
        return;
    }
    for (SHORT nSlot : EQUIPMENT_SLOTS) {
        RemoveUnusableItem(nSlot);
    }
}

// Moves one unfit item out of its slot, trying the backpack, then the ground pile, then the old
// slot. From the moment the item is taken, pTaken carries it, and each exit must leave it placed
// or handed to AddDisposableItem.
void CScreenCharacter::RemoveUnusableItem(SHORT nSlot)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    // 1.
    CItem* pItem = NULL;
    STRREF strName = 0;
    CResRef icon;
    CResRef resRef;
    WORD nCount = 0;
    pGame->GetInventoryItemInfo(nPortrait, nSlot, &pItem, &strName, icon, resRef, &nCount);
    if (pItem == NULL) {
        return;
    }
    // 2.
    const BOOL bWeaponSlot = nSlot >= FIRST_WEAPON_SLOT && nSlot <= LAST_WEAPON_SLOT;
    STRREF strError = 0;
    // Goes when the weapon slot's index has reached the number allowed to this character, or when
    // the item is unusable. The index test comes first, so a usable weapon in a lost slot goes
    // too.
    const BOOL bGoes = (bWeaponSlot && nSlot - FIRST_WEAPON_SLOT >= pGame->GetCharacterRuleValue(nPortrait))
        || !pGame->CheckItemUsable(nPortrait, pItem, &strError, TRUE);
    if (!bGoes) {
        return;
    }
    // 3. The quick-weapon record of the slot (or of the launcher a quiver's ammunition needs).
    {
        // The braces end the access to the creature before the item swaps below begin.
        CCharacterAccess access(*this, GetCharacterId(m_nSelectedCharacter), FALSE);
        if (CGameSprite* pSprite = access.Sprite()) {
            SHORT nWeapon = -1;
            if (bWeaponSlot) {
                nWeapon = static_cast<SHORT>(nSlot - FIRST_WEAPON_SLOT);
            } else if (nSlot >= FIRST_QUIVER_SLOT && nSlot <= LAST_QUIVER_SLOT) {
                // Ammunition has no quick weapon record of its own, so the record of its launcher
                // is cleared, provided the launcher sits in one of slots 35 to 38. For other worn
                // slots nWeapon stays -1 and no record is touched.
                const SHORT nLauncher = pSprite->GetLauncherSlot(nSlot, 0);
                if (nLauncher >= FIRST_WEAPON_SLOT && nLauncher <= LAST_WEAPON_SLOT) {
                    nWeapon = static_cast<SHORT>(nLauncher - FIRST_WEAPON_SLOT);
                }
            }
            if (nWeapon >= 0) {
                TESSEL_ASSERT_MSG(nWeapon < CGameSprite::NUM_QUICK_WEAPONS,
                    "buttonNum<CGAMESAVECHARACTER_NUM_QUICK_WEAPONS");
                // A default button replaces the record, so the quick weapon no longer refers to
                // the item about to leave.
                pSprite->m_quickWeapons[nWeapon] = CButtonData();
            }
        }
    }
    // 4.
    CItem* pTaken = NULL;
    // If nothing was taken the item is still in its slot and there is nothing to place.
    if (!pGame->SwapItemPersonalInventory(nPortrait, nSlot, &pTaken, &strError, pItem->GetUsageCount(0), FALSE)
        || pTaken == NULL) {
        return;
    }
    // 5.
    if (pGame->SwapItemBackpack(nPortrait, &pTaken, ANY_SLOT, &strError, pTaken->GetUsageCount(0), FALSE, FALSE)
        && pTaken == NULL) {
        return;
    }
    // 6. The ground pile at the creature. Putting the item into the pile announces the pile's
    // contents to the other machines.
    const LONG idPile = pGame->GetGroundPile(GetCharacterId(m_nSelectedCharacter));
    if (idPile != CGameObjectArray::INVALID_INDEX
        && pGame->SwapItemContainer(idPile, ANY_SLOT, &pTaken, &strError, 0, FALSE)) {
        // The swap can succeed and still leave an item in pTaken; it then has no place left and is
        // given up for disposal.
        if (pTaken != NULL) {
            pGame->AddDisposableItem(pTaken);
        }
        return;
    }
    // Nowhere to put it: it goes back where it was.
    if (!pGame->SwapItemPersonalInventory(nPortrait, nSlot, &pTaken, &strError, 0, FALSE) && pTaken != NULL) {
        if (g_bLoggingOn) {
            g_logLine.Format("CScreenCharacter: the item of slot %d fits nowhere and is lost\n", static_cast<int>(nSlot));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        pGame->AddDisposableItem(pTaken);
    }
}

// ---- the change of class ----

void CScreenCharacter::ResetClassForDualClass(CGameSprite* pSprite, BYTE nClass)
{
    // 1.
    TESSEL_ASSERT_MSG(pSprite != NULL, "pBStats != NULL");
    if (pSprite == NULL) {
        return;
    }
    // The class is read from the creature here, so this method has to run before ApplyDualClass
    // overwrites it with the combined class.
    CCreatureFileHeader& base = pSprite->m_baseStats;
    const BYTE nCurrent = pSprite->GetAIType().GetClass();
    // A skill or spell group is kept when either the old or the new class has it. Going from class
    // 2 to class 1 keeps the mage spells through the 1, clears the priest spells, zeroes the thief
    // skills and sets m_value241 to 255.
    auto either = [&](std::initializer_list<BYTE> aClasses) {
        return IsOneOf(nClass, aClasses) || IsOneOf(nCurrent, aClasses);
    };
    // 2. to 5.
    if (!either({ 1, 5, 19 })) {
        pSprite->ClearSpellsMage();
    }
    if (!either({ 3, 6, 11, 12 })) {
        pSprite->ClearSpellsPriest();
    }
    if (!either({ 4, 20 })) {
        base.m_pickPocket = 0;
        base.m_lockPicking = 0;
        base.m_findTraps = 0;
        base.m_stealth = 0;
        base.m_hideInShadows = 0;
        base.m_detectIllusion = 0;
        base.m_setTraps = 0;
    }
    if (!either({ 12 })) {
        base.m_value241 = 255;
    }
    // 6.
    CDerivedStats levelless;
    levelless = pSprite->m_derivedStats;
    // The copy has no levels at all, while the creature still has its old ones; the pair tells
    // RemoveLevelAbilities which span of levels to take back. The creature's own levels are not
    // altered here.
    levelless.m_nLevel1 = 0;
    levelless.m_nLevel2 = 0;
    levelless.m_nLevel3 = 0;
    pSprite->RemoveLevelAbilities(levelless);
    // 7.
    if (nClass == 0) {
        // With class 0 there is no new class: the abilities are added again from the same
        // levelless copy, and the eight original-class proficiencies are zeroed.
        pSprite->AddLevelAbilities(levelless, FALSE);
        for (LONG nStat : { 2, 5, 1, 0, 6, 4, 7, 3 }) {
            pSprite->SetOriginalClassProficiency(nStat, 0, TRUE);
        }
    }
}

// Rebuilds the creature in dependent steps: type and levels first, then spells, abilities and
// combat values computed from them, then statistics, equipment and animation.
void CScreenCharacter::ApplyDualClass(CGameSprite* pSprite, BYTE nClass)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT_MSG(pSprite != NULL, "pDStats != NULL");
    if (pGame == NULL || pSprite == NULL) {
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    CCreatureFileHeader& base = pSprite->m_baseStats;
    CDerivedStats& derived = pSprite->m_derivedStats;
    // 1.
    CAIObjectType type = pSprite->m_typeAI;
    const BYTE nCurrent = type.GetClass();
    // Taken before the levels are rewritten, because the old class's level has to be carried over
    // into the combined class.
    const BYTE nLevel = derived.GetClassLevel(nCurrent, nCurrent);
    // 2.
    base.m_xp = 0;
    // 3.
    BYTE nCombined = 0;
    BOOL bChanged = FALSE;
    for (const SDualClassRow& row : DUAL_CLASS_FLAGS) {
        if (row.nClass != nCurrent) {
            continue;
        }
        base.m_flags |= row.dwFlag;
        if (rules.GetCombinedClass(nCurrent, nClass, &nCombined)) {
            type.m_class = nCombined;
            // The old class keeps its level and the new one starts at 1: a character of level 5
            // ends with 5 and 1. Which of the level fields each goes to depends on the combined
            // class, so they are set through it and copied to the base record afterwards.
            derived.SetClassLevel(nCombined, nCurrent, nLevel);
            derived.SetClassLevel(nCombined, nClass, 1);
            bChanged = TRUE;
        }
    }
    TESSEL_WARNING(bChanged);
    // Without a matching row or a combined class the type is left alone, and the old class stands
    // in for the combined one so that later lookups do not get 0.
    if (!bChanged) {
        nCombined = nCurrent;
    }
    // 4.
    base.m_level1 = static_cast<BYTE>(derived.m_nLevel1);
    base.m_level2 = static_cast<BYTE>(derived.m_nLevel2);
    base.m_level3 = static_cast<BYTE>(derived.m_nLevel3);
    // 5.
    pSprite->SetAllAITypes(type, TRUE, TRUE);
    // The local copy is read back after the creature's types are set, as the rule lookups below
    // use it.
    type = pSprite->m_typeAI;
    // 6.
    pSprite->UnmemorizeAllMage();
    pSprite->UnmemorizeAllPriest();
    // 7. A priest class learns its first-level spells.
    if (IsOneOf(nClass, { 3, 11, 12, 6 })) {
        const INT nSpells = rules.GetNumPriestSpells(1);
        for (INT i = 0; i < nSpells; i++) {
            CResRef name;
            rules.GetPriestSpellResRef(&name, 1, i);
            CSpell spell(name);
            // An unnamed entry is skipped before any attempt to load it, and one that cannot be
            // loaded is skipped as well.
            if (name.IsEmpty() || !spell.Demand()) {
                continue;
            }
            // The flags are copied out while the spell's data is held, since they are needed after
            // Release.
            const DWORD nExclusion = spell.GetExclusionFlags();
            spell.Release();
            // Alignment applies to both classes, but each has its own exclusion bit: class 3 is
            // barred by bit 30, class 11 by bit 31.
            if (rules.IsUsableByAlignment(nExclusion, type.GetAlignment())
                && ((nClass == 3 && (nExclusion & 0x40000000u) == 0)
                    || (nClass == 11 && (nExclusion & 0x80000000u) == 0))) {
                pSprite->AddKnownSpellPriest(name, 0);
            }
        }
        for (INT nSpellLevel = 1; nSpellLevel <= CGameSprite::PRIEST_LEVELS; nSpellLevel++) {
            INT nBonus = 0;
            const INT nSlots = rules.GetMaxPriestSpells(type, derived, nSpellLevel, &nBonus);
            // Spell levels count from 1 in the rules and from 0 in the creature. A negative count
            // is raised to 0 first, because -1 cast to WORD would become 65535 slots.
            pSprite->SetMemorizationPriest(nSpellLevel - 1, static_cast<WORD>(std::max(nSlots, 0)));
        }
    }
    // 8.
    if (IsOneOf(nClass, { 1, 5, 19 })) {
        // Slot counts only; no mage spell is learned here, as those are picked in the wizard's
        // spell popup.
        for (INT nSpellLevel = 1; nSpellLevel <= CGameSprite::MAGE_LEVELS; nSpellLevel++) {
            const INT nSlots = rules.GetMaxMageSpells(type, derived, pSprite->GetKit(), nSpellLevel);
            pSprite->SetMemorizationMage(nSpellLevel - 1, static_cast<WORD>(std::max(nSlots, 0)));
        }
    }
    // 9. The new class's first-level abilities.
    {
        CDerivedStats before;
        before = derived;
        // The copy differs from the creature's statistics just in the new class's level, 0 against
        // 1, so the abilities added are those of that one level and not the old class's again.
        before.SetClassLevel(nCombined, nClass, 0);
        pSprite->AddLevelAbilities(before, TRUE);
    }
    // 10.
    base.m_thac0 = static_cast<CHAR>(rules.GetTHAC0(type, derived));
    // The values of this step are computed from the combined type and the new levels, so they must
    // follow steps 3 to 5. The saving throws also take the base constitution.
    derived.m_nStat56 = static_cast<SHORT>(rules.GetBackstabMultiplier(type, derived, pSprite->GetKit()));
    base.m_lore = rules.GetLore(type, derived);
    base.m_saveVsDeath = static_cast<BYTE>(rules.GetSavingThrow(type, derived, base.m_CONBase, CRuleTables::DEATH));
    base.m_saveVsWands = static_cast<BYTE>(rules.GetSavingThrow(type, derived, base.m_CONBase, CRuleTables::WANDS));
    base.m_saveVsPoly = static_cast<BYTE>(rules.GetSavingThrow(type, derived, base.m_CONBase, CRuleTables::POLY));
    base.m_saveVsBreath = static_cast<BYTE>(rules.GetSavingThrow(type, derived, base.m_CONBase, CRuleTables::BREATH));
    base.m_saveVsSpell = static_cast<BYTE>(rules.GetSavingThrow(type, derived, base.m_CONBase, CRuleTables::SPELL));
    // 11. and 12. The proficiency statistics 0 to 7 that the proficiency table lists (the
    // table's maximum of one it lacks is an assertion).
    const INT nRows = rules.m_tWeapProf.GetHeight();
    for (INT nRow = 0; nRow < nRows; nRow++) {
        const INT nStat = rules.GetWeaponProfId(nRow);
        if (nStat >= 0 && nStat <= 7
            && rules.GetMaxWeaponProficiency(nCombined, nClass, nCurrent, TRUE, nStat, pSprite->GetKit()) == 0) {
            // Only a proficiency with a maximum of zero is cleared; one with a lower but nonzero
            // maximum keeps its points.
            pSprite->SetProficiency(nStat, 0, TRUE);
        }
    }
    pSprite->SwapAllProficiencies();
    // 13.
    pSprite->m_bRefreshStats = TRUE;
    // The statistics are rebuilt before the equipment is examined, so that usability is judged by
    // the new class.
    pSprite->UpdateEffectsAndStats();
    pSprite->LearnPriestSpells();
    RemoveUnusableEquipment();
    pSprite->UpdatePriestSpellFlags();
    pGame->UpdateActionBar();
    // 14. The animation of the new class's group.
    ChangeDualClassAnimation(pSprite);
    // Class, levels and spells reach the other machines with the character's slot.
    if (SessionServices::InSession()) {
        const INT nSlot = pGame->FindCharacterSlot(pSprite->m_id);
        // A creature that has no character slot is not announced.
        if (nSlot >= 0) {
            g_pTavrelTessel->m_cTavrelMessage.UpdateCharacterSlots(FALSE, static_cast<SHORT>(nSlot), FALSE);
        }
    }
}

void CScreenCharacter::ChangeDualClassAnimation(CGameSprite* pSprite)
{
    // The class is already the combined one when ApplyDualClass calls this, so a combined class
    // such as 7 selects group 1.
    const INT nGroup = AnimationGroup(pSprite->GetAIType().GetClass());
    TESSEL_WARNING(nGroup >= 0);
    const WORD nOld = static_cast<WORD>(pSprite->m_baseStats.m_animationType);
    // Only bits 8 to 11 change. An old id of 0x6110 with group 2 becomes 0x6210: the mask leaves
    // 0x6010, and 2 shifted by 8 adds 0x0200.
    const WORD nId = static_cast<WORD>((nOld & ~0x0F00) | (std::max(nGroup, 0) << 8));
    // The equipment comes off while the old animation is still in place and goes back on after the
    // exchange, so that it is applied to the new one.
    pSprite->UnequipAll(TRUE);
    CAnimationBase* pOld = pSprite->GetAnimation();
    // Decided once from the old animation and reused after the exchange, so that removal from the
    // search map and the return to it stay paired.
    const BOOL bSearchMap
        = pSprite->GetArea() != NULL && pOld != NULL && pOld->GetListType() != CGameObject::LIST_TOP;
    if (bSearchMap) {
        pSprite->RemoveFromSearchMap();
    }
    // The upper 16 bits of the stored type are preserved, since the id computed above covers just
    // the lower 16.
    pSprite->m_baseStats.m_animationType = (pSprite->m_baseStats.m_animationType & 0xFFFF0000u) | nId;
    CAnimationBase* pNew
        = CAnimationBase::Create(nId, pSprite->m_baseStats.m_colors, static_cast<WORD>(pSprite->m_nDirection));
    // If no animation could be created the old one stays in use, and the steps after it still run
    // to restore the search map and the equipment.
    if (pNew != NULL) {
        pSprite->SetAnimation(pNew);
    }
    if (bSearchMap) {
        pSprite->AddToSearchMap();
    }
    pSprite->EquipAll(TRUE);
    pSprite->JumpToPoint(pSprite->m_pos.x, pSprite->m_pos.y, TRUE, TRUE, FALSE);
    SessionServices::SendGameMessage(new CMessageChangeAnimation(nId, pSprite->m_id, pSprite->m_id));
}
