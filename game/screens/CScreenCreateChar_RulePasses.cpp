// CScreenCreateChar: the rule passes that compute the new creature's derived values from the
// choices the popups recorded (levels, hit points, THAC0, saves, spell slots, colours, animation,
// sound texts, class abilities, gold). The callers hold exclusive access to the creature.
#include "CScreenCreateChar.h"

#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "STR_RES.h"
#include "TsAssert.h"

namespace {

// ApplySoundSet picks between these two by m_nCharacterSlot: slot 0 takes this one, every other
// slot the next.
constexpr STRREF BIOGRAPHY_FIRST_CHARACTER = 33347;
constexpr STRREF BIOGRAPHY_OTHER_CHARACTER = 15882;
// Index of the biography in m_soundSet. ApplySoundSet leaves it out of its table loop, because
// this entry can hold a text of the character's own.
constexpr INT SOUND_ENTRY_BIOGRAPHY = 74;
// The multiplayer importing option's bit that keeps a character's items.
constexpr BYTE IMPORT_ITEMS = 4;

// NULL as long as g_pTavrelTessel is NULL. The passes that need the rule tables then return before
// they have changed anything in the creature.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

CTlkTable* TlkTable()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetTlkTable() : NULL;
}

// The passes call this after writing base values and before reading m_derivedStats, so that what
// they read reflects what they wrote.
void RefreshStats(CGameSprite* pSprite)
{
    pSprite->m_bRefreshStats = 1;
    pSprite->UpdateEffectsAndStats();
}

// A copy of the creature's derived statistics with the three class levels at 0.
CDerivedStats ZeroLevelStats(CGameSprite* pSprite)
{
    CDerivedStats stats;
    stats = pSprite->m_derivedStats;
    stats.m_nLevel1 = 0;
    stats.m_nLevel2 = 0;
    stats.m_nLevel3 = 0;
    return stats;
}

// Class, race and gender each use different bits of the animation number (0x0F00, 0x000F and
// 0x0010), so ApplyClass can join them with OR. An unlisted class asserts and then counts like
// class 3.
WORD AnimationClassPart(BYTE nClass)
{
    switch (nClass) {
    case 1:
    case 19:
        return 0x200;
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
        return 0x100;
    case 3:
    case 5:
    case 11:
    case 14:
    case 15:
        return 0;
    case 4:
    case 13:
        return 0x300;
    case 20:
        return 0x500;
    default:
        TESSEL_ASSERT(FALSE);
        return 0;
    }
}

// The results run from 0 to 5 and so stay below the gender bit 0x10. Races 2, 3 and 153 share one
// value; an unlisted race asserts and then counts like race 1.
WORD AnimationRacePart(BYTE nRace)
{
    switch (nRace) {
    case 1:
        return 0;
    case 2:
    case 3:
    case 153:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    case 6:
        return 4;
    case 7:
        return 5;
    default:
        TESSEL_ASSERT(FALSE);
        return 0;
    }
}

WORD AnimationGenderPart(BYTE nGender)
{
    switch (nGender) {
    case 1:
        return 0;
    case 2:
        return 0x10;
    default:
        TESSEL_ASSERT(FALSE);
        return 0;
    }
}

} // namespace

// Writes the starting values into the base statistics and drops the previous biography. The
// refresh at the end brings the derived statistics in line with them.
void CScreenCreateChar::InitNewCharacter(CGameSprite* pSprite)
{
    CCreatureFileHeader& header = pSprite->m_baseStats;
    header.m_flags = 0x800;
    header.m_xp = 0;
    header.m_armorClass = 10;
    header.m_numberOfAttacks = 1;
    header.m_tracking = 0;
    header.m_morale = 10;
    header.m_moraleBreak = 0;
    header.m_value242 = 1;
    pSprite->m_dialog = CResRef("MULTIG");
    header.m_reputation = 100;
    // A reference, because the old number is first needed as the key into the override table and
    // the same entry is then overwritten.
    STRREF& biography = header.m_soundSet[SOUND_ENTRY_BIOGRAPHY];
    if (CTlkTable* pTlk = TlkTable()) {
        STR_RES str;
        // Must run before the entry becomes -1: after that the key is lost and the old text would
        // stay in the table. A number without an override text leaves the table as it is.
        if (pTlk->m_cOverride.Fetch(biography, str)) {
            pTlk->m_cOverride.Remove(biography);
        }
    }
    // -1 stands for no biography yet; ApplySoundSet replaces it with the standard text.
    biography = static_cast<STRREF>(-1);
    RefreshStats(pSprite);
}

// The order of the steps matters: the levels come first, the values computed from them follow the
// refresh, and the animation comes last because it takes the colours written just before.
void CScreenCreateChar::ApplyClass(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    CCreatureFileHeader& header = pSprite->m_baseStats;
    // A copy, so class, race and gender stay the same through the refresh below, while derived is
    // a reference and shows the refreshed values.
    const CAIObjectType type(pSprite->m_typeAI);
    CDerivedStats& derived = pSprite->m_derivedStats;

    // 1. Class levels from scratch (a class change keeps its earlier class's level).
    if (m_nDualClass != 0) {
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        derived.SetClassLevel(type.GetClass(), nFirst, 0);
    } else {
        derived.m_nLevel1 = 0;
        derived.m_nLevel2 = 0;
        derived.m_nLevel3 = 0;
    }
    // 2. As far as the experience reaches.
    rules.UpdateClassLevels(type, derived);
    // The levels go into the base values before RefreshStats, so that the refresh works from the
    // new levels and not from those of an earlier choice.
    header.m_level1 = static_cast<BYTE>(derived.m_nLevel1);
    header.m_level2 = static_cast<BYTE>(derived.m_nLevel2);
    header.m_level3 = static_cast<BYTE>(derived.m_nLevel3);

    // 3. The values the levels give.
    RefreshStats(pSprite);
    header.m_thac0 = static_cast<CHAR>(rules.GetTHAC0(type, derived));
    // This value and the next are written into the derived statistics themselves, so they have to
    // follow the refresh that updates that block.
    derived.m_nStat56 = static_cast<SHORT>(rules.GetBackstabMultiplier(type, derived, pSprite->GetKit()));
    derived.m_nStat57 = static_cast<SHORT>(rules.GetLayOnHandsAmount(type, derived));
    header.m_lore = rules.GetLore(type, derived);

    // 4. Default colours.
    static const BYTE DEFAULT_COLORS[CCreatureFileHeader::COLOR_COUNT] = { 30, 54, 52, 12, 23, 30, 0 };
    for (int n = 0; n < CCreatureFileHeader::COLOR_COUNT; n++) {
        header.m_colors[n] = DEFAULT_COLORS[n];
    }

    // 5 and 6. The animation of class, race and gender.
    const WORD nAnimation = static_cast<WORD>(0x6000 | AnimationClassPart(type.GetClass())
        | AnimationRacePart(type.GetRace()) | AnimationGenderPart(type.GetGender()));
    // The old animation is detached before the new one is created. Example of the number: class 4,
    // race 2 and gender 2 give 0x6000 | 0x300 | 1 | 0x10 = 0x6311.
    pSprite->SetAnimation(NULL);
    pSprite->SetAnimation(CAnimationBase::Create(nAnimation, header.m_colors, 0));
    header.m_animationType = nAnimation;
}

// Needs the levels that ApplyClass has set: hit points, saving throws and spell slots are all
// looked up from the derived statistics.
void CScreenCreateChar::ApplyAbilities(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    CCreatureFileHeader& header = pSprite->m_baseStats;

    // The extra strength value counts only beside a strength of exactly 18. If the player goes
    // from 18 back to 17, the leftover is cleared here, before the refresh can use it.
    if (header.m_STRBase != 18) {
        header.m_STRExtraBase = 0;
    }
    RefreshStats(pSprite);

    const CAIObjectType type(pSprite->m_typeAI);
    CDerivedStats& derived = pSprite->m_derivedStats;
    // The hit points are the gain between two sets of statistics that differ only in their levels,
    // so starting from level 0 covers every level the creature has.
    CDerivedStats zero = ZeroLevelStats(pSprite);
    const SHORT nMaxHP = static_cast<SHORT>(rules.GetHitPointsGained(type, zero, derived, header.m_CONBase));
    header.m_maxHitPoints = nMaxHP;
    header.m_hitPoints = nMaxHP;
    pSprite->m_nConHPBonus = 0;

    static const char* const SAVE_LABELS[5] = { "DEATH", "WANDS", "POLY", "BREATH", "SPELL" };
    // Paired with SAVE_LABELS by index, so both arrays must keep the same order.
    BYTE* aSaves[5] = { &header.m_saveVsDeath, &header.m_saveVsWands, &header.m_saveVsPoly,
        &header.m_saveVsBreath, &header.m_saveVsSpell };
    for (int n = 0; n < 5; n++) {
        *aSaves[n] = static_cast<BYTE>(
            rules.GetSavingThrow(type, derived, header.m_CONBase, CString(SAVE_LABELS[n])));
    }

    pSprite->ClearSpellsInnate();
    const DWORD nKit = pSprite->GetKit();
    // The tables count spell levels from 1, the memorisation records from 0.
    for (INT nLevel = 1; nLevel <= 9; nLevel++) {
        const WORD nSlots = static_cast<WORD>(rules.GetMaxMageSpells(type, derived, nKit, nLevel));
        // Every level is written, even with 0 slots, so counts from an earlier class choice do not
        // survive. Table level 1 fills record 0 and level 9 fills record 8.
        pSprite->SetMemorizationMage(nLevel - 1, nSlots);
    }
    for (INT nLevel = 1; nLevel <= 7; nLevel++) {
        // Needed only as the call's output argument; the value is not used here.
        INT nWisdomBonus = 0;
        const WORD nSlots = static_cast<WORD>(rules.GetMaxPriestSpells(type, derived, nLevel, &nWisdomBonus));
        pSprite->SetMemorizationPriest(nLevel - 1, nSlots);
    }
    RefreshStats(pSprite);
}

void CScreenCreateChar::FinishSkills(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    // g_pTavrelTessel needs no test of its own, since Game() would have returned NULL without it.
    // Outside a session the equipment stays, whatever the option says.
    if (g_pTavrelTessel->cNetwork.GetSessionOpen()
        && (pGame->GetMultiplayerSettings().GetImportingOption() & IMPORT_ITEMS) == 0) {
        StripEquipment(pSprite);
    }
    // Has to follow StripEquipment, which sets the gold to 0.
    pSprite->m_baseStats.m_gold = static_cast<DWORD>(pGame->GetRuleTables().GetStartingGold(pSprite));
    RefreshStats(pSprite);
    if (m_nCharacterSlot == 0) {
        pSprite->UpdateSpecialAbilities(0);
    }
    // Abilities are first removed and then added from level 0 up, so running this pass again does
    // not pile them up.
    CDerivedStats zero = ZeroLevelStats(pSprite);
    pSprite->RemoveLevelAbilities(zero);
    // In a class change the abilities are added only once m_bAbilitiesGranted is set; until then
    // this pass only removes them.
    if (m_nDualClass == 0 || m_bAbilitiesGranted != 0) {
        pSprite->AddLevelAbilities(zero, TRUE);
    }
}

void CScreenCreateChar::ApplySoundSet(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    CCreatureFileHeader& header = pSprite->m_baseStats;
    const BYTE nGender = pSprite->m_typeAI.GetGender();
    for (INT n = 0; n < CCreatureFileHeader::SOUND_SET_COUNT; n++) {
        if (n != SOUND_ENTRY_BIOGRAPHY) {
            header.m_soundSet[n]
                = static_cast<STRREF>(pGame->GetRuleTables().GetCharSoundValue(0, n, nGender));
        }
    }

    STRREF& biography = header.m_soundSet[SOUND_ENTRY_BIOGRAPHY];
    // Each slot has a number of its own: slot 3 uses BIOGRAPHY_STRREF_BASE + 3.
    const STRREF own = BIOGRAPHY_STRREF_BASE + static_cast<STRREF>(m_nCharacterSlot);
    const STRREF standard = m_nCharacterSlot == 0 ? BIOGRAPHY_FIRST_CHARACTER : BIOGRAPHY_OTHER_CHARACTER;
    // This test comes first so that a repeated call changes nothing; without it the standard text
    // would be copied into the override table as if the player had written it.
    if (biography == own || biography == standard) {
        // Already the character's own or the standard text.
    } else if (biography == static_cast<STRREF>(-1)) {
        biography = standard;
    } else {
        if (CTlkTable* pTlk = TlkTable()) {
            STR_RES str;
            // The text is read through the old number and stored under the slot's own, so this
            // must happen before the entry is changed.
            str.szText = FetchString(biography);
            pTlk->m_cOverride.Add(own, str);
        }
        biography = own;
    }
    pSprite->CacheSoundSetTexts();
}

// Selection and unequipping run while the items still exist; only then are they deleted.
void CScreenCreateChar::StripEquipment(CGameSprite* pSprite)
{
    pSprite->m_baseStats.m_gold = 0;
    // Slot 10 is selected here and is the one slot the loop below keeps, so the selection does not
    // end up on a deleted item.
    pSprite->SelectWeaponAbility(10, 0, FALSE, TRUE);
    pSprite->UnequipAll(FALSE);
    for (INT nSlot = 0; nSlot < CGameSprite::SLOT_COUNT; nSlot++) {
        if (nSlot == 10) {
            continue;
        }
        delete pSprite->m_equipment.m_items[nSlot];
        // Cleared so that no pointer to the deleted item remains. Slots that are already empty are
        // harmless, as deleting NULL does nothing.
        pSprite->m_equipment.m_items[nSlot] = NULL;
    }
}
