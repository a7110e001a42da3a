// The creature stand-in built from creature-file bytes: what it accepts, the fields it models,
// the bytes it gives back and its character record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "GameRecordSupport.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

using namespace GameRecordSupport;

namespace {

class CGameSpriteRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSet = std::make_unique<RecordSetBuilder>();
        // The creature's weapon slot names an item the set holds (one it lacks is dropped).
        m_pSet->Record("DMSWORD", "ITM", ItemPresets::Bytes("DMSWORD"));
        m_pGame = &m_pSet->Build();
    }
    void TearDown() override
    {
        ClearGame(*m_pGame);
        m_pSet.reset();
    }
    std::unique_ptr<RecordSetBuilder> m_pSet;
    COmnGame* m_pGame = nullptr;
};

} // namespace

TEST_F(CGameSpriteRecordTest, AcceptsOnlyWholeCreatureHeaders)
{
    std::vector<BYTE> a = CreatureBytes(Creature("DMHERO"));
    ASSERT_EQ(a.size(), 804u);
    EXPECT_TRUE(CGameSprite::IsCreatureFile(a.data(), 804));
    // The header alone, or bytes other than the sections add up to, are refused.
    EXPECT_FALSE(CGameSprite::IsCreatureFile(a.data(), 724));
    EXPECT_FALSE(CGameSprite::IsCreatureFile(a.data(), 803));
    CGameSprite refused(a.data(), 803);
    EXPECT_EQ(refused.m_baseStats.m_animationType, 0u);
    EXPECT_EQ(refused.m_id, CGameObjectArray::INVALID_INDEX);
    a[7] = '1';
    EXPECT_FALSE(CGameSprite::IsCreatureFile(a.data(), 804));
}

TEST_F(CGameSpriteRecordTest, ReadsTheModelledFieldsAndGivesTheBytesBack)
{
    CCreWriter::SCreature cre = Creature("DMMAGE", 4321);
    cre.nName = 77;
    cre.nFlags = 0x8004;
    cre.nState = 0x800;
    cre.sDialog = "DMTALK";
    cre.aLevels[1] = 2;
    // Kept in the weapon slot (a wear of 1 to 255 counts days and is written back as an hour).
    cre.aItems.push_back({ "DMSWORD", 0x1234, { 2, 3, 4 }, 5 });
    cre.aSlots[9] = 0;
    const std::vector<BYTE> a = CreatureBytes(cre);
    std::unique_ptr<CGameSprite> p(new CGameSprite(a.data(), static_cast<DWORD>(a.size())));
    EXPECT_TRUE(CGameSprite::IsCreatureFile(a.data(), static_cast<DWORD>(a.size())));
    EXPECT_EQ(p->m_baseStats.m_name, 77u);
    EXPECT_EQ(p->m_baseStats.m_flags, 0x8004u);
    EXPECT_EQ(p->m_baseStats.m_xp, 4321u);
    EXPECT_EQ(p->m_baseStats.m_gold, 7u);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_EQ(p->m_baseStats.m_hitPoints, 12);
    EXPECT_EQ(p->m_baseStats.m_maxHitPoints, 20);
    EXPECT_EQ(p->m_baseStats.m_animationType, 0x6000u);
    EXPECT_EQ(CCreatureFileHeader::GetResRef(p->m_baseStats.m_portraitSmall), CResRef("DMPORT1S"));
    EXPECT_EQ(p->m_baseStats.m_level2, 2);
    EXPECT_EQ(p->GetKit(), 0x40000001u);
    EXPECT_EQ(p->m_typeAI.m_ea, 2);
    EXPECT_EQ(p->m_typeAI.m_align, 0x11);
    EXPECT_EQ(p->m_typeAI.m_instanceId, p->m_id);
    EXPECT_STREQ(p->GetScriptName(), "DMMAGE");
    EXPECT_EQ(p->m_dialog, CResRef("DMTALK"));

    BYTE* pOut = nullptr;
    DWORD nOut = 0;
    WORD nFacing = 99;
    p->Marshal(&pOut, &nOut, &nFacing);
    // The bytes come back with the creature's instance number.
    std::vector<BYTE> aBack = a;
    WriteUint32LE(aBack.data() + 0x27C, static_cast<DWORD>(p->m_id));
    EXPECT_EQ(std::vector<BYTE>(pOut, pOut + nOut), aBack);
    EXPECT_EQ(nFacing, 0);
    delete[] pOut;

    p->m_baseStats.m_xp = 5;
    p->Marshal(&pOut, &nOut, &nFacing);
    EXPECT_EQ(ReadUint32LE(pOut + 0x18), 5u);
    delete[] pOut;

    // Without accepted bytes: an empty creature with the 17 memorisation records (7 priest,
    // 9 mage, 1 innate) it is made with.
    CGameSprite blank;
    blank.Marshal(&pOut, &nOut, &nFacing);
    EXPECT_EQ(nOut, 804u + 17u * 16u);
    EXPECT_TRUE(CGameSprite::IsCreatureFile(pOut, nOut));
    delete[] pOut;
}

TEST_F(CGameSpriteRecordTest, CharacterRecordComesBackAsApplied)
{
    CGameSprite* p = NewSprite("DMCOMP", Creature("DMCOMP"));
    CGameSaveCharacter in;
    in.m_wFlags = 0;
    in.m_wPartyPosition = 0xFFFF;
    memcpy(in.m_creatureResRef, "*MCOMP\0\0", 8);
    in.m_nResRefFirstChar = 'D';
    in.m_nFacing = 5;
    memcpy(in.m_areaName, "DMAR02\0\0", 8);
    in.m_posX = 300;
    in.m_posY = 0xFFFF;
    in.m_nModalState = 2;
    in.m_nStatusWord = 0x1234;
    for (INT i = 0; i < 24; i++) {
        in.m_aTable[i] = 100 + i;
    }
    in.m_quickWeaponSlots[1] = 36;
    in.m_quickWeaponAbilities[1] = 1;
    memcpy(in.m_quickSpells[2], "DMSPELL\0", 8);
    in.m_quickItemSlots[0] = 15;
    memcpy(in.m_name, "Custom", 6);
    in.m_nValueE0 = 0xABCDEF;
    in.m_strStrongestKillName = 0; // reads as -1
    in.m_nStrongestKillXPValue = 650;
    in.m_nGameKillsNumber = 12;
    memcpy(in.m_favouriteWeapons[3], "DMSWORD\0", 8);
    in.m_favouriteWeaponsCount[3] = 9;
    memcpy(in.m_resRef158, "DMLAST\0\0", 8);
    in.m_bWithParty = 1;
    p->UnmarshalSaveCharacter(&in, FALSE, FALSE);
    EXPECT_EQ(p->m_pos.x, 300);
    EXPECT_EQ(p->m_pos.y, 65535) << "not placed: the position's two unsigned values";
    EXPECT_STREQ(p->m_sName, "Custom");
    EXPECT_EQ(p->m_resRefArea, CResRef("DMAR02"));
    EXPECT_EQ(p->m_cStatistics.m_bestKillName, static_cast<STRREF>(-1));
    p->m_cFirstResRefChar = 'D';

    CGameSaveCharacter out;
    p->MarshalSaveCharacter(&out, FALSE);
    BYTE aIn[352];
    BYTE aOut[352];
    in.m_strStrongestKillName = 0xFFFFFFFFu;
    in.m_nCreatureSize = 804;
    // The quick slots name nothing the creature holds: they come back cleared.
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_WEAPONS; i++) {
        in.m_quickWeaponSlots[i] = 0xFFFF;
        in.m_quickWeaponAbilities[i] = 0xFFFF;
    }
    memset(in.m_quickSpells, 0, sizeof(in.m_quickSpells));
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_ITEMS; i++) {
        in.m_quickItemSlots[i] = 0xFFFF;
        in.m_quickItemAbilities[i] = 0xFFFF;
    }
    in.Write(aIn);
    out.Write(aOut);
    EXPECT_EQ(std::vector<BYTE>(aIn, aIn + 352), std::vector<BYTE>(aOut, aOut + 352));
    EXPECT_EQ(out.m_aCreatureData.size(), 804u);

    CGameSaveCharacter notPlaced;
    p->MarshalSaveCharacter(&notPlaced, TRUE);
    EXPECT_EQ(notPlaced.m_wFlags, CGameSaveCharacter::FLAG_NOT_PLACED);
}
