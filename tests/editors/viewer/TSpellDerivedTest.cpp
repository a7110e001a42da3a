// Tests of the spell and item records: abilities sorted (spells) or in file order (items) with
// their own blocks, the list operations, and resources too short for what their counts name.
#include "TSpellDerived.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CItmWriter.h"
#include "CSplWriter.h"
#include "TItemDerived.h"
#include "stream/ByteOrder.h"

namespace {

// A feature block whose first byte is the marker.
ItemEffectBytes Block(BYTE nMarker)
{
    // The empty braces zero the block, so only the marker differs between blocks.
    ItemEffectBytes block {};
    block[0] = nMarker;
    return block;
}

// The caller owns the returned stream; the tests put it in a unique_ptr.
TMemoryStream* StreamOf(const std::vector<BYTE>& aBytes)
{
    TMemoryStream* pStream = new TMemoryStream();
    pStream->Write(aBytes.data(), static_cast<int64_t>(aBytes.size()));
    // Writing leaves the position at the end, so without this a read from the current position
    // would find nothing.
    pStream->Position = 0;
    return pStream;
}

// A spell with abilities of levels 9, 1 and 5 (blocks 0x90, 0x10 0x11, 0x50) and two globals.
SSplFile ThreeLevelSpell()
{
    SSplFile spell;
    spell.nName = 6001;
    spell.sIcon = "SPWI101C";
    const WORD aLevels[] = { 9, 1, 5 };
    for (WORD nLevel : aLevels) {
        SSplAbility ability;
        ability.nMinCasterLevel = nLevel;
        // The marker shows which ability a block belongs to: level 9 gives 9 * 16 = 0x90, level 5
        // gives 0x50.
        ability.aEffects.push_back(Block(static_cast<BYTE>(nLevel * 16)));
        if (nLevel == 1) {
            ability.aEffects.push_back(Block(0x11));
        }
        spell.aAbilities.push_back(ability);
    }
    spell.aCasting = { Block(0xC0), Block(0xC1) };
    return spell;
}

std::vector<BYTE> Built(const SSplFile& spell)
{
    std::vector<BYTE> aBytes;
    std::string sError;
    // A failed build is recorded as a test failure, and whatever bytes exist are still returned.
    EXPECT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
    return aBytes;
}

std::vector<BYTE> Built(const SItmFile& item)
{
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CItmWriter::Build(item, aBytes, sError)) << sError;
    return aBytes;
}

TEST(TSpellDerivedTest, AbilitiesAreSortedByLevelAndKeepTheirOwnBlocks)
{
    std::unique_ptr<TMemoryStream> pStream(StreamOf(Built(ThreeLevelSpell())));
    TSpellDerived spell;
    ASSERT_TRUE(spell.ReadFromStream(pStream.get(), "SPWI101"));
    EXPECT_EQ(spell.GetNameRef(), 6001u);
    EXPECT_EQ(spell.GetIcon(), "SPWI101C");
    ASSERT_EQ(spell.AbilityCount(), 3);
    EXPECT_EQ(spell.GetAbilityCount(), 3);
    const int aLevels[] = { 1, 5, 9 };
    // Expected after sorting the file's order of 9, 1, 5. Each ability must take its blocks along:
    // level 1 was second in the file, and both its blocks must now be at index 0.
    const std::vector<std::vector<BYTE>> aMarkers = { { 0x10, 0x11 }, { 0x50 }, { 0x90 } };
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const TSpellAbility* pAbility = spell.GetAbility(i);
        ASSERT_NE(pAbility, nullptr);
        EXPECT_EQ(pAbility->GetLevel(), aLevels[i]);
        ASSERT_EQ(pAbility->EffectCount(), static_cast<int>(aMarkers[i].size()));
        EXPECT_EQ(pAbility->GetBlockCount(), pAbility->EffectCount());
        for (int k = 0; k < pAbility->EffectCount(); k++) {
            EXPECT_EQ(pAbility->GetEffect(k)->Data()[0], aMarkers[i][k]);
        }
    }
    ASSERT_EQ(spell.EffectCount(), 2);
    EXPECT_EQ(spell.GetEffect(0)->Data()[0], 0xC0);
    EXPECT_EQ(spell.GetEffect(1)->Data()[0], 0xC1);
    // Indexes just outside 0 to 2 give null.
    EXPECT_EQ(spell.GetAbility(-1), nullptr);
    EXPECT_EQ(spell.GetAbility(3), nullptr);

    // A new global block at index 5 is appended as the third.
    TEffect* pNew = new TEffect();
    // The bytes after the first are zero, so Assign receives a full block.
    const BYTE aMarked[TEffect::SIZE] = { 0xEE };
    pNew->Assign(aMarked);
    // SetEffect returns the number of blocks afterwards, not the index used.
    EXPECT_EQ(spell.SetEffect(5, pNew), 3);
    EXPECT_EQ(spell.GetGlobalCount(), 3);
    // The same pointer comes back: the list holds the object it was given, not a copy.
    EXPECT_EQ(spell.GetEffect(2), pNew);
    // Setting index 0 replaces nothing in place: the old block goes, the new one is appended.
    EXPECT_EQ(spell.SetEffect(0, nullptr), 2);
    EXPECT_EQ(spell.GetEffect(0)->Data()[0], 0xC1);
    // A negative index leaves the count at 2.
    EXPECT_EQ(spell.SetEffect(-1, new TEffect()), 2);
}

TEST(TSpellDerivedTest, ItemAbilitiesStayInFileOrder)
{
    SItmFile item;
    item.nGenericName = 5000;
    item.nIdentifiedName = 5001;
    item.sInventoryIcon = "ISWORD1";
    // The markers are out of order on purpose, in the same sequence as the spell's levels, so any
    // sorting of items would show.
    for (BYTE nMarker : { 0x90, 0x10, 0x50 }) {
        SItmAbility ability;
        ability.aEffects.push_back(Block(nMarker));
        item.aAbilities.push_back(ability);
    }
    item.aEquipping = { Block(0xE0) };
    std::unique_ptr<TMemoryStream> pStream(StreamOf(Built(item)));
    TItemDerived model;
    ASSERT_TRUE(model.ReadFromStream(pStream.get(), "SWORD1"));
    EXPECT_EQ(model.GetGenericNameRef(), 5000u);
    EXPECT_EQ(model.GetIdentifiedNameRef(), 5001u);
    EXPECT_EQ(model.GetIcon(), "ISWORD1");
    ASSERT_EQ(model.AbilityCount(), 3);
    const BYTE aOrder[] = { 0x90, 0x10, 0x50 };
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(model.GetAbility(i)->EffectCount(), 1);
        // Each ability has one block, so its marker also proves that the blocks were not mixed up
        // between abilities.
        EXPECT_EQ(model.GetAbility(i)->GetEffect(0)->Data()[0], aOrder[i]);
    }
    ASSERT_EQ(model.EffectCount(), 1);
    EXPECT_EQ(model.GetEffect(0)->Data()[0], 0xE0);
    EXPECT_EQ(model.GetAbility(-1), nullptr);
    EXPECT_EQ(model.GetAbility(3), nullptr);
}

TEST(TSpellDerivedTest, NewRecordsHoldTheirDefaults)
{
    TEffect effect;
    // Defaults are read as raw bytes at their offsets, so both the value and its place in the
    // record are checked.
    EXPECT_EQ(ReadUint16LE(effect.Data() + 0), 0xFFFF);
    EXPECT_EQ(ReadUint16LE(effect.Data() + 2), 1);
    EXPECT_EQ(ReadUint16LE(effect.Data() + 12), 1);
    EXPECT_EQ(effect.Data()[18], 100);
    EXPECT_EQ(ReadUint32LE(effect.Data() + 32), 6u);
    TSpellAbility ability;
    EXPECT_EQ(ReadUint16LE(ability.AbilityData() + 0), 1);
    EXPECT_EQ(ReadUint16LE(ability.AbilityData() + 2), 2);
    EXPECT_EQ(ability.AbilityData()[12], 1);
    EXPECT_EQ(ability.AbilityData()[13], 0);
    EXPECT_EQ(ReadUint16LE(ability.AbilityData() + 22), 6);
    EXPECT_EQ(ReadUint16LE(ability.AbilityData() + 38), 1);
    // A new ability starts with no blocks of its own.
    EXPECT_EQ(ability.GetBlockCount(), 0);
    TItemAbility itemAbility;
    EXPECT_EQ(itemAbility.AbilityData()[3], 6);
    EXPECT_EQ(ReadUint16LE(itemAbility.AbilityData() + 44), 34);
    EXPECT_EQ(ReadUint16LE(itemAbility.AbilityData() + 48), 33);
    TSpell spell;
    // The signature fills its eight bytes, trailing spaces included, so the length is given rather
    // than left to a closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(spell.HeaderData()), 8), "SPL V1  ");
    TItem item;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item.HeaderData()), 8), "ITM V1  ");
}

TEST(TSpellDerivedTest, ResourcesTooShortForWhatTheyNameAreRefusedAndNegativeCountsReadAsNone)
{
    const std::vector<BYTE> aGood = Built(ThreeLevelSpell());
    const DWORD nTable = ReadUint32LE(aGood.data() + 0x6A);
    struct SCase {
        const char* szWhat;
        std::vector<BYTE> aBytes;
        bool bRead;
        int nAbilities;
        int nGlobals;
    };
    // Returns a copy of the good spell with one 16-bit field changed. In these cases 0x68 holds
    // the ability count and 0x70 the global count. The first ability starts at 114, right after
    // the header, with its block count at 0x1E and its first block at 0x20.
    auto Patched = [&](DWORD nOffset, WORD nValue) {
        std::vector<BYTE> a = aGood;
        WriteUint16LE(a.data() + nOffset, nValue);
        return a;
    };
    // Header only, 0 abilities and blocks: nothing is read past the header.
    SSplFile bare;
    // 114 bytes is exactly the header, the shortest resource that is accepted.
    bare.nCutTo = 114;
    const std::vector<BYTE> aBare = Built(bare);
    ASSERT_EQ(aBare.size(), 114u);
    // A spell's counts and first-block index are signed. A count of 0xFFFF is -1 and reads as
    // none, leaving the other lists alone, while a first block of 0x8000 is -32768, before the
    // file, and refuses it. One table that does not fit refuses the whole spell.
    const SCase cases[] = {
        { "as built", aGood, true, 3, 2 },
        { "header only, nothing named", aBare, true, 0, 0 },
        { "113 bytes", std::vector<BYTE>(aGood.begin(), aGood.begin() + 113), false, 0, 0 },
        { "empty", {}, false, 0, 0 },
        { "abilities past the end", Patched(0x68, 2000), false, 0, 0 },
        { "globals past the end", Patched(0x70, 300), false, 0, 0 },
        { "an ability's blocks past the end", Patched(114 + 0x1E, 200), false, 0, 0 },
        { "an ability's first block past the end", Patched(114 + 0x20, 0x7FFF), false, 0, 0 },
        { "an ability's first block before the file", Patched(114 + 0x20, 0x8000), false, 0, 0 },
        { "ability count -1", Patched(0x68, 0xFFFF), true, 0, 2 },
        { "global count -1", Patched(0x70, 0xFFFF), true, 3, 0 },
        { "an ability's block count -1", Patched(114 + 0x1E, 0xFFFF), true, 3, 2 },
        { "table offset near 2^32",
            [&] {
                std::vector<BYTE> a = aGood;
                // The table's end must not be computed with 32-bit wrapping: three 40-byte
                // abilities from here would seem to end at 104, inside the file.
                WriteUint32LE(a.data() + 0x6A, 0xFFFFFFF0);
                return a;
            }(),
            false, 0, 0 },
    };
    (void)nTable;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        std::unique_ptr<TMemoryStream> pStream(StreamOf(c.aBytes));
        TSpellDerived spell;
        EXPECT_EQ(spell.ReadFromStream(pStream.get(), "SPWI101"), c.bRead);
        // After a refusal both lists must be empty, so nothing read before the error remains.
        EXPECT_EQ(spell.AbilityCount(), c.nAbilities);
        EXPECT_EQ(spell.EffectCount(), c.nGlobals);
    }
    // An item's counts are unsigned: 0xFFFF abilities do not fit.
    SItmFile item;
    item.aAbilities.resize(1);
    std::vector<BYTE> aItem = Built(item);
    // The same 0xFFFF that means -1 in a spell is 65,535 here, so the item is refused rather than
    // read as having no abilities.
    WriteUint16LE(aItem.data() + 0x68, 0xFFFF);
    std::unique_ptr<TMemoryStream> pItem(StreamOf(aItem));
    TItemDerived model;
    EXPECT_FALSE(model.ReadFromStream(pItem.get(), "SWORD1"));
    EXPECT_EQ(model.AbilityCount(), 0);
}

} // namespace
