// Parses any bytes as an item (ITM) and asks every question of the kind and of CItem. What must
// hold:
//   - a refused parse answers empty views and counts 0 (equipping count -1);
//   - every view answered lies inside the bytes (AddressSanitizer on the exactly sized copy);
//   - CItem's accessors, ability effects (through the effect factory) and Equip / Unequip on a
//     stand-in creature with an animation never read outside the bytes, and give the demand back;
//   - the first 20 bytes read as a creature-file item write back to the same 20 bytes.
//
// When the first argument is a corpus folder, seeds written by the ITM writer are added.
#include "FuzzTessel.h"

#include <cstring>
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItemEffectWriter.h"
#include "CItmWriter.h"
#include "CResItem.h"
#include "CWeaponIdentification.h"
#include "FuzzSeeds.h"

namespace {

ItemEffectBytes Block(WORD nId, WORD nTiming)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.timing = nTiming;
    e.resource = "dmres";
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    std::vector<BYTE> aBytes;
    SItmFile sword;
    sword.nItemType = 20;
    sword.sAnimation = "SS";
    sword.aEquipping = { Block(10, 2), Block(11, 0) };
    for (int i = 0; i < 3; i++) {
        SItmAbility a;
        a.aAttackPercent = { 40, 30, 30 };
        a.aEffects = { Block(static_cast<WORD>(12 + i), 0), Block(61, 0) };
        sword.aAbilities.push_back(a);
    }
    if (CItmWriter::Build(sword, aBytes, sError)) {
        WriteFuzzSeed(sCorpus, "seed-itm-sword", aBytes);
    }
    SItmFile armour;
    armour.nItemType = 2;
    armour.sAnimation = "2W";
    armour.nMaxStackAmount = 5;
    armour.aEquipping = { Block(1, 2) };
    if (CItmWriter::Build(armour, aBytes, sError)) {
        WriteFuzzSeed(sCorpus, "seed-itm-armour", aBytes);
    }
}

// A CItem holding the placed resource (given back before the item goes).
class CFuzzItem : public CItem {
public:
    explicit CFuzzItem(CResItem* pRes)
    {
        m_res.m_pRes = pRes;
        m_res.m_resRef = CResRef("DMFUZZ");
    }
    ~CFuzzItem() override
    {
        m_res.m_pRes = nullptr;
        m_res.m_resRef = CResRef();
    }
};

void ExerciseItem(CResItem& res)
{
    CFuzzItem item(&res);
    item.GetAbilityCount();
    item.GetItemType();
    item.GetFlagsFile();
    item.GetUsability();
    item.GetKitUsability();
    item.GetMinLevel();
    item.GetMinSTR();
    item.GetMinSTRExtra();
    item.GetMinINT();
    item.GetMinDEX();
    item.GetMinWIS();
    item.GetMinCON();
    item.GetMinCHR();
    item.GetProficiencyType();
    item.GetPrice();
    item.GetMaxStackAmount();
    item.GetInventoryIcon();
    item.GetLore();
    item.GetGroundIcon();
    item.GetWeight();
    item.GetReplacementItem();
    item.GetNameStrRef();
    item.GetDescriptionStrRef();
    item.GetDescriptionPicture();
    item.GetAnimationType();
    CWeaponIdentification weapon;
    item.GetWeaponIdentification(&weapon);
    const int nAbilities = item.GetAbilityCount();
    for (int n = -1; n <= nAbilities && n < 8; n++) {
        item.GetUsageCount(n);
        item.SetUsageCount(n, 3);
        item.GetMaxUsageCount(n);
        const int nBlocks = res.GetAbilityEffectCount(n);
        for (int m = 0; m <= nBlocks && m < 8; m++) {
            delete item.GetAbilityEffect(n, m, nullptr);
        }
    }
    if (item.Demand()) {
        for (int n = 0; n <= nAbilities && n < 8; n++) {
            item.GetAbility(n);
        }
        item.Release();
    }
    CGameSprite sprite;
    sprite.m_objectType = CGameObject::TYPE_SPRITE;
    sprite.m_id = 5;
    sprite.SetAnimation(new CAnimationBase);
    for (int nSlot : { 1, 9, 35 }) {
        sprite.m_equipment.m_selectedWeaponAbility = static_cast<BYTE>(nSlot);
        item.Equip(&sprite, nSlot, FALSE);
        item.Unequip(&sprite, nSlot, TRUE, FALSE);
    }
    Check(res.GetDemands() == 0 && !sprite.m_bEquipping);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        AddSeeds(sCorpus);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x10000) {
        return 0;
    }
    if (nInput >= CCreatureFileItem::SIZE) {
        CCreatureFileItem record;
        record.Read(pInput);
        BYTE aBack[CCreatureFileItem::SIZE];
        record.Write(aBack);
        // The name is normalised (upper case, zeros after the first zero); the rest is exact.
        Check(memcmp(aBack + 8, pInput + 8, CCreatureFileItem::SIZE - 8) == 0);
    }
    CPlaced<CResItem> res(pInput, nInput);
    const BOOL bParsed = res.Parse();
    Check(bParsed == res.m_bParsed);
    if (!bParsed) {
        Check(!res.GetHeader() && !res.GetAbility(0) && !res.GetEffect(0));
        Check(res.GetAbilityCount() == 0 && res.GetEffectCount() == -1 && res.GetAbilityEffectCount(0) == 0);
        return 0;
    }
    const BYTE* pEnd = res.m_pData + nInput;
    const int nAbilities = res.GetAbilityCount();
    for (int n = 0; n < nAbilities; n++) {
        const CItemAbilityView a = res.GetAbility(n);
        Check(a && a.GetBytes() + CItemAbilityView::SIZE <= pEnd);
        const int nBlocks = res.GetAbilityEffectCount(n);
        for (int m = 0; m < nBlocks; m++) {
            const CItemEffectView e = res.GetAbilityEffect(n, m);
            Check(e && e.GetBytes() + CItemEffectView::SIZE <= pEnd);
        }
        Check(!res.GetAbilityEffect(n, nBlocks));
    }
    Check(!res.GetAbility(nAbilities));
    for (int n = 0; n < res.GetEffectCount(); n++) {
        const CItemEffectView e = res.GetEffect(n);
        Check(e && e.GetBytes() + CItemEffectView::SIZE <= pEnd);
    }
    Check(!res.GetEffect(res.GetEffectCount()));
    // Through CItem: the bytes demanded as the resource manager would hand them.
    res.MarkLoaded();
    ExerciseItem(res);
    return 0;
}
