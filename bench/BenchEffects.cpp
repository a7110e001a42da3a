// The effect core's hot paths, each beside a reference in the same run.
//
//   BM_StatsRefresh/40           a forced statistics refresh (UpdateEffectsAndStats) of a creature
//                                with 40 timed effects: the interval rolls, the reload from the
//                                record, both lists' passes (every effect's timing step and its
//                                ApplyEffect), the bonus record added, the rule-table bonuses
//                                that end the rebuild, the snapshot
//   BM_EffectListPass/40         the timed list's pass alone (CGameEffectList::Process)
//   BM_ProcessTimingVector/40    the reference of the list's pass: the same 40 effects'
//                                ProcessTiming called in a loop over a std::vector of them
//   BM_StatsRecordLowerBound/40  a floor of the refresh: the record's part of it done plainly on a
//                                record of 201 32-bit values: the interval's rolls, the current
//                                record kept as the previous one, the record rebuilt from the
//                                creature header by a table, the bonus record emptied, the 40
//                                effects' ProcessTiming over a vector, the bonus added (added or
//                                or-ed by a table) and every bounded value clamped by a table. It
//                                leaves out work every refresh does: the derived statistics' member
//                                lists (emptied and copied with the record), the equipped effects'
//                                pass and the rule-table bonuses the rebuild ends with
//   BM_EffectTimingLowerBound/40 the vector loop again, as the refresh's floor: the effects' work
//                                without the record's rebuild that every refresh does
//   BM_MarshalEffects/200        a list of 200 effects written as "EFF V2.0" blocks into a buffer
//                                the call allocates (the caller frees it)
//   BM_CopyBlocksLowerBound/200  200 x 264 bytes copied into a newly allocated buffer (a floor: the
//                                blocks already made)
//   BM_ColorListsRoundTrip       a creature's 20 colour ranges and 10 colour effects copied (Set, as
//                                the colour message takes them), packed (Marshal), unpacked
//                                (Unmarshal) and applied to an animation (Apply)
//   BM_ColorArraysRoundTrip      its reference: the same bytes copied into plain arrays and read
//                                back field by field into the same animation calls
//   BM_EffectPassOpcodes/{40,200}
//                                a forced statistics refresh of a creature carrying that many timed
//                                effects of the opcode families in turn: an ability and a resistance
//                                into the bonus record, a live increment and a live setter, an
//                                immunity template (a template effect made and listed), a school
//                                immunity and a projectile bounce as list entries, a state bit, a
//                                solid glow (animation call and colour list entry) and a blessing
//   BM_EffectPassOpcodesPlain/{40,200}
//                                its reference: the same creature's refresh with those effects
//                                taken out and one effect in their place whose pass makes the same
//                                writes and list entries (the template effects allocated likewise)
//                                from a std::vector of plain records, each with its duration test,
//                                into the same CDerivedStats; both runs check that they leave the
//                                same lists and values
//   BM_VisualEffects/50x3/100, BM_VisualEffectsPlain/50x3/100
//                                50 visual effects of three cells updated 100 times beside the
//                                same component walk and cell updates over std::vectors
//                                (BenchEffects_Visual.cpp)
//   BM_EffectPassOpcodes/mix2/{40,200}, BM_EffectPassOpcodesPlain/mix2/{40,200}
//                                the same pair over a second mix: a level drain (its two copies of
//                                the live statistics and the rule queries of the lowered levels), a
//                                contingency and a sequencer (records carrying a copy of their
//                                effect), a forced movement and a repeating effect file (periodic
//                                objects), the two effect-file wrappers (the stored effect built
//                                from its resource and applied) and a spell-level protection
//
// The creature comes from the creature test bed (rule tables, area, game); its 40 effects are of
// ids from 100 on (those that end on their first pass left out), timing mode 0 with a duration
// far beyond the run, so that they stay.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "BenchVisualEffects.h"
#include "CAnimationBase.h"
#include "CColorEffect.h"
#include "CColorEffects.h"
#include "CColorRange.h"
#include "CColorRanges.h"
#include "CAITrigger.h"
#include "CContingency.h"
#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CPersistentEffect.h"
#include "CResEffect.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

namespace {

constexpr int BENCH_EFFECTS_TIMED = 40;
constexpr int BENCH_EFFECTS_MARSHALLED = 200;
constexpr WORD BENCH_EFFECTS_FIRST_ID = 100;
constexpr DWORD BENCH_EFFECTS_DURATION = 1000000;
// Ids tried, from the first, for effects that stay.
constexpr int BENCH_EFFECTS_MAX_ID_OFFSET = 200;

CGameEffect* BenchEffect(CGameSprite* pSprite, int n)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, static_cast<WORD>(BENCH_EFFECTS_FIRST_ID + n));
    record.timing = 0;
    record.duration = BENCH_EFFECTS_DURATION;
    record.param1 = n;
    return CGameEffect::CreateEffect(&record, pSprite->m_pos, pSprite->m_id, CPoint(-1, -1), -1);
}

// The EFF resources the effect-file opcodes of the second mix wrap: a portrait icon each.
constexpr const char* STORED_ICON_A = "ZZBICNA";
constexpr const char* STORED_ICON_B = "ZZBICNB";
constexpr LONG STORED_ICON_A_ID = 66;
constexpr LONG STORED_ICON_B_ID = 67;
constexpr WORD STORED_ICON_EFFECT = 142;

std::vector<BYTE> StoredEffectBytes(WORD nId, LONG nParam2)
{
    CGameEffectBase block;
    block.m_effectId = nId;
    block.m_param2 = nParam2;
    const char* const szSignature = "EFF V2.0";
    std::copy(szSignature, szSignature + 8, block.m_version);
    std::vector<BYTE> bytes(8 + CGameEffectBase::SIZE);
    std::copy(szSignature, szSignature + 8, bytes.begin());
    block.WriteBlock(bytes.data() + 8);
    return bytes;
}

void AddStoredEffects(CreatureTestBed& bed)
{
    bed.Set().Record(STORED_ICON_A, "EFF", StoredEffectBytes(STORED_ICON_EFFECT, STORED_ICON_A_ID));
    bed.Set().Record(STORED_ICON_B, "EFF", StoredEffectBytes(STORED_ICON_EFFECT, STORED_ICON_B_ID));
}

// The bed and a creature of its own (not in the area's lists) with the timed effects.
class CEffectsBench {
public:
    CEffectsBench()
    {
        AddStoredEffects(m_bed);
        AddVisualEffectRecords(m_bed);
        m_bed.Build();
        m_pSprite = m_bed.NewCreature(CreatureTestBed::Creature(0x7F01), CPoint(500, 400), 0);
        if (m_pSprite == nullptr) {
            return;
        }
        // Ids from 100 on; an opcode whose effect ends on its first pass (an instant one) is
        // left out, so that the list holds 40 effects that stay.
        for (int n = 0;
             n < BENCH_EFFECTS_MAX_ID_OFFSET && m_pSprite->m_timedEffects.GetCount() < BENCH_EFFECTS_TIMED;
             n++) {
            if (CGameEffect* pEffect = BenchEffect(m_pSprite, n)) {
                m_pSprite->m_timedEffects.AddTail(pEffect);
                m_pSprite->m_bRefreshStats = TRUE;
                m_pSprite->UpdateEffectsAndStats();
            }
        }
    }
    CGameSprite* Sprite() { return m_pSprite; }
    CreatureTestBed& Bed() { return m_bed; }

private:
    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
};

std::unique_ptr<CEffectsBench> g_pEffectsBench;

CEffectsBench& EffectsBench()
{
    if (!g_pEffectsBench) {
        g_pEffectsBench = std::make_unique<CEffectsBench>();
    }
    return *g_pEffectsBench;
}

CGameSprite* BenchSprite(benchmark::State& state)
{
    CGameSprite* p = EffectsBench().Sprite();
    if (p == nullptr) {
        state.SkipWithError("the creature was not made");
    } else if (p->m_timedEffects.GetCount() != BENCH_EFFECTS_TIMED) {
        const std::string sError = "the effects did not stay in the list ("
            + std::to_string(p->m_timedEffects.GetCount()) + " of " + std::to_string(BENCH_EFFECTS_TIMED)
            + ")";
        state.SkipWithError(sError.c_str());
        p = nullptr;
    } else {
        // The passes of the entries before (effects applied without a refresh) leave what each
        // appends to the live lists (immunity templates, bounces, colour effects). A refresh
        // empties them but keeps them in its copy of the last statistics; a second one drops that
        // copy, so that neither weighs on this entry's run.
        for (int n = 0; n < 2; n++) {
            p->m_bRefreshStats = TRUE;
            p->UpdateEffectsAndStats();
        }
    }
    return p;
}

void BM_StatsRefresh(benchmark::State& state)
{
    CGameSprite* p = BenchSprite(state);
    if (p == nullptr) {
        return;
    }
    for (auto _ : state) {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        benchmark::DoNotOptimize(p->m_derivedStats);
    }
    if (p->m_timedEffects.GetCount() != BENCH_EFFECTS_TIMED) {
        state.SkipWithError("the effects left the list");
    }
}

void BM_EffectListPass(benchmark::State& state)
{
    CGameSprite* p = BenchSprite(state);
    if (p == nullptr) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(p->m_timedEffects.Process(p));
    }
    if (p->m_timedEffects.GetCount() != BENCH_EFFECTS_TIMED) {
        state.SkipWithError("the effects left the list");
    }
}

void BM_ProcessTimingVector(benchmark::State& state)
{
    CGameSprite* p = BenchSprite(state);
    if (p == nullptr) {
        return;
    }
    // The list's own effects, not owned here.
    std::vector<CGameEffect*> aEffects;
    for (POSITION pos = p->m_timedEffects.GetHeadPosition(); pos != nullptr;) {
        aEffects.push_back(static_cast<CGameEffect*>(p->m_timedEffects.GetNext(pos)));
    }
    for (auto _ : state) {
        for (CGameEffect* pEffect : aEffects) {
            benchmark::DoNotOptimize(pEffect->ProcessTiming(p));
        }
    }
    for (CGameEffect* pEffect : aEffects) {
        if (pEffect->m_done) {
            state.SkipWithError("an effect ended");
            break;
        }
    }
}

// The floor's record: 201 statistics as 32-bit values, described by a table (where a value
// comes from in the creature header, how a bonus combines with it and its bounds).
constexpr int REF_STAT_COUNT = 201;
constexpr DWORD REF_HEADER_SIZE = 616;

struct SRefStat {
    DWORD nHeaderOffset;
    BYTE nWidth; // 0: a constant, else the bytes read from the header
    BOOL bOr;
    BOOL bClamp;
    LONG nMin;
    LONG nMax;
};

struct SRefRecord {
    LONG anValues[REF_STAT_COUNT];
};

// A table of the same mix as the creature's: most values from the header (bytes and words), some
// constants, some bit sets, about half of them bounded.
std::vector<SRefStat> RefStatTable()
{
    std::vector<SRefStat> aTable(REF_STAT_COUNT);
    for (int n = 0; n < REF_STAT_COUNT; n++) {
        SRefStat& stat = aTable[static_cast<size_t>(n)];
        stat.nWidth = n % 4 == 3 ? 0 : static_cast<BYTE>(n % 2 == 0 ? 2 : 1);
        stat.nHeaderOffset = static_cast<DWORD>(n * 7) % (REF_HEADER_SIZE - 2);
        stat.bOr = n % 10 == 0;
        stat.bClamp = n % 2 == 0;
        stat.nMin = n % 3 == 0 ? -20 : 0;
        stat.nMax = n % 3 == 0 ? 20 : 32767;
    }
    return aTable;
}

void BM_StatsRecordLowerBound(benchmark::State& state)
{
    CGameSprite* p = BenchSprite(state);
    if (p == nullptr) {
        return;
    }
    std::vector<CGameEffect*> aEffects;
    for (POSITION pos = p->m_timedEffects.GetHeadPosition(); pos != nullptr;) {
        aEffects.push_back(static_cast<CGameEffect*>(p->m_timedEffects.GetNext(pos)));
    }
    const std::vector<SRefStat> aTable = RefStatTable();
    std::vector<BYTE> aHeader(REF_HEADER_SIZE);
    for (DWORD n = 0; n < REF_HEADER_SIZE; n++) {
        aHeader[n] = static_cast<BYTE>(n * 13);
    }
    SRefRecord current {};
    SRefRecord previous {};
    SRefRecord bonus {};
    BYTE anRolls[9];
    for (auto _ : state) {
        for (BYTE& nRoll : anRolls) {
            nRoll = static_cast<BYTE>(rand() * 20 >> 15);
        }
        previous = current;
        for (int n = 0; n < REF_STAT_COUNT; n++) {
            const SRefStat& stat = aTable[static_cast<size_t>(n)];
            const BYTE* pField = aHeader.data() + stat.nHeaderOffset;
            current.anValues[n] = stat.nWidth == 0 ? 0
                : stat.nWidth == 1                 ? pField[0]
                                                   : static_cast<SHORT>(pField[0] | (pField[1] << 8));
        }
        bonus = SRefRecord {};
        for (CGameEffect* pEffect : aEffects) {
            benchmark::DoNotOptimize(pEffect->ProcessTiming(p));
        }
        benchmark::DoNotOptimize(bonus);
        for (int n = 0; n < REF_STAT_COUNT; n++) {
            const SRefStat& stat = aTable[static_cast<size_t>(n)];
            LONG& nValue = current.anValues[n];
            nValue = stat.bOr ? (nValue | bonus.anValues[n]) : nValue + bonus.anValues[n];
            if (stat.bClamp) {
                nValue = std::clamp(nValue, stat.nMin, stat.nMax);
            }
        }
        benchmark::DoNotOptimize(anRolls);
        benchmark::DoNotOptimize(previous);
        benchmark::DoNotOptimize(current);
    }
}

void BM_MarshalEffects(benchmark::State& state)
{
    CGameSprite* p = BenchSprite(state);
    if (p == nullptr) {
        return;
    }
    CGameEffectList list;
    for (int n = 0; n < BENCH_EFFECTS_MARSHALLED; n++) {
        if (CGameEffect* pEffect = BenchEffect(p, n % BENCH_EFFECTS_TIMED)) {
            list.AddTail(pEffect);
        }
    }
    for (auto _ : state) {
        BYTE* pData = nullptr;
        const LONG nSize = list.Marshal(&pData, FALSE, FALSE);
        benchmark::DoNotOptimize(pData);
        benchmark::DoNotOptimize(nSize);
        delete[] pData;
    }
    BYTE* pData = nullptr;
    if (list.Marshal(&pData, FALSE, FALSE) != BENCH_EFFECTS_MARSHALLED * CGameEffectBase::SIZE) {
        state.SkipWithError("not every effect was written");
    }
    delete[] pData;
    state.SetBytesProcessed(state.iterations() * BENCH_EFFECTS_MARSHALLED * CGameEffectBase::SIZE);
    while (!list.IsEmpty()) {
        delete static_cast<CGameEffect*>(list.RemoveHead());
    }
}

void BM_CopyBlocksLowerBound(benchmark::State& state)
{
    const size_t nSize = static_cast<size_t>(BENCH_EFFECTS_MARSHALLED) * CGameEffectBase::SIZE;
    std::vector<BYTE> aBlocks(nSize, 0x5A);
    for (auto _ : state) {
        BYTE* pData = new BYTE[nSize];
        memcpy(pData, aBlocks.data(), nSize);
        benchmark::DoNotOptimize(pData);
        benchmark::ClobberMemory();
        delete[] pData;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(nSize));
}

constexpr int BENCH_COLOR_RANGES = 20;
constexpr int BENCH_COLOR_EFFECTS = 10;

// An animation whose colour calls only fold their arguments into a sum (kept, so that the calls
// stay).
class CBenchColorAnimation : public CAnimationBase {
public:
    void SetColorRange(BYTE range, BYTE colour) override { m_nSum += range * 31u + colour; }
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override
    {
        m_nSum += effectType + range * 7u + tint + periodLength;
    }
    void ClearColorEffectsAll() override { m_nSum ^= 0x5A5Au; }
    DWORD m_nSum = 0;
};

// A creature of its own in the effects' bed (not in the area's lists), with the counting
// animation and 20 ranges and 10 effects in its statistics, as the colour effects append them.
class CColorBench {
public:
    explicit CColorBench(CreatureTestBed& bed)
    {
        m_pSprite = bed.NewCreature(CreatureTestBed::Creature(0x7F01), CPoint(300, 300), 0);
        if (m_pSprite == nullptr) {
            return;
        }
        m_pAnimation = new CBenchColorAnimation();
        m_pSprite->SetAnimation(m_pAnimation);
        for (int n = 0; n < BENCH_COLOR_RANGES; n++) {
            m_pSprite->m_derivedStats.m_colorRanges.AddRange(
                static_cast<BYTE>((n % 4) * 0x10 + n % 7), static_cast<BYTE>(n + 40));
        }
        for (int n = 0; n < BENCH_COLOR_EFFECTS; n++) {
            m_pSprite->m_derivedStats.m_colorEffects.AddEffect(
                1, static_cast<BYTE>(n % 7), RGB(10 * n, 200, 255 - n), static_cast<BYTE>(1 + n));
        }
    }
    CGameSprite* Sprite() { return m_pSprite; }
    CBenchColorAnimation* Animation() { return m_pAnimation; }

private:
    CGameSprite* m_pSprite = nullptr;
    CBenchColorAnimation* m_pAnimation = nullptr;
};

std::unique_ptr<CColorBench> g_pColorBench;

CColorBench* ColorBench(benchmark::State& state)
{
    if (!g_pColorBench) {
        g_pColorBench = std::make_unique<CColorBench>(EffectsBench().Bed());
    }
    if (g_pColorBench->Sprite() == nullptr) {
        state.SkipWithError("the creature was not made");
        return nullptr;
    }
    return g_pColorBench.get();
}

void BM_ColorListsRoundTrip(benchmark::State& state)
{
    CColorBench* pBench = ColorBench(state);
    if (pBench == nullptr) {
        return;
    }
    CGameSprite* p = pBench->Sprite();
    for (auto _ : state) {
        CColorRanges ranges;
        CColorEffects effects;
        ranges.Set(p->m_derivedStats.m_colorRanges);
        effects.Set(p->m_derivedStats.m_colorEffects);
        BYTE* pRanges = nullptr;
        BYTE* pEffects = nullptr;
        const LONG nRanges = ranges.Marshal(&pRanges);
        const LONG nEffects = effects.Marshal(&pEffects);
        CColorRanges rangesBack;
        CColorEffects effectsBack;
        rangesBack.Unmarshal(pRanges, static_cast<DWORD>(nRanges));
        effectsBack.Unmarshal(pEffects, static_cast<DWORD>(nEffects));
        delete[] pRanges;
        delete[] pEffects;
        rangesBack.Apply(p);
        effectsBack.Apply(p);
        benchmark::DoNotOptimize(pBench->Animation()->m_nSum);
    }
    state.SetItemsProcessed(state.iterations() * (BENCH_COLOR_RANGES + BENCH_COLOR_EFFECTS));
}

void BM_ColorArraysRoundTrip(benchmark::State& state)
{
    CColorBench* pBench = ColorBench(state);
    if (pBench == nullptr) {
        return;
    }
    CGameSprite* p = pBench->Sprite();
    // The lists' bytes, as the message's body holds them.
    BYTE* pRangeBytes = nullptr;
    BYTE* pEffectBytes = nullptr;
    p->m_derivedStats.m_colorRanges.Marshal(&pRangeBytes);
    p->m_derivedStats.m_colorEffects.Marshal(&pEffectBytes);
    const std::vector<BYTE> aRangeBytes(pRangeBytes, pRangeBytes + BENCH_COLOR_RANGES * CColorRange::SIZE);
    const std::vector<BYTE> aEffectBytes(
        pEffectBytes, pEffectBytes + BENCH_COLOR_EFFECTS * CColorEffect::SIZE);
    delete[] pRangeBytes;
    delete[] pEffectBytes;
    CAnimationBase* pAnimation = pBench->Animation();
    for (auto _ : state) {
        BYTE aRanges[BENCH_COLOR_RANGES * CColorRange::SIZE];
        BYTE aEffects[BENCH_COLOR_EFFECTS * CColorEffect::SIZE];
        memcpy(aRanges, aRangeBytes.data(), sizeof(aRanges));
        memcpy(aEffects, aEffectBytes.data(), sizeof(aEffects));
        benchmark::ClobberMemory();
        const BYTE* pBase = p->GetColorRangeValues();
        for (BYTE r = 0; r < CGameSprite::COLOR_COUNT; r++) {
            pAnimation->SetColorRange(r, pBase[r]);
        }
        for (size_t n = 0; n < sizeof(aRanges); n += CColorRange::SIZE) {
            pAnimation->SetColorRange(aRanges[n], aRanges[n + 1]);
        }
        pAnimation->ClearColorEffectsAll();
        for (size_t n = 0; n < sizeof(aEffects); n += CColorEffect::SIZE) {
            pAnimation->SetColorEffect(
                aEffects[n], aEffects[n + 1], ReadUint32LE(&aEffects[n + 2]), aEffects[n + 6]);
        }
        benchmark::DoNotOptimize(pBench->Animation()->m_nSum);
    }
    state.SetItemsProcessed(state.iterations() * (BENCH_COLOR_RANGES + BENCH_COLOR_EFFECTS));
}

// ---- the opcode families' pass ----

// The opcode pass's effects, in turn: an ability (44, STR +1) and a resistance (30, fire +5) into
// the bonus record, a live increment (166, magic resistance +2), a live setter (193, see
// invisible), an immunity template (101, of effect 39: a template effect made and listed), a
// school immunity (204) and a projectile bounce (197) as list entries, a state bit (63,
// infravision), a solid glow (8, on the body's range 2) and a blessing (130, +1).
struct SOpcodeRecord {
    WORD nEffectId;
    LONG nParam1;
    LONG nParam2;
    const char* szResource = "";
};

constexpr int OPCODE_FAMILIES = 10;
constexpr SOpcodeRecord OPCODE_RECORDS[OPCODE_FAMILIES] = {
    { 44, 1, 0 },
    { 30, 5, 0 },
    { 166, 2, 0 },
    { 193, 0, 1 },
    { 101, 0, 39 },
    { 204, 0, 3 },
    { 197, 0, 7 },
    { 63, 0, 0 },
    { 8, static_cast<LONG>(RGB(40, 200, 90) << 8), 0x02 },
    { 130, 1, 0 },
};
constexpr DWORD OPCODE_STATE_INFRAVISION = 0x20000;
constexpr DWORD OPCODE_STATE_BLESS = 0x00800000;
constexpr BYTE OPCODE_KIND_GLOW = 1;

// The second mix: a level drain of one level (two copies of the live statistics and the rule
// queries of the lowered levels), a contingency and a sequencer (records with a copy of their
// effect), a forced movement and a repeating effect file (periodic objects), the two effect-file
// wrappers (the stored effect built from its resource and applied) and a spell-level protection.
constexpr int OPCODE_FAMILIES_B = 8;
constexpr SOpcodeRecord OPCODE_RECORDS_B[OPCODE_FAMILIES_B] = {
    { 216, 1, 0 },
    { 232, 0, 3 },
    { 256, 0, 0 },
    { 235, 6, 4 },
    { 272, 0, 2, STORED_ICON_A },
    { 177, 0, 8, STORED_ICON_A },
    { 283, 0, 8, STORED_ICON_B },
    { 102, 3, 0 },
};
// The second mix's creature: levels enough for 200 drains of one level (the creature record
// keeps its levels; every pass lowers them again).
constexpr BYTE OPCODE_B_LEVEL = 250;
constexpr SHORT OPCODE_B_DRAIN_ICON = 53;
constexpr SHORT OPCODE_B_SEQUENCER_ICON = 92;

SOpcodeRecord OpcodeRecord(int nMix, int n)
{
    return nMix == 0 ? OPCODE_RECORDS[n % OPCODE_FAMILIES] : OPCODE_RECORDS_B[n % OPCODE_FAMILIES_B];
}

CGameEffect* OpcodeEffect(CGameSprite* pSprite, const SOpcodeRecord& r)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, r.nEffectId);
    record.timing = 0;
    record.duration = BENCH_EFFECTS_DURATION;
    record.param1 = r.nParam1;
    record.param2 = r.nParam2;
    CResRef(r.szResource).CopyToBytes(record.resource);
    return CGameEffect::CreateEffect(&record, pSprite->m_pos, pSprite->m_id, CPoint(-1, -1), -1);
}

// The plain form of the effects: the records' writes and list entries made directly, with the
// timing test of each (a duration that has not run out).
struct SPlainOpcode {
    SOpcodeRecord record;
    DWORD nDuration;
};

void AddIcon(CGameSprite* pSprite, SHORT nIcon)
{
    std::vector<SHORT>& icons = pSprite->m_lstPortraitIcons;
    if (std::find(icons.begin(), icons.end(), nIcon) == icons.end()) {
        icons.push_back(nIcon);
    }
}

// The level drain's writes for a single-class creature: the lowered levels in a copy and in the
// live record, the drained-level count, the experience, saves, hit points, THAC0, spell slots and
// lore of the lowered levels.
void PlainDrain(CGameSprite* pSprite, LONG nDrain)
{
    const CRuleTables& rules = g_pTavrelTessel->GetObjectGame()->GetRuleTables();
    CDerivedStats& live = pSprite->m_derivedStats;
    CDerivedStats& bonus = pSprite->m_bonusStats;
    const CCreatureFileHeader& cre = pSprite->m_baseStats;
    const CAIObjectType& type = pSprite->m_typeAI;
    CDerivedStats lowered(live);
    CDerivedStats unchanged(live);
    benchmark::DoNotOptimize(unchanged);
    bonus.m_nStat200 += nDrain;
    for (CDerivedStats* pStats : { &lowered, &live }) {
        for (WORD* pLevel : { &pStats->m_nLevel1, &pStats->m_nLevel2, &pStats->m_nLevel3 }) {
            *pLevel = static_cast<WORD>(std::max<LONG>(*pLevel - nDrain, 0));
        }
    }
    live.m_nXP = 0;
    static const CString SAVES[5] = { "DEATH", "WANDS", "POLY", "BREATH", "SPELL" };
    SHORT* const saves[5] = { &bonus.m_nSaveVSDeath, &bonus.m_nSaveVSWands, &bonus.m_nSaveVSPoly,
        &bonus.m_nSaveVSBreath, &bonus.m_nSaveVSSpell };
    const BYTE base[5] = { cre.m_saveVsDeath, cre.m_saveVsWands, cre.m_saveVsPoly, cre.m_saveVsBreath, cre.m_saveVsSpell };
    for (int k = 0; k < 5; k++) {
        *saves[k] = static_cast<SHORT>(rules.GetSavingThrow(type, lowered, cre.m_CONBase, SAVES[k]) - base[k]);
    }
    live.m_nMaxHitPoints = std::max<SHORT>(live.m_nMaxHitPoints, 1);
    bonus.m_nTHAC0 = static_cast<SHORT>(rules.GetTHAC0(type, lowered) - cre.m_thac0);
    for (INT n = 1; n <= CDerivedStats::PRIEST_LEVELS; n++) {
        INT nWisdom = 0;
        const INT nNew = rules.GetMaxPriestSpells(type, lowered, n, &nWisdom);
        CCreatureFileMemorizedSpellLevel& level = live.m_memorizationPriest[n - 1];
        if (level.m_nMemorizable != 0) {
            level.m_nMemorizableAfterEffects = static_cast<WORD>(level.m_nMemorizableAfterEffects + nNew - level.m_nMemorizable);
            level.m_nMemorizable = static_cast<WORD>(nNew);
        }
    }
    const DWORD nKit = pSprite->GetKit();
    for (INT n = 1; n <= CDerivedStats::ARCANE_LEVELS; n++) {
        const INT nNew = rules.GetMaxMageSpells(type, lowered, nKit, n);
        CCreatureFileMemorizedSpellLevel& level = live.m_memorizationMage[n - 1];
        if (level.m_nMemorizable != 0) {
            level.m_nMemorizableAfterEffects = static_cast<WORD>(level.m_nMemorizableAfterEffects + nNew - level.m_nMemorizable);
            level.m_nMemorizable = static_cast<WORD>(nNew);
        }
    }
    bonus.m_nLore = static_cast<SHORT>(rules.GetLore(type, lowered) - cre.m_lore);
    AddIcon(pSprite, OPCODE_B_DRAIN_ICON);
}

// A contingency or sequencer record with a copy of its effect.
CContingency* PlainRecord(const CGameEffect& self)
{
    auto* pRecord = new CContingency();
    pRecord->m_spell1 = self.m_resource;
    pRecord->m_spell2 = self.m_resource2;
    pRecord->m_spell3 = self.m_resource3;
    pRecord->m_effect.CopyFrom(self);
    return pRecord;
}

// The stored effect of a wrapper, built from its resource, given the wrapper's fields and applied.
void PlainWrapper(CGameSprite* pSprite, const CGameEffect& self, const char* szResource)
{
    CResHelper<CResEffect, CResEffect::RES_TYPE> helper;
    helper.SetResRef(CResRef(szResource), TRUE, FALSE);
    CGameEffect* pStored = helper.GetEffect();
    if (pStored == nullptr) {
        return;
    }
    pStored->m_sourceX = self.m_sourceX;
    pStored->m_sourceY = self.m_sourceY;
    pStored->m_sourceId = self.m_sourceId;
    pStored->m_sourceTarget = self.m_sourceTarget;
    pStored->m_targetX = self.m_targetX;
    pStored->m_targetY = self.m_targetY;
    pStored->m_duration = self.m_duration;
    pStored->m_timing = self.m_timing & 0xFFFF;
    pStored->m_firstCall = FALSE;
    pStored->ApplyEffect(pSprite);
    delete pStored;
}

void AddHeld(SHORT& nStat, LONG nAmount)
{
    nStat = static_cast<SHORT>(std::clamp<LONG>(nStat + nAmount, SHRT_MIN, SHRT_MAX));
}

void ApplyPlainOpcodes(std::vector<SPlainOpcode>& aRecords, CGameSprite* pSprite, DWORD nNow, const CGameEffect& self)
{
    CDerivedStats& live = pSprite->m_derivedStats;
    CDerivedStats& bonus = pSprite->m_bonusStats;
    for (SPlainOpcode& plain : aRecords) {
        if (plain.nDuration <= nNow) {
            continue;
        }
        const SOpcodeRecord& r = plain.record;
        switch (r.nEffectId) {
        case 44:
            bonus.m_nSTR = static_cast<SHORT>(bonus.m_nSTR + static_cast<SHORT>(r.nParam1));
            break;
        case 30:
            bonus.m_nResistFire = static_cast<SHORT>(bonus.m_nResistFire + static_cast<SHORT>(r.nParam1));
            break;
        case 166:
            live.m_nResistMagic = static_cast<SHORT>(live.m_nResistMagic + static_cast<SHORT>(r.nParam1));
            break;
        case 193:
            live.m_nSeeInvisible = r.nParam2;
            break;
        case 101: {
            if (!CGameEffect::HasClass(static_cast<DWORD>(r.nParam2))) {
                break;
            }
            ITEM_EFFECT record = {};
            record.effectId = static_cast<WORD>(r.nParam2);
            CGameEffect* pTemplate
                = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
            if (pTemplate != nullptr) {
                pTemplate->m_compareIdOnly = TRUE;
                live.m_effectImmunities.AddEffect(pTemplate);
            }
            break;
        }
        case 204:
            live.m_schoolImmunities.AddTail(static_cast<DWORD>(r.nParam2));
            break;
        case 197:
            live.m_projectileBounces.AddTail(static_cast<DWORD>(r.nParam2));
            break;
        case 63:
            live.m_generalState |= OPCODE_STATE_INFRAVISION;
            break;
        case 8: {
            const BYTE nAddress = static_cast<BYTE>(r.nParam2 & 0xFF);
            if ((nAddress & 0xF0) > 0x30 || (nAddress & 0x0F) > 6) {
                break;
            }
            const COLORREF color = static_cast<COLORREF>(r.nParam1 >> 8);
            pSprite->m_bColorEffectsDirty = TRUE;
            if (CAnimationBase* pAnimation = pSprite->GetAnimation()) {
                pAnimation->SetColorEffect(OPCODE_KIND_GLOW, nAddress, color, 1);
            }
            live.m_colorEffects.AddEffect(OPCODE_KIND_GLOW, nAddress, color, 1);
            break;
        }
        case 130:
            if ((live.m_generalState & OPCODE_STATE_BLESS) == 0) {
                live.m_generalState |= OPCODE_STATE_BLESS;
                const LONG nBonus = static_cast<int8_t>(r.nParam1 & 0xFF);
                AddHeld(live.m_nStat50, nBonus);
                AddHeld(live.m_nTHAC0, -nBonus);
            }
            break;
        case 216:
            PlainDrain(pSprite, r.nParam1);
            break;
        case 232: {
            CContingency* pRecord = PlainRecord(self);
            pRecord->m_condition = CAITrigger(0x402D, CAIObjectType::MYSELF, 25);
            pRecord->m_target = CAIObjectType::MYSELF;
            INT nFirst = 0;
            INT nSecond = 0;
            const CRuleTables& rules = g_pTavrelTessel->GetObjectGame()->GetRuleTables();
            rules.GetContingencyTarget(&nFirst, &nSecond, static_cast<WORD>(r.nParam1));
            pRecord->m_nSpare1 = nFirst;
            rules.GetContingencyCondition(&nFirst, &nSecond, static_cast<WORD>(r.nParam2));
            pRecord->m_nSpare2 = nFirst;
            live.m_contingencies.AddTail(pRecord);
            break;
        }
        case 256:
            live.m_sequencers.AddTail(PlainRecord(self));
            AddIcon(pSprite, OPCODE_B_SEQUENCER_ICON);
            break;
        case 235: {
            auto* pMove = new CPersistentEffectMove();
            pMove->m_direction = CPersistentEffectMove::DIRECTION_TOWARD;
            pMove->m_speed = r.nParam1;
            pMove->m_pointX = pSprite->m_pos.x;
            pMove->m_pointY = pSprite->m_pos.y;
            pMove->m_referenceId = pSprite->m_id;
            pMove->m_sourceId = pSprite->m_id;
            live.m_persistentEffects.AddTail(pMove);
            break;
        }
        case 272: {
            auto* pRepeat = new CPersistentEffectRepeatEffect();
            pRepeat->m_mode = CPersistentEffectTimed::MODE_PER_SECOND;
            pRepeat->m_amount = 1;
            pRepeat->m_perStep = static_cast<SHORT>(r.nParam1);
            pRepeat->m_interval = 1;
            pRepeat->m_sourceId = pSprite->m_id;
            pRepeat->m_resourceName = CResRef(r.szResource);
            pRepeat->SetSourceEffect(self);
            pRepeat->m_ticksLeft = static_cast<LONG>(plain.nDuration - nNow);
            live.m_persistentEffects.AddTail(pRepeat);
            break;
        }
        case 177:
        case 283:
            PlainWrapper(pSprite, self, r.szResource);
            break;
        case 102:
            live.m_levelImmunities[r.nParam1] = TRUE;
            break;
        default:
            break;
        }
    }
}

DWORD GameTime()
{
    return g_pTavrelTessel->GetObjectGame()->GetWorldTimer().m_gameTime.load();
}

// The one effect the plain refresh carries: at its place in the pass it runs the plain records.
class CPlainOpcodesEffect : public CGameEffect {
public:
    CPlainOpcodesEffect(const ITEM_EFFECT* pEffect, const CPoint& source, std::vector<SPlainOpcode> aRecords)
        : CGameEffect(pEffect, source, -1, -1, -1, FALSE, -1)
        , m_aRecords(std::move(aRecords))
    {
    }
    CGameEffect* Copy() override
    {
        ITEM_EFFECT* pItem = GetItemEffect();
        auto* pCopy = new CPlainOpcodesEffect(pItem, CPoint(m_sourceX, m_sourceY), m_aRecords);
        delete pItem;
        pCopy->ReadRecord(this);
        return pCopy;
    }
    BOOL ApplyEffect(CGameSprite* pSprite) override
    {
        ApplyPlainOpcodes(m_aRecords, pSprite, GameTime(), *this);
        return TRUE;
    }

private:
    std::vector<SPlainOpcode> m_aRecords;
};

// A creature of its own in the effects' bed (not in the area's lists) carrying nEffects timed
// effects of the families above.
class COpcodeBench {
public:
    COpcodeBench(CreatureTestBed& bed, int nMix, int nEffects)
        : m_nMix(nMix)
        , m_nEffects(nEffects)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(0x7F01);
        if (nMix != 0) {
            cre.aLevels[0] = OPCODE_B_LEVEL;
        }
        m_pSprite = bed.NewCreature(cre, CPoint(200 + nEffects, 200 + nMix), 0);
        if (m_pSprite == nullptr) {
            return;
        }
        // A creature made from a resource carries its name (the level drain waits without one).
        m_pSprite->SetResRef(CResRef("ZZBENCHC"));
        for (int n = 0; n < nEffects; n++) {
            if (CGameEffect* pEffect = OpcodeEffect(m_pSprite, OpcodeRecord(nMix, n))) {
                m_pSprite->m_timedEffects.AddTail(pEffect);
            }
        }
        m_pSprite->m_bRefreshStats = TRUE;
        m_pSprite->UpdateEffectsAndStats();
    }
    CGameSprite* Sprite(benchmark::State& state)
    {
        if (m_pSprite == nullptr) {
            state.SkipWithError("the creature was not made");
            return nullptr;
        }
        if (m_pSprite->m_timedEffects.GetCount() != m_nEffects) {
            const std::string sError = "the effects did not stay in the list ("
                + std::to_string(m_pSprite->m_timedEffects.GetCount()) + " of " + std::to_string(m_nEffects)
                + ")";
            state.SkipWithError(sError.c_str());
            return nullptr;
        }
        return m_pSprite;
    }
    int Effects() const { return m_nEffects; }
    int Mix() const { return m_nMix; }

private:
    CGameSprite* m_pSprite = nullptr;
    int m_nMix;
    int m_nEffects;
};

std::vector<std::unique_ptr<COpcodeBench>> g_aOpcodeBenches;

COpcodeBench& OpcodeBench(int nMix, int nEffects)
{
    for (auto& p : g_aOpcodeBenches) {
        if (p->Mix() == nMix && p->Effects() == nEffects) {
            return *p;
        }
    }
    g_aOpcodeBenches.push_back(std::make_unique<COpcodeBench>(EffectsBench().Bed(), nMix, nEffects));
    return *g_aOpcodeBenches.back();
}

// What a refresh left: the list entries and values both forms must make.
struct SOpcodeOutcome {
    INT nImmunities;
    INT nSchools;
    INT nBounces;
    INT nColorEffects;
    SHORT nResistMagic;
    DWORD nState;
    INT nContingencies;
    INT nSequencers;
    INT nPeriodic;
    WORD nLevel;
    LONG nDrained;
    LONG nLevelImmunity;
    size_t nIcons;
    bool operator==(const SOpcodeOutcome& o) const
    {
        return nImmunities == o.nImmunities && nSchools == o.nSchools && nBounces == o.nBounces
            && nColorEffects == o.nColorEffects && nResistMagic == o.nResistMagic && nState == o.nState
            && nContingencies == o.nContingencies && nSequencers == o.nSequencers && nPeriodic == o.nPeriodic
            && nLevel == o.nLevel && nDrained == o.nDrained && nLevelImmunity == o.nLevelImmunity
            && nIcons == o.nIcons;
    }
};

SOpcodeOutcome OpcodeOutcome(const CGameSprite* p)
{
    const CDerivedStats& s = p->m_derivedStats;
    return { static_cast<INT>(s.m_effectImmunities.GetCount()),
        static_cast<INT>(s.m_schoolImmunities.GetCount()), static_cast<INT>(s.m_projectileBounces.GetCount()),
        static_cast<INT>(s.m_colorEffects.GetCount()), s.m_nResistMagic,
        s.m_generalState & (OPCODE_STATE_INFRAVISION | OPCODE_STATE_BLESS),
        static_cast<INT>(s.m_contingencies.GetCount()), static_cast<INT>(s.m_sequencers.GetCount()),
        static_cast<INT>(s.m_persistentEffects.GetCount()), s.m_nLevel1, s.m_nStat200, s.m_levelImmunities[3],
        p->m_lstPortraitIcons.size() };
}

void SetOpcodeCounters(benchmark::State& state, const SOpcodeOutcome& o)
{
    state.counters["immunities"] = o.nImmunities;
    state.counters["schools"] = o.nSchools;
    state.counters["bounces"] = o.nBounces;
    state.counters["glows"] = o.nColorEffects;
}

void BM_EffectPassOpcodes(benchmark::State& state, int nMix, int nEffects)
{
    CGameSprite* p = OpcodeBench(nMix, nEffects).Sprite(state);
    if (p == nullptr) {
        return;
    }
    for (auto _ : state) {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        benchmark::DoNotOptimize(p->m_derivedStats);
    }
    SetOpcodeCounters(state, OpcodeOutcome(p));
    if (p->m_timedEffects.GetCount() != nEffects) {
        state.SkipWithError("the effects left the list");
    }
}

// The same creature's refresh with its effects taken out of the list and one effect in their
// place that makes the same writes and list entries from a vector of plain records.
void BM_EffectPassOpcodesPlain(benchmark::State& state, int nMix, int nEffects)
{
    CGameSprite* p = OpcodeBench(nMix, nEffects).Sprite(state);
    if (p == nullptr) {
        return;
    }
    p->m_bRefreshStats = TRUE;
    p->UpdateEffectsAndStats();
    const SOpcodeOutcome engine = OpcodeOutcome(p);
    std::vector<CGameEffect*> aEffects;
    while (!p->m_timedEffects.IsEmpty()) {
        aEffects.push_back(static_cast<CGameEffect*>(p->m_timedEffects.RemoveHead()));
    }
    std::vector<SPlainOpcode> aRecords;
    for (int n = 0; n < nEffects; n++) {
        aRecords.push_back({ OpcodeRecord(nMix, n), GameTime() + BENCH_EFFECTS_DURATION * 15 });
    }
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, 0);
    record.timing = 0;
    record.duration = BENCH_EFFECTS_DURATION;
    auto* pPlain = new CPlainOpcodesEffect(&record, p->m_pos, std::move(aRecords));
    p->m_timedEffects.AddTail(pPlain);
    for (auto _ : state) {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        benchmark::DoNotOptimize(p->m_derivedStats);
    }
    const SOpcodeOutcome plain = OpcodeOutcome(p);
    SetOpcodeCounters(state, plain);
    while (!p->m_timedEffects.IsEmpty()) {
        delete static_cast<CGameEffect*>(p->m_timedEffects.RemoveHead());
    }
    for (CGameEffect* pEffect : aEffects) {
        p->m_timedEffects.AddTail(pEffect);
    }
    p->m_bRefreshStats = TRUE;
    p->UpdateEffectsAndStats();
    if (!(plain == engine)) {
        state.SkipWithError("the plain records did not make what the effects make");
    }
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    benchmark::RegisterBenchmark("BM_ProcessTimingVector/40", BM_ProcessTimingVector);
    benchmark::RegisterBenchmark("BM_EffectListPass/40", BM_EffectListPass);
    benchmark::RegisterBenchmark("BM_StatsRecordLowerBound/40", BM_StatsRecordLowerBound);
    benchmark::RegisterBenchmark("BM_EffectTimingLowerBound/40", BM_ProcessTimingVector);
    benchmark::RegisterBenchmark("BM_StatsRefresh/40", BM_StatsRefresh);
    ratios.emplace_back("BM_StatsRefresh/40", "BM_StatsRecordLowerBound/40");
    ratios.emplace_back("BM_StatsRefresh/40", "BM_EffectTimingLowerBound/40");
    ratios.emplace_back("BM_EffectListPass/40", "BM_ProcessTimingVector/40");
    benchmark::RegisterBenchmark("BM_CopyBlocksLowerBound/200", BM_CopyBlocksLowerBound);
    benchmark::RegisterBenchmark("BM_MarshalEffects/200", BM_MarshalEffects);
    ratios.emplace_back("BM_MarshalEffects/200", "BM_CopyBlocksLowerBound/200");
    benchmark::RegisterBenchmark("BM_ColorArraysRoundTrip", BM_ColorArraysRoundTrip);
    benchmark::RegisterBenchmark("BM_ColorListsRoundTrip", BM_ColorListsRoundTrip);
    ratios.emplace_back("BM_ColorListsRoundTrip", "BM_ColorArraysRoundTrip");
    for (int nMix : { 0, 1 }) {
        for (int nEffects : { 40, 200 }) {
            const std::string sSize = (nMix == 0 ? "/" : "/mix2/") + std::to_string(nEffects);
            benchmark::RegisterBenchmark(
                ("BM_EffectPassOpcodesPlain" + sSize).c_str(), BM_EffectPassOpcodesPlain, nMix, nEffects);
            benchmark::RegisterBenchmark(
                ("BM_EffectPassOpcodes" + sSize).c_str(), BM_EffectPassOpcodes, nMix, nEffects);
            ratios.emplace_back("BM_EffectPassOpcodes" + sSize, "BM_EffectPassOpcodesPlain" + sSize);
        }
    }
    RegisterVisualEffectBenchmarks(ratios, [] { return &EffectsBench().Bed(); });
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::vector<std::pair<std::string, std::string>> aRatios = RegisterAll();
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    g_aOpcodeBenches.clear();
    g_pColorBench.reset();
    g_pEffectsBench.reset();
    return nResult;
}
