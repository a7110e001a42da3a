// Fuzzes the combat rolls and the spell releases with item and spell abilities and creature
// statistics from the input.
//
// Layout: 56 bytes of the weapon's ability record and two 48-byte feature blocks (written into
// an item file "ZZFUZWPN" of the input's item type and usability), then the values of the
// attacker's and the target's statistics (two bytes each, in the order of FuzzStats below), the
// state words (four bytes each), the ability index, the critical and off-hand flags, the target's
// facing and the attack direction; then the spell: its type (two bytes) and flags (four), two
// 40-byte ability records and two 48-byte feature blocks (written into a spell file "ZZFUZSPL"
// whose abilities have one block each), the spell mode byte, the casting counter byte and a point
// (two words); then a run of attack-table phases (one byte each) for the swing; then the casting
// services' bytes (FuzzCastingServices), then the charge settlement's bytes (FuzzChargeSettlement).
// Bytes past the input's end read 0.
//
// Two creatures of a family that draws nothing stand in an area of their own (not in its lists);
// the attacker rolls damage, rolls to hit, fires the spell at once (at the target, at itself or
// at the point, with or without the range test), casts it through the casting action (at the
// target or at the point, memorised or not: a start, the casting counter set from the input, then
// the passes up to the release) and then swings once per phase byte (at most 32). Checked on
// every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), and every damage amount lies in 0..32,767.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: a 1d8+2 sword
// swung through a whole round, a 255d255 backstab, a ranged ability, and a damage spell cast at
// the target and at a point.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "C2DArray.h"
#include "CAnimationBase.h"
#include "CCreWriter.h"
#include "CDeferredFeedback.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CItemEffectWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

namespace {

constexpr size_t ABILITY_BYTES = 56;
constexpr size_t BLOCK_BYTES = 48;
constexpr int MAX_PHASES = 32;
constexpr size_t SPELL_ABILITIES = 2;
constexpr size_t SPELL_ABILITY_BYTES = CSplWriter::ABILITY_SIZE;
constexpr size_t SPELL_BYTES = SPELL_ABILITIES * (SPELL_ABILITY_BYTES + BLOCK_BYTES);
// The casting action's passes after the start (a release comes within a few).
constexpr int MAX_CAST_PASSES = 8;

// The attack tables answer the phase the input gives.
class CFuzzCombatAnimation : public CAnimationBase {
public:
    BYTE GetRandomBaseValue(BYTE /*image*/, BYTE /*row*/, BYTE /*column*/) override { return m_nPhase; }
    BYTE GetSize() override { return m_nSize; }
    BYTE m_nPhase = 0;
    BYTE m_nSize = 3;
};

std::vector<BYTE> FuzzItem(WORD nType, DWORD nUsability, const BYTE* pAbility, const BYTE* pBlocks)
{
    SItmFile item;
    item.nItemType = nType;
    item.nUsability = nUsability;
    SItmAbility ability;
    ItemEffectBytes block {};
    ability.aEffects = { block, block };
    item.aAbilities.push_back(ability);
    CWriteStream out;
    std::string sError;
    FuzzCheck(CItmWriter::Write(item, out, sError));
    std::vector<BYTE> a(out.Data(), out.Data() + out.Size());
    // The ability record follows the header; its two blocks end the file.
    std::memcpy(a.data() + CItmWriter::HEADER_SIZE, pAbility, ABILITY_BYTES);
    std::memcpy(a.data() + a.size() - 2 * BLOCK_BYTES, pBlocks, 2 * BLOCK_BYTES);
    return a;
}

// A spell file of the type and flags whose two ability records and feature blocks are the input's.
std::vector<BYTE> FuzzSpell(WORD nType, DWORD nFlags, const BYTE* pAbilities, const BYTE* pBlocks)
{
    SSplFile spell;
    spell.nSpellType = nType;
    spell.nFlags = nFlags;
    ItemEffectBytes block {};
    for (size_t i = 0; i < SPELL_ABILITIES; i++) {
        SSplAbility ability;
        ability.aEffects = { block };
        spell.aAbilities.push_back(ability);
    }
    std::vector<BYTE> a;
    std::string sError;
    FuzzCheck(CSplWriter::Build(spell, a, sError));
    // The ability records follow the header; their blocks end the file.
    std::memcpy(a.data() + CSplWriter::HEADER_SIZE, pAbilities, SPELL_ABILITIES * SPELL_ABILITY_BYTES);
    std::memcpy(a.data() + a.size() - SPELL_ABILITIES * BLOCK_BYTES, pBlocks, SPELL_ABILITIES * BLOCK_BYTES);
    return a;
}

// The item of the charge settlement: its type, stack amount, replacement and one ability record
// from the input (its feature-block fields point wherever the input says).
std::vector<BYTE> FuzzChargeItem(WORD nType, WORD nStack, const char* szReplacement, const BYTE* pAbility)
{
    SItmFile item;
    item.nItemType = nType;
    item.nFlags = 0x4;
    item.nMaxStackAmount = nStack;
    item.sReplacementItem = szReplacement;
    item.aAbilities.push_back(SItmAbility());
    CWriteStream out;
    std::string sError;
    FuzzCheck(CItmWriter::Write(item, out, sError));
    std::vector<BYTE> a(out.Data(), out.Data() + out.Size());
    std::memcpy(a.data() + CItmWriter::HEADER_SIZE, pAbility, ABILITY_BYTES);
    return a;
}

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        const BYTE zeros[ABILITY_BYTES + 2 * BLOCK_BYTES + SPELL_BYTES] = {};
        s_pSet = new CFuzzRuleSet({ "STRMOD", "STRMODEX", "DEXMOD" }, {},
            { { "ZZFUZWPN.ITM", FuzzItem(20, 0, zeros, zeros + ABILITY_BYTES) },
                { "ZZFUZSPL.SPL", FuzzSpell(1, 0, zeros, zeros + SPELL_ABILITIES * SPELL_ABILITY_BYTES) },
                { "ZZFUZCHG.ITM", FuzzChargeItem(0, 1, "", zeros) } });
        g_pTavrelTessel->m_pObjectGame = new COmnGame();
    }
    return *s_pSet;
}

struct SFight {
    CGameArea* pArea = nullptr;
    CGameSprite* pAttacker = nullptr;
    CGameSprite* pTarget = nullptr;
};

CGameSprite* FuzzCreature(CGameArea* pArea, const CPoint& pos)
{
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x7F01;
    cre.nHitPoints = 10;
    cre.nMaxHitPoints = 10;
    cre.nEnemyAlly = 128;
    std::vector<BYTE> a;
    std::string sError;
    FuzzCheck(CCreWriter::WriteToBuffer(cre, a, sError));
    auto* p = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
    FuzzCheck(p->IsValid() != FALSE);
    p->SetAnimation(new CFuzzCombatAnimation());
    p->m_pArea = pArea;
    p->m_pos = pos;
    return p;
}

SFight& Fight()
{
    static SFight* s_pFight = nullptr;
    if (s_pFight == nullptr) {
        Set();
        s_pFight = new SFight();
        s_pFight->pArea = new CGameArea(0);
        s_pFight->pArea->m_pGame = g_pTavrelTessel->m_pObjectGame;
        std::vector<BYTE> aCells(40 * 40, 1);
        FuzzCheck(s_pFight->pArea->m_search.InitFromValues(s_pFight->pArea, aCells.data(), 40, 40, 4));
        s_pFight->pAttacker = FuzzCreature(s_pFight->pArea, CPoint(100, 100));
        s_pFight->pTarget = FuzzCreature(s_pFight->pArea, CPoint(116, 100));
    }
    return *s_pFight;
}

class CFuzzReader {
public:
    CFuzzReader(const uint8_t* p, size_t n)
        : m_p(p)
        , m_n(n)
    {
    }
    BYTE Byte() { return m_i < m_n ? m_p[m_i++] : 0; }
    WORD Word()
    {
        const WORD lo = Byte();
        return static_cast<WORD>(lo | (Byte() << 8));
    }
    DWORD Dword()
    {
        const DWORD lo = Word();
        return lo | static_cast<DWORD>(Word()) << 16;
    }
    // n bytes (zeros past the end).
    std::vector<BYTE> Bytes(size_t n)
    {
        std::vector<BYTE> a(n, 0);
        for (size_t i = 0; i < n; i++) {
            a[i] = Byte();
        }
        return a;
    }
    BOOL AtEnd() const { return m_i >= m_n; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_i = 0;
};

// The statistics the rolls read, filled from the input.
void FuzzStats(CDerivedStats& s, CFuzzReader& r)
{
    s.m_nTHAC0 = static_cast<SHORT>(r.Word());
    s.m_nArmorClass = static_cast<SHORT>(r.Word());
    s.m_nACModifier1 = static_cast<SHORT>(r.Word());
    s.m_nACModifier3 = static_cast<SHORT>(r.Word());
    s.m_nNumberOfAttacks = static_cast<SHORT>(r.Word());
    s.m_nLuck = static_cast<SHORT>(r.Word());
    s.m_nSTR = static_cast<SHORT>(r.Word());
    s.m_nSTRExtra = static_cast<SHORT>(r.Word());
    s.m_nDEX = static_cast<SHORT>(r.Word());
    s.m_nHatedRace = static_cast<SHORT>(r.Word());
    s.m_nStat50 = static_cast<SHORT>(r.Word());
    s.m_nStat56 = static_cast<SHORT>(r.Word());
    s.m_nStat78 = static_cast<SHORT>(r.Word());
    s.m_nStat84 = static_cast<SHORT>(r.Word());
    s.m_nStat86 = static_cast<SHORT>(r.Word());
    s.m_nStat145 = static_cast<LONG>(r.Dword());
    s.m_nStat146 = static_cast<LONG>(r.Dword());
    s.m_nStat151 = static_cast<SHORT>(r.Word());
    s.m_nStat192 = r.Byte();
    s.m_nResistSlashing = static_cast<SHORT>(r.Word());
    s.m_nResistCrushing = static_cast<SHORT>(r.Word());
    s.m_nResistPiercing = static_cast<SHORT>(r.Word());
    s.m_generalState = r.Dword() & ~0x800u;
}

void FuzzCheckDamage(CGameEffect* p)
{
    if (p != nullptr) {
        FuzzCheck(p->m_param1 >= 0 && p->m_param1 <= 32767);
        delete p;
    }
}

// The caster level, the range test, the casting chant, glow and effects, the completion sound and
// the wild surge on the input's spell. Input: a flags byte (bit 0 a wild mage, bit 1 the surge at
// the target, bit 2 wild magic in the level), the round's roll, the mage level, statistics 153 and
// 154 (four bytes each), the casting graphics (two bytes), the number of casting blocks (the
// spell's blocks read as casting blocks, 0 to 2), a completion sound (8 bytes), the ability index,
// and a "LVLModWM" text (a length byte, then that many bytes). The level lies in 1 .. 32,767 and
// the surge answers -1.
void FuzzCastingServices(SFight& f, CFuzzReader& r, std::vector<BYTE> aSpell)
{
    CGameSprite& a = *f.pAttacker;
    const BYTE nFlags = r.Byte();
    a.m_nRoll20A = r.Byte();
    a.m_typeAI.m_class = 1;
    a.m_derivedStats.m_nLevel1 = r.Byte();
    a.m_baseStats.SetKit((nFlags & 0x1) != 0 ? 0x80000000u : 0);
    const LONG nStat153 = static_cast<LONG>(r.Dword());
    a.m_derivedStats.m_nStat153 = nStat153;
    a.m_derivedStats.m_nStat154 = static_cast<LONG>(r.Dword());
    const WORD nGraphics = r.Word();
    aSpell[0x22] = static_cast<BYTE>(nGraphics);
    aSpell[0x23] = static_cast<BYTE>(nGraphics >> 8);
    aSpell[0x70] = static_cast<BYTE>(r.Byte() % (SPELL_ABILITIES + 1));
    aSpell[0x71] = 0;
    const std::vector<BYTE> aSound = r.Bytes(8);
    std::memcpy(aSpell.data() + 0x10, aSound.data(), aSound.size());
    Set().WriteFile("ZZFUZSPL.SPL", aSpell.data(), aSpell.size());
    const INT nAbility = r.Byte() % (SPELL_ABILITIES + 1);
    const std::vector<BYTE> aTable = r.Bytes(r.Byte());
    C2DArray& table = g_pTavrelTessel->m_pObjectGame->GetRuleTables().m_tLVLModWM;
    table.Parse(aTable.empty() ? "" : reinterpret_cast<const char*>(aTable.data()),
        static_cast<int>(aTable.size()), FALSE);

    CSpell spell(CResRef("ZZFUZSPL"));
    const SHORT nLevel = a.GetCasterLevel(&spell, (nFlags & 0x4) != 0);
    FuzzCheck(nLevel >= 1 && nLevel <= 32767);
    a.IsSpellTargetInRange(&spell, f.pTarget->m_pos);
    a.ApplyCastingEffects(&spell, nAbility, f.pTarget->m_pos);
    a.PlaySpellCompletionSound(&spell, nAbility);
    FuzzCheck(
        a.WildSurge(&spell, (nFlags & 0x2) != 0 ? f.pTarget : nullptr, f.pTarget->m_pos, nStat153) == -1);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    table.Parse("", 0, FALSE);
    a.m_baseStats.SetKit(0);
    a.m_derivedStats.m_nStat153 = 0;
    a.m_derivedStats.m_nStat154 = 0;
}

// The settlement of a spent charge (UseItemCharge) on an item whose ability record, type, stack
// amount and replacement come from the input: 56 bytes of the record, the type (two bytes), the
// stack amount (two), the use count (two), the ability (one, signed), the slot byte (signed) and a
// flags byte: bits 0-1 the slot (quiver 11, weapon 37, pack 15, or the slot byte as it stands),
// bit 2 the item wielded first, bit 3 a second stack in quiver slot 12, bits 4-5 the replacement
// (none, itself, the weapon item, a name that does not exist). Checked: an unspent item stays in
// its slot, and no item is left in two slots.
void FuzzChargeSettlement(CGameSprite& a, CFuzzReader& r)
{
    const std::vector<BYTE> aAbility = r.Bytes(ABILITY_BYTES);
    const WORD nType = r.Word();
    const WORD nStack = r.Word();
    const WORD nCount = r.Word();
    const SHORT nAbility = static_cast<SHORT>(static_cast<signed char>(r.Byte()));
    const SHORT nRawSlot = static_cast<SHORT>(static_cast<signed char>(r.Byte()));
    const BYTE nFlags = r.Byte();
    const char* const aReplacements[] = { "", "ZZFUZCHG", "ZZFUZWPN", "ZZNOSUCH" };
    const std::vector<BYTE> aItem = FuzzChargeItem(nType, nStack, aReplacements[(nFlags >> 4) & 0x3], aAbility.data());
    Set().WriteFile("ZZFUZCHG.ITM", aItem.data(), aItem.size());

    const SHORT aSlots[] = { 11, 37, 15, nRawSlot };
    const SHORT nSlot = aSlots[nFlags & 0x3];
    const SHORT nHome = nSlot >= 0 && nSlot < CGameSprite::SLOT_COUNT ? nSlot : 15;
    auto put = [&a](SHORT n, WORD nUses) {
        delete a.m_equipment.m_items[n];
        a.m_equipment.m_items[n] = new CItem(CResRef("ZZFUZCHG"), nUses, nUses, nUses, 0, 0);
    };
    put(nHome, nCount);
    if ((nFlags & 0x8) != 0 && nHome != 12) {
        put(12, 5);
    }
    if ((nFlags & 0x4) != 0) {
        a.SelectWeaponAbility(static_cast<BYTE>(nHome), static_cast<BYTE>(nAbility & 0x3), FALSE, TRUE);
    }
    CItem* pBefore = a.m_equipment.m_items[nHome];
    const BOOL bSpent = a.UseItemCharge(nSlot, nAbility);
    if (!bSpent) {
        FuzzCheck(a.m_equipment.m_items[nHome] == pBefore);
    }
    for (INT i = 0; i < CGameSprite::SLOT_COUNT; i++) {
        for (INT j = i + 1; j < CGameSprite::SLOT_COUNT; j++) {
            FuzzCheck(a.m_equipment.m_items[i] == nullptr || a.m_equipment.m_items[i] != a.m_equipment.m_items[j]);
        }
    }
    // Back to the fist, the settlement's items gone.
    a.SelectWeaponAbility(CGameSprite::SLOT_FIST, 0, FALSE, TRUE);
    for (SHORT n : { SHORT(11), SHORT(12), SHORT(15), SHORT(37), nHome }) {
        delete a.m_equipment.m_items[n];
        a.m_equipment.m_items[n] = nullptr;
    }
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pppArgv)
{
    Set();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pppArgv);
    if (sCorpus.empty()) {
        return 0;
    }
    // The spell part: none, or a damage spell of two abilities (levels 1 and 5, casting time 1,
    // range without limit) in the mode.
    auto spell = [](BOOL bDamage, BYTE nMode) {
        std::vector<BYTE> a(2 + 4 + SPELL_BYTES + 2 + 4, 0);
        if (!bDamage) {
            return a;
        }
        a[0] = 1; // a mage spell
        for (size_t i = 0; i < SPELL_ABILITIES; i++) {
            BYTE* p = a.data() + 6 + i * SPELL_ABILITY_BYTES;
            p[0x0C] = 1; // target type
            p[0x0E] = 0xFF; // range
            p[0x0F] = 0xFF;
            p[0x10] = static_cast<BYTE>(1 + 4 * i); // minimum caster level
            p[0x12] = 1; // casting speed
            p[0x1E] = 1; // one block
            p[0x20] = static_cast<BYTE>(i); // from block i
            p[0x26] = 1; // projectile
            CItemEffectWriter::SItemEffect e;
            e.effectId = 12;
            e.target = 2;
            e.param1 = 5;
            e.timing = 1;
            CItemEffectWriter::WriteTo(e, a.data() + 6 + SPELL_ABILITIES * SPELL_ABILITY_BYTES + i * BLOCK_BYTES);
        }
        a[6 + SPELL_BYTES] = nMode;
        a[6 + SPELL_BYTES + 1] = 30; // casting counter
        a[6 + SPELL_BYTES + 2] = 120; // point
        a[6 + SPELL_BYTES + 4] = 90;
        return a;
    };
    std::vector<BYTE> aSpell = spell(FALSE, 0);
    auto seed = [&aSpell](BYTE nType, BYTE nCount, BYTE nSize, BYTE nBonus, BYTE nAttacks, WORD nMultiplier,
                    DWORD dwState) {
        std::vector<BYTE> a(ABILITY_BYTES + 2 * BLOCK_BYTES + 4, 0);
        a[0x00] = nType;
        a[0x0E] = 1;
        a[0x16] = nSize;
        a[0x18] = nCount;
        a[0x1A] = nBonus;
        a[0x1C] = 3;
        auto word = [&a](WORD w) {
            a.push_back(static_cast<BYTE>(w));
            a.push_back(static_cast<BYTE>(w >> 8));
        };
        for (int who = 0; who < 2; who++) {
            word(20); // THAC0
            word(5); // AC
            word(0);
            word(0);
            word(nAttacks);
            for (int i = 0; i < 6; i++) {
                word(0);
            }
            word(nMultiplier);
            for (int i = 0; i < 3; i++) {
                word(0);
            }
            for (int i = 0; i < 4; i++) {
                word(0);
            }
            word(0);
            a.push_back(0);
            for (int i = 0; i < 3; i++) {
                word(0);
            }
            word(static_cast<WORD>(dwState));
            word(static_cast<WORD>(dwState >> 16));
        }
        a.insert(a.end(), { 0, 1, 0, 7, 7 });
        a.insert(a.end(), aSpell.begin(), aSpell.end());
        for (BYTE phase : { 1, 10, 6, 7, 9, 8, 15 }) {
            a.push_back(phase);
        }
        return a;
    };
    WriteFuzzSeed(sCorpus, "sword", seed(1, 1, 8, 2, 2, 0, 0));
    WriteFuzzSeed(sCorpus, "huge-backstab", seed(1, 255, 255, 0, 1, 7, 0x10));
    WriteFuzzSeed(sCorpus, "ranged", seed(2, 1, 6, 0, 7, 0, 0));
    aSpell = spell(TRUE, 0x00);
    WriteFuzzSeed(sCorpus, "spell-at-target", seed(1, 1, 8, 2, 1, 0, 0));
    aSpell = spell(TRUE, 0x1E);
    WriteFuzzSeed(sCorpus, "spell-at-point", seed(1, 1, 8, 2, 1, 0, 0));
    // The charge settlement after a whole run of phases: a wielded stack of arrows spent (mode 1,
    // a second stack in the quiver) and a use-up item turning into the weapon item (mode 2).
    aSpell = spell(FALSE, 0);
    auto charge = [&seed](BYTE nMode, WORD nStack, BYTE nFlags) {
        std::vector<BYTE> a = seed(1, 1, 8, 2, 2, 0, 0);
        a.resize(a.size() + MAX_PHASES - 7, 1);
        std::vector<BYTE> ability(ABILITY_BYTES, 0);
        ability[0x00] = 2; // ranged
        ability[0x02] = 1;
        ability[0x10] = 1; // for a bow
        ability[0x22] = 1; // one charge
        ability[0x24] = nMode;
        a.insert(a.end(), ability.begin(), ability.end());
        a.insert(a.end(), { 5, 0, static_cast<BYTE>(nStack), static_cast<BYTE>(nStack >> 8), 0, 0, 0, 11, nFlags });
        return a;
    };
    WriteFuzzSeed(sCorpus, "charge-arrows", charge(1, 40, 0x0C));
    WriteFuzzSeed(sCorpus, "charge-use-up", charge(2, 1, 0x22));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    SFight& f = Fight();
    CFuzzReader r(pData, nSize);
    const std::vector<BYTE> aRecord = r.Bytes(ABILITY_BYTES + 2 * BLOCK_BYTES);
    const WORD nItemType = r.Word();
    const DWORD nUsability = r.Dword();
    const std::vector<BYTE> aItem
        = FuzzItem(nItemType, nUsability, aRecord.data(), aRecord.data() + ABILITY_BYTES);
    Set().WriteFile("ZZFUZWPN.ITM", aItem.data(), aItem.size());

    CGameSprite& a = *f.pAttacker;
    CGameSprite& t = *f.pTarget;
    FuzzStats(a.m_derivedStats, r);
    FuzzStats(t.m_derivedStats, r);
    a.m_bStatsReady = TRUE;
    t.m_bStatsReady = TRUE;
    const SHORT nAbility = static_cast<SHORT>(r.Byte() % 4);
    const BYTE nFlags = r.Byte();
    const SHORT nFacing = static_cast<SHORT>(r.Byte() % 16);
    const SHORT nDirection = static_cast<SHORT>(r.Byte() % 16);
    static_cast<CFuzzCombatAnimation*>(a.GetAnimation())->m_nSize = static_cast<BYTE>(1 + (nFlags >> 4));

    auto* pWeapon = new CItem(CResRef("ZZFUZWPN"), 1, 0, 0, 0, 0);
    delete a.m_equipment.m_items[CGameSprite::SLOT_WEAPON];
    a.m_equipment.m_items[CGameSprite::SLOT_WEAPON] = pWeapon;
    a.m_equipment.m_selectedWeapon = (nFlags & 0x4) != 0 ? CGameSprite::SLOT_FIST : CGameSprite::SLOT_WEAPON;
    a.m_equipment.m_selectedWeaponAbility = static_cast<WORD>(nAbility);

    srand(static_cast<unsigned>(nSize) + 1);
    FuzzCheckDamage(a.RollDamage(pWeapon, (nFlags & 0x8) != 0 ? pWeapon : nullptr, nAbility, nFlags & 0x1,
        &t.m_typeAI, nFacing, nDirection, &t, nFlags & 0x2));
    BOOL bCritical = FALSE;
    a.RollToHit(&t, pWeapon, nAbility, &bCritical, nFlags & 0x2);

    // The spell: fired at once, then cast through the casting action.
    const WORD nSpellType = r.Word();
    const DWORD nSpellFlags = r.Dword();
    const std::vector<BYTE> aSpellRecord = r.Bytes(SPELL_BYTES);
    const std::vector<BYTE> aSpell = FuzzSpell(
        nSpellType, nSpellFlags, aSpellRecord.data(), aSpellRecord.data() + SPELL_ABILITIES * SPELL_ABILITY_BYTES);
    Set().WriteFile("ZZFUZSPL.SPL", aSpell.data(), aSpell.size());
    // Mode: bits 0-1 what the immediate release aims at (the target, the caster, the point, the
    // target again), bit 2 the range test, bit 3 the casting action at the point, bit 4 the
    // memorised action (nothing is memorised: it ends at the start).
    const BYTE nMode = r.Byte();
    const SHORT nCastCounter = static_cast<SHORT>(r.Byte());
    const CPoint ptSpell(static_cast<SHORT>(r.Word()), static_cast<SHORT>(r.Word()));
    const CResRef spell("ZZFUZSPL");
    const BOOL bCheckRange = (nMode & 0x4) != 0;
    switch (nMode & 0x3) {
    case 1:
        a.FireSpell(spell, &a, bCheckRange, static_cast<STRREF>(-1), nullptr, TRUE, FALSE);
        break;
    case 2:
        a.FireSpellPoint(spell, ptSpell, bCheckRange, static_cast<STRREF>(-1), nullptr, TRUE, FALSE);
        break;
    default:
        a.FireSpell(spell, &t, bCheckRange, static_cast<STRREF>(-1), nullptr, TRUE, (nMode & 0x3) == 3);
        break;
    }
    const BOOL bAtPoint = (nMode & 0x8) != 0;
    CAIAction cast(static_cast<SHORT>(bAtPoint ? 192 : ((nMode & 0x10) != 0 ? 31 : 191)));
    cast.m_string1 = "ZZFUZSPL";
    cast.m_dest = ptSpell;
    a.m_curAction = cast;
    a.m_actionCount = 0;
    a.m_castCounter = -1;
    a.m_bCastStarted = FALSE;
    a.m_bCastingEffectsStarted = FALSE;
    a.m_bHitThisPass = FALSE;
    a.SetFacing(a.GetDirectionTo(bAtPoint ? ptSpell : t.m_pos));
    for (int i = 0; i < MAX_CAST_PASSES; i++) {
        const SHORT nResult = bAtPoint ? a.CastSpellPoint() : a.CastSpell(&t);
        if (nResult != CGameAIBase::ACTION_NORMAL && nResult != CGameAIBase::ACTION_INTERRUPTABLE) {
            break;
        }
        a.m_actionCount++;
        // The casting time has run as far as the input says after the start.
        if (a.m_castCounter >= 0) {
            a.m_castCounter = i == 0 ? nCastCounter : static_cast<SHORT>(a.m_castCounter + 10);
        }
    }
    delete a.m_pCurrentSpell;
    a.m_pCurrentSpell = nullptr;
    delete a.m_pPendingProjectile;
    a.m_pPendingProjectile = nullptr;
    a.m_lExtraTargetIds.clear();
    a.m_castCounter = -1;
    // A spell's damage is the record's own amount: only the swings' amounts are checked below.
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();

    a.m_nSwingCounter = -1;
    for (int i = 0; i < MAX_PHASES && !r.AtEnd(); i++) {
        static_cast<CFuzzCombatAnimation*>(a.GetAnimation())->m_nPhase = r.Byte();
        a.Swing(&t);
        if (a.m_nSwingCounter >= 0) {
            a.m_nSwingCounter = static_cast<SHORT>((a.m_nSwingCounter + 1) % 100);
        }
    }
    // Every damage effect handed out lies in range.
    for (auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        auto* pAdd = dynamic_cast<CMessageAddEffect*>(pMessage.get());
        if (pAdd != nullptr && pAdd->m_pEffect != nullptr && pAdd->m_pEffect->m_effectId == 12) {
            FuzzCheck(pAdd->m_pEffect->m_param1 >= 0 && pAdd->m_pEffect->m_param1 <= 32767);
        }
    }
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    FuzzCastingServices(f, r, aSpell);
    FuzzChargeSettlement(a, r);
    while (!a.m_deferredFeedback.IsEmpty()) {
        delete static_cast<CDeferredFeedback*>(a.m_deferredFeedback.RemoveHead());
    }
    return 0;
}
