// The creature and game-object stand-ins as the game records' tests drive them: effects filed by
// list with the hook running first, party places and the scripted slot operations, and a creature
// made from creature bytes under an id of the object table.
#include <vector>

#include <gtest/gtest.h>

#include "CRecordingAnimation.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "GameRecordSupport.h"
#include "COmnGame.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

// List 1 goes to the timed list, any other to the equipment list; every call is recorded with the
// effect's block, and the hook sees the creature before the effect is filed.
TEST(CGameSpriteTest, AddEffectRecordsAndFilesByList)
{
    {
        CGameSprite sprite;
        int nHookCalls = 0;
        sprite.m_fnOnAddEffect = [&nHookCalls](CGameAIBase& object, CGameEffect& effect) {
            nHookCalls++;
            CGameSprite& sprite = static_cast<CGameSprite&>(object);
            void* pEffect = &effect;
            EXPECT_EQ(sprite.m_equipedEffects.Find(pEffect), nullptr);
            EXPECT_EQ(sprite.m_timedEffects.Find(pEffect), nullptr);
            effect.m_param1 = 99; // changes after the record was taken
        };
        for (BYTE list : { 1, 2, 3 }) {
            CGameEffect* pEffect = new CGameEffect();
            pEffect->m_effectId = list;
            pEffect->m_sourceId = 7;
            // Lasting to a far game time: filed after its first step.
            pEffect->m_timing = CGameEffect::TIMING_ABSOLUTE;
            pEffect->m_duration = 0x7FFFFFFF;
            sprite.AddEffect(pEffect, list, 0, TRUE);
        }
        ASSERT_EQ(sprite.m_aAddEffectCalls.size(), 3u);
        EXPECT_EQ(sprite.m_aAddEffectCalls[1].block.m_effectId, 2u);
        EXPECT_EQ(sprite.m_aAddEffectCalls[1].block.m_param1, 0);
        EXPECT_EQ(sprite.m_aAddEffectCalls[1].list, 2);
        EXPECT_EQ(sprite.m_aAddEffectCalls[1].sourceId, 7);
        EXPECT_TRUE(sprite.m_aAddEffectCalls[1].bImmediate);
        EXPECT_EQ(nHookCalls, 3);
        EXPECT_EQ(sprite.m_timedEffects.GetCount(), 1);
        EXPECT_EQ(sprite.m_equipedEffects.GetCount(), 2);
        EXPECT_EQ(CGameEffect::GetInstanceCount(), 3);
        CRecordingAnimation* pAnimation = new CRecordingAnimation();
        sprite.SetAnimation(pAnimation);
        const WORD aPercents[6] = { 34, 33, 33, 0, 0, 0 };
        sprite.m_baseStats.m_colors[6] = 0x55;
        sprite.GetAnimation()->EquipWeapon("SS", sprite.GetColorRangeValues(), 0x400, aPercents);
        ASSERT_EQ(pAnimation->m_aCalls.size(), 1u);
        EXPECT_EQ(pAnimation->m_aCalls[0].sName, "SS");
        EXPECT_EQ(pAnimation->m_aCalls[0].aPercents[2], 33);
        EXPECT_EQ(pAnimation->m_aCalls[0].aColors[6], 0x55);
    }
    EXPECT_EQ(CGameEffect::GetInstanceCount(), 0);
}

// The game object answers party places; a ring goes into a ring slot of a party member and is
// refused by the amulet slot, staying with the caller. A creature made from bytes takes its header
// from them (its small portrait at 0x34) and is known to the object table under its id until it
// goes.
TEST(CGameSpriteTest, PartySlotsAndCreaturesFromBytes)
{
    RecordSetBuilder set;
    ItemPresets::RecordAll(set);
    COmnGame& game = set.Build();
    const std::vector<BYTE> aBytes = GameRecordSupport::CreatureBytes(GameRecordSupport::Creature("DMHERO"));
    CGameSprite* pSprite = new CGameSprite(aBytes.data(), static_cast<DWORD>(aBytes.size()));
    ASSERT_GE(aBytes.size(), 0x3Cu);
    EXPECT_EQ(CResRef(pSprite->m_baseStats.m_portraitSmall), CResRef(aBytes.data() + 0x34));
    ASSERT_GE(pSprite->m_id, 0);
    CGameObject* pFound = nullptr;
    EXPECT_EQ(game.m_cObjectArray.GetShare(pSprite->m_id, CGameObjectArray::THREAD_ASYNCH, &pFound, 0),
        CGameObjectArray::SUCCESS);
    EXPECT_EQ(pFound, pSprite);
    EXPECT_EQ(game.GetCharacterPortraitNum(pSprite->m_id), -1);
    ASSERT_TRUE(game.AddCharacterToParty(pSprite->m_id, -1));
    EXPECT_EQ(game.GetCharacterPortraitNum(pSprite->m_id), 0);

    CItem* pItem = new CItem(CResRef("DMRING"), 1, 1, 1, 0, 0);
    STRREF strError = 0;
    EXPECT_FALSE(game.SwapItemPersonalInventory(0, CGameSprite::SLOT_AMULET, &pItem, &strError, 0xFFFF, FALSE));
    EXPECT_EQ(strError, 9375u);
    EXPECT_NE(pItem, nullptr);
    EXPECT_TRUE(game.CheckItemSlot(0, CGameSprite::SLOT_RING_LEFT, &pItem, &strError));
    EXPECT_TRUE(game.SwapItemPersonalInventory(0, CGameSprite::SLOT_RING_LEFT, &pItem, &strError, 0xFFFF, FALSE));
    EXPECT_EQ(pItem, nullptr);
    ASSERT_NE(pSprite->m_equipment.m_items[7], nullptr);
    EXPECT_TRUE(pSprite->m_equipment.m_items[7]->GetResRef() == "DMRING");

    const LONG id = pSprite->m_id;
    BOOL bOverflow = FALSE;
    ASSERT_TRUE(game.RemoveCharacterFromParty(id, &bOverflow));
    delete pSprite;
    EXPECT_EQ(game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pFound, 0),
        CGameObjectArray::DELETED);
}
