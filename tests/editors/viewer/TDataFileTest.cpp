// Tests of the character file record: what is read, what refuses the file, what is left out,
// and every truncation of a valid file.
#include "TDataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "FigviewGameFolder.h"
#include "FigviewCharacterBytes.h"
#include "stream/ByteOrder.h"

namespace {

TEST(TDataFileTest, AFullFileIsReadWithTheImageAtByte100)
{
    std::vector<BYTE> aFile = CharacterFile(FullCreature());
    // Header fields that say 120 are not read.
    for (DWORD nAt = 40; nAt < 100; nAt += 4) {
        // If one of these 15 fields were used as the image's offset, reading would start 20 bytes
        // late and the values below would not match.
        WriteUint32LE(aFile.data() + nAt, 120);
    }
    TDataFile data;
    ASSERT_TRUE(data.LoadFromImage(aFile.data(), static_cast<DWORD>(aFile.size()), "ARDEN.CHR"));
    EXPECT_EQ(data.GetHeader().GetName(), "Arden");
    const TCreature& cre = data.GetCreature();
    // Offsets given to the creature count from the start of its image, so 0x18 here is byte 124 of
    // the file.
    EXPECT_EQ(cre.GetDword(0x18), 100000u);
    ASSERT_EQ(cre.GetKnownSpellCount(0), 1);
    ASSERT_EQ(cre.GetKnownSpellCount(1), 1);
    ASSERT_EQ(cre.GetKnownSpellCount(2), 1);
    EXPECT_EQ(cre.GetKnownSpell(1, 0)->GetName(), "SPWI101");
    EXPECT_EQ(cre.GetKnownSpell(0, 0)->GetName(), "SPPR101");
    EXPECT_EQ(cre.GetDword(TCreature::OFFSET_KNOWN_SPELL_COUNT), 3u);
    // The file keeps the memorised spells in one list, and the memorisation records share it out:
    // two go to slot (1, 0) and the next to (1, 1).
    const TCreature::SMemorizationSlot* pSlot = cre.GetSlot(1, 0);
    ASSERT_EQ(pSlot->aSpells.size(), 2u);
    EXPECT_EQ(pSlot->aSpells[1]->GetName(), "SPWI102");
    ASSERT_EQ(cre.GetSlot(1, 1)->aSpells.size(), 1u);
    EXPECT_EQ(cre.GetSlot(1, 1)->aSpells[0]->GetName(), "SPWI201");
    EXPECT_TRUE(cre.GetSlot(0, 0)->aSpells.empty());
    EXPECT_EQ(cre.GetSlot(2, 5)->level.GetLevel(), 5);
    EXPECT_EQ(cre.GetSlot(2, 5)->level.GetType(), 2);
    ASSERT_EQ(cre.GetItemCount(), 2);
    EXPECT_EQ(cre.GetItem(0)->GetName(), "SWORD1");
    EXPECT_TRUE(cre.GetItem(0)->IsIdentified());
    EXPECT_FALSE(cre.GetItem(1)->IsIdentified());
    ASSERT_EQ(cre.GetEffectCount(), 1);
    // Byte 263 is the last of a 264-byte effect, so the whole record was copied.
    EXPECT_EQ(cre.GetEffect(0)->aData[263], 0x5A);
    EXPECT_EQ(ReadUint16LE(cre.GetItemSlots()), 0);
    // Entries are 16 bits wide, two bytes apart. 0xFFFF becomes -1 only through the cast to SHORT.
    EXPECT_EQ(static_cast<SHORT>(ReadUint16LE(cre.GetItemSlots() + 2)), -1);
}

TEST(TDataFileTest, TheSignatureIsItsBytesUpToTheFirstZero)
{
    TDataFile data;
    EXPECT_EQ(data.GetSignature(), "");
    // Only the first eight bytes are kept.
    data.SetSignature("CHR V2.0 and more");
    EXPECT_EQ(data.GetSignature(), "CHR V2.0");
    // The explicit length keeps the zeros in the string; built from the literal alone it would end
    // at the first one.
    data.SetSignature(AnsiString("CHR V\0\0\0", 8));
    EXPECT_EQ(data.GetSignature(), "CHR V");
    // A shorter text must also clear the bytes behind it; otherwise the earlier " V" would still
    // follow.
    data.SetSignature("CHR");
    EXPECT_EQ(data.GetSignature(), "CHR");
    data.ClearSignature();
    EXPECT_EQ(data.GetSignature(), "");
}

TEST(TDataFileTest, RefusedFilesAndTablesLeftOut)
{
    const CCreWriter::SCreature full = FullCreature();
    // One altered file and what must come of it. The last two numbers are checked only when the
    // file is read.
    struct SCase {
        const char* szWhat;
        std::vector<BYTE> aFile;
        bool bRead;
        int nEffects;
        size_t nSlotSpells; // memorised spells of type 1 level 0
    };
    // Returns a fresh copy with one DWORD changed. The offset counts from the creature image, so
    // the 100 bytes of the file header are added.
    auto Patched = [&](DWORD nImageOffset, DWORD nValue) {
        std::vector<BYTE> a = CharacterFile(full);
        WriteUint32LE(a.data() + 100 + nImageOffset, nValue);
        return a;
    };
    const std::vector<BYTE> aGood = CharacterFile(full);
    CCreWriter::SCreature empty;
    const std::vector<BYTE> aEmpty = CharacterFile(empty);
    // Two 48-byte effects at the image's end, read as 264-byte ones.
    CCreWriter::SCreature small = full;
    // Read as 264-byte records, two effects need 528 bytes, but only 96 are there.
    small.nEffectVersion = 0;
    small.aEffects = { std::vector<BYTE>(48, 1), std::vector<BYTE>(48, 2) };
    const std::vector<BYTE> aSmallEffects = CharacterFile(small);
    // A memorisation record of type 5 over the first slot's.
    CCreWriter::SCreature oddType = full;
    // The record's type is the fourth argument and its level the first; neither type 5 nor level 9
    // below has a slot.
    oddType.aMemorizationLevels[0] = CCreWriter::Memorization(0, 2, 2, 5, 0, 2);
    CCreWriter::SCreature oddLevel = full;
    oddLevel.aMemorizationLevels[0] = CCreWriter::Memorization(9, 2, 2, 1, 0, 2);
    CCreWriter::SCreature badKind = full;
    // Known spells have types 0 to 2, so 3 fits no list. Unlike a bad memorisation record, this
    // refuses the file.
    badKind.aKnownSpells[1] = CCreWriter::KnownSpell("SPPR101", 0, 3);
    std::vector<BYTE> aNoSlots = aGood;
    // The block takes 80 bytes, and this offset leaves 79 before the end of the image.
    WriteUint32LE(aNoSlots.data() + 100 + 0x2B8, static_cast<DWORD>(aNoSlots.size()) - 100 - 79);
    // Length of the creature image, which the table offsets must stay within.
    const DWORD nImage = static_cast<DWORD>(aGood.size()) - 100;
    // Damage to known spells or items refuses the file, while effects, memorised spells and item
    // slots are left out and the rest is read. The smallest file is 824 bytes. Three known spells
    // take 36 bytes, so an offset of size - 35 is one byte too far, and 0xFFFFFFF0 + 36 would wrap
    // to 20. Memorised spells at size - 12 leave room for one of three, yet the slot stays empty:
    // its spells are not kept in part.
    const SCase cases[] = {
        { "as written", aGood, true, 1, 2 },
        { "every count 0", aEmpty, true, 0, 0 },
        { "7 bytes", std::vector<BYTE>(aGood.begin(), aGood.begin() + 7), false, 0, 0 },
        { "823 bytes", std::vector<BYTE>(aEmpty.begin(), aEmpty.begin() + 823), false, 0, 0 },
        { "824 bytes", std::vector<BYTE>(aEmpty.begin(), aEmpty.begin() + 824), true, 0, 0 },
        { "known spells a byte past the end", Patched(0x2A0, nImage - 3 * 12 + 1), false, 0, 0 },
        { "known-spell count 2^32 - 1", Patched(0x2A4, 0xFFFFFFFF), false, 0, 0 },
        { "known-spell offset near 2^32", Patched(0x2A0, 0xFFFFFFF0), false, 0, 0 },
        { "items a byte past the end", Patched(0x2BC, nImage - 2 * 20 + 1), false, 0, 0 },
        { "item count 2^32 - 1", Patched(0x2C0, 0xFFFFFFFF), false, 0, 0 },
        { "a known spell of type 3", CharacterFile(badKind), false, 0, 0 },
        { "48-byte effects read as 264-byte ones", aSmallEffects, true, 0, 2 },
        { "effect count 2^32 - 1", Patched(0x2C8, 0xFFFFFFFF), true, 0, 2 },
        { "memorisation type 5", CharacterFile(oddType), true, 1, 0 },
        { "memorisation level 9", CharacterFile(oddLevel), true, 1, 0 },
        { "memorisation count 2^32 - 1", Patched(0x2AC, 0xFFFFFFFF), true, 1, 0 },
        { "memorised spells past the end", Patched(0x2B0, nImage - 12), true, 1, 0 },
        { "memorised spells near 2^32", Patched(0x2B0, 0xFFFFFFF4), true, 1, 0 },
        { "item-slot block past the end", aNoSlots, true, 1, 2 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        TDataFile data;
        ASSERT_EQ(
            data.LoadFromImage(c.aFile.data(), static_cast<DWORD>(c.aFile.size()), "TEST.CHR"), c.bRead);
        if (!c.bRead) {
            continue;
        }
        EXPECT_EQ(data.GetCreature().GetEffectCount(), c.nEffects);
        // When effects are left out, the header's count must drop to 0 too, or it would name
        // records the model does not hold.
        EXPECT_EQ(
            data.GetCreature().GetDword(TCreature::OFFSET_EFFECT_COUNT), static_cast<DWORD>(c.nEffects));
        EXPECT_EQ(data.GetCreature().GetSlot(1, 0)->aSpells.size(), c.nSlotSpells);
    }
    TDataFile data;
    ASSERT_TRUE(data.LoadFromImage(aNoSlots.data(), static_cast<DWORD>(aNoSlots.size())));
    // A block that does not fit is left out whole: all 80 bytes are zero, not just the missing
    // one.
    EXPECT_EQ(std::vector<BYTE>(data.GetCreature().GetItemSlots(), data.GetCreature().GetItemSlots() + 80),
        std::vector<BYTE>(80, 0));
}

TEST(TDataFileTest, EveryTruncationOfAValidFileReadsOrIsRefused)
{
    const std::vector<BYTE> aFile = CharacterFile(FullCreature());
    int nRead = 0;
    // The loop includes 0 and the full size, so the empty input and the whole file are tried too.
    for (size_t n = 0; n <= aFile.size(); n++) {
        // A copy of exactly n bytes, so that the sanitizer sees any read past them.
        const std::vector<BYTE> aCut(aFile.begin(), aFile.begin() + n);
        TDataFile data;
        // For length 0 a null pointer is passed, so the reader must check the length before it
        // reads.
        if (data.LoadFromImage(aCut.empty() ? nullptr : aCut.data(), static_cast<DWORD>(n))) {
            nRead++;
            EXPECT_GE(n, TDataFile::MIN_FILE_SIZE);
        }
    }
    // The tables lie in the order known spells, memorisation, memorised spells, item slots,
    // items, effects: once the items are whole the file reads, and only the effects are left out.
    const DWORD nEffectOffset = ReadUint32LE(aFile.data() + 100 + 0x2C4);
    // Lengths from the start of the effects up to the full file are read, both ends included,
    // hence the + 1. With one 264-byte effect at the end that makes 265 lengths.
    EXPECT_EQ(nRead, static_cast<int>(aFile.size() - (100 + nEffectOffset)) + 1);
}

TEST(TDataFileTest, TheCharacterWritersFilesReadBackWithEveryFieldTheSheetUses)
{
    for (const CChrWriter::SCharacter& chr :
        { FigviewGameFolder::Arden(), FigviewGameFolder::Selka(), FigviewGameFolder::Tovan() }) {
        SCOPED_TRACE(chr.sName);
        const std::vector<BYTE> aFile = FigviewGameFolder::CharacterBytes(chr);
        // The first eight bytes are read next, so an empty result has to stop the test here.
        ASSERT_FALSE(aFile.empty());
        TDataFile data;
        // The signature is set by its own call, apart from loading.
        data.SetSignature(AnsiString(reinterpret_cast<const char*>(aFile.data()), 8));
        EXPECT_EQ(std::string(data.GetSignature()), chr.sSignature);
        ASSERT_TRUE(data.LoadFromImage(aFile.data(), static_cast<DWORD>(aFile.size()), "CHR"));
        EXPECT_EQ(std::string(data.GetHeader().GetName()), chr.sName);

        const CCreWriter::SCreature& want = chr.creature;
        const TCreature& cre = data.GetCreature();
        EXPECT_EQ(cre.GetDword(0x10), want.nFlags);
        EXPECT_EQ(cre.GetDword(0x18), want.nXP);
        EXPECT_EQ(cre.GetShort(0x24), want.nHitPoints);
        // The writer's value is cast because this field is read as unsigned, whereas the current
        // hit points above are read as signed.
        EXPECT_EQ(cre.GetWord(0x26), static_cast<WORD>(want.nMaxHitPoints));
        // HeaderData() begins at HEADER_FIRST, so that is subtracted from the image offset. The
        // name may fill all eight bytes with no zero behind it, so strnlen limits the length.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(cre.HeaderData() + 0x3C - TCreature::HEADER_FIRST),
                      strnlen(reinterpret_cast<const char*>(cre.HeaderData() + 0x3C - TCreature::HEADER_FIRST), 8)),
            want.sLargePortrait);
        for (DWORD i = 0; i < 3; i++)
            EXPECT_EQ(cre.GetByte(0x234 + i), want.aLevels[i]) << i;
        for (DWORD i = 0; i < 7; i++)
            EXPECT_EQ(cre.GetByte(0x238 + i), want.aAbilities[i]) << i;
        // The kit is stored as two words, the high one first. A kit of 0x40000000 would have
        // 0x4000 at 0x244 and 0 at 0x246.
        EXPECT_EQ((static_cast<DWORD>(cre.GetWord(0x244)) << 16) | cre.GetWord(0x246), want.nKit);
        EXPECT_EQ(cre.GetByte(0x272), want.nRace);
        EXPECT_EQ(cre.GetByte(0x273), want.nClass);
        EXPECT_EQ(cre.GetByte(0x275), want.nGender);
        EXPECT_EQ(cre.GetByte(0x27B), want.nAlignment);
        // THAC0, attacks, saves, magic resistance, lore and the thief skills: the writer's patches.
        for (const CCreWriter::SRawPatch& patch : want.aPatches)
            for (size_t i = 0; i < patch.aBytes.size(); i++)
                EXPECT_EQ(cre.GetByte(patch.nOffset + static_cast<DWORD>(i)), patch.aBytes[i])
                    << std::hex << patch.nOffset + i;

        // The lists: known spells by type with their levels, items with their identified flag.
        std::vector<std::vector<BYTE>> aKnown;
        for (int t = 0; t < TCreature::SPELL_TYPES; t++) {
            for (int i = 0; i < cre.GetKnownSpellCount(t); i++) {
                const CCreatureFileKnownSpell* pSpell = cre.GetKnownSpell(t, i);
                EXPECT_EQ(pSpell->GetType(), t);
                aKnown.emplace_back(pSpell->aData, pSpell->aData + sizeof pSpell->aData);
            }
        }
        std::vector<std::vector<BYTE>> aWantKnown = want.aKnownSpells;
        // The model groups known spells by type, while the writer's list may mix them. Sorting
        // both compares content, duplicates included, whatever the order.
        std::sort(aKnown.begin(), aKnown.end());
        std::sort(aWantKnown.begin(), aWantKnown.end());
        EXPECT_EQ(aKnown, aWantKnown);
        ASSERT_EQ(cre.GetItemCount(), static_cast<int>(want.aItems.size()));
        for (int i = 0; i < cre.GetItemCount(); i++) {
            EXPECT_EQ(std::string(cre.GetItem(i)->GetName()), want.aItems[i].sName) << i;
            // Bit 0 of an item's flags marks it as identified.
            EXPECT_EQ(cre.GetItem(i)->IsIdentified(), (want.aItems[i].nFlags & 1) != 0) << i;
        }
        // 38 entries of two bytes make 76, so the last four bytes of the 80-byte block are not
        // compared.
        for (int i = 0; i < 38; i++)
            EXPECT_EQ(static_cast<SHORT>(ReadUint16LE(cre.GetItemSlots() + 2 * i)), want.aSlots[i]) << i;
        EXPECT_EQ(cre.GetEffectCount(), static_cast<int>(want.aEffects.size()));
    }
}

} // namespace
