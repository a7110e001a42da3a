// Fuzzes the combat rolls with item abilities and creature statistics from the input.
//
// Layout: 56 bytes of the weapon's ability record and two 48-byte feature blocks (written into
// an item file "ZZFUZWPN" of the input's item type and usability), then the values of the
// attacker's and the target's statistics (two bytes each, in the order of STATS below), the state
// words (four bytes each), the ability index, the critical and off-hand flags, the target's facing
// and the attack direction, and a run of attack-table phases (one byte each) for the swing; bytes
// past the input's end read 0.
//
// Two creatures of a family that draws nothing stand in an area of their own (not in its lists);
// the attacker rolls damage, rolls to hit and then swings once per phase byte (at most 32).
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), and every damage amount lies in 0..32,767.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: a 1d8+2 sword
// swung through a whole round, a 255d255 backstab, and a ranged ability.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "CCreWriter.h"
#include "CDeferredFeedback.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

namespace {

constexpr size_t ABILITY_BYTES = 56;
constexpr size_t BLOCK_BYTES = 48;
constexpr int MAX_PHASES = 32;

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

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        const BYTE zeros[ABILITY_BYTES + 2 * BLOCK_BYTES] = {};
        s_pSet = new CFuzzRuleSet({ "STRMOD", "STRMODEX", "DEXMOD" }, {},
            { { "ZZFUZWPN.ITM", FuzzItem(20, 0, zeros, zeros + ABILITY_BYTES) } });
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pppArgv)
{
    Set();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pppArgv);
    if (sCorpus.empty()) {
        return 0;
    }
    auto seed = [](BYTE nType, BYTE nCount, BYTE nSize, BYTE nBonus, BYTE nAttacks, WORD nMultiplier,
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
        for (BYTE phase : { 1, 10, 6, 7, 9, 8, 15 }) {
            a.push_back(phase);
        }
        return a;
    };
    WriteFuzzSeed(sCorpus, "sword", seed(1, 1, 8, 2, 2, 0, 0));
    WriteFuzzSeed(sCorpus, "huge-backstab", seed(1, 255, 255, 0, 1, 7, 0x10));
    WriteFuzzSeed(sCorpus, "ranged", seed(2, 1, 6, 0, 7, 0, 0));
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
    while (!a.m_deferredFeedback.IsEmpty()) {
        delete static_cast<CDeferredFeedback*>(a.m_deferredFeedback.RemoveHead());
    }
    return 0;
}
