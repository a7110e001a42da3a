// Tests of the creature model's rules: valid spell levels, removing memorised spells, and the
// header counts kept by adding and removing records.
#include "TCreature.h"

#include <gtest/gtest.h>

#include <vector>

#include "FigviewCharacterBytes.h"
#include "TDataFile.h"

namespace {

TEST(TCreatureTest, ValidSpellLevelsAndRemovingMemorisedSpells)
{
    struct SLevel {
        int nType;
        int nLevel;
        bool bValid;
    };
    // Levels count from 0. The pairs lie on both sides of a limit where they can: type 0 accepts 6
    // and refuses 7, type 2 accepts 0 and refuses 1.
    const SLevel levels[] = { { 0, 6, true }, { 0, 7, false }, { 1, 8, true }, { 2, 0, true },
        { 2, 1, false }, { 3, 0, false }, { -1, 0, false }, { 1, -1, false } };
    for (const SLevel& l : levels) {
        EXPECT_EQ(TCreature::IsValidSpellLevel(l.nType, l.nLevel), l.bValid) << l.nType << "," << l.nLevel;
    }
    const std::vector<BYTE> aFile = CharacterFile(FullCreature());
    TDataFile data;
    ASSERT_TRUE(data.LoadFromImage(aFile.data(), static_cast<DWORD>(aFile.size())));
    TCreature& cre = data.GetCreature();
    // The header counts over all slots: two spells in slot (1, 0) and one in (1, 1).
    const DWORD nMemorized = cre.GetDword(TCreature::OFFSET_MEMORIZED_SPELL_COUNT);
    EXPECT_EQ(nMemorized, 3u);
    EXPECT_FALSE(cre.RemoveMemorizedSpell(1, 0, 2)); // index = count
    EXPECT_EQ(cre.GetSlot(1, 0)->level.GetCount(), 2u);
    EXPECT_EQ(cre.GetDword(TCreature::OFFSET_MEMORIZED_SPELL_COUNT), 3u);
    EXPECT_FALSE(cre.RemoveMemorizedSpell(0, 7, 0));
    EXPECT_TRUE(cre.RemoveMemorizedSpell(1, 0, 0));
    EXPECT_EQ(cre.GetSlot(1, 0)->level.GetCount(), 1u);
    // The later spell moves down to index 0. The slot's count, its list and the header's total
    // must change together.
    ASSERT_EQ(cre.GetSlot(1, 0)->aSpells.size(), 1u);
    EXPECT_EQ(cre.GetSlot(1, 0)->aSpells[0]->GetName(), "SPWI102");
    EXPECT_EQ(cre.GetDword(TCreature::OFFSET_MEMORIZED_SPELL_COUNT), 2u);

    // Adding and removing records keeps the header's counts.
    EXPECT_EQ(cre.AddKnownSpell(2), 1);
    // The returned index counts within the type: type 2 held one spell, so the new one is 1.
    EXPECT_EQ(cre.GetKnownSpell(2, 1)->GetType(), 2);
    EXPECT_EQ(cre.AddKnownSpell(3), -1);
    // Three and the one added; the refused type 3 adds nothing.
    EXPECT_EQ(cre.GetDword(TCreature::OFFSET_KNOWN_SPELL_COUNT), 4u);
    EXPECT_TRUE(cre.RemoveKnownSpell(2, 0));
    EXPECT_FALSE(cre.RemoveKnownSpell(2, 1));
    // The spell that remains is the new one, which has no name yet.
    EXPECT_EQ(cre.GetKnownSpell(2, 0)->GetName(), "");
    EXPECT_EQ(cre.GetDword(TCreature::OFFSET_KNOWN_SPELL_COUNT), 3u);
    cre.AddItem();
    cre.AddEffect();
    EXPECT_EQ(cre.GetDword(TCreature::OFFSET_ITEM_COUNT), 3u);
    EXPECT_EQ(cre.GetDword(TCreature::OFFSET_EFFECT_COUNT), 2u);
    EXPECT_TRUE(cre.RemoveItem(0));
    // Removing SWORD1 moves the second item to index 0.
    EXPECT_EQ(cre.GetItem(0)->GetName(), "POTN01");
    // Two effects exist, so index 2 is just past the end.
    EXPECT_FALSE(cre.RemoveEffect(2));
    cre.Clear();
    EXPECT_EQ(cre.GetItemCount(), 0);
    EXPECT_EQ(cre.GetEffectCount(), 0);
    EXPECT_EQ(cre.GetKnownSpellCount(1), 0);
    // Clearing must also reset the header's counts, not just empty the lists.
    EXPECT_EQ(cre.GetDword(TCreature::OFFSET_ITEM_COUNT), 0u);
}

} // namespace
