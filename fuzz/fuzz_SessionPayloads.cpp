// Fuzzes the values that other machines' requests hand to the game object: the input is a
// sequence of decoded item requests of 8 bytes each, applied to a fixture game (a party member
// with items in some slots) as the controlling machine runs them (bFromRequest set):
//
//   0  kind: 'P' personal slot, 'g' backpack, anything else a usability and slot check
//   1  slot (16 bits, any value: the operations check it)
//   3  count (16 bits; 0 where a split or merge can happen must be refused)
//   5  the cursor item: an index into the item presets, 0xFF for an empty cursor
//   6  the cursor item's count (taken modulo the item's maximum stack + 1)
//   7  merge-first flag of the backpack
//
// Checked on every input: nothing crashes or asserts, no item object is held twice (two slots, or
// a slot and the cursor), and no stack grows above its maximum.
//
// Left to the files that build them: the rest, arrangement, party-place and journal requests.
#include <sys/stat.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "ItemPresets.h"

namespace {

const char* const CURSOR_ITEMS[] = { "DMSWORD", "DMARROW", "DMWAND", "DMGEM", "DMRING", "DMBAG", "DMFREE" };
constexpr size_t REQUEST_SIZE = 8;
constexpr size_t MAX_REQUESTS = 64;

COmnGame* s_pGame = nullptr;
LONG s_idMember = -1;

void StartDataSet()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return;
    }
    s_pSet = new CFuzzRuleSet({}, {});
    const std::string sItems = s_pSet->Folder() + "/hd0/items";
    FuzzCheck(mkdir(sItems.c_str(), 0700) == 0);
    FuzzCheck(ItemPresets::WriteAll(sItems));
    FuzzCheck(g_pTessel->cDimm.AddDirectory(CString("hd0:\\items\\"), TRUE));
    s_pGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = s_pGame;
    CGameSprite* pSprite = new CGameSprite();
    s_pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite, -1);
    pSprite->GetAIType().m_race = 1;
    pSprite->GetAIType().m_class = 2;
    pSprite->GetAIType().SetStandInClasses(2, 2, 1, 1);
    FuzzCheck(s_pGame->AddCharacterToParty(pSprite->m_id, -1));
    s_idMember = pSprite->m_id;
}

CGameSprite* Member()
{
    CGameObject* pObject = nullptr;
    FuzzCheck(s_pGame->m_cObjectArray.GetShare(s_idMember, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
        == CGameObjectArray::SUCCESS);
    s_pGame->m_cObjectArray.ReleaseShare(s_idMember, CGameObjectArray::THREAD_ASYNCH, 0);
    return static_cast<CGameSprite*>(pObject);
}

CItem* MakeItem(BYTE nIndex, BYTE nCount)
{
    if (nIndex >= sizeof(CURSOR_ITEMS) / sizeof(CURSOR_ITEMS[0])) {
        return nullptr;
    }
    CItem* pItem = new CItem(CResRef(CURSOR_ITEMS[nIndex]), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    const WORD nMax = pItem->GetMaxStackAmount();
    if (nMax > 1) {
        pItem->SetUsageCount(0, static_cast<WORD>(1 + nCount % nMax));
    }
    return pItem;
}

// The slots start the same for every input: arrows in a quiver slot and the backpack, a sword in
// a weapon slot, a ring, a gem in the backpack.
void FillSlots(CGameSprite& sprite)
{
    sprite.m_equipment.ClearAll(FALSE);
    sprite.m_equipment.m_items[11] = MakeItem(1, 19);
    sprite.m_equipment.m_items[20] = MakeItem(1, 38);
    sprite.m_equipment.m_items[35] = MakeItem(0, 0);
    sprite.m_equipment.m_items[7] = MakeItem(4, 0);
    sprite.m_equipment.m_items[21] = MakeItem(3, 0);
}

void CheckHoldings(CGameSprite& sprite, CItem* pCursor)
{
    std::set<CItem*> seen;
    auto check = [&](CItem* pItem) {
        if (pItem == nullptr) {
            return;
        }
        FuzzCheck(seen.insert(pItem).second);
        const WORD nMax = pItem->GetMaxStackAmount();
        if (nMax > 1) {
            FuzzCheck(pItem->GetUsageCount(0) <= nMax);
        }
    };
    for (CItem* pItem : sprite.m_equipment.m_items) {
        check(pItem);
    }
    check(pCursor);
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    // Take 5 arrows, put them back; drop the sword on the backpack; a count of 0; a bad slot.
    WriteFuzzSeed(sCorpus, "seed-items-split-merge",
        { 'P', 11, 0, 5, 0, 0xFF, 0, 0, 'P', 11, 0, 0xFF, 0xFF, 0xFF, 0, 0, 'g', 0xFF, 0x7F, 0xFF, 0xFF, 0, 0, 1 });
    WriteFuzzSeed(sCorpus, "seed-items-zero-count", { 'P', 11, 0, 0, 0, 0xFF, 0, 0, 'g', 20, 0, 0, 0, 1, 7, 1 });
    WriteFuzzSeed(sCorpus, "seed-items-bad-slots", { 'P', 39, 0, 1, 0, 4, 0, 0, 'g', 17, 0, 1, 0, 2, 0, 0, 'x', 0xFF,
                                                         0xFF, 1, 0, 3, 0, 0 });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartDataSet();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    StartDataSet();
    CGameSprite& sprite = *Member();
    FillSlots(sprite);
    CItem* pCursor = nullptr;
    for (size_t n = 0; n + REQUEST_SIZE <= nSize && n / REQUEST_SIZE < MAX_REQUESTS; n += REQUEST_SIZE) {
        const uint8_t* p = pData + n;
        const BYTE nKind = p[0];
        const SHORT nSlot = static_cast<SHORT>(p[1] | (p[2] << 8));
        const WORD wCount = static_cast<WORD>(p[3] | (p[4] << 8));
        if (pCursor == nullptr) {
            pCursor = MakeItem(p[5], p[6]);
        }
        STRREF strError = 0;
        if (nKind == 'P') {
            s_pGame->SwapItemPersonalInventory(0, nSlot, &pCursor, &strError, wCount, TRUE);
        } else if (nKind == 'g') {
            s_pGame->SwapItemBackpack(0, &pCursor, nSlot, &strError, wCount, TRUE, p[7] & 1);
        } else {
            s_pGame->CheckItemSlot(0, nSlot, &pCursor, &strError);
            s_pGame->CheckItemUsable(0, pCursor, &strError, TRUE);
        }
        CheckHoldings(sprite, pCursor);
    }
    delete pCursor;
    s_pGame->DestroyDisposableItems();
    return 0;
}
