// ItemExchangeFixture: a game object over a record set with the items the exchange, bag and party
// helper tests share, and party members made for a test.
//
// Items (all may be moved out of a slot, ITM flag 0x4, unless said):
//   ZZARROW  type 5, stack 40, one ranged ability      ZZSWORD2 type 20, two-handed, melee
//   ZZSHIELD type 12                                   ZZRING   type 10
//   ZZAMUL   type 1                                    ZZHELM   type 7, race 1 excluded, min STR 18
//   ZZCURSE  type 10, cursed (0x10)                    ZZFIXED  type 10, not movable (no 0x4)
//   ZZQUICKA type 9, header 0x100, ability 0 flags 0   ZZQUICKB type 9, ability 0 flags 0x01
//   ZZPOTION type 9, stack 10, one ability with 3 charges
//   ZZCRIT   type 0, critical (0x1)                    ZZJUNK   type 0
//   SW1H13   type 20 (QEL's)                           MISC84   type 9, one ability (TORVE's)
// "itemexcl" marks ZZRING and ZZAMUL exclusive.
#pragma once

#include <string>
#include <vector>

#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CItmWriter.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

class ItemExchangeFixture {
public:
    ItemExchangeFixture()
    {
        auto item = [](WORD nType, DWORD nFlags) {
            SItmFile itm;
            itm.nItemType = nType;
            itm.nFlags = nFlags;
            return itm;
        };
        SItmAbility melee;
        melee.nType = 1;
        SItmAbility ranged;
        ranged.nType = 4;
        SItmAbility magic;
        magic.nType = 3;
        magic.nMaxCharges = 3;

        SItmFile arrow = item(5, 0x4);
        arrow.nMaxStackAmount = 40;
        arrow.aAbilities = { ranged };
        Add("ZZARROW", arrow);
        SItmFile sword = item(20, 0x4 | 0x2);
        sword.aAbilities = { melee };
        Add("ZZSWORD2", sword);
        Add("ZZSHIELD", item(12, 0x4));
        Add("ZZRING", item(10, 0x4));
        Add("ZZAMUL", item(1, 0x4));
        SItmFile helm = item(7, 0x4);
        helm.nUsability = 0x8000000;
        helm.nMinSTR = 18;
        Add("ZZHELM", helm);
        Add("ZZCURSE", item(10, 0x4 | 0x10));
        Add("ZZFIXED", item(10, 0));
        SItmFile quickA = item(9, 0x4 | 0x100);
        quickA.aAbilities = { magic };
        Add("ZZQUICKA", quickA);
        SItmFile quickB = item(9, 0x4);
        SItmAbility flagged = magic;
        flagged.nIdentifyFlags = 0x01;
        quickB.aAbilities = { flagged };
        Add("ZZQUICKB", quickB);
        SItmFile potion = item(9, 0x4);
        potion.nMaxStackAmount = 10;
        potion.aAbilities = { magic };
        Add("ZZPOTION", potion);
        Add("ZZCRIT", item(0, 0x4 | 0x1));
        Add("ZZJUNK", item(0, 0x4));
        SItmFile companion = item(20, 0x4);
        companion.aAbilities = { melee };
        Add("SW1H13", companion);
        SItmFile bound = item(9, 0x4);
        bound.aAbilities = { magic };
        Add("MISC84", bound);
        Set().Table("itemexcl", "0", { "VALUE" }, { { "ZZRING", "1" }, { "ZZAMUL", "1" } });
    }

    RecordSetBuilder& Set() { return m_area.Set(); }
    COmnGame& Build()
    {
        m_pGame = &m_area.Build();
        return *m_pGame;
    }
    // The fixture's area (20 x 15 tiles), loaded on first use, its lists joined.
    CGameArea* Area()
    {
        if (m_pArea == nullptr) {
            m_pArea = m_area.Load();
            if (m_pArea != nullptr) {
                CAreaFixture::JoinLists(*m_pArea, *m_pGame);
            }
        }
        return m_pArea;
    }
    COmnGame& Game() { return *m_pGame; }

    // A new party member (race 1, fighter, level 1, alignment 0x11) under a script name.
    CGameSprite* Member(const char* szScriptName = "ZZHERO")
    {
        CGameSprite* pSprite = new CGameSprite();
        m_pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite, -1);
        CAIObjectType& type = pSprite->GetAIType();
        type.m_align = 0x11;
        type.m_race = 1;
        type.m_class = 2;
        type.m_gender = 1;
        type.m_name = szScriptName;
        pSprite->GetActiveStats()->m_nLevel1 = 1;
        m_pGame->AddCharacterToParty(pSprite->m_id, -1);
        return pSprite;
    }

    static CItem* Item(const char* szName, WORD nCount = 1, WORD nWear = 0, DWORD dwFlags = CItem::FLAG_IDENTIFIED)
    {
        return new CItem(CResRef(szName), nCount, 0, 0, nWear, dwFlags);
    }

    // The messages queued with the application's message handler, oldest first.
    static std::vector<CMessage*> Messages()
    {
        std::vector<CMessage*> aMessages;
        for (auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            aMessages.push_back(pMessage.get());
        }
        return aMessages;
    }

private:
    void Add(const char* szName, const SItmFile& itm) { Set().Record(szName, "ITM", ItemPresets::Bytes(itm)); }

    CAreaFixture m_area { "ZZIT01" };
    COmnGame* m_pGame = nullptr;
    CGameArea* m_pArea = nullptr;
};
