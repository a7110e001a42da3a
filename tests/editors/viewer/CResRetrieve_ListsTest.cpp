// Tests of the spell and inventory lists: rows, names, counts, icons (the "B" twin of a spell's
// icon, one image per item icon), sorting, and records the game data lacks or cannot name.
#include "CResRetrieve.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CBamWriter.h"
#include "CItmWriter.h"
#include "CSplWriter.h"
#include "FigviewReaderFolder.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"
#include "vcl/ComCtrls.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace {

// A 1 × 1 sprite of palette index 1, whose colour is 0x00BBGGRR = nColour.
std::vector<BYTE> IconOf(TColor nColour)
{
    CBamWriter bam;
    BYTE aPalette[CBamWriter::PALETTE_SIZE] = {};
    // Each palette colour takes four bytes in the order blue, green, red, unused, so index 1
    // starts at byte 4. For 0x00C200 only byte 5 is set, to 0xC2.
    aPalette[4] = static_cast<BYTE>(nColour >> 16);
    aPalette[5] = static_cast<BYTE>(nColour >> 8);
    aPalette[6] = static_cast<BYTE>(nColour);
    bam.SetPalette(aPalette);
    std::string sError;
    const BYTE nPixel = 1;
    EXPECT_TRUE(bam.AddPlainFrame(1, 1, 0, 0, &nPixel, nullptr, sError));
    EXPECT_TRUE(bam.AddSequence({ 0 }, sError));
    CWriteStream out;
    EXPECT_TRUE(bam.Write(out, sError));
    return out.Buffer();
}

std::vector<BYTE> Spell(DWORD nName, const std::string& sIcon)
{
    SSplFile spell;
    spell.nName = nName;
    spell.sIcon = sIcon;
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
    return aBytes;
}

std::vector<BYTE> Item(DWORD nGeneric, DWORD nIdentified, const std::string& sIcon)
{
    SItmFile item;
    item.nGenericName = nGeneric;
    item.nIdentifiedName = nIdentified;
    item.sInventoryIcon = sIcon;
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CItmWriter::Build(item, aBytes, sError)) << sError;
    return aBytes;
}

void AppendRecord(TMemoryStream& stream, const char* szName, WORD nWord8, DWORD nFlags, DWORD nSize)
{
    // The buffer fits the longer, 20-byte item record, so nSize may not exceed 20. A smaller size
    // writes just the front of it: 12 bytes make a spell record, and 5 cut one off inside its
    // name.
    BYTE aRecord[20] = {};
    // strncpy fills a short name up with zero bytes and leaves an eight-character one without a
    // terminator, as the fixed-width field expects.
    strncpy(reinterpret_cast<char*>(aRecord), szName, 8);
    WriteUint16LE(aRecord + 8, nWord8);
    // The flags sit at byte 16, beyond the end of a spell record. In an item record, bit 0 marks
    // the item as identified.
    if (nSize == 20) {
        WriteUint32LE(aRecord + 16, nFlags);
    }
    stream.Write(aRecord, nSize);
}

class CResRetrieveListsTest : public ::testing::Test {
protected:
    CResRetrieveListsTest()
        : m_form(nullptr)
    {
        // The form owns both controls and frees them, so the raw pointers are never deleted here.
        m_pImages = new TImageList(&m_form);
        m_pImages->SetSize(32, 32);
        m_pList = new TListView(&m_form);
        m_pList->SetSmallImages(m_pImages);
        // The list sorts through this handler, on the first column: the level for spells and the
        // name for items. The counter lets a test tell whether a sort took place at all.
        m_pList->OnCompare = [this](TObject*, TListItem* a, TListItem* b, int, int& nCompare) {
            m_nCompares++;
            nCompare = (*a->SubItems())[0].Compare((*b->SubItems())[0]);
        };
    }

    void SetUp() override
    {
        // References up to 6999 exist, which covers the names from 5000 to 6004 used below and
        // leaves 90000 outside.
        m_folder.SetNumberedTexts(7000);
        // The icon named in the spell ends in C; the list swaps that last letter for B and prefers
        // the result, SPWI101B, if it exists.
        m_folder.AddResource("SPWI101", CResRetrieve::TYPE_SPL, Spell(6001, "SPWI101C"));
        m_folder.AddResource("SPWI101B", CResRetrieve::TYPE_BAM, IconOf(0x0000B0));
        m_folder.AddResource("SPWI101C", CResRetrieve::TYPE_BAM, IconOf(0x0000C0));
        m_folder.AddResource("SPWI102", CResRetrieve::TYPE_SPL, Spell(6003, "SPWI102C"));
        m_folder.AddResource("SPWI102C", CResRetrieve::TYPE_BAM, IconOf(0x00C200));
        m_folder.AddResource("SPWI201", CResRetrieve::TYPE_SPL, Spell(6002, "SPWI101C"));
        m_folder.AddResource("SPWI202", CResRetrieve::TYPE_SPL, Spell(6004, "X"));
        m_folder.AddResource("B", CResRetrieve::TYPE_BAM, IconOf(0xBB0000));
        m_folder.AddResource("SPWI301", CResRetrieve::TYPE_SPL, Spell(0xFFFFFFFF, ""));
        // Fifty zero bytes are too few for a spell header, so this resource is found but cannot be
        // used.
        m_folder.AddResource("SPWIBAD", CResRetrieve::TYPE_SPL, std::vector<BYTE>(50, 0));
        m_folder.AddResource("SWORD1", CResRetrieve::TYPE_ITM, Item(5000, 5001, "ISWORD1"));
        m_folder.AddResource("ISWORD1", CResRetrieve::TYPE_BAM, IconOf(0x000051));
        m_folder.AddResource("POTN01", CResRetrieve::TYPE_ITM, Item(5010, 5011, "IPOTN01"));
        // Both names of POTN02 equal the unidentified name of POTN01, so records of two different
        // resources can meet in one row.
        m_folder.AddResource("POTN02", CResRetrieve::TYPE_ITM, Item(5010, 5010, "IPOTN01"));
        m_folder.AddResource("IPOTN01", CResRetrieve::TYPE_BAM, IconOf(0x000052));
        m_folder.AddResource("SHLD01", CResRetrieve::TYPE_ITM, Item(5020, 5021, "ISHARED"));
        // The lower-case icon name checks that images are shared without regard to case.
        m_folder.AddResource("HELM01", CResRetrieve::TYPE_ITM, Item(5030, 0xFFFFFFFF, "ishared"));
        m_folder.AddResource("ISHARED", CResRetrieve::TYPE_BAM, IconOf(0x000053));
        m_folder.AddResource("GHOST1", CResRetrieve::TYPE_ITM, Item(90000, 90001, "NOICON"));
        m_folder.AddResource("GHOST2", CResRetrieve::TYPE_ITM, Item(0xFFFFFFFF, 0xFFFFFFFF, "NOICON"));
        m_folder.Write();
        // This has to follow Write, because the constructor reads the key and the talk table.
        m_pRetrieve = std::make_unique<CResRetrieve>();
    }

    // A row becomes its image index followed by its columns, so "2,1,#6003" is image 2, level 1,
    // name #6003.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> aRows;
        for (int i = 0; i < m_pList->ItemCount(); i++) {
            const TListItem* pItem = m_pList->Item(i);
            std::string sRow = std::to_string(pItem->ImageIndex());
            for (int j = 0; j < pItem->SubItems()->Count(); j++) {
                sRow += std::string(",") + static_cast<LPCSTR>((*pItem->SubItems())[j]);
            }
            aRows.push_back(sRow);
        }
        return aRows;
    }
    TColor ImageColour(int nIndex) const { return m_pImages->Get(nIndex)->GetPixel(0, 0); }

    FigviewReaderFolder m_folder;
    std::unique_ptr<CResRetrieve> m_pRetrieve;
    TForm m_form;
    TImageList* m_pImages;
    TListView* m_pList;
    int m_nCompares = 0;
};

TEST_F(CResRetrieveListsTest, SpellRowsTakeTheBTwinOfTheirIconAndEachAddsItsImage)
{
    TMemoryStream spells;
    AppendRecord(spells, "SPWI101", 0, 0, 12);
    AppendRecord(spells, "SPWI201", 1, 0, 12);
    AppendRecord(spells, "SPWI999", 0, 0, 12); // not in the game data
    AppendRecord(spells, "SPWIBAD", 0, 0, 12); // too short for its header
    AppendRecord(spells, "SPWI102", 0, 0, 12);
    AppendRecord(spells, "SPWI202", 2, 0, 12);
    // FillSpellList reads from the stream's current position, which the writes above left at the
    // end.
    spells.Position = 0;
    m_pRetrieve->FillSpellList(m_pList, m_pImages, 6, &spells);
    // Word 8 holds the level less one, so SPWI201 with 1 shows level 2. SPWI102 was read after it
    // yet sorts before it, and its image index 2 still shows the reading order. The two unusable
    // records leave neither a row nor an image.
    EXPECT_EQ(Rows(), (std::vector<std::string> { "0,1,#6001", "2,1,#6003", "1,2,#6002", "3,3,#6004" }));
    ASSERT_EQ(m_pImages->Count(), 4);
    EXPECT_EQ(ImageColour(0), 0x0000B0u); // SPWI101C's twin SPWI101B
    EXPECT_EQ(ImageColour(1), 0x0000B0u); // the same icon again, its own image
    EXPECT_EQ(ImageColour(2), 0x00C200u); // SPWI102C has no twin
    EXPECT_EQ(ImageColour(3), 0xBB0000u); // "X" becomes "B"
    EXPECT_GT(m_nCompares, 0);
    // A name outside the talk table is the index error.
    TMemoryStream bad;
    // SPWI301 has the name reference -1. Spells let the index error through, whereas the inventory
    // list turns such names into empty ones.
    AppendRecord(bad, "SPWI301", 0, 0, 12);
    bad.Position = 0;
    EXPECT_THROW(m_pRetrieve->FillSpellList(m_pList, m_pImages, 1, &bad), EStringListError);
    // Records past the end of the stream end the list.
    TMemoryStream cut;
    AppendRecord(cut, "SPWI102", 0, 0, 12);
    // Five bytes of a 12-byte record must not count as a record, even though two were asked for.
    AppendRecord(cut, "SPWI101", 0, 0, 5);
    cut.Position = 0;
    // Filling adds to what the list already holds, so the rows from above have to go before
    // counting.
    m_pList->ClearItems();
    m_pRetrieve->FillSpellList(m_pList, m_pImages, 2, &cut);
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(CResRetrieveListsTest, InventoryRowsCountRecordsOfOneNameAndShareImagesOfOneIcon)
{
    TMemoryStream file;
    // The table lies at byte 140 while 40 is passed in, so the offset counts from byte 100 of the
    // file.
    const std::vector<BYTE> aLead(100 + 40, 0xEE); // the file up to the item table at image offset 40
    file.Write(aLead.data(), static_cast<int64_t>(aLead.size()));
    AppendRecord(file, "SWORD1", 0, 1, 20); // identified: #5001
    AppendRecord(file, "POTN01", 0, 1, 20); // #5011
    AppendRecord(file, "POTN01", 0, 0, 20); // #5010
    AppendRecord(file, "POTN02", 0, 1, 20); // #5010 again
    AppendRecord(file, "SHLD01", 0, 0, 20);
    AppendRecord(file, "HELM01", 0, 1, 20); // identified, reference -1: the generic #5030
    AppendRecord(file, "NOTHING", 0, 0, 20);
    AppendRecord(file, "GHOST1", 0, 1, 20); // names outside the talk table: the empty name
    AppendRecord(file, "GHOST2", 0, 1, 20);
    // No rewind is needed here, since the method finds the table by the offset.
    m_pRetrieve->FillInventoryList(m_pList, m_pImages, &file, 40, 9);
    // Rows merge by shown name: the unidentified POTN01 and the identified POTN02 are both #5010,
    // giving a count of 2. Both ghosts have the empty name and no icon, hence "-1,,2", which sorts
    // first. NOTHING is not in the game data and gets no row.
    EXPECT_EQ(Rows(),
        (std::vector<std::string> {
            "-1,,2", "0,#5001,1", "1,#5010,2", "1,#5011,1", "2,#5020,1", "2,#5030,1" }));
    // Five rows have an icon but need three images: #5010 and #5011 share IPOTN01, and the shield
    // and helmet share ISHARED.
    ASSERT_EQ(m_pImages->Count(), 3);
    EXPECT_EQ(ImageColour(0), 0x000051u);
    EXPECT_EQ(ImageColour(1), 0x000052u);
    EXPECT_EQ(ImageColour(2), 0x000053u);
}

TEST_F(CResRetrieveListsTest, NoItemsAddNothingAndDoNotSort)
{
    // The rows start out of order so that an unwanted sort would show.
    m_pList->AddItem()->SubItems()->Add("b");
    m_pList->AddItem()->SubItems()->Add("a");
    TMemoryStream file;
    m_pRetrieve->FillInventoryList(m_pList, m_pImages, &file, 0, 0);
    EXPECT_EQ(m_nCompares, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "-1,b", "-1,a" }));
    EXPECT_EQ(m_pImages->Count(), 0);
    // The items past the end of the file end the list.
    m_pRetrieve->FillInventoryList(m_pList, m_pImages, &file, 0xFFFFFFF0, 3);
    // No record could be read, yet the rows are now in order: a count above zero is enough to
    // sort, even if nothing was added.
    EXPECT_EQ(Rows(), (std::vector<std::string> { "-1,a", "-1,b" }));
}

TEST_F(CResRetrieveListsTest, LoadBamIconDrawsOnTheButtonFace)
{
    // The key stores upper-case names, so this lower-case one is found because LoadBamIcon
    // converts it, which GetResource does not. The caller owns the bitmap.
    std::unique_ptr<TBitmap> pIcon(m_pRetrieve->LoadBamIcon("spwi101c"));
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->Width(), 32);
    EXPECT_EQ(pIcon->Height(), 32);
    // The far corner has the colour of the 1 × 1 sprite, so the sprite is stretched over the whole
    // 32 × 32 icon.
    EXPECT_EQ(pIcon->GetPixel(31, 31), 0x0000C0u);
    // An icon the game data lacks gives null, which the lists show as image index -1.
    EXPECT_EQ(m_pRetrieve->LoadBamIcon("NOICON"), nullptr);
}

} // namespace
