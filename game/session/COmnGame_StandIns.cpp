// COmnGame: stand-ins of the game session's Parts that later issues build
// (TEMPORARY (the session-completion issue: item exchanges and the expansion start)).
#include "COmnGame.h"

#include <cstring>

#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CStandInLog.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "stream/ByteOrder.h"

// Exchanges items between a caller's pItem and the slots of party members or containers, and
// answers questions around that, such as whether a type fits a slot or what a slot holds. Some
// methods use a sprite directly once SetCharacter has placed it; otherwise the portrait is turned
// into an id and the object table is asked for access, which a CTableAccess holds until the method
// returns. Methods that change an object through the table take exclusive access, readers take
// shared access. CheckItemSlot and SwapItemPersonalInventory can also draw their answers from
// queues, and then record the call.
void COmnGame::SetCharacter(INT nPortrait, CGameSprite* pSprite)
{
    if (nPortrait < 0 || nPortrait >= MAX_CHARACTERS) {
        return;
    }
    // The old occupant loses its position before the new one gets it, so placing the same sprite
    // again still ends with nPortrait and not -1.
    if (m_apCharacters[nPortrait] != nullptr) {
        m_apCharacters[nPortrait]->m_nPartyPosition = -1;
    }
    m_apCharacters[nPortrait] = pSprite;
    // The id list must follow the pointer list, because MemberId reads only the ids; a null sprite
    // leaves -1 here and so empties the place.
    m_characterPortraits[nPortrait] = -1;
    if (pSprite != nullptr) {
        pSprite->m_nPartyPosition = nPortrait;
        m_characterPortraits[nPortrait] = pSprite->m_id;
    }
}

namespace {

// Access to an object through the table on a logical thread: retried while the table answers
// SHARED or DENIED when bRetry is set, a single attempt otherwise. Released by the destructor.
class CTableAccess {
public:
    CTableAccess(COmnGame& game, LONG id, BYTE nThread, BOOL bDeny, BOOL bRetry)
        : m_game(game)
        , m_id(id)
        , m_nThread(nThread)
        , m_bDeny(bDeny)
    {
        // No request is made for an invalid id; m_pObject stays null, so the accessors return null
        // and the destructor releases nothing.
        if (id == CGameObjectArray::INVALID_INDEX) {
            return;
        }
        for (;;) {
            CGameObject* pObject = nullptr;
            const BYTE nResult = bDeny ? game.m_cObjectArray.GetDeny(id, nThread, &pObject, INFINITE)
                                       : game.m_cObjectArray.GetShare(id, nThread, &pObject, INFINITE);
            if (nResult == CGameObjectArray::SUCCESS) {
                m_pObject = pObject;
                return;
            }
            // With bRetry the loop has no limit of its own: it goes on for as long as the table
            // answers SHARED or DENIED. Any other failure ends it at once, with m_pObject still
            // null.
            if (!bRetry || (nResult != CGameObjectArray::SHARED && nResult != CGameObjectArray::DENIED)) {
                return;
            }
        }
    }
    ~CTableAccess()
    {
        // Only an access that was granted is given back, and it must be by the same kind, id and
        // thread it was taken with.
        if (m_pObject == nullptr) {
            return;
        }
        if (m_bDeny) {
            m_game.m_cObjectArray.ReleaseDeny(m_id, m_nThread, INFINITE);
        } else {
            m_game.m_cObjectArray.ReleaseShare(m_id, m_nThread, INFINITE);
        }
    }
    // A copy would release the same access a second time.
    CTableAccess(const CTableAccess&) = delete;
    CTableAccess& operator=(const CTableAccess&) = delete;

    // Null means either no access or an object of another kind; in the second case the access is
    // still held and the destructor releases it.
    CGameSprite* Sprite() const
    {
        return m_pObject != nullptr && m_pObject->GetObjectType() == CGameObject::TYPE_SPRITE
            ? static_cast<CGameSprite*>(m_pObject)
            : nullptr;
    }
    CGameContainer* Container() const
    {
        return m_pObject != nullptr && m_pObject->GetObjectType() == CGameObject::TYPE_CONTAINER
            ? static_cast<CGameContainer*>(m_pObject)
            : nullptr;
    }

private:
    COmnGame& m_game;
    LONG m_id;
    BYTE m_nThread;
    BOOL m_bDeny;
    CGameObject* m_pObject = nullptr;
};

// The party member's id by portrait (-1 beyond the party).
LONG MemberId(const COmnGame& game, INT nPortrait)
{
    // Both bounds are needed: m_nCharacters limits the answer to the party, the constant keeps the
    // index inside the array.
    if (nPortrait < 0 || nPortrait >= game.m_nCharacters || nPortrait >= COMNGAME_MAXCHARACTERS) {
        return CGameObjectArray::INVALID_INDEX;
    }
    return game.m_characterPortraits[nPortrait];
}

// Tells whether SetCharacter has put a sprite at this portrait, which decides between direct use
// and the object table.
BOOL TestPlaced(const COmnGame& game, INT nPortrait)
{
    return nPortrait >= 0 && nPortrait < COMNGAME_MAXCHARACTERS && game.m_apCharacters[nPortrait] != nullptr;
}

// The slot-type refusal for an item in a slot (0 when it fits).
STRREF SlotRefusal(CItem* pItem, INT nSlot)
{
    if (nSlot > 38 || nSlot < 0) {
        return 9374;
    }
    if (nSlot == CGameSprite::SLOT_FIST) {
        return 9375;
    }
    if (pItem == nullptr) {
        return 0;
    }
    return COmnGame::ItemTypeFitsSlot(pItem->GetItemType(), nSlot) ? 0 : 9375;
}

} // namespace

BOOL COmnGame::ItemTypeFitsSlot(WORD nItemType, INT nSlot)
{
    auto oneOf = [nItemType](std::initializer_list<WORD> aTypes) {
        for (WORD n : aTypes) {
            if (n == nItemType) {
                return TRUE;
            }
        }
        return FALSE;
    };
    // Slots 35 to 38 take this whole set, slot 9 a slightly different one: type 15 fits slot 35
    // but not slot 9, and type 12 fits slot 9 but not slot 35.
    const BOOL bWeapon = (nItemType >= 15 && nItemType <= 27) || nItemType == 29 || nItemType == 30;
    switch (nSlot) {
    case 0:
        return nItemType == 1;
    case 1:
        return nItemType == 2;
    case 2:
        return nItemType == 3;
    case 3:
        return nItemType == 4;
    case 4:
        return nItemType == 32;
    case 5:
        return nItemType == 6;
    case 6:
        return nItemType == 7;
    case 7:
    case 8:
        return nItemType == 10;
    case 9:
        return nItemType == 12 || (nItemType >= 16 && nItemType <= 27) || nItemType == 29 || nItemType == 30;
    case 11:
    case 12:
    case 13:
    case 14:
        return oneOf({ 5, 14, 31 });
    case 15:
    case 16:
    case 17:
        return oneOf({ 0, 8, 9, 11, 13, 35 });
    case 35:
    case 36:
    case 37:
    case 38:
        return bWeapon;
    // Slots 18 to 34 take any type. A number without a case outside that range, such as 10 or 39,
    // fits nothing.
    default:
        return nSlot >= 18 && nSlot <= 34;
    }
}

BOOL COmnGame::CheckItemSlot(INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError)
{
    // The slot rules decide only when no answer is queued and no sprite is placed. Otherwise the
    // front answer is used up, or TRUE is given when the queue is empty, and the call is recorded.
    if (m_aCheckItemSlotAnswers.empty() && !TestPlaced(*this, nPortrait)) {
        strError = SlotRefusal(pItem, nSlot);
        if (strError != 0) {
            return FALSE;
        }
        strError = 0xFFFFFFFF;
        return TRUE;
    }
    BOOL bAnswer = TRUE;
    if (!m_aCheckItemSlotAnswers.empty()) {
        bAnswer = m_aCheckItemSlotAnswers.front();
        m_aCheckItemSlotAnswers.pop_front();
    }
    // Here 0 goes with success and 0xFFFFFFFF with refusal, whereas the rule path above sets
    // 0xFFFFFFFF on success; the return value is what tells the two apart.
    strError = bAnswer ? 0 : 0xFFFFFFFF;
    m_aItemSlotCalls.push_back(SItemSlotCall {
        FALSE, nPortrait, nSlot, pItem != nullptr ? pItem->GetResRef() : CResRef(), 0, FALSE, bAnswer });
    return bAnswer;
}

BOOL COmnGame::SwapItemPersonalInventory(
    INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError, WORD wCount, BOOL bFlag)
{
    // SlotRefusal runs before the table is touched, which also guarantees that nSlot lies within 0
    // to 38 when it indexes the items below.
    if (m_aSwapAnswers.empty() && !TestPlaced(*this, nPortrait)) {
        strError = SlotRefusal(pItem, nSlot);
        if (strError != 0) {
            return FALSE;
        }
        strError = 0xFFFFFFFF;
        const LONG id = MemberId(*this, nPortrait);
        CTableAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, TRUE, TRUE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == nullptr) {
            strError = 9373;
            return FALSE;
        }
        // The exchange happens under exclusive access. The caller gets back what the slot held, or
        // null, and from then on holds that item instead of the one it gave.
        std::swap(pSprite->m_equipment.m_items[nSlot], pItem);
        if (g_pTavrelTessel != nullptr) {
            // The active engine may be of another kind, or there may be none; the cast then gives
            // null and no status is refreshed.
            CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
            if (pActive != nullptr) {
                pActive->UpdateCharacterStatus(id);
            }
        }
        return TRUE;
    }
    BOOL bAnswer = TRUE;
    if (!m_aSwapAnswers.empty()) {
        bAnswer = m_aSwapAnswers.front();
        m_aSwapAnswers.pop_front();
    }
    strError = bAnswer ? 0 : 0xFFFFFFFF;
    // Recorded before the exchange, so the entry names the item handed in and not the one that
    // comes out.
    m_aItemSlotCalls.push_back(SItemSlotCall {
        TRUE, nPortrait, nSlot, pItem != nullptr ? pItem->GetResRef() : CResRef(), wCount, bFlag, bAnswer });
    if (bAnswer) {
        if (nPortrait >= 0 && nPortrait < MAX_CHARACTERS && m_apCharacters[nPortrait] != nullptr) {
            CGameSprite* pSprite = m_apCharacters[nPortrait];
            if (nSlot >= 0 && nSlot < CGameSprite::SLOT_COUNT) {
                CItem* pOld = pSprite->m_equipment.m_items[nSlot];
                pSprite->m_equipment.m_items[nSlot] = pItem;
                pItem = pOld;
            }
        } else {
            // No creature at that place: the item is kept here, the slot was empty.
            if (pItem != nullptr) {
                m_aSwappedAway.push_back(pItem);
            }
            pItem = nullptr;
        }
    }
    return bAnswer;
}

// Accepts every item for every portrait and reads neither.
BOOL COmnGame::CheckItemUsable(SHORT /*nPortrait*/, CItem* /*pItem*/, STRREF& strError, BOOL /*bGameThread*/)
{
    strError = 0xFFFFFFFF;
    return TRUE;
}

BOOL COmnGame::SwapItemBackpack(SHORT nPortrait, CItem*& pItem, SHORT nSlot, STRREF& strError,
    WORD /*wCount*/, BOOL /*bFromRequest*/, BOOL /*bMergeFirst*/)
{
    strError = 0xFFFFFFFF;
    // 0x7FFF asks for the first free backpack slot; any other number must lie within 18 to 33.
    // Slot 34 is refused here although ItemTypeFitsSlot accepts it.
    if (nSlot != 0x7FFF && (nSlot < 18 || nSlot > 33)) {
        strError = 9374;
        return FALSE;
    }
    // A portrait beyond the party gives -1, which CTableAccess does not look up, so the call ends
    // with 9373 and pItem untouched.
    const LONG id = MemberId(*this, nPortrait);
    CTableAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, TRUE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        strError = 9373;
        return FALSE;
    }
    if (nSlot == 0x7FFF) {
        nSlot = -1;
        // The loop stops at the first free slot: with 18 and 19 filled and 20 empty, nSlot becomes
        // 20. With all sixteen filled it stays -1 and the call fails with 61794.
        for (SHORT n = 18; n <= 33 && nSlot < 0; n++) {
            if (pSprite->m_equipment.m_items[n] == nullptr) {
                nSlot = n;
            }
        }
        if (nSlot < 0) {
            strError = 61794;
            return FALSE;
        }
    }
    std::swap(pSprite->m_equipment.m_items[nSlot], pItem);
    if (g_pTavrelTessel != nullptr) {
        CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
        if (pActive != nullptr) {
            pActive->UpdateCharacterStatus(id);
        }
    }
    return TRUE;
}

// Makes a single attempt at exclusive access, so a container in use elsewhere gives FALSE at once.
// On FALSE both pItem and strError are left as they were.
BOOL COmnGame::SwapItemContainer(
    LONG containerId, SHORT nSlot, CItem*& pItem, STRREF& strError, WORD /*wCount*/, BOOL /*bFromRequest*/)
{
    CTableAccess access(*this, containerId, CGameObjectArray::THREAD_ASYNCH, TRUE, FALSE);
    CGameContainer* pContainer = access.Container();
    if (pContainer == nullptr || nSlot < 0) {
        return FALSE;
    }
    if (nSlot == CGameContainer::SLOT_APPEND) {
        // The first blank place, else a new one after the last.
        nSlot = static_cast<SHORT>(pContainer->GetSlotCount());
        // For places holding A, blank, B the item goes to 1; for A, B no blank is found and nSlot
        // keeps the count, 2.
        for (INT n = 0; n < pContainer->GetSlotCount(); n++) {
            if (pContainer->PeekItem(n) == nullptr) {
                nSlot = static_cast<SHORT>(n);
                break;
            }
        }
    }
    // The slot's item comes out; the given one (or a blank) goes in.
    CItem* pOld = pContainer->PeekItem(nSlot);
    // The old item has to be read before this call, since the place holds the new one afterwards.
    pContainer->SetItem(nSlot, pItem);
    pItem = pOld;
    strError = 0xFFFFFFFF;
    return TRUE;
}

// Gives the number of quick weapon slots for the character's class and class pair, or 0 when no
// sprite can be reached.
WORD COmnGame::GetCharacterRuleValue(SHORT nPortrait)
{
    CGameSprite* pSprite = TestPlaced(*this, nPortrait) ? m_apCharacters[nPortrait] : nullptr;
    if (pSprite != nullptr) {
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        pSprite->GetAIType().GetClasses(nFirst, nSecond);
        return m_ruleTables.GetNumQuickWeaponSlots(pSprite->GetAIType().GetClass(), nFirst, nSecond, FALSE);
    }
    CTableAccess access(*this, MemberId(*this, nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return 0;
    }
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    pSprite->GetAIType().GetClasses(nFirst, nSecond);
    return m_ruleTables.GetNumQuickWeaponSlots(pSprite->GetAIType().GetClass(), nFirst, nSecond, FALSE);
}

namespace {

void DescribeItem(CItem* pItem, STRREF& strName, CResRef& icon, CResRef& resRef, WORD& nCount)
{
    strName = pItem->GetNameStrRef();
    icon = pItem->GetInventoryIcon();
    resRef = pItem->GetResRef();
    // Only stackable items report a count; an item whose stack limit is 1 gives 0, not 1. pItem
    // must not be null.
    nCount = pItem->GetMaxStackAmount() > 1 ? pItem->GetUsageCount(0) : 0;
}

} // namespace

void COmnGame::GetInventoryItemInfo(SHORT nPortrait, SHORT nSlot, CItem*& pItem, STRREF& strName,
    CResRef& icon, CResRef& resRef, WORD& nCount, BYTE nThread)
{
    // The outputs are blanked first, so each early return describes an empty slot.
    pItem = nullptr;
    strName = 0xFFFFFFFF;
    icon = CResRef();
    resRef = CResRef();
    nCount = 0;
    // Must precede the reads below, which index the items with nSlot unchecked.
    if (nSlot < 0 || nSlot > 38) {
        return;
    }
    CGameSprite* pSprite = TestPlaced(*this, nPortrait) ? m_apCharacters[nPortrait] : nullptr;
    if (pSprite != nullptr) {
        pItem = pSprite->m_equipment.m_items[nSlot];
        if (pItem != nullptr) {
            DescribeItem(pItem, strName, icon, resRef, nCount);
        }
        return;
    }
    CTableAccess access(*this, MemberId(*this, nPortrait), nThread, FALSE, TRUE);
    pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    pItem = pSprite->m_equipment.m_items[nSlot];
    if (pItem != nullptr) {
        DescribeItem(pItem, strName, icon, resRef, nCount);
    }
}

// Unlike GetInventoryItemInfo, which returns the slot's own item, this returns a new object, so
// changing pItem does not change the container.
void COmnGame::GetContainerItemInfo(LONG containerId, SHORT nSlot, CItem*& pItem, STRREF& strName,
    CResRef& icon, CResRef& resRef, WORD& nCount, BYTE nThread)
{
    pItem = nullptr;
    strName = 0xFFFFFFFF;
    icon = CResRef();
    resRef = CResRef();
    nCount = 0;
    CTableAccess access(*this, containerId, nThread, FALSE, TRUE);
    CGameContainer* pContainer = access.Container();
    if (pContainer == nullptr || nSlot < 0) {
        return;
    }
    CItem* pHeld = pContainer->PeekItem(nSlot);
    if (pHeld == nullptr) {
        return;
    }
    // A copy that lives through the frame.
    pItem = new CItem(*pHeld);
    DescribeItem(pItem, strName, icon, resRef, nCount);
    AddDisposableItem(pItem);
}

// Counts places, blank ones included. A container that cannot be reached also gives 0, just like
// one without places.
WORD COmnGame::GetContainerItemCount(LONG containerId)
{
    CTableAccess access(*this, containerId, CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    CGameContainer* pContainer = access.Container();
    return pContainer != nullptr ? static_cast<WORD>(pContainer->GetSlotCount()) : 0;
}

// Returns the pile at the creature's position, creating one if there is none. The id is invalid
// when the single attempt at access fails, the creature is in no area or no pile could be made.
LONG COmnGame::GetGroundPile(LONG id)
{
    CTableAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, FALSE, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr || pSprite->GetArea() == nullptr) {
        return CGameObjectArray::INVALID_INDEX;
    }
    CGameArea* pArea = pSprite->GetArea();
    CPoint pt = pSprite->GetPos();
    const LONG idPile = pArea->GetPileAtPoint(pt);
    if (idPile != CGameObjectArray::INVALID_INDEX) {
        return idPile;
    }
    // Moves the point to the centre of its 16 by 12 cell. For (37, 30) this gives (40, 30), and
    // the pile's rectangle becomes (32, 24, 49, 37).
    pt.x = pt.x - pt.x % 16 + 8;
    pt.y = pt.y - pt.y % 12 + 6;
    CGameContainer* pPile = CGameContainer::CreatePile(pArea, CRect(pt.x - 8, pt.y - 6, pt.x + 9, pt.y + 7));
    return pPile != nullptr ? pPile->GetId() : CGameObjectArray::INVALID_INDEX;
}

// Returns -1 both for a full backpack and for an unreachable member. Access ends on return, so the
// slot may be filled before the caller uses it; SwapItemBackpack with 0x7FFF searches and stores
// under one access.
SHORT COmnGame::FindEmptyBackpackSlot(SHORT nPortrait)
{
    CTableAccess access(*this, MemberId(*this, nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return -1;
    }
    for (SHORT n = 18; n <= 33; n++) {
        if (pSprite->m_equipment.m_items[n] == nullptr) {
            return n;
        }
    }
    return -1;
}

// Tries only once for exclusive access; if the container is busy it is left uncompressed and the
// caller is not told.
void COmnGame::CompressContainer(LONG containerId)
{
    CTableAccess access(*this, containerId, CGameObjectArray::THREAD_ASYNCH, TRUE, FALSE);
    CGameContainer* pContainer = access.Container();
    if (pContainer == nullptr) {
        return;
    }
    pContainer->CompressContents();
}

// Adds a line to the log and changes no game state.
void COmnGame::StartExpansion()
{
    CStandInLog::Add("COmnGame::StartExpansion");
}

void COmnGame::AddWorldMapAreas(LONG nMap, const CString& sTable)
{
    // The casts match the arguments to %ld and %s, as a variable argument list does no conversion
    // to the format's types.
    CStandInLog::Add(
        "COmnGame::AddWorldMapAreas %ld %s", static_cast<long>(nMap), static_cast<const char*>(sTable));
}
