// CGameEffect: the two record forms and their conversions, the factory's choice of class by
// effect id, copies, comparisons and rebuilding from saved blocks.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"

namespace {

const CPoint NO_POINT(-1, -1);

// The record goes in by reference because the factory may write to it, so callers can check their
// own copy afterwards. The fixed arguments reappear in the effect: 3 as m_sourceX, 77 as
// m_sourceId, 6 as m_targetY. For a refused id the pointer is empty, so test it before use.
std::unique_ptr<CGameEffect> Create(ITEM_EFFECT& item, LONG sourceTarget = -1)
{
    return std::unique_ptr<CGameEffect>(CGameEffect::CreateEffect(&item, CPoint(3, 4), 77, CPoint(5, 6), sourceTarget));
}

// Starts from a cleared record, so a test sets just the fields it is about.
ITEM_EFFECT Item(WORD id)
{
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, id);
    return item;
}

// Goes through WriteRecord, the effect's own form, which can differ from WriteBlock in the word at
// 72.
std::vector<BYTE> Block(const CGameEffect& effect)
{
    std::vector<BYTE> out(CGameEffectBase::SIZE);
    effect.WriteRecord(out.data());
    return out;
}

} // namespace

// The item-effect record becomes the block field by field and comes back the same.
TEST(CGameEffectBaseTest, ItemEffectConvertsBothWays)
{
    // nWord28 and nWord32 are the two words whose meaning depends on the id: dice count and sides
    // for some classes, maximum and minimum level for the others. The unused pair is expected to
    // be 0.
    struct Row {
        const char* szCase;
        WORD nId;
        WORD nTiming;
        LONG nWord28;
        LONG nWord32;
        DWORD nTimingOut;
        DWORD nFlags;
        LONG nDiceCount, nDiceSides;
        DWORD nMaxLevel, nMinLevel;
        LONG nWord32After; // the caller's record afterwards
    };
    // Bits 0x100 and 0x200 of the timing word move down eight places into the effect flags, and
    // the rest stays as the timing. So 0x0301 splits into timing 1 and flags 3, while 0x1000 is
    // all timing. The pair 2, 6 gives levels 2 and 6 for id 23, but two six-sided dice for ids 12,
    // 17 and 18.
    const Row rows[] = {
        { "flags of the timing word", 23, 0x0301, 0, 0, 1, 3, 0, 0, 0, 0, 0 },
        { "only flag 0x200", 23, 0x0200, 0, 0, 0, 2, 0, 0, 0, 0, 0 },
        { "high timing bits stay", 23, 0x1000, 0, 0, 0x1000, 0, 0, 0, 0, 0, 0 },
        { "levels for a class without dice", 23, 0, 2, 6, 0, 0, 0, 0, 2, 6, 6 },
        { "dice for damage", 12, 0, 2, 6, 0, 0, 2, 6, 0, 0, 6 },
        { "dice for heal", 17, 0, 2, 6, 0, 0, 2, 6, 0, 0, 6 },
        { "dice for hit points", 18, 0, 2, 6, 0, 0, 2, 6, 0, 0, 6 },
        { "-1 at 32 is no minimum level", 23, 0, 4, -1, 0, 0, 0, 0, 4, 0, 0 },
        { "-1 at 32 is no dice sides", 12, 0, 4, -1, 0, 0, 4, 0, 0, 0, 0 },
        { "other negatives pass", 23, 0, -1, -2, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFE, -2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        // Built anew for each row, since Create may change the record it is given.
        ITEM_EFFECT item = Item(row.nId);
        item.timing = row.nTiming;
        item.diceCountMaxLevel = row.nWord28;
        item.diceSidesMinLevel = row.nWord32;
        // The highest byte value shows that the field is widened without a sign: 255 is expected
        // in the effect, which a sign-extended byte would not give.
        item.probabilityHigh = 0xFF;
        item.probabilityLow = 0;
        item.duration = 0x12345678;
        // Lower case and stray bytes after the terminator: the effect must hold the name in upper
        // case with zeros behind it.
        memcpy(item.resource, "abc\0zzzz", 8);
        auto pEffect = Create(item);
        ASSERT_NE(pEffect, nullptr);
        // A -1 in this word is replaced by 0 in the caller's record itself. Other values, such as
        // -2, stay.
        EXPECT_EQ(item.diceSidesMinLevel, row.nWord32After);
        // The word at 28 gets no such treatment: in the last row its -1 stays -1 and becomes the
        // maximum level 0xFFFFFFFF.
        EXPECT_EQ(item.diceCountMaxLevel, row.nWord28);
        EXPECT_EQ(pEffect->m_timing, row.nTimingOut);
        EXPECT_EQ(pEffect->m_effectFlags, row.nFlags);
        EXPECT_EQ(pEffect->m_diceCount, row.nDiceCount);
        EXPECT_EQ(pEffect->m_diceSides, row.nDiceSides);
        EXPECT_EQ(pEffect->m_maxLevel, row.nMaxLevel);
        EXPECT_EQ(pEffect->m_minLevel, row.nMinLevel);
        EXPECT_EQ(pEffect->m_probabilityHigh, 255);
        EXPECT_EQ(pEffect->m_durationAfterDelay, 0x12345678);
        EXPECT_EQ(memcmp(pEffect->m_resource.GetBuffer(), "ABC\0\0\0\0\0", 8), 0);
        EXPECT_EQ(memcmp(pEffect->m_version, "EFF V2.0", 8), 0);
        EXPECT_EQ(pEffect->m_sourceX, 3);
        EXPECT_EQ(pEffect->m_targetY, 6);
        EXPECT_EQ(pEffect->m_sourceId, 77);
        // GetItemEffect hands over a heap record that the caller must delete, hence the owning
        // pointer.
        std::unique_ptr<ITEM_EFFECT> pBack(pEffect->GetItemEffect());
        // The way back joins timing and flags again: 1 and 3 give 0x0301.
        EXPECT_EQ(pBack->timing, row.nTiming);
        EXPECT_EQ(pBack->diceCountMaxLevel, row.nWord28);
        // Compared with the changed value, not the row's input: a -1 that went in comes back as 0.
        EXPECT_EQ(pBack->diceSidesMinLevel, row.nWord32After);
        EXPECT_EQ(pBack->probabilityHigh, 0xFF);
    }
}

// The block's writers put every field at its offset of the layout, little-endian, the reserved
// area at 204 zero; the effect's record puts the delayed duration at 72; reading the bytes back
// gives the same block.
TEST(CGameEffectBaseTest, EveryFieldIsWrittenAtItsOffset)
{
    using Setter = void (*)(CGameEffectBase&, DWORD);
    // The setters are plain function pointers, which works because none of the lambdas captures
    // anything.
    struct Row {
        DWORD nOffset;
        DWORD nWidth; // 2 or 4: a number; 8 or 32: bytes
        Setter set;
    };
    // Rows must stay in offset order without gaps, because expected() checks each offset against
    // the end of the row before. A new field needs its row at the right place, and that shifts the
    // values of all later rows, which are derived from the row index.
    const Row rows[] = {
        { 0, 8, [](CGameEffectBase& b, DWORD v) { memset(b.m_version, static_cast<int>(v), 8); } },
        { 8, 4, [](CGameEffectBase& b, DWORD v) { b.m_effectId = v; } },
        { 12, 4, [](CGameEffectBase& b, DWORD v) { b.m_targetType = v; } },
        { 16, 4, [](CGameEffectBase& b, DWORD v) { b.m_power = v; } },
        { 20, 4, [](CGameEffectBase& b, DWORD v) { b.m_param1 = static_cast<LONG>(v); } },
        { 24, 4, [](CGameEffectBase& b, DWORD v) { b.m_param2 = static_cast<LONG>(v); } },
        { 28, 4, [](CGameEffectBase& b, DWORD v) { b.m_timing = v; } },
        { 32, 4, [](CGameEffectBase& b, DWORD v) { b.m_duration = v; } },
        { 36, 2, [](CGameEffectBase& b, DWORD v) { b.m_probabilityHigh = static_cast<WORD>(v); } },
        { 38, 2, [](CGameEffectBase& b, DWORD v) { b.m_probabilityLow = static_cast<WORD>(v); } },
        { 40, 8,
            [](CGameEffectBase& b, DWORD v) {
                // Fills the raw bytes of the name, so the writer is tested with contents that are
                // not a proper resource name.
                memset(static_cast<void*>(&b.m_resource), static_cast<int>(v), 8);
            } },
        { 48, 4, [](CGameEffectBase& b, DWORD v) { b.m_diceCount = static_cast<LONG>(v); } },
        { 52, 4, [](CGameEffectBase& b, DWORD v) { b.m_diceSides = static_cast<LONG>(v); } },
        { 56, 4, [](CGameEffectBase& b, DWORD v) { b.m_saveType = v; } },
        { 60, 4, [](CGameEffectBase& b, DWORD v) { b.m_saveBonus = static_cast<LONG>(v); } },
        { 64, 4, [](CGameEffectBase& b, DWORD v) { b.m_special = static_cast<LONG>(v); } },
        { 68, 4, [](CGameEffectBase& b, DWORD v) { b.m_school = v; } },
        { 72, 4, [](CGameEffectBase& b, DWORD v) { b.m_reserved1 = v; } },
        { 76, 4, [](CGameEffectBase& b, DWORD v) { b.m_minLevel = v; } },
        { 80, 4, [](CGameEffectBase& b, DWORD v) { b.m_maxLevel = v; } },
        { 84, 4, [](CGameEffectBase& b, DWORD v) { b.m_effectFlags = v; } },
        { 88, 4, [](CGameEffectBase& b, DWORD v) { b.m_param3 = static_cast<LONG>(v); } },
        { 92, 4, [](CGameEffectBase& b, DWORD v) { b.m_param4 = static_cast<LONG>(v); } },
        { 96, 4, [](CGameEffectBase& b, DWORD v) { b.m_param5 = static_cast<LONG>(v); } },
        { 100, 4, [](CGameEffectBase& b, DWORD v) { b.m_param6 = static_cast<LONG>(v); } },
        { 104, 8,
            [](CGameEffectBase& b, DWORD v) {
                memset(static_cast<void*>(&b.m_resource2), static_cast<int>(v), 8);
            } },
        { 112, 8,
            [](CGameEffectBase& b, DWORD v) {
                memset(static_cast<void*>(&b.m_resource3), static_cast<int>(v), 8);
            } },
        { 120, 4, [](CGameEffectBase& b, DWORD v) { b.m_sourceX = static_cast<LONG>(v); } },
        { 124, 4, [](CGameEffectBase& b, DWORD v) { b.m_sourceY = static_cast<LONG>(v); } },
        { 128, 4, [](CGameEffectBase& b, DWORD v) { b.m_targetX = static_cast<LONG>(v); } },
        { 132, 4, [](CGameEffectBase& b, DWORD v) { b.m_targetY = static_cast<LONG>(v); } },
        { 136, 4, [](CGameEffectBase& b, DWORD v) { b.m_sourceType = v; } },
        { 140, 8,
            [](CGameEffectBase& b, DWORD v) {
                memset(static_cast<void*>(&b.m_sourceResource), static_cast<int>(v), 8);
            } },
        { 148, 4, [](CGameEffectBase& b, DWORD v) { b.m_sourceFlags = v; } },
        { 152, 4, [](CGameEffectBase& b, DWORD v) { b.m_projectileType = v; } },
        { 156, 4, [](CGameEffectBase& b, DWORD v) { b.m_sourceSlot = static_cast<LONG>(v); } },
        { 160, 32, [](CGameEffectBase& b, DWORD v) { memset(b.m_variableName, static_cast<int>(v), 32); } },
        { 192, 4, [](CGameEffectBase& b, DWORD v) { b.m_casterLevel = static_cast<LONG>(v); } },
        { 196, 4, [](CGameEffectBase& b, DWORD v) { b.m_firstCall = static_cast<BOOL>(v); } },
        { 200, 4, [](CGameEffectBase& b, DWORD v) { b.m_secondaryType = v; } },
    };
    // Row n's value: bytes n+1 (low), 0xB0, 0xC0, 0xD0 for numbers, n+1 repeated for byte fields.
    auto value = [](size_t n, DWORD nWidth) {
        // The tag differs from row to row, so two exchanged fields show up, and the different
        // upper bytes expose a wrong byte order or a cut-off number. Row 1 at offset 8 gets
        // 0xD0C0B002, written as 02 B0 C0 D0. Row 8 at offset 36 gets 0xB009, and row 10 at offset
        // 40 gets eight bytes of 0x0B.
        const DWORD nTag = static_cast<DWORD>(n) + 1;
        return nWidth == 2 ? 0xB000 | nTag : nWidth == 4 ? 0xD0C0B000 | nTag : nTag;
    };
    // Builds the wanted bytes from the table alone, without the code under test. The word at 72 is
    // a parameter because a bare block and an effect's record differ there.
    auto expected = [&](DWORD nWord72) {
        std::vector<BYTE> out(CGameEffectBase::SIZE, 0);
        DWORD nCovered = 0;
        for (size_t n = 0; n < std::size(rows); n++) {
            const Row& row = rows[n];
            // For example, the two-byte row at 36 ends at 38, where the next one must start. A
            // wrong width or a forgotten row fails here and not as a puzzling byte difference
            // later.
            EXPECT_EQ(row.nOffset, nCovered) << "the table covers the block without gaps";
            const DWORD v = row.nOffset == 72 ? nWord72 : value(n, row.nWidth);
            for (DWORD i = 0; i < row.nWidth; i++) {
                // Numbers are taken apart from the low byte up. Byte fields repeat the low byte of
                // v, just as memset in their setters does.
                out[row.nOffset + i]
                    = row.nWidth <= 4 ? static_cast<BYTE>(v >> (8 * i)) : static_cast<BYTE>(v);
            }
            nCovered = row.nOffset + row.nWidth;
        }
        // The table ends where the reserved area begins. The bytes from 204 on keep the zeros the
        // vector was made with.
        EXPECT_EQ(nCovered, 204u);
        return out;
    };
    CGameEffectBase block;
    for (size_t n = 0; n < std::size(rows); n++) {
        rows[n].set(block, value(n, rows[n].nWidth));
    }
    // Not zero on purpose: the expected bytes there are zero, so a writer that copied this member
    // would fail.
    memset(block.m_reserved2, 0x5A, sizeof(block.m_reserved2));
    // The 0xEE filling reveals any byte the writer leaves untouched.
    std::vector<BYTE> out(CGameEffectBase::SIZE, 0xEE);
    block.WriteBlock(out.data());
    // The row's index is needed because value() derives the number from it. Offset 72 is row 17,
    // so the word is 0xD0C0B012.
    const size_t nRow72 = static_cast<size_t>(
        std::find_if(std::begin(rows), std::end(rows), [](const Row& row) { return row.nOffset == 72; })
        - rows);
    EXPECT_EQ(out, expected(value(nRow72, 4))) << "the block's own word at 72";
    CGameEffectBase back;
    // Comparing the second set of bytes with the first covers each field of the table without
    // naming the members again.
    ASSERT_TRUE(back.ReadBlock(out.data(), CGameEffectBase::SIZE));
    std::vector<BYTE> again(CGameEffectBase::SIZE, 0xEE);
    back.WriteBlock(again.data());
    EXPECT_EQ(again, out) << "read back field for field";

    // An effect's record: the same fields, word 72 the duration after the delay or zero.
    struct Case {
        DWORD nTiming;
        DWORD nWord72;
    };
    // Two modes that store the duration after the delay and two that must write 0 at 72, although
    // the member holds 0x1234 in all four cases.
    for (const Case c :
        { Case { CGameEffect::TIMING_DURATION, 0 }, Case { CGameEffect::TIMING_DELAY_DURATION, 0x1234 },
            Case { CGameEffect::TIMING_WAIT_EQUIPPED, 0x1234 },
            Case { CGameEffect::TIMING_PERMANENT_SAVED, 0 } }) {
        SCOPED_TRACE(c.nTiming);
        ITEM_EFFECT item = Item(23);
        auto pEffect = Create(item);
        // Assigns the base part only: the object keeps its class while its block fields are
        // replaced. The timing has to be set after this, or the assignment would overwrite it.
        static_cast<CGameEffectBase&>(*pEffect) = block;
        pEffect->m_timing = c.nTiming;
        pEffect->m_durationAfterDelay = 0x1234;
        std::vector<BYTE> want = expected(c.nWord72);
        // expected() still holds the table's number for the timing, so the four bytes at 28 are
        // replaced by this case's mode, low byte first.
        for (DWORD i = 0; i < 4; i++) {
            want[28 + i] = static_cast<BYTE>(c.nTiming >> (8 * i));
        }
        EXPECT_EQ(Block(*pEffect), want);
    }
}

// Which class each id gets: shared classes keep their id; the ids without a case are refused.
TEST(CGameEffectBaseTest, TheFactoryPicksTheClassOfTheId)
{
    struct Row {
        DWORD nId;
        // Held by pointer because type_info objects cannot be copied.
        const std::type_info* pClass; // nullptr: refused
    };
    // Pairs such as 5 and 241 share one class. The refused ids include gaps inside the range, the
    // first id past the last class, 318, and the largest value the record's WORD can hold.
    const Row rows[] = {
        { 0, &typeid(CGameEffectAC) },
        { 5, &typeid(CGameEffectCharm) },
        { 241, &typeid(CGameEffectCharm) },
        { 122, &typeid(CGameEffectCreateItem) },
        { 255, &typeid(CGameEffectCreateItem) },
        { 126, &typeid(CGameEffectMovementRate) },
        { 176, &typeid(CGameEffectMovementRate) },
        { 175, &typeid(CGameEffectOp175) },
        { 185, &typeid(CGameEffectOp175) },
        { 12, &typeid(CGameEffectDamage) },
        { 246, &typeid(CGameEffectStat143) },
        { 317, &typeid(CGameEffectOp317) },
        { 61, nullptr },
        { 260, nullptr },
        { 312, nullptr },
        { 318, nullptr },
        { 0xFFFF, nullptr },
    };
    // Taken before the first effect is made, to be compared once every owning pointer of the test
    // has gone out of scope.
    const LONG nBefore = CGameEffect::GetInstanceCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nId);
        ITEM_EFFECT item = Item(static_cast<WORD>(row.nId));
        // Set for refused ids too, which shows that the -1 is replaced even when no effect is
        // made.
        item.diceSidesMinLevel = -1;
        auto pEffect = Create(item, 55);
        EXPECT_EQ(item.diceSidesMinLevel, 0) << "changed before the id is looked at";
        if (row.pClass == nullptr) {
            EXPECT_EQ(pEffect, nullptr);
            continue;
        }
        ASSERT_NE(pEffect, nullptr);
        // The pointer is dereferenced so that typeid gives the class of the object and not that of
        // the pointer.
        EXPECT_EQ(typeid(*pEffect), *row.pClass);
        EXPECT_EQ(pEffect->m_effectId, row.nId);
        EXPECT_EQ(pEffect->m_sourceTarget, 55);
        std::unique_ptr<CGameEffect> pCopy(pEffect->Copy());
        EXPECT_EQ(typeid(*pCopy), *row.pClass);
        // A class that serves several ids cannot know its id from its type, so the copy has to
        // carry it over.
        EXPECT_EQ(pCopy->m_effectId, row.nId);
    }
    // Every id with a class builds one that copies as itself.
    for (DWORD nId = 0; nId <= 317; nId++) {
        ITEM_EFFECT item = Item(static_cast<WORD>(nId));
        auto pEffect = Create(item);
        // HasClass must agree with the factory for each id from 0 to 317, including 312, which
        // this way of creating refuses.
        EXPECT_EQ(pEffect != nullptr, CGameEffect::HasClass(nId)) << nId;
        if (pEffect != nullptr) {
            std::unique_ptr<CGameEffect> pCopy(pEffect->Copy());
            EXPECT_EQ(typeid(*pCopy), typeid(*pEffect)) << nId;
            // These are the three ids whose two words the conversion reads as dice; all others
            // read them as levels.
            EXPECT_EQ(pCopy->UsesDice(), nId == 12 || nId == 17 || nId == 18) << nId;
        }
    }
    // Equal counts mean that each effect and each copy was destroyed and counted down again.
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
}

// A copy holds the same block and starts its run-time state afresh.
TEST(CGameEffectBaseTest, ACopyStartsAfresh)
{
    ITEM_EFFECT item = Item(23);
    item.duration = 9;
    auto pSource = Create(item, 42);
    // Every run-time flag is set to the opposite of what a fresh copy must have, so a flag copied
    // by mistake is noticed.
    pSource->m_done = TRUE;
    pSource->m_forceRepass = TRUE;
    pSource->m_compareIdOnly = TRUE;
    pSource->m_compareIdAndResource = TRUE;
    pSource->m_timing = CGameEffect::TIMING_WAIT_DURATION;
    // The two durations differ so that the copy shows which one it was made from.
    pSource->m_duration = 4500;
    pSource->m_durationAfterDelay = 9;
    // Names as a file may hold them: lower case, bytes after the end.
    std::vector<BYTE> block = Block(*pSource);
    // Offset 104 is m_resource2 and 140 is m_sourceResource. They are patched in the bytes because
    // a name built in the usual way might not keep such contents.
    memcpy(block.data() + 104, "low\0xy\0\0", 8);
    memcpy(block.data() + 140, "srcLow\0q", 8);
    CGameEffectBase stored;
    ASSERT_TRUE(stored.ReadBlock(block.data(), CGameEffectBase::SIZE));
    // Reading a record into an effect cleans m_resource2: upper case, and zeros after the
    // terminator, so the stray "xy" is gone.
    pSource->ReadRecord(&stored);
    EXPECT_EQ(memcmp(pSource->m_resource2.GetBuffer(), "LOW\0\0\0\0\0", 8), 0);
    // Assigned directly, so the effect holds the stored bytes whatever ReadRecord made of them;
    // the copy must then keep them unchanged.
    pSource->m_sourceResource = stored.m_sourceResource;
    pSource->m_param5 = 5;
    pSource->m_variableName[3] = 'x';
    std::unique_ptr<CGameEffect> pCopy(pSource->Copy());
    EXPECT_FALSE(pCopy->m_done);
    EXPECT_FALSE(pCopy->m_forceRepass);
    EXPECT_FALSE(pCopy->m_compareIdOnly);
    EXPECT_FALSE(pCopy->m_compareIdAndResource);
    // The source target 42 is not taken over, while the source id 77 is.
    EXPECT_EQ(pCopy->m_sourceTarget, -1);
    EXPECT_EQ(pCopy->m_sourceId, 77);
    EXPECT_EQ(pCopy->m_durationAfterDelay, 4500) << "the source's duration, not its delay copy";
    EXPECT_EQ(pCopy->m_timing, CGameEffect::TIMING_WAIT_DURATION);
    EXPECT_EQ(pCopy->m_param5, 5);
    EXPECT_EQ(pCopy->m_variableName[3], 'x');
    EXPECT_EQ(memcmp(pCopy->m_resource2.GetBuffer(), "LOW\0\0\0\0\0", 8), 0);
    EXPECT_EQ(memcmp(pCopy->m_sourceResource.GetBuffer(), "srcLow\0q", 8), 0) << "kept as stored";
    // Copy and source count as the same effect although their flags and source targets differ.
    EXPECT_TRUE(pCopy->IsSameEffect(*pSource));
}

// The reserved words of a stored block never reach an effect; a block of this program keeps a
// delayed effect's duration after the delay there.
TEST(CGameEffectBaseTest, ReservedBytesAndTheDelayedDuration)
{
    struct Row {
        const char* szCase;
        DWORD nTiming;
        DWORD nWord72;
        LONG nAfterDelay;
    };
    // Only the delayed modes take the word at 72 as a duration. With a running effect, 0xAAAA
    // there must leave the duration after the delay at 0.
    const Row rows[] = {
        { "running effect: the word is not read", CGameEffect::TIMING_ABSOLUTE, 0xAAAA, 0 },
        { "waiting effect: the duration after the delay", CGameEffect::TIMING_WAIT_DURATION, 7, 7 },
        { "delayed, not yet converted", CGameEffect::TIMING_DELAY_DURATION, 3, 3 },
        { "a block from elsewhere", CGameEffect::TIMING_WAIT_PERMANENT, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ITEM_EFFECT item = Item(23);
        auto pEffect = Create(item);
        pEffect->m_timing = row.nTiming;
        std::vector<BYTE> block = Block(*pEffect);
        // Patched by hand so that the reader is tested apart from the writer. Two bytes are
        // enough, as the values in the table fit in 16 bits.
        block[72] = static_cast<BYTE>(row.nWord72);
        block[73] = static_cast<BYTE>(row.nWord72 >> 8);
        memset(block.data() + 204, 0x5A, 60);
        // Differs from the "EFF V2.0" given to effects made from an item record, so a signature
        // replaced on loading would be seen.
        memcpy(block.data(), "EFF V9.9", 8);
        std::unique_ptr<CGameEffect> pLoaded(CGameEffect::CreateFromBytes(block.data(), CGameEffectBase::SIZE));
        ASSERT_NE(pLoaded, nullptr);
        // The word ends up in m_durationAfterDelay or is dropped; the reserved member itself stays
        // 0 even in the waiting rows.
        EXPECT_EQ(pLoaded->m_reserved1, 0u);
        EXPECT_EQ(pLoaded->m_reserved2[0], 0);
        EXPECT_EQ(pLoaded->m_reserved2[59], 0);
        EXPECT_EQ(memcmp(pLoaded->m_version, "EFF V9.9", 8), 0) << "the stored signature is kept";
        EXPECT_EQ(pLoaded->m_durationAfterDelay, row.nAfterDelay);
        std::unique_ptr<CGameEffect> pCopy(pLoaded->Copy());
        std::vector<BYTE> again = Block(*pCopy);
        EXPECT_EQ(again[204], 0);
    }
}

// A bare block (the default a stored contingency's effect starts from) has zero signature bytes
// at 0 and its other defaults; an effect made from an item-effect record signs its block.
TEST(CGameEffectBaseTest, ABareBlockIsUnsignedAnEffectFromARecordSigned)
{
    CGameEffectBase bare;
    // Filled with 0x5A so that zeros in the result must have been written.
    std::vector<BYTE> aBare(CGameEffectBase::SIZE, 0x5A);
    bare.WriteBlock(aBare.data());
    EXPECT_EQ(std::vector<BYTE>(aBare.begin(), aBare.begin() + 8), std::vector<BYTE>(8, 0));
    // Offset 0x24 is 36, the low byte of the upper probability, which defaults to 100.
    EXPECT_EQ(aBare[0x24], 100);
    // GetBlockDword takes a byte offset: 0x78 is 120, the source's x, with -1 as default, and 0xC4
    // is 196, the first-call flag, which starts set.
    EXPECT_EQ(bare.GetBlockDword(0x78), 0xFFFFFFFFu);
    EXPECT_EQ(bare.GetBlockDword(0xC4), 1u);
    // An effect made without a record is unsigned too, so the signature comes from the conversion
    // and not from the constructor. The two words at 0 and 4 cover its eight bytes.
    CGameEffect plain;
    EXPECT_EQ(plain.GetBlockDword(0), 0u);
    EXPECT_EQ(plain.GetBlockDword(4), 0u);
    ITEM_EFFECT item = Item(23);
    auto pEffect = Create(item);
    ASSERT_NE(pEffect, nullptr);
    std::vector<BYTE> aSigned = Block(*pEffect);
    EXPECT_EQ(memcmp(aSigned.data(), "EFF V2.0", 8), 0);
}

// Rebuilding from blocks: the id's low 16 bits choose the class; id 312 loads; no class, NULL.
TEST(CGameEffectBaseTest, CreateFromRecordByTheLowSixteenBits)
{
    CGameEffectBase block;
    // The low 16 bits of 0x10005 are 5, the charm class.
    block.m_effectId = 0x10005;
    std::unique_ptr<CGameEffect> pCharm(CGameEffect::CreateFromRecord(&block));
    ASSERT_NE(pCharm, nullptr);
    EXPECT_EQ(typeid(*pCharm), typeid(CGameEffectCharm));
    EXPECT_EQ(pCharm->m_effectId, 0x10005u) << "the block's whole id is read in";
    // The factory for item records refuses 312, but a saved block with it must still load.
    block.m_effectId = 312;
    std::unique_ptr<CGameEffect> pStat(CGameEffect::CreateFromRecord(&block));
    ASSERT_NE(pStat, nullptr);
    EXPECT_EQ(typeid(*pStat), typeid(CGameEffectStat198));
    // Copying must work for this id as well, although creation from an item record refuses it.
    std::unique_ptr<CGameEffect> pCopy(pStat->Copy());
    EXPECT_EQ(typeid(*pCopy), typeid(CGameEffectStat198));
    for (DWORD nId : { 61u, 260u, 318u }) {
        block.m_effectId = nId;
        EXPECT_EQ(CGameEffect::CreateFromRecord(&block), nullptr) << nId;
    }
}

// Comparison: the resources never count; the duration only for timed modes; the source on demand.
TEST(CGameEffectBaseTest, CompareAndIsSameEffect)
{
    ITEM_EFFECT item = Item(23);
    auto a = Create(item);
    auto b = Create(item);
    // Only the effect's own resource is left out of the comparison; the source's resource is
    // tested further down.
    b->m_resource = CResRef("OTHER");
    EXPECT_TRUE(a->IsSameEffect(*b));
    // IsSameEffect takes the source into account, whereas Compare does so only when its second
    // argument is TRUE.
    b->m_sourceId = 1;
    EXPECT_FALSE(a->IsSameEffect(*b));
    EXPECT_TRUE(a->Compare(*b, FALSE));
    EXPECT_FALSE(a->Compare(*b, TRUE));
    // Put back so that the source's resource is the one difference left for the next checks.
    b->m_sourceId = a->m_sourceId;
    b->m_sourceResource = CResRef("SPELL");
    EXPECT_FALSE(a->Compare(*b, TRUE));
    EXPECT_TRUE(a->Compare(*b, FALSE));
    // With timing 9 a duration one higher still compares equal; with 0x1000 it makes the effects
    // differ. The source stays out of it through FALSE, since the source resources are still
    // unequal here.
    for (DWORD nTiming : { 9u, 0x1000u }) {
        a->m_timing = b->m_timing = nTiming;
        b->m_duration = a->m_duration + 1;
        EXPECT_EQ(a->Compare(*b, FALSE), nTiming == 9 ? TRUE : FALSE) << nTiming;
    }
}
