// CGameSprite: the fall of a paladin or ranger whose reputation drops too low, and the test that
// keeps a cursed weapon in hand.
#include "CGameSprite.h"

#include "CItem.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelEngine.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"

namespace {

// Creature-record flags: the fall check runs only with the first; the other two mark a fallen
// paladin and a fallen ranger (their class abilities come from the fallen tables).
constexpr DWORD FALL_FLAG_CAN_FALL = 0x800;
constexpr DWORD FALL_FLAG_FALLEN_PALADIN = 0x200;
constexpr DWORD FALL_FLAG_FALLEN_RANGER = 0x400;
// Reputation in tenths below which each class falls.
constexpr LONG FALL_PALADIN_REPUTATION = 70;
constexpr LONG FALL_RANGER_REPUTATION = 70;
constexpr BYTE FALL_CLASS_PALADIN = 6;
constexpr BYTE FALL_CLASS_RANGER = 12;
// The argument that asks for the creature's own reputation (statistic 48).
constexpr WORD FALL_OWN_REPUTATION = 0xFFFF;
constexpr SHORT FALL_STAT_REPUTATION = 48;
// The notices of a fall.
constexpr WORD FALL_FEEDBACK = 16;
constexpr STRREF FALL_TEXT_PALADIN = 19620;
constexpr STRREF FALL_TEXT_RANGER = 19621;
// Bit of an ITM's flags: the item cannot be put away.
constexpr DWORD FALL_ITEM_CURSED = 0x10;

} // namespace

void CGameSprite::CheckForFall(WORD nReputation)
{
    // A creature outside a game (the character viewer's, a tool's) has no party reputation and
    // no rule tables to fall by: it is left alone. Every rebuild asks.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    const DWORD dwFlags = m_baseStats.m_flags;
    if ((dwFlags & FALL_FLAG_CAN_FALL) == 0 || (dwFlags & (FALL_FLAG_FALLEN_PALADIN | FALL_FLAG_FALLEN_RANGER)) != 0) {
        return;
    }
    const LONG nValue = nReputation == FALL_OWN_REPUTATION ? GetActiveStats()->GetAtOffset(FALL_STAT_REPUTATION)
                                                           : static_cast<LONG>(nReputation);
    DWORD dwFallen = 0;
    STRREF strText = -1;
    switch (m_typeAI.GetClass()) {
    case FALL_CLASS_PALADIN:
        if (nValue < FALL_PALADIN_REPUTATION) {
            dwFallen = FALL_FLAG_FALLEN_PALADIN;
            strText = FALL_TEXT_PALADIN;
        }
        break;
    case FALL_CLASS_RANGER:
        if (nValue < FALL_RANGER_REPUTATION) {
            dwFallen = FALL_FLAG_FALLEN_RANGER;
            strText = FALL_TEXT_RANGER;
        }
        break;
    default:
        break;
    }
    if (dwFallen == 0) {
        return;
    }
    // Every class ability goes and comes back from the fallen tables.
    CDerivedStats noLevels;
    noLevels = m_derivedStats;
    noLevels.m_nLevel1 = 0;
    noLevels.m_nLevel2 = 0;
    noLevels.m_nLevel3 = 0;
    RemoveLevelAbilities(noLevels);
    m_baseStats.m_flags |= dwFallen;
    AddLevelAbilities(noLevels, TRUE);
    FeedBack(FALL_FEEDBACK, 0, 0, 0, 0, strText, CString());
    m_bRefreshStats = TRUE;

    // The saving throws of the fallen class.
    CRuleTables& rules = pGame->GetRuleTables();
    CDerivedStats* pStats = GetActiveStats();
    // The rule tables take the constitution and read the race from the object type.
    const BYTE nCon = static_cast<BYTE>(pStats->GetAtOffset(41));
    m_baseStats.m_saveVsDeath = static_cast<BYTE>(rules.GetSavingThrow(m_typeAIPersistent, *pStats, nCon, "DEATH"));
    m_baseStats.m_saveVsWands = static_cast<BYTE>(rules.GetSavingThrow(m_typeAIPersistent, *pStats, nCon, "WANDS"));
    m_baseStats.m_saveVsPoly = static_cast<BYTE>(rules.GetSavingThrow(m_typeAIPersistent, *pStats, nCon, "POLY"));
    m_baseStats.m_saveVsBreath
        = static_cast<BYTE>(rules.GetSavingThrow(m_typeAIPersistent, *pStats, nCon, "BREATH"));
    m_baseStats.m_saveVsSpell = static_cast<BYTE>(rules.GetSavingThrow(m_typeAIPersistent, *pStats, nCon, "SPELL"));
    m_bRefreshStats = TRUE;
    UpdateEffectsAndStats();

    if (pGame->GetCharacterPortraitNum(m_id) != -1) {
        CTavrelEngine* pEngine = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
        if (pEngine != nullptr) {
            pEngine->SelectCharacterById(m_id);
        }
        if (g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen()) {
            for (INT nSlot = 0; nSlot < COmnGame::MAX_CHARACTERS; nSlot++) {
                if (pGame->GetCharacterSlot(nSlot) == m_id) {
                    g_pTavrelTessel->GetTavrelMessage()->UpdateCharacterSlots(FALSE, static_cast<SHORT>(nSlot), FALSE);
                }
            }
        }
    }
}

BOOL CGameSprite::CanSwitchWeapon()
{
    const BYTE nSlot = m_equipment.m_selectedWeapon;
    CItem* pItem = nSlot < CGameSpriteEquipment::NUM_SLOTS ? m_equipment.m_items[nSlot] : nullptr;
    // An empty wielded slot (the fist's slot emptied) holds nothing that could stick.
    if (pItem == nullptr) {
        return TRUE;
    }
    if ((pItem->GetFlagsFile() & FALL_ITEM_CURSED) != 0) {
        pItem->SetFlags(pItem->GetFlags() | CItem::FLAG_IDENTIFIED);
        return FALSE;
    }
    return TRUE;
}
