// CGameSprite: the orders of the action bar. When the player clicks a quick weapon, quick spell,
// quick item or a button of a spell or item list, or presses a spell hot key, the leading selected
// creature is told which button was chosen. It keeps the button as m_currentButton and, by the
// target type of the ability, either puts the game into a target-selection mode (the order is
// given when the player clicks a target; the game's targeting reads the readied ability) or acts
// at once: it queues a cast or use on itself, or applies the spell instantly.
#include "CGameSprite.h"

#include <algorithm>

#include "CAIAction.h"
#include "CGameArea.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

constexpr SHORT ACTION_SPELL = 31;
constexpr SHORT ACTION_ITEM = 34;
constexpr SHORT ACTION_SHARED = 113;
constexpr SHORT ACTION_SPELL_UNMEMORISED = 191;
constexpr SHORT ORDER_PAUSE = 75;
constexpr BYTE CURSOR_ATTACK = 12;
constexpr BYTE CURSOR_USE = 20;
constexpr DWORD BUTTON_NONE = 100;
// An area whose header flags carry this bit refuses spell and item list orders of the party.
constexpr DWORD AREA_NO_LIST_ORDERS = 0x4;
constexpr WORD FEEDBACK_REFUSED = 73;
constexpr SHORT KIND_UNMEMORISED = 3;
constexpr SHORT KIND_SHARED = 4;
constexpr SHORT KIND_AT_ONCE = 5;
// The statistic of the creature's (first) level.
constexpr SHORT STAT_LEVEL = 34;

COmnGame* OrderGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void LogOrderLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// Target types 2 and 6 name no target the bar's paths handle: nothing changes.
void LogUnhandledTarget(const CGameSprite& sprite, BYTE nTargetType)
{
    CString sLine;
    sLine.Format("CGameSprite %ld: an ability of target type %d cannot be used from the bar",
        static_cast<long>(sprite.m_id), static_cast<int>(nTargetType));
    LogOrderLine(sLine);
}

// The targets cleared with a flag and a mode: both pick lists emptied.
void ClearTargets(COmnGame& game, DWORD dwFlag, SHORT nMode)
{
    game.m_nTargetAction = dwFlag;
    game.m_nState = nMode;
    game.ClearTargetLists();
}

// Targeting of the chosen ability: its cursor and the number of picks still to make.
void StartPicking(COmnGame& game, DWORD dwFlag, SHORT nMode, BYTE nTargetCount)
{
    ClearTargets(game, dwFlag, nMode);
    game.m_nIconIndex.store(CURSOR_USE, std::memory_order_relaxed);
    game.m_targetingResRef = CResRef();
    game.m_nTargetsRemaining = static_cast<signed char>(nTargetCount > 1 ? nTargetCount : 0xFF);
}

// No target to pick: the mode ends and no button shows pressed.
void EndPicking(COmnGame& game)
{
    ClearTargets(game, 0, 0);
    game.m_cButtonArray.m_nSelectedType = BUTTON_NONE;
    game.m_cButtonArray.RefreshState();
}

// The ability that the game's targeting hands its picks to (the current button).
void Ready(CGameSprite& sprite)
{
    const CAbilityId& id = sprite.m_currentButton.m_abilityId;
    sprite.m_nReadiedAbilityType = id.m_kind;
    sprite.m_nReadiedItemSlot = id.m_slot;
    sprite.m_nReadiedAbility = id.m_ability;
    sprite.m_readiedResRef = id.m_spellResRef;
    sprite.m_nReadiedTargetType = id.m_targetType;
    sprite.m_nReadiedTargetCount = id.m_targetCount;
}

// TRUE when a target must be picked or nothing applies; FALSE when the order can be given at once.
BOOL StartButtonTargeting(CGameSprite& sprite)
{
    COmnGame* pGame = OrderGame();
    Ready(sprite);
    const CAbilityId& id = sprite.m_currentButton.m_abilityId;
    if (pGame == nullptr) {
        return TRUE;
    }
    switch (id.m_targetType) {
    case 1:
        StartPicking(*pGame, 0, 2, id.m_targetCount);
        return TRUE;
    case 3:
        StartPicking(*pGame, 1, 2, id.m_targetCount);
        return TRUE;
    case 4:
        StartPicking(*pGame, 0, 1, id.m_targetCount);
        return TRUE;
    case 5:
    case 6:
    case 7:
        EndPicking(*pGame);
        return FALSE;
    case 2:
        LogUnhandledTarget(sprite, id.m_targetType);
        return TRUE;
    default:
        return TRUE;
    }
}

// What every order queued here does: the queue cleared, the order pause, the action first.
void GiveOrder(CGameSprite& sprite, const CAIAction& action)
{
    sprite.ClearActions(FALSE);
    sprite.m_nPlayerOrderTimer = ORDER_PAUSE;
    sprite.m_nCurrentButtonState = -1;
    sprite.InsertAction(action);
    sprite.m_bInterruptPending = TRUE;
}

CAIAction SelfAction(CGameSprite& sprite, SHORT nAction, const CResRef& spell)
{
    CAIAction action(nAction, sprite.m_typeAI, 0, 0, 0);
    action.SetString1(spell.GetResRefStr());
    return action;
}

void ResetPending()
{
    if (COmnGame* pGame = OrderGame()) {
        pGame->ResetPendingTarget(-1);
    }
}

// The spell applied to the creature itself at once, and one memorised copy used.
void CastAtOnce(CGameSprite& sprite, const CResRef& spell)
{
    ResetPending();
    sprite.FireSpell(spell, &sprite, FALSE, STRREF_NOSTRREF, nullptr, TRUE, FALSE);
    CSpell cSpell(spell);
    sprite.UseMemorizedSpell(&cSpell, FALSE);
}

// A party member's list order in an area that refuses them: feedback 73.
BOOL RefusedHere(CGameSprite& sprite)
{
    COmnGame* pGame = OrderGame();
    CGameArea* pArea = sprite.GetArea();
    if (pGame == nullptr || pArea == nullptr || (pArea->m_header.m_flags & AREA_NO_LIST_ORDERS) == 0
        || pGame->GetCharacterPortraitNum(sprite.m_id) == -1) {
        return FALSE;
    }
    sprite.FeedBack(FEEDBACK_REFUSED, 0, 0, 0, 0, 0, CString());
    return TRUE;
}

// The chosen spell button: targeting, or the order at once.
void UseCurrentSpell(CGameSprite& sprite, BOOL bNoAct)
{
    if (StartButtonTargeting(sprite) || bNoAct) {
        return;
    }
    const CAbilityId& id = sprite.m_currentButton.m_abilityId;
    switch (id.m_targetType) {
    case 5:
        ResetPending();
        GiveOrder(sprite, SelfAction(sprite, ACTION_SPELL, id.m_spellResRef));
        break;
    case 7:
        CastAtOnce(sprite, id.m_spellResRef);
        break;
    default:
        LogUnhandledTarget(sprite, id.m_targetType);
        break;
    }
}

// The chosen item button: targeting, or the order at once.
void UseCurrentItem(CGameSprite& sprite, BOOL bNoAct)
{
    if (StartButtonTargeting(sprite) || bNoAct) {
        return;
    }
    const CAbilityId& id = sprite.m_currentButton.m_abilityId;
    switch (id.m_targetType) {
    case 5: {
        ResetPending();
        CAIAction action(ACTION_ITEM, sprite.m_typeAI, id.m_slot, id.m_ability, 0);
        GiveOrder(sprite, action);
        break;
    }
    case 7:
        break; // no item is used instantly
    default:
        LogUnhandledTarget(sprite, id.m_targetType);
        break;
    }
}

} // namespace

void CGameSprite::UseQuickWeapon(BYTE k, BOOL /*bNoAct*/)
{
    COmnGame* pGame = OrderGame();
    if (m_equipment.m_items[SLOT_MISC + 19] == nullptr) {
        if (pGame != nullptr) {
            pGame->ResetPendingTarget(-1);
        }
        if (k >= NUM_QUICK_WEAPONS) {
            CString sLine;
            sLine.Format(
                "CGameSprite %ld: there is no quick weapon %d", static_cast<long>(m_id), static_cast<int>(k));
            LogOrderLine(sLine);
            return;
        }
        const SHORT nSlot = m_quickWeapons[k].m_abilityId.m_slot;
        const SHORT nAbility = m_quickWeapons[k].m_abilityId.m_ability;
        if (nSlot == -1 || nAbility == -1) {
            return;
        }
        m_nLastSelectedWeapon = static_cast<BYTE>(nSlot);
        m_nLastSelectedWeaponAbility = static_cast<BYTE>(nAbility);
        const BOOL bWielded = nSlot == m_equipment.m_selectedWeapon;
        SelectWeaponAbility(static_cast<BYTE>(nSlot), static_cast<BYTE>(nAbility), TRUE, TRUE);
        m_bInterruptPending = TRUE;
        if (!bWielded) {
            return;
        }
    }
    // The weapon in hand: pick a creature to attack.
    if (pGame != nullptr) {
        ClearTargets(*pGame, 0, 2);
        pGame->m_nIconIndex.store(CURSOR_ATTACK, std::memory_order_relaxed);
        pGame->m_targetingResRef = CResRef();
        pGame->m_nTargetsRemaining = static_cast<signed char>(0xFF);
    }
}

void CGameSprite::UseQuickSpell(BYTE k, BOOL bNoAct)
{
    if (k >= NUM_QUICK_SPELLS) {
        return;
    }
    m_currentButton = m_quickSpells[k];
    UseCurrentSpell(*this, bNoAct);
}

void CGameSprite::UseQuickItem(BYTE k, BOOL bNoAct)
{
    if (k >= NUM_QUICK_ITEMS) {
        return;
    }
    m_currentButton = m_quickItems[k];
    UseCurrentItem(*this, bNoAct);
}

void CGameSprite::UseItemButton(const CButtonData& button, BOOL bNoAct)
{
    m_currentButton = button;
    if (!RefusedHere(*this)) {
        UseCurrentItem(*this, bNoAct);
    }
}

void CGameSprite::UseSpellButton(const CButtonData& button, BOOL bNoAct)
{
    m_currentButton = button;
    if (!RefusedHere(*this)) {
        UseCurrentSpell(*this, bNoAct);
    }
}

void CGameSprite::UseSpecialButton(const CButtonData& button, BOOL bNoAct)
{
    m_currentButton = button;
    if (StartButtonTargeting(*this) || bNoAct) {
        return;
    }
    const CResRef spell = m_currentButton.m_abilityId.m_spellResRef;
    switch (m_currentButton.m_abilityId.m_kind) {
    case KIND_UNMEMORISED:
        m_nReadiedCastValue = -1;
        ResetPending();
        GiveOrder(*this, SelfAction(*this, ACTION_SPELL_UNMEMORISED, spell));
        break;
    case KIND_SHARED:
        ResetPending();
        GiveOrder(*this, SelfAction(*this, ACTION_SHARED, spell));
        break;
    case KIND_AT_ONCE:
        CastAtOnce(*this, spell);
        break;
    default:
        break;
    }
}

void CGameSprite::UseSpellHotKey(const CResRef& spell)
{
    CSpell cSpell(spell);
    if (!cSpell.Demand()) {
        return;
    }
    // The creature's level, not its caster level.
    const INT nLevel = std::max(1, static_cast<INT>(GetActiveStats()->GetAtOffset(STAT_LEVEL)));
    INT nChosen = -1;
    for (INT n = 0; n < cSpell.GetAbilityCount(); n++) {
        const CSpellAbilityView ability = cSpell.GetAbility(n);
        if (!ability || ability.GetMinCasterLevel() > nLevel) {
            break;
        }
        nChosen = n;
    }
    if (nChosen < 0) {
        cSpell.Release();
        return;
    }
    const CSpellAbilityView ability = cSpell.GetAbility(nChosen);
    CAbilityId& id = m_currentButton.m_abilityId;
    id.m_spellResRef = spell;
    id.m_targetType = ability.GetTargetType();
    id.m_targetCount = ability.GetBytes()[0x0D];
    id.m_kind = CAbilityId::KIND_SPELL;
    StartButtonTargeting(*this);
    COmnGame* pGame = OrderGame();
    switch (id.m_targetType) {
    case 3:
        // The hot key picks creatures as type 1 does: the flag stays 0.
        if (pGame != nullptr) {
            pGame->m_nTargetAction = 0;
        }
        break;
    case 5:
        ResetPending();
        GiveOrder(*this, SelfAction(*this, ACTION_SPELL, spell));
        break;
    case 7:
        CastAtOnce(*this, spell);
        break;
    default:
        break; // 1 and 4 pick targets; 6 only ended the targeting
    }
    cSpell.Release();
}
