// CVariableHash: the hash, the normalised keys, overwriting, growth, the marshalled records and a
// creature's locals as effects.
#include "CVariableHash.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameSprite.h"

namespace {

// Builds CVariableHash tables and checks them from outside: the slots Hash computes, what AddKey
// stores and FindKey returns, and what Marshal and MarshalLocalsToEffects hand out. Records come
// from this helper and go to AddKey by reference, which rewrites the name in the caller's copy, so
// a record needed twice is copied first. Some tests also read or write m_pTable directly to pin
// exact slots. strncpy zero-fills the rest of each field but adds no terminator when the text
// fills it, so names are read back with a bounded length.
CVariable Variable(const char* szName, LONG nValue, const char* szString = "")
{
    CVariable var;
    strncpy(var.m_name, szName, sizeof(var.m_name));
    strncpy(var.m_string, szString, sizeof(var.m_string));
    var.m_nValue = nValue;
    return var;
}

// Stops at the first zero byte or at the end of the field, so a name that uses every byte of
// m_name is read without running into the next member.
std::string VariableHashName(const CVariable& var)
{
    return std::string(var.m_name, strnlen(var.m_name, sizeof(var.m_name)));
}

// A byte above 0x7F must enter the hash as a negative number: 0xE9 counts as -23, not 233. Only
// the last key tells the two readings apart, the others being plain ASCII.
TEST(CVariableHashTest, HashWidensBytesAsSigned)
{
    // The two ABC rows differ only in table size: 593 is 512 + 81, so both slots agree modulo 512.
    const struct {
        const char* szKey;
        LONG nEntries;
        LONG nSlot;
    } cases[] = {
        { "ABC", 512, 81 },
        { "ABC", 1024, 593 },
        { "SPELLCOUNT", 512, 19 },
        { "\xE9\x54\xC9", 512, 67 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szKey);
        CVariableHash table(c.nEntries);
        EXPECT_EQ(table.Hash(c.szKey, strlen(c.szKey)), c.nSlot);
    }
    // Only the first 32 characters count.
    CVariableHash table(512);
    const std::string sLong(40, 'Q');
    EXPECT_EQ(table.Hash(sLong.c_str(), 40), table.Hash(sLong.c_str(), 32));
}

TEST(CVariableHashTest, NamesDifferingInSpacesAndCaseAreOneKey)
{
    CVariableHash table(512);
    CVariable var = Variable("Spell Count", 3);
    // Non-zero here so that the second add can show that fields the new record leaves at zero are
    // replaced too, not merged.
    var.m_dwData = 77;
    ASSERT_TRUE(table.AddKey(var));
    EXPECT_EQ(VariableHashName(var), "SPELLCOUNT"); // written back normalised
    for (const char* szName : { "SPELLCOUNT", "spell count", " s p e l l c o u n t " }) {
        SCOPED_TRACE(szName);
        CVariable* pFound = table.FindKey(szName);
        ASSERT_NE(pFound, nullptr);
        EXPECT_EQ(pFound->m_nValue, 3);
    }
    // Adding again overwrites the whole record.
    CVariable again = Variable("spellcount", 9);
    ASSERT_TRUE(table.AddKey(again));
    CVariable* pFound = table.FindKey("Spell Count");
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->m_nValue, 9);
    EXPECT_EQ(pFound->m_dwData, 0u);
    EXPECT_EQ(table.GetUsedCount(), 1);
    // Bytes outside a-z keep their case: only single-byte a-z are upper-cased.
    CVariable accented = Variable("caf\xE9", 1);
    ASSERT_TRUE(table.AddKey(accented));
    EXPECT_EQ(VariableHashName(accented), "CAF\xE9");

    // Empty and all-space names are refused and never found.
    for (const char* szName : { "", "   " }) {
        CVariable blank = Variable(szName, 1);
        EXPECT_FALSE(table.AddKey(blank));
        EXPECT_EQ(table.FindKey(szName), nullptr);
    }
}

TEST(CVariableHashTest, FindStopsAtTheFirstFreeSlotOfItsProbe)
{
    CVariableHash table(512);
    // "ABC" hashes to 81: fill 81 and 82 with other names placed there by hand, leave 83 free.
    CVariable first = Variable("X1", 1);
    CVariable second = Variable("X2", 2);
    // Writing slots directly skips the normalising in AddKey, so these names are already upper
    // case and without spaces.
    table.m_pTable[81] = first;
    table.m_pTable[82] = second;
    table.m_pTable[84] = Variable("ABC", 5); // beyond the free slot: never reached
    // The probe runs 81, 82, 83 and gives up at 83, although slot 84 holds a matching name.
    EXPECT_EQ(table.FindKey("ABC"), nullptr);
    CVariable abc = Variable("abc", 6);
    ASSERT_TRUE(table.AddKey(abc));
    EXPECT_EQ(VariableHashName(table.m_pTable[83]), "ABC");
    EXPECT_EQ(table.FindKey("ABC"), &table.m_pTable[83]);
}

TEST(CVariableHashTest, TheFullTableDoublesAndKeepsItsRecords)
{
    CVariableHash table(512);
    // 512 distinct names fill every slot and the size must not change yet; only the next add,
    // which finds no free slot, makes the table grow.
    for (INT i = 0; i < 512; i++) {
        CVariable var = Variable(("V" + std::to_string(i)).c_str(), i);
        ASSERT_TRUE(table.AddKey(var));
    }
    EXPECT_EQ(table.m_nTableEntries, 512);
    // What the growth must give: the old records re-added in slot order into 1,024, then the new.
    CVariableHash expected(1024);
    for (INT i = 0; i < 512; i++) {
        // AddKey may rewrite its argument, so it gets a copy. Where names collide, the final slot
        // depends on the order of adding, so the slot comparison below holds only for this order.
        CVariable copy = table.m_pTable[i];
        expected.AddKey(copy);
    }
    CVariable last = Variable("V512", 512);
    CVariable lastCopy = last;
    expected.AddKey(lastCopy);

    ASSERT_TRUE(table.AddKey(last));
    EXPECT_EQ(table.m_nTableEntries, 1024);
    for (INT i = 0; i < 1024; i++) {
        EXPECT_EQ(VariableHashName(table.m_pTable[i]), VariableHashName(expected.m_pTable[i])) << i;
    }
    // Runs to 512 inclusive, so the record that forced the growth is looked up too.
    for (INT i = 0; i <= 512; i++) {
        const CVariable* pFound = table.FindKey(("v" + std::to_string(i)).c_str());
        ASSERT_NE(pFound, nullptr) << i;
        EXPECT_EQ(pFound->m_nValue, i);
    }

    CVariable* pData = nullptr;
    WORD nCount = 0;
    // Marshal allocates the array and the caller frees it with delete[]. It holds used slots only:
    // 513 records out of 1,024 slots.
    table.Marshal(&pData, &nCount);
    EXPECT_EQ(nCount, 513);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(VariableHashName(pData[0]), VariableHashName(*[&]() {
        // Finds the first used slot, whose record must open the array. The loop needs no bound
        // because the table is known to hold records here.
        INT i = 0;
        while (table.m_pTable[i].m_name[0] == 0) {
            i++;
        }
        return &table.m_pTable[i];
    }()));
    delete[] pData;

    table.ClearAll();
    EXPECT_EQ(table.GetUsedCount(), 0);
    // A marker address that is never dereferenced: with no records the count becomes 0 and the
    // caller's pointer is left alone.
    CVariable* pUntouched = reinterpret_cast<CVariable*>(0x1234);
    table.Marshal(&pUntouched, &nCount);
    EXPECT_EQ(nCount, 0);
    EXPECT_EQ(pUntouched, reinterpret_cast<CVariable*>(0x1234));
}

TEST(CVariableHashTest, LocalsTravelAsSetLocalVariableEffects)
{
    CGameSprite sprite;
    sprite.m_pos = CPoint(300, 200);
    // An older effect of the opcode goes; another opcode stays.
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, 187);
    sprite.m_equipedEffects.AddTail(CGameEffect::CreateEffect(&record, CPoint(0, 0), -1, CPoint(0, 0), -1));
    CGameEffect::ClearItemEffect(&record, 12);
    sprite.m_equipedEffects.AddTail(CGameEffect::CreateEffect(&record, CPoint(0, 0), -1, CPoint(0, 0), -1));

    CVariableHash locals(16);
    CVariable var = Variable("counter", -7, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The fraction is cut off, not rounded: 2.75 is expected as 2 at 0x5C.
    var.m_dValue = 2.75;
    // The top bit is set so that sign extension would show: the dword at 0x54 must be 0xFFFE, not
    // 0xFFFFFFFE.
    var.m_wData1 = 0xFFFE;
    var.m_wData2 = 3;
    var.m_dwData = 0x11223344;
    ASSERT_TRUE(locals.AddKey(var));
    CVariable shortString = Variable("short", 1, "ABCDEFGH");
    ASSERT_TRUE(locals.AddKey(shortString));
    sprite.m_aAddEffectCalls.clear();
    locals.MarshalLocalsToEffects(&sprite);

    // The two new effects are seen through the recorded AddEffect calls, not in this list, so only
    // the opcode 12 effect is counted.
    ASSERT_EQ(sprite.m_equipedEffects.GetCount(), 1);
    EXPECT_EQ(static_cast<CGameEffect*>(sprite.m_equipedEffects.GetHead())->m_effectId, 12u);
    ASSERT_EQ(sprite.m_aAddEffectCalls.size(), 2u);
    for (const auto& call : sprite.m_aAddEffectCalls) {
        EXPECT_EQ(call.list, 1);
        EXPECT_TRUE(call.bFlag);
        EXPECT_FALSE(call.bImmediate);
        BYTE block[CGameEffectBase::SIZE];
        call.block.WriteBlock(block);
        EXPECT_EQ(call.block.m_effectId, 187u);
        const std::string sName(reinterpret_cast<const char*>(block + 0xA0));
        // Calls are told apart by name, so the test does not depend on the order in which the
        // locals are sent.
        if (sName == "COUNTER") {
            auto dword = [&](DWORD o) { return call.block.GetBlockDword(o); };
            EXPECT_EQ(dword(0x14), static_cast<DWORD>(-7));
            EXPECT_EQ(dword(0x18), 0x11223344u);
            EXPECT_EQ(dword(0x1C), 9u);
            EXPECT_EQ(dword(0x40), 1u);
            EXPECT_EQ(dword(0x54), 0xFFFEu);
            EXPECT_EQ(dword(0x58), 3u);
            EXPECT_EQ(dword(0x5C), 2u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 0x28), 8), "ABCDEFGH");
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 0x68), 8), "IJKLMNOP");
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 0x70), 8), "QRSTUVWX");
            EXPECT_EQ(call.sourceId, sprite.m_id);
        } else {
            EXPECT_EQ(sName, "SHORT");
            // A string of 8 leaves the second and third names empty.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 0x28), 8), "ABCDEFGH");
            EXPECT_EQ(block[0x68], 0);
            EXPECT_EQ(block[0x70], 0);
        }
    }
}

} // namespace
