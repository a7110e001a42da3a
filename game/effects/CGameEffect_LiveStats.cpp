// The live statistic modifiers and setters: the tables of members (three-mode modifiers,
// selectors, setters) and the one routine that applies any of them, with the constructors of their
// classes.
#include "CGameEffect_LiveStats.h"

#include <algorithm>
#include <cstdint>

#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "EffectStatFields.h"

namespace {

using EffectStatFields::BaseBytes;
using EffectStatFields::ReadField;
using EffectStatFields::SStatField;
using EffectStatFields::StatBytes;
using EffectStatFields::WriteField;

// Readings of the parameters: p1 whole, p1w its signed low word, p1b its unsigned low byte, p1s its
// signed low byte, p2 the second parameter, or the value 1.
enum ELiveReading : BYTE {
    // Read yields 0 for this. It fills the percentage column of rows with PERCENT_NONE, where mode
    // 2 returns before reading it.
    READ_NONE,
    READ_P1,
    READ_P1W,
    // The byte readings differ only in sign: for a p1 of 200 this gives 200 and READ_P1S gives
    // -56; for -5 they give 251 and -5.
    READ_P1B,
    READ_P1S,
    READ_P2,
    READ_ONE,
};

// Widens every reading to 64 bits, so the sums and products built on it are not cut to 32 bits
// before the field is written.
LONGLONG Read(const CGameEffect& effect, ELiveReading eReading)
{
    switch (eReading) {
    case READ_P1:
        return effect.m_param1;
    case READ_P1W:
        // The cast to WORD drops the high half, and the cast to int16_t then restores the sign: a
        // p1 of 0x1FFFB reads as -5.
        return static_cast<int16_t>(static_cast<WORD>(effect.m_param1));
    case READ_P1B:
        return static_cast<BYTE>(effect.m_param1);
    case READ_P1S:
        return static_cast<int8_t>(static_cast<BYTE>(effect.m_param1));
    case READ_P2:
        return effect.m_param2;
    case READ_ONE:
        return 1;
    default:
        return 0;
    }
}

// Where an increment goes, and what a percentage is taken of.
enum ELiveTarget : BYTE { TO_BONUS, TO_LIVE };
// LAST reads the finished statistics of the previous pass, LIVE the value built so far in this
// pass, BASE the creature's record. Only with LIVE do percentages of several effects build on one
// another.
enum ELivePercentOf : BYTE { PERCENT_NONE, PERCENT_OF_LAST, PERCENT_OF_LIVE, PERCENT_OF_BASE };

// One row per effect id. The effect's m_param2 picks the mode: 0 adds an increment, 1 sets the
// value, 2 writes a percentage.
struct SThreeMode {
    WORD nEffectId;
    // The same descriptor addresses the live, bonus and active statistics, which are read and
    // written through one layout.
    SStatField stat;
    // Concerns mode 0 only; modes 1 and 2 write the live statistic whatever stands here.
    ELiveTarget eIncrementTo;
    ELiveReading eIncrement;
    ELiveReading eSet;
    ELivePercentOf ePercentOf;
    ELiveReading ePercent;
    // The record's byte a percentage of the base is taken of.
    SStatField base;
    // Modes above 2 are outside the data model (one log line, the effect ends); else they do nothing.
    bool bOtherModesInvalid;
    // The 32-bit statistic a timed increment of timing 9 goes to instead, by the whole p1.
    SStatField timing9;
};

#define LIVE(f) STAT_LIVE_FIELD(f)
#define BASE(f) STAT_BASE_FIELD(f)
#define NONE STAT_NO_FIELD

// This id alone gets the guard on lowering in mode 0 and the limit of 0 to 100 in modes 1 and 2.
// Effect 166, whose row names m_nResistMagic, gets neither.
constexpr WORD LIVE_RESIST_MAGIC = 31;
constexpr WORD LIVE_TIMING_TO_9 = 263;

// Columns follow SThreeMode. The readings of one row may differ by mode: for effect 73 a p1 of -5
// adds -5 in mode 0 but is read as 251 in mode 1. The order of the rows is free, since RowOf
// searches by id.
const SThreeMode THREE_MODE[] = {
    { 31, LIVE(m_nStat73), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_LAST, READ_P1W, NONE, true, NONE },
    { 73, LIVE(m_nStat50), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_LAST, READ_P1W, NONE, true, NONE },
    { 166, LIVE(m_nResistMagic), TO_LIVE, READ_P1W, READ_P1W, PERCENT_NONE, READ_NONE, NONE, false, NONE },
    { 167, LIVE(m_nStat72), TO_LIVE, READ_P1B, READ_P1B, PERCENT_OF_LAST, READ_P1B, NONE, true, NONE },
    { 262, LIVE(m_nStat147), TO_BONUS, READ_P1, READ_P1, PERCENT_NONE, READ_NONE, NONE, true, NONE },
    { 263, LIVE(m_nStat56), TO_BONUS, READ_P1W, READ_P1W, PERCENT_OF_LIVE, READ_P1W, NONE, true, NONE },
    { 275, LIVE(m_nHideInShadows), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_BASE, READ_P1W,
        BASE(m_hideInShadows), true, LIVE(m_nStat180) },
    { 276, LIVE(m_nDetectIllusion), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_BASE, READ_P1W,
        BASE(m_detectIllusion), true, LIVE(m_nStat181) },
    { 277, LIVE(m_nSetTraps), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_BASE, READ_P1W, BASE(m_setTraps), true,
        LIVE(m_nStat182) },
    { 278, LIVE(m_nStat151), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_LAST, READ_P1W, NONE, true, NONE },
    { 281, LIVE(m_nStat154), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_LAST, READ_P1W, NONE, true, NONE },
    { 305, LIVE(m_nStat85), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_LAST, READ_P1W, NONE, true, NONE },
    { 306, LIVE(m_nStat84), TO_BONUS, READ_P1W, READ_P1B, PERCENT_OF_LAST, READ_P1W, NONE, true, NONE },
    { 284, LIVE(m_nStat166), TO_LIVE, READ_P1B, READ_P1B, PERCENT_OF_LAST, READ_P1B, NONE, true, NONE },
    { 285, LIVE(m_nStat167), TO_LIVE, READ_P1B, READ_P1B, PERCENT_OF_LAST, READ_P1B, NONE, true, NONE },
    { 286, LIVE(m_nStat168), TO_LIVE, READ_P1B, READ_P1B, PERCENT_OF_LAST, READ_P1B, NONE, true, NONE },
    { 288, LIVE(m_nStat170), TO_LIVE, READ_P1B, READ_P1B, PERCENT_OF_LAST, READ_P1B, NONE, true, NONE },
    { 289, LIVE(m_nStat171), TO_LIVE, READ_P1B, READ_P1B, PERCENT_OF_LAST, READ_P1B, NONE, true, NONE },
};

// Selectors: m_param2 0 writes the first statistic, 1 the second, any other value nothing.
struct SSelector {
    WORD nEffectId;
    SStatField first;
    SStatField second;
    // One reading serves both statistics; m_param2 is used up by the choice between them.
    ELiveReading eValue;
};

// The readings differ by row: 99 takes an unsigned byte, 191 a signed one and 290 the whole p1.
const SSelector SELECTORS[] = {
    { 99, LIVE(m_nStat53), LIVE(m_nStat54), READ_P1B },
    { 191, LIVE(m_nStat79), LIVE(m_nStat80), READ_P1S },
    { 290, LIVE(m_nStat172), LIVE(m_nStat173), READ_P1 },
};

// Setters (bAdd: the value is added to the live statistic instead).
struct SSetter {
    WORD nEffectId;
    SStatField stat;
    ELiveReading eValue;
    // Added values from several effects accumulate in the live statistic; with false, the effect
    // applied last in the pass wins.
    bool bAdd;
};

// READ_ONE rows are plain flags that ignore both parameters. READ_P2 rows take their value from
// m_param2, which therefore selects no mode here.
const SSetter SETTERS[] = {
    { 165, LIVE(m_nStat70), READ_ONE, false },
    { 173, LIVE(m_nStat74), READ_P1B, false },
    { 184, LIVE(m_nStat75), READ_P2, false },
    { 188, LIVE(m_nStat76), READ_P2, false },
    { 189, LIVE(m_nStat77), READ_P1S, true },
    { 190, LIVE(m_nStat78), READ_P1S, false },
    { 193, LIVE(m_nSeeInvisible), READ_P2, false },
    { 194, LIVE(m_nStat82), READ_P2, false },
    { 208, LIVE(m_nStat83), READ_P1, false },
    { 245, LIVE(m_nStat142), READ_P2, false },
    { 250, LIVE(m_nStat145), READ_P1, true },
    { 268, LIVE(m_nStat148), READ_ONE, false },
    { 280, LIVE(m_nStat153), READ_P2, false },
    { 287, LIVE(m_nStat169), READ_ONE, false },
    { 291, LIVE(m_nStat174), READ_P2, false },
    { 292, LIVE(m_nStat175), READ_P2, false },
    { 293, LIVE(m_nStat183), READ_P2, false },
    { 294, LIVE(m_nStat184), READ_P1, false },
    { 295, LIVE(m_nStat186), READ_P2, false },
    { 297, LIVE(m_nStat187), READ_P2, false },
    { 300, LIVE(m_nStat190), READ_P2, false },
    { 301, LIVE(m_nStat146), READ_P1, false },
    { 302, LIVE(m_nStat191), READ_P2, false },
    { 303, LIVE(m_nStat192), READ_P2, false },
    { 308, LIVE(m_nStat195), READ_P2, false },
    { 310, LIVE(m_nStat197), READ_P2, false },
    { 312, LIVE(m_nStat198), READ_P2, false },
    { 315, LIVE(m_nStat201), READ_P2, false },
};

// The ten 32-bit statistics 156-165 of opcode 282, one after the other in the record.
constexpr SStatField LIVE_STAT_156 = LIVE(m_nStat156);
constexpr LONG LIVE_STAT_156_COUNT = 10;
// Opcode 282 steps through these members by 4 bytes per index, so a member put in or taken out
// between them must stop the build. The last one, index 9, lies 36 bytes after the first.
static_assert(
    offsetof(CDerivedStatsTemplate, m_nStat165) == offsetof(CDerivedStatsTemplate, m_nStat156) + 9 * 4,
    "statistics 156-165 are consecutive");
// The proficiency statistics of opcode 233.
constexpr LONG LIVE_FIRST_PROFICIENCY = 89;
// Both ends are included, which makes 46 statistics, at indexes 0 to 45 of m_anProficiencies.
constexpr LONG LIVE_LAST_PROFICIENCY = 134;
// Opcode 299's icons, and the berserk bit of opcode 247.
constexpr SHORT LIVE_ICON_TIMED = 162;
constexpr SHORT LIVE_ICON_UNTIMED = 163;
constexpr DWORD LIVE_STATE_BERSERK = 0x2;

#undef LIVE
#undef BASE
#undef NONE

// Linear search; the array size is deduced, so a table can grow without a count to maintain. If an
// id stood twice, the first row would win. A null result sends the caller on to its next table.
template <class T, size_t N> const T* RowOf(const T (&table)[N], DWORD nEffectId)
{
    for (const T& row : table) {
        if (row.nEffectId == nEffectId) {
            return &row;
        }
    }
    return nullptr;
}

// Reads, adds in 64 bits and writes back at the field's own size, for either the live or the bonus
// statistics.
void AddInto(CDerivedStats& stats, const SStatField& field, LONGLONG nAmount)
{
    BYTE* p = StatBytes(stats);
    WriteField(p, field, ReadField(p, field) + nAmount);
}

// Replaces the value, so whatever earlier effects of the pass left in that field is lost.
void Write(CDerivedStats& stats, const SStatField& field, LONGLONG nValue)
{
    WriteField(StatBytes(stats), field, nValue);
}

// Applies one row in the mode given by m_param2. It may also change the effect itself: its timing
// for id 263, or its end when the mode is invalid.
void ApplyThreeMode(CGameEffect& effect, CGameSprite* pSprite, const SThreeMode& m)
{
    // Done before the mode is looked at, so it happens in every mode. The new timing stays on the
    // effect, and later calls find nothing to change.
    if (m.nEffectId == LIVE_TIMING_TO_9 && effect.m_timing == CGameEffect::TIMING_PERMANENT) {
        effect.m_timing = CGameEffect::TIMING_PERMANENT_SAVED;
    }
    CDerivedStats& live = pSprite->m_derivedStats;
    const bool bResistMagic = m.nEffectId == LIVE_RESIST_MAGIC;
    switch (effect.m_param2) {
    case 0:
        // Magic resistance of 100 in the last pass is not lowered.
        if (bResistMagic && effect.m_param1 < 0 && pSprite->GetActiveStats()->GetAtOffset(73) == 100) {
            // For example, a p1 of -20 is skipped at 100 but added at 90. Positive increments are
            // never skipped.
            break;
        }
        // Only the rows of 275, 276 and 277 name such a field. Effect 275 with timing 9 and a p1
        // of 40 adds 40 to m_nStat180 and leaves m_nHideInShadows alone.
        if (effect.m_timing == CGameEffect::TIMING_PERMANENT_SAVED && m.timing9.nSize != 0) {
            AddInto(pSprite->m_bonusStats, m.timing9, effect.m_param1);
        } else {
            AddInto(m.eIncrementTo == TO_BONUS ? pSprite->m_bonusStats : live, m.stat,
                Read(effect, m.eIncrement));
        }
        break;
    case 1: {
        const LONGLONG n = Read(effect, m.eSet);
        // The set value of effect 31 is an unsigned byte, so the upper limit does the work: a p1
        // of 150 gives 100, and so does -1, read as 255.
        Write(live, m.stat, bResistMagic ? std::clamp<LONGLONG>(n, 0, 100) : n);
        break;
    }
    case 2: {
        LONGLONG nOf = 0;
        switch (m.ePercentOf) {
        case PERCENT_NONE:
            // Leaves the statistic as it is. With a break instead, nOf would still be 0 and the
            // write below would clear the statistic.
            return;
        case PERCENT_OF_LAST:
            // Taken from the finished pass, so percentages do not compound: with 10 there, effects
            // of 150 and 200 write 15 and then 20, and 20 stays.
            nOf = ReadField(StatBytes(*pSprite->GetActiveStats()), m.stat);
            break;
        case PERCENT_OF_LIVE:
            // Here they do compound: a live 10 becomes 15 with 150, and then 30 with 200.
            nOf = ReadField(StatBytes(live), m.stat);
            break;
        case PERCENT_OF_BASE:
            nOf = ReadField(BaseBytes(pSprite), m.base);
            break;
        }
        // Multiplied before dividing, since 50 / 100 alone would be 0. The division drops the
        // fraction: 50 percent of 15 gives 7.
        const LONGLONG n = nOf * Read(effect, m.ePercent) / 100;
        Write(live, m.stat, bResistMagic ? std::clamp<LONGLONG>(n, 0, 100) : n);
        break;
    }
    default:
        // Any value but 0, 1 and 2 comes here, negative ones included. Effect 166 is the one row
        // that lets them pass in silence.
        if (m.bOtherModesInvalid) {
            effect.EndOnUnhandledValue(effect.m_param2);
        }
        break;
    }
}

// Opcode 299: the value, and while it is above 0 the icon of its kind, once.
void ApplyStat189(CGameEffect& effect, CGameSprite* pSprite)
{
    // Written for zero and negative values too; only the icon depends on the sign.
    pSprite->m_derivedStats.m_nStat189 = effect.m_param1;
    if (effect.m_param1 > 0) {
        const SHORT nIcon = effect.m_param2 != 0 ? LIVE_ICON_TIMED : LIVE_ICON_UNTIMED;
        std::vector<SHORT>& icons = pSprite->m_lstPortraitIcons;
        // Several such effects, or one applied again, must not stack the same icon. The two icons
        // are told apart, so both can be in the list together.
        if (std::find(icons.begin(), icons.end(), nIcon) == icons.end()) {
            icons.push_back(nIcon);
        }
    }
}

} // namespace

// Finds the work by effect id: the three tables first, then the single cases. An id in a table
// never reaches the switch, and an id in two tables is served by the first one searched. The
// result is TRUE on every path, so it does not tell whether a statistic was written.
BOOL ApplyLiveStat(CGameEffect& effect, CGameSprite* pSprite)
{
    const DWORD nId = effect.m_effectId;
    CDerivedStats& live = pSprite->m_derivedStats;
    if (const SThreeMode* pRow = RowOf(THREE_MODE, nId)) {
        ApplyThreeMode(effect, pSprite, *pRow);
        return TRUE;
    }
    if (const SSelector* pRow = RowOf(SELECTORS, nId)) {
        if (effect.m_param2 == 0 || effect.m_param2 == 1) {
            Write(live, effect.m_param2 == 0 ? pRow->first : pRow->second, Read(effect, pRow->eValue));
        }
        return TRUE;
    }
    if (const SSetter* pRow = RowOf(SETTERS, nId)) {
        if (pRow->bAdd) {
            AddInto(live, pRow->stat, Read(effect, pRow->eValue));
        } else {
            Write(live, pRow->stat, Read(effect, pRow->eValue));
        }
        return TRUE;
    }
    switch (nId) {
    case 282:
        // Statistics 156-165 only: another index would write past the ten.
        if (effect.m_param2 >= 0 && effect.m_param2 < LIVE_STAT_156_COUNT) {
            // A copy of the descriptor is moved, so the shared constant stays at statistic 156. An
            // m_param2 of 3 adds 12 bytes and reaches statistic 159.
            SStatField field = LIVE_STAT_156;
            field.nOffset = static_cast<WORD>(field.nOffset + 4 * effect.m_param2);
            Write(live, field, static_cast<BYTE>(effect.m_param1));
        }
        break;
    case 233:
        // The highest of several proficiency effects on one statistic stays.
        if (effect.m_param2 >= LIVE_FIRST_PROFICIENCY && effect.m_param2 <= LIVE_LAST_PROFICIENCY) {
            // Statistic 100, for instance, is index 11. The range test above keeps the index
            // inside 0 to 45.
            LONG& nProficiency = live.m_anProficiencies[effect.m_param2 - LIVE_FIRST_PROFICIENCY];
            // The result does not depend on the order of the effects: 2 then 1, or 1 then 2,
            // leaves 2. A value below the present one changes nothing.
            nProficiency = std::max(nProficiency, effect.m_param1);
        }
        break;
    case 271:
        live.m_nStat150 = 1;
        // The same statistic that effect 165 sets, so either effect turns it on.
        live.m_nStat70 = 1;
        if (effect.m_param2 == 1) {
            live.m_nStat188 = 1;
        }
        break;
    case 299:
        ApplyStat189(effect, pSprite);
        break;
    case 247:
        live.m_nStat144 = effect.m_param2;
        // Or-ed in, so the other state bits set during the pass survive. UpdateBerserk is called
        // only after the value and the bit are in place.
        live.m_generalState |= LIVE_STATE_BERSERK;
        pSprite->UpdateBerserk();
        break;
    case 251:
        live.m_effectResRef = effect.m_resource;
        break;
    default:
        // An id with neither a table row nor a case ends the effect, so a new opcode needs one of
        // the two.
        effect.EndOnUnhandledValue(static_cast<LONG>(nId));
        return TRUE;
    }
    return TRUE;
}

// The classes: the common constructor and copy, and the table's work.
#define LIVE_STAT_CLASS(C)                                                                                   \
    C::C(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)        \
        : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)                                \
    {                                                                                                        \
    }                                                                                                        \
    CGameEffect* C::Copy()                                                                                   \
    {                                                                                                        \
        return CopyAs<C>();                                                                                  \
    }                                                                                                        \
    BOOL C::ApplyEffect(CGameSprite* pSprite)                                                                \
    {                                                                                                        \
        return ApplyLiveStat(*this, pSprite);                                                                \
    }

// These classes hold no logic of their own: what happens depends on m_effectId, not on the class,
// so one class can serve several ids. A Stat number in a name is not an effect id. Each class
// needs its own line so that Copy makes an object of the same type.
LIVE_STAT_CLASS(CGameEffectResistMagic)
LIVE_STAT_CLASS(CGameEffectDamageMod)
LIVE_STAT_CLASS(CGameEffectDurationMod)
LIVE_STAT_CLASS(CGameEffectStat70)
LIVE_STAT_CLASS(CGameEffectStat18)
LIVE_STAT_CLASS(CGameEffectStat72)
LIVE_STAT_CLASS(CGameEffectStat74)
LIVE_STAT_CLASS(CGameEffectStat75)
LIVE_STAT_CLASS(CGameEffectStat76)
LIVE_STAT_CLASS(CGameEffectOp189)
LIVE_STAT_CLASS(CGameEffectStat78)
LIVE_STAT_CLASS(CGameEffectStat79)
LIVE_STAT_CLASS(CGameEffectSeeInvisible)
LIVE_STAT_CLASS(CGameEffectStat82)
LIVE_STAT_CLASS(CGameEffectStat83)
LIVE_STAT_CLASS(CGameEffectProficiency)
LIVE_STAT_CLASS(CGameEffectStat142)
LIVE_STAT_CLASS(CGameEffectStat144)
LIVE_STAT_CLASS(CGameEffectOp250)
LIVE_STAT_CLASS(CGameEffectOp251)
LIVE_STAT_CLASS(CGameEffectStat147)
LIVE_STAT_CLASS(CGameEffectStat56)
LIVE_STAT_CLASS(CGameEffectStat148)
LIVE_STAT_CLASS(CGameEffectStat150)
LIVE_STAT_CLASS(CGameEffectStat135)
LIVE_STAT_CLASS(CGameEffectStat136)
LIVE_STAT_CLASS(CGameEffectStat137)
LIVE_STAT_CLASS(CGameEffectStat151)
LIVE_STAT_CLASS(CGameEffectStat153)
LIVE_STAT_CLASS(CGameEffectStat154)
LIVE_STAT_CLASS(CGameEffectStat156)
LIVE_STAT_CLASS(CGameEffectStat166)
LIVE_STAT_CLASS(CGameEffectStat167)
LIVE_STAT_CLASS(CGameEffectStat168)
LIVE_STAT_CLASS(CGameEffectStat169)
LIVE_STAT_CLASS(CGameEffectStat170)
LIVE_STAT_CLASS(CGameEffectStat171)
LIVE_STAT_CLASS(CGameEffectStat172)
LIVE_STAT_CLASS(CGameEffectStat174)
LIVE_STAT_CLASS(CGameEffectStat175)
LIVE_STAT_CLASS(CGameEffectStat183)
LIVE_STAT_CLASS(CGameEffectStat184)
LIVE_STAT_CLASS(CGameEffectStat186)
LIVE_STAT_CLASS(CGameEffectStat187)
LIVE_STAT_CLASS(CGameEffectStat189)
LIVE_STAT_CLASS(CGameEffectStat190)
LIVE_STAT_CLASS(CGameEffectStat146)
LIVE_STAT_CLASS(CGameEffectStat191)
LIVE_STAT_CLASS(CGameEffectStat192)
LIVE_STAT_CLASS(CGameEffectStat85)
LIVE_STAT_CLASS(CGameEffectStat84)
LIVE_STAT_CLASS(CGameEffectStat195)
LIVE_STAT_CLASS(CGameEffectStat197)
LIVE_STAT_CLASS(CGameEffectStat198)
LIVE_STAT_CLASS(CGameEffectStat201)

#undef LIVE_STAT_CLASS

// Nothing to undo: the statistic is rebuilt without the effect at the next pass.
void CGameEffectStat201::OnRemove(CGameSprite* /*pSprite*/) { }
