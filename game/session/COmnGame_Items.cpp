// COmnGame: inventory exchanges and item checks. The screens hold an item on the cursor and ask
// the game object to exchange it with an equipment slot, a backpack slot or a container slot; the
// game object checks the item's rules, splits, merges or swaps, applies the equipping effects and
// tells the screens and the other machines. The read-only checks, the item information getters
// and the ground-pile lookup live here too.
//
// Values that reach these operations from other machines (slots, counts) are checked before
// anything changes: a slot outside its range is refused with 9374, a count of 0 where a split or
// a merge can happen is refused.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <initializer_list>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageSetEquipment.h"
#include "CMessagePlaySoundSet.h"
#include "COmnGame.h"
#include "COmnGameObjectAccess.h"
#include "CStore.h"
#include "CTavrelEngine.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "SessionServices.h"
#include "TsLog.h"

using namespace SessionServices;

namespace {

// All bits set means "no refusal". The checks compare against this value and not against 0, so a
// strref of 0 would count as a refusal.
constexpr STRREF NO_ERROR_STRREF = static_cast<STRREF>(-1);
// Accepted by SwapItemBackpack in place of a slot number and replaced there by the first empty
// slot. It must stay outside 18 to 33, and it must be resolved before anything indexes the
// equipment with it.
constexpr SHORT ANY_BACKPACK_SLOT = 0x7FFF;
constexpr INT BACKPACK_FIRST = 18;
constexpr INT BACKPACK_LAST = 33;
// The last valid index, not a count: range checks refuse nSlot > LAST_SLOT and loops run to n <=
// LAST_SLOT.
constexpr INT LAST_SLOT = 38;
// An item in this slot locks the ammunition and weapon slots against an exchange; see bLockedBy34
// in SlotRulesRefusal.
constexpr INT SLOT_MAGIC_WEAPON = 34;
constexpr DWORD ITM_TWO_HANDED = 0x2;
constexpr DWORD ITM_MOVABLE = 0x4;
constexpr DWORD ITM_CURSED = 0x10;
constexpr DWORD ITM_QUICK_UNIDENTIFIED = 0x100;
constexpr DWORD ITM_QUICK_IDENTIFIED = 0x200;
// Tested against GetFlags(), the flags of the single item, while the ITM_ bits are tested against
// GetFlagsFile(). The two sets must not be mixed: 0x8 has its meaning here in the item's own
// flags.
constexpr DWORD INSTANCE_NOT_MOVABLE = 0x8;
constexpr WORD TYPE_SHIELD = 12;
constexpr BYTE CLASS_BYTE_NO_SHIELD = 20;

// Formats into the shared g_logLine and flushes after each line. With logging off it returns
// before any formatting, so a call then costs one test.
void LogItemLine(const char* szFormat, ...)
{
    if (!g_bLoggingOn) {
        return;
    }
    va_list args;
    va_start(args, szFormat);
    CString sText;
    sText.FormatV(szFormat, args);
    va_end(args);
    g_logLine.Format("COmnGame: %s\n", static_cast<const char*>(sText));
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

// Turns a portrait position into an object id. A bad position gives INVALID_INDEX and no error of
// its own; callers pass the id straight to COmnGameObjectAccess and answer for a null Sprite().
LONG MemberId(const COmnGame& game, SHORT nPortrait)
{
    // The position must lie below both the current party size and the fixed maximum before it
    // indexes the portraits.
    if (nPortrait < 0 || nPortrait >= game.m_nCharacters || nPortrait >= COMNGAME_MAXCHARACTERS) {
        return CGameObjectArray::INVALID_INDEX;
    }
    return game.m_characterPortraits[nPortrait];
}

LONG LocalPlayerId()
{
    return g_pTessel != nullptr ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
}

// In a session, another machine controls the object.
BOOL ControlledElsewhere(const CGameObject& object)
{
    // Outside a session this is FALSE whatever the object's player id is, so exchanges are then
    // done here and not requested.
    return InSession() && object.m_remotePlayerId != LocalPlayerId();
}

void TellScreens(LONG id)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    // The cast gives null when no engine is active or the active one is of another kind; the
    // update is then skipped.
    CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
    if (pActive != nullptr) {
        pActive->UpdateCharacterStatus(id);
    }
}

// The new equipment goes to the other machines when this one controls the creature.
void TellPeers(CGameSprite& sprite)
{
    // A machine that does not control the creature stays silent, so one machine announces each
    // change. When an exchange is served for a request, the creature is controlled here and the
    // announcement goes out from here.
    if (InSession() && !ControlledElsewhere(sprite)) {
        SendGameMessage(new CMessageSetEquipment(&sprite, sprite.m_id, sprite.m_id));
    }
}

// Hands the item to the game's disposable list and does not delete it on the spot. The caller must
// drop its own pointer afterwards, as MergeStacks and the bag branch of SwapItemBackpack do.
void Dispose(COmnGame& game, CItem* pItem)
{
    if (pItem != nullptr) {
        game.AddDisposableItem(pItem);
    }
}

BOOL IsIdentified(const CItem& item) { return (item.GetFlags() & CItem::FLAG_IDENTIFIED) != 0; }

// Adds the one bit and keeps the item's other flags, among them INSTANCE_NOT_MOVABLE.
void MarkIdentified(CItem& item) { item.SetFlags(item.GetFlags() | CItem::FLAG_IDENTIFIED); }

// The slot item and the cursor item form one stack (nMinimum: the smallest maximum stack).
BOOL Stacks(CItem& slot, CItem& cursor, WORD nMinimum)
{
    // Reading the slot item's maximum is enough because the resrefs must match. Identified and
    // unidentified units stay apart, since a stack carries a single identified bit for all its
    // units.
    return slot.GetMaxStackAmount() >= nMinimum && slot.GetResRef() == cursor.GetResRef()
        && IsIdentified(slot) == IsIdentified(cursor);
}

// The room left in a stack, never below 0 (a stack above its maximum comes from data).
WORD StackRoom(CItem& item)
{
    // Worked out in signed 32 bits so that an overfull stack can be clamped: 25 units with a
    // maximum of 20 give -5 and so 0, where a WORD would have wrapped to 65531.
    const int32_t nRoom = static_cast<int32_t>(item.GetMaxStackAmount()) - static_cast<int32_t>(item.GetUsageCount(0));
    return static_cast<WORD>(std::max<int32_t>(nRoom, 0));
}

// Moves units of the cursor stack onto the slot stack: the smallest of wCount, the cursor amount
// and the room left; the slot keeps the smaller wear. The cursor item is disposed of when it was
// moved whole.
void MergeStacks(COmnGame& game, CItem& slot, CItem*& pCursor, WORD wCount)
{
    const WORD nCursor = pCursor->GetUsageCount(0);
    // With wCount 10, 8 units on the cursor and a slot holding 15 of 20, the room is 5, so n is 5:
    // the slot ends at 20 and the cursor keeps 3.
    const WORD n = std::min<WORD>(std::min<WORD>(wCount, nCursor), StackRoom(slot));
    slot.SetUsageCount(0, static_cast<WORD>(slot.GetUsageCount(0) + n));
    slot.SetWear(std::min(slot.GetWear(), pCursor->GetWear()));
    // pCursor is a reference to the caller's pointer, so clearing it empties the caller's hand
    // together with the disposal. A caller that passes a local copy must write it back itself.
    if (nCursor == n) {
        Dispose(game, pCursor);
        pCursor = nullptr;
    } else {
        pCursor->SetUsageCount(0, static_cast<WORD>(nCursor - n));
    }
}

// A new item of wCount units of the slot's stack, with the slot item's identified bit.
CItem* SplitStack(CItem& slot, WORD wCount)
{
    // Callers must ensure 0 < wCount < the slot's amount; then the subtraction cannot wrap and
    // neither part is empty. Splitting 5 from 20 leaves 15 in the slot and returns a new item of
    // 5.
    slot.SetUsageCount(0, static_cast<WORD>(slot.GetUsageCount(0) - wCount));
    // Of the slot item's flags the identified bit alone is passed on; the other flag bits stay
    // with the stack in the slot.
    CItem* pNew = new CItem(slot.GetResRef(), 0, 0, 0, 0, slot.GetFlags() & CItem::FLAG_IDENTIFIED);
    pNew->SetUsageCount(0, wCount);
    return pNew;
}

// The abilities of an item, read under one demand of its resource.
template <class F> void ForEachAbility(CItem& item, F f)
{
    // When the resource cannot be demanded, f is not called at all, so a search such as
    // HasAbilityOfType answers FALSE.
    if (!item.Demand()) {
        return;
    }
    const int nCount = item.GetAbilityCount();
    for (int n = 0; n < nCount; n++) {
        const CItemAbilityView ability = item.GetAbility(n);
        if (ability) {
            f(n, ability);
        }
    }
    // Pairs with the Demand above. f must not keep the view it was given, as the resource is no
    // longer held after this.
    item.Release();
}

BOOL HasAbilityOfType(CItem& item, BYTE nType)
{
    BOOL bFound = FALSE;
    ForEachAbility(item, [&](int, const CItemAbilityView& ability) {
        if (ability.GetType() == nType) {
            bFound = TRUE;
        }
    });
    return bFound;
}

// Ability 0 exists (its second byte in *pFlags).
BOOL GetFirstAbility(CItem& item, BYTE* pFlags)
{
    // *pFlags is written when ability 0 exists and left untouched otherwise, so callers set it to
    // 0 first.
    BOOL bFound = FALSE;
    if (item.Demand()) {
        const CItemAbilityView ability = item.GetAbility(0);
        if (ability) {
            bFound = TRUE;
            *pFlags = ability.GetIdentifyFlags();
        }
        item.Release();
    }
    return bFound;
}

// Gives the usability bits that bar a class from an item. Callers AND the result with the item's
// usability, so any one shared bit is enough to exclude, and the 0 of an unlisted class excludes
// nothing.
DWORD ClassExclusionBit(BYTE nClass, DWORD dwCreatureFlags)
{
    switch (nClass) {
    case 1:
    case 19:
        return 0x40000;
    case 2:
        return 0x800;
    case 3:
        return 0x80;
    case 4:
        return 0x400000;
    case 5:
        return 0x40;
    case 6:
        // With creature flag 0x200 set, class 6 also carries 0x800, the bit of class 2: an item
        // barred to class 2 is then barred to this creature too. Classes 12 and 18 gain the same
        // bit through flag 0x400.
        return (dwCreatureFlags & 0x200) != 0 ? 0x100800 : 0x100000;
    case 7:
        return 0x2000;
    case 8:
        return 0x4000;
    case 9:
        return 0x20000;
    case 10:
        return 0x10000;
    case 11:
        return 0x40000000;
    case 12:
        return (dwCreatureFlags & 0x400) != 0 ? 0x200800 : 0x200000;
    case 13:
        return 0x80000;
    case 14:
        return 0x100;
    case 15:
        return 0x200;
    case 16:
        return 0x1000;
    case 17:
        return 0x8000;
    case 18:
        return (dwCreatureFlags & 0x400) != 0 ? 0xC00 : 0x400;
    case 20:
        return 0x20000000;
    default:
        return 0;
    }
}

BOOL RaceExcluded(DWORD dwUsability, BYTE nRace)
{
    struct SRaceBit {
        DWORD dwBit;
        BYTE nRace;
    };
    // Pairs each usability bit with a race. 0x8000000 is listed twice because it bars both race 1
    // and race 7; a race with no entry is not excluded by any bit.
    static constexpr SRaceBit RACE_BITS[] = { { 0x800000, 2 }, { 0x1000000, 4 }, { 0x2000000, 3 },
        { 0x4000000, 5 }, { 0x8000000, 1 }, { 0x8000000, 7 }, { 0x10000000, 6 } };
    for (const SRaceBit& r : RACE_BITS) {
        if ((dwUsability & r.dwBit) != 0 && nRace == r.nRace) {
            return TRUE;
        }
    }
    return FALSE;
}

// Tests the creature's whole class byte first, then the first class of a two-class creature.
// bGameThread is passed on to IsClass and has no other use here.
BOOL ClassExcluded(CGameSprite& sprite, DWORD dwUsability, BOOL bGameThread)
{
    const CAIObjectType& type = sprite.GetAIType();
    const DWORD dwFlags = sprite.m_baseStats.m_flags;
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    if ((dwUsability & ClassExclusionBit(type.GetClass(), dwFlags)) != 0) {
        return TRUE;
    }
    // Equal halves mean there is no second class to weigh, and the whole class byte has already
    // been tested.
    if (nFirst == nSecond) {
        return FALSE;
    }
    // The first class's bar counts only while IsClass does not hold for the second class; once it
    // holds, the first class's bit is ignored.
    return (dwUsability & ClassExclusionBit(nFirst, dwFlags)) != 0 && !type.IsClass(nSecond, bGameThread);
}

// The minimums of the item against the active statistics: the last refusal's strref (each
// minimum has its own text for the exchange; the plain check answers 9382 for all), -1 for none.
STRREF MinimumsRefusal(CGameSprite& sprite, CItem& item, BOOL bSpecific)
{
    // The values are the active statistics, not m_baseStats. All eight minimums are tested even
    // after one has failed, so the last failure decides the text: a creature short of both STR and
    // DEX gets 48810 in an exchange, because DEX is checked after STR.
    CDerivedStats* pStats = sprite.GetActiveStats();
    const BYTE nClass = sprite.GetAIType().GetClass();
    STRREF strRefusal = NO_ERROR_STRREF;
    // In this order; a later refusal replaces an earlier one.
    auto check = [&](LONG nHave, BYTE nNeed, STRREF strSpecific) {
        // Meeting the minimum exactly is enough. Both sides are compared as LONG, so a negative
        // statistic counts as below a minimum of 0.
        if (nHave < static_cast<LONG>(nNeed)) {
            strRefusal = bSpecific ? strSpecific : 9382;
        }
    };
    check(pStats->GetAverageLevel(nClass), item.GetMinLevel(), 48811);
    check(pStats->m_nSTR, item.GetMinSTR(), 48805);
    check(pStats->m_nSTRExtra, item.GetMinSTRExtra(), 48805);
    check(pStats->m_nINT, item.GetMinINT(), 48806);
    check(pStats->m_nDEX, item.GetMinDEX(), 48810);
    check(pStats->m_nWIS, item.GetMinWIS(), 48808);
    check(pStats->m_nCON, item.GetMinCON(), 48807);
    check(pStats->m_nCHR, item.GetMinCHR(), 48809);
    return strRefusal;
}

// The usability rules. The plain check (bForExchange FALSE) runs alignment, race, kit, minimums,
// class and lets stat 191 cancel everything; the exchange runs alignment, race, kit, class, lets
// stat 191 cancel those, and only then the minimums with their own texts.
STRREF UsabilityRefusal(COmnGame& game, CGameSprite& sprite, CItem& item, BOOL bForExchange, BOOL bGameThread = TRUE)
{
    const DWORD dwUsability = item.GetUsability();
    const CAIObjectType& type = sprite.GetAIType();
    // Read once and used in two places: it lets the class test pass, and it clears the refusals
    // gathered before the final step.
    const BOOL bAnyItem = sprite.GetActiveStats()->m_nStat191 != 0;
    STRREF strRefusal = NO_ERROR_STRREF;
    if (!game.m_ruleTables.IsUsableByAlignment(dwUsability, type.GetAlignment())) {
        strRefusal = 9382;
    }
    if (RaceExcluded(dwUsability, type.GetRace())) {
        strRefusal = 9382;
    }
    // A refusal by alignment or race already carries the same strref, so the kit need not be
    // looked at then.
    if (strRefusal == NO_ERROR_STRREF && (item.GetKitUsability() & sprite.GetKit()) != 0) {
        strRefusal = 9382;
    }
    // In the plain check the minimums are gathered before the cancelling step, so a nonzero stat
    // 191 waives them too.
    if (!bForExchange && strRefusal == NO_ERROR_STRREF) {
        strRefusal = MinimumsRefusal(sprite, item, FALSE);
    }
    if (strRefusal == NO_ERROR_STRREF && ClassExcluded(sprite, dwUsability, bGameThread) && !bAnyItem) {
        strRefusal = 9382;
    }
    if (bAnyItem) {
        strRefusal = NO_ERROR_STRREF;
    }
    // Placed after the cancelling step so that stat 191 does not waive the minimums here. With
    // stat 191 set, STR 10 and a minimum of 18, the plain check answers -1 and the exchange
    // answers 48805.
    if (bForExchange && strRefusal == NO_ERROR_STRREF) {
        strRefusal = MinimumsRefusal(sprite, item, TRUE);
    }
    return strRefusal;
}

// Item types 15 to 27, 29 and 30; type 28 is left out.
BOOL IsWeaponType(WORD nType) { return (nType >= 15 && nType <= 27) || nType == 29 || nType == 30; }

BOOL IsOneOf(WORD nValue, std::initializer_list<WORD> aValues)
{
    return std::find(aValues.begin(), aValues.end(), nValue) != aValues.end();
}

// True when class 20 is the whole class byte or either half of a class pair.
BOOL HasClass20(CGameSprite& sprite)
{
    const CAIObjectType& type = sprite.GetAIType();
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    return type.GetClass() == CLASS_BYTE_NO_SHIELD || nFirst == CLASS_BYTE_NO_SHIELD
        || nSecond == CLASS_BYTE_NO_SHIELD;
}

// The further rules of the slot table for a slot (the item type already fits). bExchange adds the
// battle rule of the armour slot and the lock by slot 34; the plain check looks at the four weapon
// slots only for the shield's two-handed rule. The last refusal's strref, -1 for none.
STRREF SlotRulesRefusal(CGameSprite& sprite, INT nSlot, CItem* pCursor, BOOL bExchange)
{
    CItem** aItems = sprite.m_equipment.m_items;
    STRREF strRefusal = NO_ERROR_STRREF;
    // Stays FALSE for the plain check, so CheckSpriteItemSlot can accept a slot that an exchange
    // would refuse while slot 34 is filled.
    const BOOL bLockedBy34 = bExchange && aItems[SLOT_MAGIC_WEAPON] != nullptr;
    auto lockRefusal = [&]() -> STRREF {
        CAnimationBase* pAnimation = sprite.GetAnimation();
        const DWORD nCurrent = pAnimation != nullptr ? pAnimation->m_animationID : sprite.GetAnimationId();
        // Picks the text of the lock: 10141 when the animation in use has the creature's own id,
        // or when there is no animation, and 61433 when a different animation is in use.
        return nCurrent == sprite.GetAnimationId() ? 10141 : 61433;
    };
    if (nSlot == CGameSprite::SLOT_ARMOR) {
        // A creature that is in no area has no countdown to ask and passes.
        if (bExchange && sprite.GetArea() != nullptr && sprite.GetArea()->m_nBattleCountdown >= 1) {
            strRefusal = 62024;
        }
    } else if (nSlot == CGameSprite::SLOT_SHIELD) {
        // Looks at the whole class byte alone, unlike the two-handed rule of the weapon slots,
        // which asks HasClass20 and so also counts a class pair.
        if (sprite.GetAIType().GetClass() == CLASS_BYTE_NO_SHIELD) {
            strRefusal = 61355;
        }
        if (pCursor != nullptr) {
            // Anything but a shield in this slot is treated as a second weapon and must meet extra
            // rules. The ability test comes second, so a two-handed item with an ability of type 2
            // or 4 is answered with 55651 and not 26342.
            if (pCursor->GetItemType() != TYPE_SHIELD) {
                if ((pCursor->GetFlagsFile() & ITM_TWO_HANDED) != 0) {
                    strRefusal = 26342;
                }
                if (HasAbilityOfType(*pCursor, 2) || HasAbilityOfType(*pCursor, 4)) {
                    strRefusal = 55651;
                }
            }
            // The exchange also looks at the item in the fist slot. The loop therefore starts
            // there, and the test inside it steps over the slots between the fist and the first
            // weapon slot.
            const INT nFirstChecked = bExchange ? CGameSprite::SLOT_FIST : CGameSprite::SLOT_WEAPON;
            for (INT n = nFirstChecked; n <= LAST_SLOT; n++) {
                if (n != CGameSprite::SLOT_FIST && n < CGameSprite::SLOT_WEAPON) {
                    continue;
                }
                if (aItems[n] != nullptr && (aItems[n]->GetFlagsFile() & ITM_TWO_HANDED) != 0) {
                    strRefusal = 9381;
                }
            }
            // Every weapon slot counts here, not just the wielded one: a weapon with an ability of
            // type 2 or 4 that merely waits in another slot still keeps a second weapon out. A
            // plain shield is exempt.
            if (pCursor->GetItemType() != TYPE_SHIELD) {
                for (INT n = CGameSprite::SLOT_WEAPON; n <= LAST_SLOT; n++) {
                    if (aItems[n] == nullptr) {
                        continue;
                    }
                    if (HasAbilityOfType(*aItems[n], 2)) {
                        strRefusal = 54358;
                    }
                    if (HasAbilityOfType(*aItems[n], 4)) {
                        strRefusal = 54361;
                    }
                }
            }
        }
    } else if (nSlot >= CGameSprite::SLOT_AMMO && nSlot < CGameSprite::SLOT_MISC) {
        if (bLockedBy34) {
            strRefusal = lockRefusal();
        }
    } else if (nSlot >= CGameSprite::SLOT_WEAPON && nSlot <= LAST_SLOT) {
        if (bLockedBy34) {
            strRefusal = lockRefusal();
        }
        if (pCursor != nullptr) {
            const WORD nType = pCursor->GetItemType();
            CItem* pShield = aItems[CGameSprite::SLOT_SHIELD];
            // The shield slot holds something that is not a shield, so the creature fights with a
            // second weapon.
            const BOOL bOffHand = pShield != nullptr && pShield->GetItemType() != TYPE_SHIELD;
            // The weapon slots together may hold one item of each of these three types. The target
            // slot is left out of the search, so a type 18 item may replace another in slot 35 but
            // is refused with 19748 in slot 36 while slot 35 holds one.
            if (IsOneOf(nType, { 15, 27, 18 })) {
                for (INT n = CGameSprite::SLOT_WEAPON; n <= LAST_SLOT; n++) {
                    if (n != nSlot && aItems[n] != nullptr && aItems[n]->GetItemType() == nType) {
                        strRefusal = 19748;
                    }
                }
                if (bOffHand) {
                    strRefusal = 54370;
                }
            } else if (bOffHand) {
                if (HasAbilityOfType(*pCursor, 2)) {
                    strRefusal = 54368;
                }
                if (HasAbilityOfType(*pCursor, 4)) {
                    strRefusal = 54370;
                }
            }
            // The two-handed rules run last, so their texts replace those set earlier; if both
            // apply, 9380 is the answer.
            const BOOL bTwoHanded = (pCursor->GetFlagsFile() & ITM_TWO_HANDED) != 0;
            if (bTwoHanded && HasClass20(sprite)) {
                strRefusal = 48801;
            }
            // Any item in the shield slot blocks a two-handed weapon, be it a shield or a second
            // weapon.
            if (bTwoHanded && pShield != nullptr) {
                strRefusal = 9380;
            }
        }
    }
    return strRefusal;
}

BOOL IsForbiddenQuickItem(const CResRef& res)
{
    // Built on the first call and kept, so later calls only compare.
    static const CResRef FORBIDDEN[] = { CResRef("SCRL75"), CResRef("MISC3P"), CResRef("MISC86") };
    return res == FORBIDDEN[0] || res == FORBIDDEN[1] || res == FORBIDDEN[2];
}

// The item type and the slot's rules: 9375 for a type the slot does not take (the fist takes
// nothing, not even an empty cursor), then the further rules.
STRREF SlotTableRefusal(CGameSprite& sprite, INT nSlot, CItem* pCursor, BOOL bExchange)
{
    // Comes before the cursor test because an exchange with an empty hand would otherwise take the
    // fist item out.
    if (nSlot == CGameSprite::SLOT_FIST) {
        return 9375;
    }
    if (pCursor != nullptr) {
        if (!COmnGame::ItemTypeFitsSlot(pCursor->GetItemType(), nSlot)) {
            return 9375;
        }
        // The first three SLOT_MISC slots are the quick-item slots: fitting by type is not enough,
        // the item must also have an ability and not be on the forbidden list.
        if (nSlot >= CGameSprite::SLOT_MISC && nSlot < CGameSprite::SLOT_MISC + 3
            && (pCursor->GetAbilityCount() < 1 || IsForbiddenQuickItem(pCursor->GetResRef()))) {
            return 9375;
        }
    }
    return SlotRulesRefusal(sprite, nSlot, pCursor, bExchange);
}

// The creature's restricted-item lists (by resref, then by item type): the strref of the entry.
STRREF RestrictionRefusal(CGameSprite& sprite, CItem& item)
{
    // The resref list is asked first, so an entry for the exact item decides the text even when
    // its type is restricted as well.
    CDerivedStats* pStats = sprite.GetActiveStats();
    LONG nValue = -1;
    CGameEffect* pObject = nullptr;
    if (pStats->m_itemRestrictions.Find(item.GetResRef(), nValue, pObject)) {
        // The effect object that Find hands back is not needed, since nValue holds the text, and
        // it is released here on both paths.
        delete pObject;
        return static_cast<STRREF>(nValue);
    }
    if (pStats->m_itemTypeRestrictions.Find(item.GetItemType(), nValue, pObject)) {
        delete pObject;
        return static_cast<STRREF>(nValue);
    }
    return NO_ERROR_STRREF;
}

// Companion items: what a companion may not give up, and who alone may take an item.
struct SCompanionItem {
    const char* szItem;
    const char* szOwner;
    STRREF strRefusal;
    BOOL bBound; // the owner cannot give it up
};
// CompanionInRefusal uses all five rows, while CompanionOutRefusal skips those marked FALSE: the
// first two items may be given up by their owner, but no one else may take them. A new row needs
// the owner's script name, as the tests compare with GetScriptName().
constexpr SCompanionItem COMPANION_ITEMS[] = {
    { "SW1H13", "QEL", 10220, FALSE },
    { "AROW14", "MERVIK", 10221, FALSE },
    { "MISC84", "TORVE", 10218, TRUE },
    { "MISC88", "PELSA", 10219, TRUE },
    { "MISC89", "HASKO", 10222, TRUE },
};

STRREF CompanionOutRefusal(CGameSprite& sprite, CItem* pSlotItem)
{
    if (pSlotItem == nullptr) {
        return NO_ERROR_STRREF;
    }
    const CString sName = sprite.GetScriptName();
    for (const SCompanionItem& c : COMPANION_ITEMS) {
        // The refusal applies when the creature is the owner; anybody else who holds the item may
        // part with it. Script names are compared without regard to case.
        if (c.bBound && pSlotItem->GetResRef() == CResRef(c.szItem) && sName.CompareNoCase(c.szOwner) == 0) {
            return c.strRefusal;
        }
    }
    return NO_ERROR_STRREF;
}

STRREF CompanionInRefusal(CGameSprite& sprite, CItem* pCursor)
{
    if (pCursor == nullptr) {
        return NO_ERROR_STRREF;
    }
    const CString sName = sprite.GetScriptName();
    for (const SCompanionItem& c : COMPANION_ITEMS) {
        // The opposite test to the one for giving up: every creature except the owner is refused.
        if (pCursor->GetResRef() == CResRef(c.szItem) && sName.CompareNoCase(c.szOwner) != 0) {
            return c.strRefusal;
        }
    }
    return NO_ERROR_STRREF;
}

// The slot's current item may not leave it: cursed (16304) or not movable (25697). Either makes
// the item identified.
STRREF HeldItemRefusal(CItem* pSlotItem)
{
    if (pSlotItem == nullptr) {
        return NO_ERROR_STRREF;
    }
    const DWORD dwFile = pSlotItem->GetFlagsFile();
    // Tested first, so an item that is both cursed and not movable is answered with 16304.
    if ((dwFile & ITM_CURSED) != 0) {
        MarkIdentified(*pSlotItem);
        return 16304;
    }
    // Either the item's file data lacks the movable bit or this single item has been pinned by its
    // own flag.
    if ((dwFile & ITM_MOVABLE) == 0 || (pSlotItem->GetFlags() & INSTANCE_NOT_MOVABLE) != 0) {
        MarkIdentified(*pSlotItem);
        return 25697;
    }
    return NO_ERROR_STRREF;
}

BOOL IsQuickItemSlot(INT nSlot) { return nSlot >= CGameSprite::SLOT_MISC && nSlot < CGameSprite::SLOT_MISC + 3; }

// Hands the exchange to the machine that controls the object (the access is given up first, so
// that the requests served during the wait can reach it).
BOOL RequestExchange(BYTE nKind, COmnGameObjectAccess& access, SHORT nSlot, WORD wCount, CItem** ppItem,
    STRREF* pError)
{
    // The id must be read before Release, because the object may not be touched once the access is
    // gone.
    const LONG idTarget = access.Object()->m_id;
    access.Release();
    if (g_pTavrelTessel == nullptr) {
        *pError = NO_ERROR_STRREF;
        // Fails with no text set, so callers must go by the return value and not by *pError alone.
        return FALSE;
    }
    // The answer is the exchange's own result: DemandItemSwap gets the caller's ppItem and pError,
    // so the callers return at once and change nothing here themselves.
    return g_pTavrelTessel->m_cTavrelMessage.DemandItemSwap(nKind, idTarget, nSlot, ppItem, pError, wCount);
}

// The wielded-weapon bookkeeping of an item leaving nSlot (step 8 of the exchange).
void LeaveWieldedSlot(CGameSprite& sprite, INT nSlot)
{
    // Must run while the item is still in nSlot, because it finds the item through the slot. It
    // handles two cases: the slot left is the wielded one, or it holds the launcher that the
    // wielded ammunition needs.
    CGameSpriteEquipment& eq = sprite.m_equipment;
    CItem* pItem = eq.m_items[nSlot];
    if (nSlot == eq.m_selectedWeapon) {
        eq.m_selectedWeapon = CGameSprite::SLOT_FIST;
        eq.m_selectedWeaponAbility = 0;
        // A worn slot is left out because SwapItemPersonalInventory unequips those itself; doing
        // it here too would unequip the item twice.
        if (nSlot >= CGameSpriteEquipment::NUM_WORN_SLOTS && pItem != nullptr) {
            // The quick button of this weapon slot would otherwise still stand for the item that
            // is leaving.
            if (nSlot >= CGameSprite::SLOT_WEAPON && nSlot - CGameSprite::SLOT_WEAPON < CGameSprite::NUM_QUICK_WEAPONS) {
                sprite.m_quickWeapons[nSlot - CGameSprite::SLOT_WEAPON] = CButtonData();
            }
            pItem->Unequip(&sprite, nSlot, TRUE, FALSE);
            // Ammunition brings its launcher into use, so taking the wielded ammunition away must
            // unequip the launcher too. The ability view is used while the resource is demanded;
            // only the launcher's pointer and slot are kept past Release.
            SHORT nLauncherSlot = -1;
            CItem* pLauncher = nullptr;
            if (pItem->Demand()) {
                const CItemAbilityView ability = pItem->GetAbility(0);
                if (ability) {
                    pLauncher = sprite.GetLauncher(ability.GetBytes(), &nLauncherSlot);
                }
                pItem->Release();
            }
            if (pLauncher != nullptr) {
                pLauncher->Unequip(&sprite, nLauncherSlot, TRUE, FALSE);
            }
        }
        return;
    }
    // Another slot is wielded: when its ammunition's launcher is this slot's item, both come off.
    CItem* pWielded = eq.m_selectedWeapon < CGameSpriteEquipment::NUM_SLOTS ? eq.m_items[eq.m_selectedWeapon] : nullptr;
    if (pWielded == nullptr || pItem == nullptr) {
        return;
    }
    SHORT nLauncherSlot = -1;
    CItem* pLauncher = nullptr;
    if (pWielded->Demand()) {
        // Uses the ability in use, not ability 0, since the launcher must match the ability that
        // is being wielded.
        const CItemAbilityView ability = pWielded->GetAbility(eq.m_selectedWeaponAbility);
        if (ability) {
            pLauncher = sprite.GetLauncher(ability.GetBytes(), &nLauncherSlot);
        }
        pWielded->Release();
    }
    // A launcher other than the leaving item changes nothing. Example: ammunition in slot 12 is
    // wielded and its launcher lies in slot 35; emptying slot 35 unequips both and falls back to
    // the fist, while emptying slot 36 leaves them as they are.
    if (pLauncher != nullptr && pLauncher == pItem) {
        // Needs the old m_selectedWeapon as its slot number, so the selection is reset afterwards.
        pWielded->Unequip(&sprite, eq.m_selectedWeapon, TRUE, FALSE);
        pItem->Unequip(&sprite, nSlot, TRUE, FALSE);
        eq.m_selectedWeapon = CGameSprite::SLOT_FIST;
        eq.m_selectedWeaponAbility = 0;
    }
}

void RefreshStats(CGameSprite& sprite)
{
    sprite.m_bRefreshStats = TRUE;
    sprite.UpdateEffectsAndStats();
}

// The count tells stackable items from others: an item whose maximum is 1 reports 0, while a
// single unit of a stackable item reports 1.
void DescribeItem(CItem* pItem, STRREF* pName, CResRef& icon, CResRef& resRef, WORD* pCount)
{
    *pName = pItem->GetNameStrRef();
    icon = pItem->GetInventoryIcon();
    resRef = pItem->GetResRef();
    *pCount = pItem->GetMaxStackAmount() > 1 ? pItem->GetUsageCount(0) : 0;
}

} // namespace

// ---- the slot table ----

BOOL COmnGame::ItemTypeFitsSlot(WORD nItemType, INT nSlot)
{
    // The rule by item type alone, with no creature involved. The slot numbers are written out, so
    // the table must be kept in step with the SLOT_ constants used by SlotRulesRefusal.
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
        // Takes shields and the types of IsWeaponType except 15, which fits the weapon slots but
        // not this one.
        return nItemType == TYPE_SHIELD || (nItemType >= 16 && nItemType <= 27) || nItemType == 29 || nItemType == 30;
    case 11:
    case 12:
    case 13:
    case 14:
        return IsOneOf(nItemType, { 5, 14, 31 });
    case 15:
    case 16:
    case 17:
        return IsOneOf(nItemType, { 0, 8, 9, 11, 13, 35 });
    case 35:
    case 36:
    case 37:
    case 38:
        return IsWeaponType(nItemType);
    default:
        // Slots 18 to 34 take any type. Slot 10 and numbers outside the table also end here and
        // are refused.
        return nSlot >= BACKPACK_FIRST && nSlot <= SLOT_MAGIC_WEAPON;
    }
}

// ---- checks ----

BOOL COmnGame::CheckItemUsable(SHORT nPortrait, CItem* pItem, STRREF* pError, BOOL bGameThread)
{
    *pError = NO_ERROR_STRREF;
    // An empty hand passes before the character is looked up, so it succeeds even for a bad
    // portrait position.
    if (pItem == nullptr) {
        return TRUE;
    }
    COmnGameObjectAccess access(*this, MemberId(*this, nPortrait),
        bGameThread ? CGameObjectArray::THREAD_ASYNCH : CGameObjectArray::THREAD_SYNCH, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        *pError = 9373;
        return FALSE;
    }
    *pError = UsabilityRefusal(*this, *pSprite, *pItem, FALSE, bGameThread);
    return *pError == NO_ERROR_STRREF;
}

BOOL COmnGame::CheckItemUsableByClass(
    CItem* pItem, BYTE nClass, BYTE nFirstClass, BYTE nSecondClass, BOOL bDual, STRREF* pError, DWORD dwFlags)
{
    *pError = NO_ERROR_STRREF;
    if (pItem == nullptr) {
        return TRUE;
    }
    // Works from given class numbers and needs no creature, so alignment, race, kit and minimums
    // play no part.
    const DWORD dwUsability = pItem->GetUsability();
    BOOL bExcluded = (dwUsability & ClassExclusionBit(nClass, dwFlags)) != 0;
    // With two different classes the first one's bar counts as well, unless bDual is set. nClass =
    // 7, nFirstClass = 2, nSecondClass = 3 and an item with usability 0x800 is refused with 9382,
    // but passes with bDual.
    if (!bExcluded && nFirstClass != nSecondClass && !bDual) {
        bExcluded = (dwUsability & ClassExclusionBit(nFirstClass, dwFlags)) != 0;
    }
    if (bExcluded) {
        *pError = 9382;
    }
    return !bExcluded;
}

BOOL COmnGame::CheckItemSlot(SHORT nPortrait, SHORT nSlot, CItem** ppItem, STRREF* pError)
{
    *pError = NO_ERROR_STRREF;
    if (nSlot < 0 || nSlot > LAST_SLOT) {
        *pError = 9374;
        return FALSE;
    }
    COmnGameObjectAccess access(*this, MemberId(*this, nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        *pError = 9373;
        return FALSE;
    }
    // The access lives until this call has returned, so the creature stays held during the whole
    // check.
    return CheckSpriteItemSlot(pSprite, nSlot, ppItem != nullptr ? *ppItem : nullptr, pError);
}

BOOL COmnGame::CheckSpriteItemSlot(CGameSprite* pSprite, SHORT nSlot, CItem* pCursor, STRREF* pError)
{
    *pError = NO_ERROR_STRREF;
    // Repeated from CheckItemSlot because this method takes a creature directly and can be called
    // without it; aItems must not be indexed with an unchecked slot.
    if (nSlot < 0 || nSlot > LAST_SLOT) {
        *pError = 9374;
        return FALSE;
    }
    if (pSprite == nullptr) {
        *pError = 9373;
        return FALSE;
    }
    if (pCursor != nullptr) {
        *pError = UsabilityRefusal(*this, *pSprite, *pCursor, FALSE);
        if (*pError != NO_ERROR_STRREF) {
            return FALSE;
        }
    }
    *pError = SlotTableRefusal(*pSprite, nSlot, pCursor, FALSE);
    if (*pError != NO_ERROR_STRREF) {
        return FALSE;
    }
    // An empty hand has no item to restrict, so it is done once the slot itself has agreed.
    if (pCursor == nullptr) {
        return TRUE;
    }
    *pError = RestrictionRefusal(*pSprite, *pCursor);
    if (*pError != NO_ERROR_STRREF) {
        return FALSE;
    }
    if (IsQuickItemSlot(nSlot)) {
        BYTE nFlags = 0;
        const DWORD dwFile = pCursor->GetFlagsFile();
        // An item with no abilities was already refused with 9375 by SlotTableRefusal; 17317 is
        // left for one whose ability 0 cannot be read.
        if (!GetFirstAbility(*pCursor, &nFlags)) {
            *pError = 17317;
        } else if ((!IsIdentified(*pCursor) && (dwFile & ITM_QUICK_UNIDENTIFIED) != 0)
            || (IsIdentified(*pCursor) && (dwFile & ITM_QUICK_IDENTIFIED) != 0)) {
            *pError = 17316;
        }
    }
    return *pError == NO_ERROR_STRREF;
}

// ---- exchanges ----

BOOL COmnGame::SwapItemPersonalInventory(
    SHORT nPortrait, SHORT nSlot, CItem** ppItem, STRREF* pError, WORD wCount, BOOL bFromRequest)
{
    *pError = NO_ERROR_STRREF;
    if (nSlot < 0 || nSlot > LAST_SLOT) {
        *pError = 9374;
        return FALSE;
    }
    const LONG id = MemberId(*this, nPortrait);
    CItem* pCursor = *ppItem;
    {
        // All checks run under this shared access, in a block of its own so that it ends before
        // the exclusive one is asked for. Nothing in the slots is moved until every rule has
        // agreed.
        COmnGameObjectAccess share(*this, id, CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
        CGameSprite* pSprite = share.Sprite();
        if (pSprite == nullptr) {
            *pError = 9373;
            return FALSE;
        }
        // Asks whether the local player may command this character. A served request skips it,
        // because the player who asked sits at another machine. A creature that is no party
        // character has a negative slot and passes too.
        if (!bFromRequest && InSession() && g_pTessel != nullptr) {
            const INT nCharacterSlot = FindCharacterSlot(id);
            if (nCharacterSlot >= 0
                && m_multiplayerSettings.GetCharacterControlledByPlayer(nCharacterSlot)
                    != g_pTessel->cNetwork.GetLocalPlayerLocation()) {
                *pError = 20695;
                return FALSE;
            }
        }
        if (pCursor != nullptr) {
            *pError = UsabilityRefusal(*this, *pSprite, *pCursor, TRUE);
            if (*pError != NO_ERROR_STRREF) {
                return FALSE;
            }
        }
        CItem* pSlotItem = pSprite->m_equipment.m_items[nSlot];
        // From here on the first stage that refuses ends the chain, so the order decides which
        // text the player sees.
        STRREF strRefusal = SlotTableRefusal(*pSprite, nSlot, pCursor, TRUE);
        if (strRefusal == NO_ERROR_STRREF && pCursor != nullptr) {
            strRefusal = RestrictionRefusal(*pSprite, *pCursor);
        }
        if (strRefusal == NO_ERROR_STRREF) {
            // The answer comes back through strRefusal; the chain does not look at a return value.
            CheckItemExclusion(pSprite, nSlot, pCursor, &strRefusal);
        }
        if (strRefusal == NO_ERROR_STRREF) {
            strRefusal = CompanionOutRefusal(*pSprite, pSlotItem);
        }
        if (strRefusal == NO_ERROR_STRREF) {
            strRefusal = CompanionInRefusal(*pSprite, pCursor);
        }
        // Comes after the rules that merely look, because HeldItemRefusal marks the slot's item
        // identified. An exchange that fails for another reason must not reveal it.
        if (strRefusal == NO_ERROR_STRREF) {
            strRefusal = HeldItemRefusal(pSlotItem);
        }
        if (strRefusal == NO_ERROR_STRREF && pCursor != nullptr && IsQuickItemSlot(nSlot)) {
            BYTE nFlags = 0;
            // Of ability 0's flags, 0x01 bars the item while unidentified and 0x02 while
            // identified. An unidentified item with flags 0x01 is refused with 17316; the same
            // item passes once identified.
            if (!GetFirstAbility(*pCursor, &nFlags)) {
                strRefusal = 17317;
            } else if ((!IsIdentified(*pCursor) && (nFlags & 0x01) != 0)
                || (IsIdentified(*pCursor) && (nFlags & 0x02) != 0)) {
                strRefusal = 17316;
            }
        }
        if (strRefusal != NO_ERROR_STRREF) {
            *pError = strRefusal;
            return FALSE;
        }
        // Not a refusal: the exchange goes on and can return TRUE with 16304 in *pError, so
        // callers must not read a set strref as failure.
        if (pCursor != nullptr && (pCursor->GetFlagsFile() & ITM_CURSED) != 0) {
            // A cursed item is known for what it is once it is put on.
            MarkIdentified(*pCursor);
            *pError = 16304;
        }
    }

    // The creature is fetched again under exclusive access, because the first access has ended and
    // the earlier pointer may no longer be used.
    COmnGameObjectAccess deny(*this, id, CGameObjectArray::THREAD_ASYNCH, TRUE, TRUE);
    CGameSprite* pSprite = deny.Sprite();
    if (pSprite == nullptr) {
        *pError = 9373;
        return FALSE;
    }
    // The rules have run here first, so a refused exchange costs no message. bFromRequest stops a
    // request being served from being sent on again.
    if (!bFromRequest && ControlledElsewhere(*pSprite)) {
        return RequestExchange('P', deny, nSlot, wCount, ppItem, pError);
    }
    // A reference to the slot, not a copy: the calls below may change the slot, and rSlot then
    // shows its present content.
    CItem*& rSlot = pSprite->m_equipment.m_items[nSlot];
    CItem* pSlotItem = rSlot;
    // An empty hand takes part of a stack. Of 20 units, a count of 5 splits; a count of 20 or more
    // is no split, and the whole item moves through the plain swap.
    const BOOL bSplit = pSlotItem != nullptr && pCursor == nullptr && pSlotItem->GetMaxStackAmount() > 1
        && wCount < pSlotItem->GetUsageCount(0);
    const BOOL bMerge = pSlotItem != nullptr && pCursor != nullptr && Stacks(*pSlotItem, *pCursor, 2);
    // A count of 0 would make a split return an item of no units and a merge move nothing. A plain
    // swap ignores the count, so 0 is accepted there.
    if ((bSplit || bMerge) && wCount == 0) {
        LogItemLine("item exchange with a count of 0 refused (slot %d)", static_cast<int>(nSlot));
        *pError = 9374;
        return FALSE;
    }
    if (bSplit) {
        *ppItem = SplitStack(*pSlotItem, wCount);
    } else if (bMerge) {
        // The caller's pointer itself is passed, so the hand is seen as empty when the whole stack
        // went over.
        MergeStacks(*this, *pSlotItem, *ppItem, wCount);
    } else {
        // Has to come before the slot changes. Split and merge skip it, since the slot keeps its
        // item and stays wielded.
        LeaveWieldedSlot(*pSprite, nSlot);
        CItem* pOld = rSlot;
        // Worn slots apply and remove the item's effects. The old item comes off before the new
        // one goes on, and the new one is already in its slot when Equip runs.
        if (nSlot < CGameSpriteEquipment::NUM_WORN_SLOTS) {
            if (pOld != nullptr) {
                pOld->Unequip(pSprite, nSlot, TRUE, FALSE);
            }
            // Unequipping may have emptied the slot already: nothing comes back then.
            pOld = rSlot;
            rSlot = nullptr;
            rSlot = pCursor;
            if (pCursor != nullptr) {
                pCursor->Equip(pSprite, nSlot, FALSE);
            }
        } else {
            // Outside the worn slots the item is just stored; Equip is not called here, and
            // LeaveWieldedSlot has dealt with the item that leaves.
            rSlot = pCursor;
        }
        *ppItem = pOld;
        RefreshStats(*pSprite);
    }
    TellScreens(id);
    TellPeers(*pSprite);
    return TRUE;
}

BOOL COmnGame::SwapItemBackpack(SHORT nPortrait, CItem** ppItem, SHORT nSlot, STRREF* pError, WORD wCount,
    BOOL bFromRequest, BOOL bMergeFirst)
{
    *pError = NO_ERROR_STRREF;
    if (nSlot != ANY_BACKPACK_SLOT && (nSlot < BACKPACK_FIRST || nSlot > BACKPACK_LAST)) {
        *pError = 9374;
        return FALSE;
    }
    const LONG id = MemberId(*this, nPortrait);
    // Exclusive access from the start, unlike the exchange with an equipment slot. No usability
    // rule is asked: any creature may carry any item in its backpack.
    COmnGameObjectAccess deny(*this, id, CGameObjectArray::THREAD_ASYNCH, TRUE, TRUE);
    CGameSprite* pSprite = deny.Sprite();
    if (pSprite == nullptr) {
        *pError = 9373;
        return FALSE;
    }
    if (!bFromRequest && ControlledElsewhere(*pSprite)) {
        return RequestExchange('g', deny, nSlot, wCount, ppItem, pError);
    }
    CItem** aItems = pSprite->m_equipment.m_items;
    CItem* pCursor = *ppItem;

    // A bag in the slot takes the cursor item into its store.
    if (nSlot != ANY_BACKPACK_SLOT && pCursor != nullptr && aItems[nSlot] != nullptr
        && aItems[nSlot]->GetItemType() == CStore::ITEM_TYPE_BAG) {
        // On refusal the item stays in the hand and *pError holds the text set by AddItemToBag.
        if (!AddItemToBag(aItems[nSlot]->GetResRef(), pCursor, pError)) {
            return FALSE;
        }
        Dispose(*this, pCursor);
        *ppItem = nullptr;
        TellScreens(id);
        TellPeers(*pSprite);
        return TRUE;
    }

    if (bMergeFirst && pCursor != nullptr && pCursor->GetMaxStackAmount() >= 2) {
        if (wCount == 0) {
            LogItemLine("backpack exchange with a count of 0 refused");
            *pError = 9374;
            return FALSE;
        }
        // Fills matching stacks from slot 18 upwards. With a maximum of 20, 12 units in hand and
        // stacks of 15 and 5 in slots 18 and 19, slot 18 takes 5 and slot 19 has room for the
        // other 7.
        for (INT n = BACKPACK_FIRST; n <= BACKPACK_LAST && pCursor != nullptr; n++) {
            CItem* pSlotItem = aItems[n];
            if (pSlotItem == nullptr || !Stacks(*pSlotItem, *pCursor, 2) || StackRoom(*pSlotItem) == 0) {
                continue;
            }
            // The rest fits here, so the loop just picks the slot, replacing the one asked for,
            // and leaves the final merge to the common path below.
            if (StackRoom(*pSlotItem) >= pCursor->GetUsageCount(0)) {
                nSlot = static_cast<SHORT>(n);
                break;
            }
            // The room is smaller than the amount in hand, so some units remain and the cursor
            // item is not disposed of here. pCursor is a local copy, hence the write to *ppItem
            // that follows.
            MergeStacks(*this, *pSlotItem, pCursor, pCursor->GetUsageCount(0));
            *ppItem = pCursor;
        }
    }

    // Still set when merging found no slot for the rest, or was not asked for; the first empty
    // slot is taken then.
    if (nSlot == ANY_BACKPACK_SLOT) {
        for (INT n = BACKPACK_FIRST; n <= BACKPACK_LAST && nSlot == ANY_BACKPACK_SLOT; n++) {
            if (aItems[n] == nullptr) {
                nSlot = static_cast<SHORT>(n);
            }
        }
        if (nSlot == ANY_BACKPACK_SLOT) {
            SendGameMessage(new CMessagePlaySoundSet(40, 1, 0, pSprite->m_id, pSprite->m_id));
            *pError = 61794;
            return FALSE;
        }
    }

    // nSlot now lies within 18 to 33 on every path: it was checked on entry, chosen by the merge
    // loop or found empty.
    CItem* pSlotItem = aItems[nSlot];
    STRREF strRefusal = CompanionOutRefusal(*pSprite, pSlotItem);
    if (strRefusal == NO_ERROR_STRREF && pSlotItem != nullptr) {
        // Softer than HeldItemRefusal: the cursed bit is not asked, so a cursed item that lies in
        // the backpack can be taken out.
        const DWORD dwFile = pSlotItem->GetFlagsFile();
        if ((dwFile & ITM_MOVABLE) == 0 || (pSlotItem->GetFlags() & INSTANCE_NOT_MOVABLE) != 0) {
            MarkIdentified(*pSlotItem);
            strRefusal = 25697;
        }
    }
    if (strRefusal != NO_ERROR_STRREF) {
        *pError = strRefusal;
        return FALSE;
    }
    const BOOL bSplit = pSlotItem != nullptr && pCursor == nullptr && pSlotItem->GetMaxStackAmount() >= 2
        && wCount < pSlotItem->GetUsageCount(0);
    const BOOL bMerge = pSlotItem != nullptr && pCursor != nullptr && Stacks(*pSlotItem, *pCursor, 2);
    if ((bSplit || bMerge) && wCount == 0) {
        LogItemLine("backpack exchange with a count of 0 refused (slot %d)", static_cast<int>(nSlot));
        *pError = 9374;
        return FALSE;
    }
    if (bSplit) {
        *ppItem = SplitStack(*pSlotItem, wCount);
    } else if (bMerge) {
        MergeStacks(*this, *pSlotItem, *ppItem, wCount);
    } else {
        // Nothing is equipped or unequipped, because items in the backpack are carried and not
        // worn.
        aItems[nSlot] = pCursor;
        *ppItem = pSlotItem;
    }
    TellScreens(id);
    TellPeers(*pSprite);
    RefreshStats(*pSprite);
    return TRUE;
}

BOOL COmnGame::SwapItemContainer(
    LONG containerId, SHORT nSlot, CItem** ppItem, STRREF* pError, WORD wCount, BOOL bFromRequest)
{
    *pError = NO_ERROR_STRREF;
    // No strref is set when the container cannot be reached; FALSE alone reports it.
    COmnGameObjectAccess deny(*this, containerId, CGameObjectArray::THREAD_ASYNCH, TRUE, FALSE);
    CGameContainer* pContainer = deny.Container();
    if (pContainer == nullptr) {
        return FALSE;
    }
    CItem* pCursor = *ppItem;
    // SLOT_APPEND has to be told apart before the range test, and it is not used to read a slot:
    // pSlotItem is null then, so appending can neither split nor merge.
    const BOOL bAppend = nSlot == CGameContainer::SLOT_APPEND;
    // An item put on a slot past the last one is added after it (the inventory screen's ground
    // slots past a pile's items); an empty hand takes nothing from there.
    if ((bAppend && pCursor == nullptr)
        || (!bAppend && (nSlot < 0 || (nSlot >= pContainer->GetSlotCount() && pCursor == nullptr)))) {
        *pError = 9374;
        return FALSE;
    }
    // Comes after the slot checks, which thus also hold for requests, but before the stacks are
    // examined: the controlling machine decides between split, merge and swap.
    if (!bFromRequest && ControlledElsewhere(*pContainer)) {
        return RequestExchange('G', deny, nSlot, wCount, ppItem, pError);
    }
    CItem* pSlotItem = bAppend ? nullptr : pContainer->PeekItem(nSlot);
    const BOOL bSplit = pSlotItem != nullptr && pCursor == nullptr && pSlotItem->GetMaxStackAmount() > 1
        && wCount < pSlotItem->GetUsageCount(0);
    const BOOL bMerge = pSlotItem != nullptr && pCursor != nullptr && Stacks(*pSlotItem, *pCursor, 2);
    if ((bSplit || bMerge) && wCount == 0) {
        LogItemLine("container exchange with a count of 0 refused (slot %d)", static_cast<int>(nSlot));
        *pError = 9374;
        return FALSE;
    }
    if (bSplit) {
        *ppItem = SplitStack(*pSlotItem, wCount);
    } else if (bMerge) {
        MergeStacks(*this, *pSlotItem, *ppItem, wCount);
    } else {
        // This machine controls the container: the slot takes the cursor item (or a blank) at
        // once, which announces the contents in a session. (Done here rather than through a
        // queued local message, so that a compression of the contents in the same step cannot
        // move the slot before the item arrives.)
        pContainer->SetItem(bAppend ? CGameContainer::SLOT_APPEND : nSlot, pCursor);
        *ppItem = pSlotItem;
    }
    return TRUE;
}

// ---- item information ----

WORD COmnGame::GetCharacterRuleValue(SHORT nPortrait)
{
    // The value returned is the number of quick weapon slots that the rule tables give for the
    // character's classes, or 0 when there is no such character.
    COmnGameObjectAccess access(*this, MemberId(*this, nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return 0;
    }
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    pSprite->GetAIType().GetClasses(nFirst, nSecond);
    return m_ruleTables.GetNumQuickWeaponSlots(pSprite->GetAIType().GetClass(), nFirst, nSecond, FALSE);
}

void COmnGame::GetInventoryItemInfo(SHORT nPortrait, SHORT nSlot, CItem** ppItem, STRREF* pName, CResRef& icon,
    CResRef& resRef, WORD* pCount, BYTE nThread)
{
    *ppItem = nullptr;
    *pName = NO_ERROR_STRREF;
    // All outputs are cleared before the first return, so a bad slot, a missing character and an
    // empty slot give the same answer: no item, no name, count 0.
    icon = CResRef();
    resRef = CResRef();
    *pCount = 0;
    if (nSlot < 0 || nSlot > LAST_SLOT) {
        return;
    }
    COmnGameObjectAccess access(*this, MemberId(*this, nPortrait), nThread, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    CItem* pHeld = pSprite->m_equipment.m_items[nSlot];
    if (pHeld == nullptr) {
        return;
    }
    if (nThread == CGameObjectArray::THREAD_ASYNCH) {
        // The game loop, the one thread that moves items, gets the slot's own item.
        *ppItem = pHeld;
    } else {
        // Another thread (the render path) gets a copy that lives through its frame: once the
        // access ends the game loop may merge, sell or drop the slot's own item.
        *ppItem = new CItem(*pHeld);
        // The copy belongs to the disposable list, so the caller must not delete it. On the game
        // loop the pointer is the slot's own item, and changing it changes the inventory.
        AddDisposableItem(*ppItem);
    }
    DescribeItem(*ppItem, pName, icon, resRef, pCount);
}

void COmnGame::GetContainerItemInfo(LONG containerId, SHORT nSlot, CItem** ppItem, STRREF* pName, CResRef& icon,
    CResRef& resRef, WORD* pCount, BYTE nThread)
{
    *ppItem = nullptr;
    *pName = NO_ERROR_STRREF;
    icon = CResRef();
    resRef = CResRef();
    *pCount = 0;
    COmnGameObjectAccess access(*this, containerId, nThread, FALSE, TRUE);
    CGameContainer* pContainer = access.Container();
    // Unlike GetInventoryItemInfo, what follows makes a copy for every thread, so changes to the
    // returned item do not reach the container.
    if (pContainer == nullptr || nSlot < 0) {
        return;
    }
    CItem* pHeld = pContainer->PeekItem(nSlot);
    if (pHeld == nullptr) {
        return;
    }
    // A copy that lives through the frame: the render path draws it after the access ends, while
    // the game loop may hand the container's own item over.
    *ppItem = new CItem(*pHeld);
    DescribeItem(*ppItem, pName, icon, resRef, pCount);
    AddDisposableItem(*ppItem);
}

WORD COmnGame::GetContainerItemCount(LONG containerId)
{
    COmnGameObjectAccess access(*this, containerId, CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    CGameContainer* pContainer = access.Container();
    // A container that cannot be reached counts as 0, the same answer as for one without slots.
    return pContainer != nullptr ? static_cast<WORD>(pContainer->GetSlotCount()) : 0;
}

WORD COmnGame::GetContainerType(LONG containerId)
{
    COmnGameObjectAccess access(*this, containerId, CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    CGameContainer* pContainer = access.Container();
    // 0xFFFF stands for "no container", so callers can tell it from a real type.
    return pContainer != nullptr ? pContainer->m_containerType : 0xFFFF;
}

void COmnGame::CompressContainer(LONG containerId)
{
    // Needs exclusive access because compression can move items to other slots. Slot numbers read
    // before the call may stand for other items afterwards.
    COmnGameObjectAccess access(*this, containerId, CGameObjectArray::THREAD_ASYNCH, TRUE, FALSE);
    CGameContainer* pContainer = access.Container();
    if (pContainer != nullptr) {
        pContainer->CompressContents();
    }
}

LONG COmnGame::GetGroundPile(LONG id)
{
    // Any object in an area has a pile at its feet (scripted doors and regions drop items too).
    COmnGameObjectAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, FALSE, FALSE);
    CGameObject* pObject = access.Object();
    if (pObject == nullptr || pObject->GetArea() == nullptr) {
        return CGameObjectArray::INVALID_INDEX;
    }
    CGameArea* pArea = pObject->GetArea();
    CPoint pt = pObject->GetPos();
    // An existing pile at the object's position is reused; a new one is made only when there is
    // none.
    const LONG idPile = pArea->GetPileAtPoint(pt);
    if (idPile != CGameObjectArray::INVALID_INDEX) {
        return idPile;
    }
    // Moves the point to the middle of its 16 by 12 cell, so objects standing in one cell share a
    // pile. Position (100, 50) becomes (104, 54), and the pile's rectangle runs from (96, 48) to
    // (113, 61).
    pt.x = pt.x - pt.x % 16 + 8;
    pt.y = pt.y - pt.y % 12 + 6;
    CGameContainer* pPile = CGameContainer::CreatePile(pArea, CRect(pt.x - 8, pt.y - 6, pt.x + 9, pt.y + 7));
    return pPile != nullptr ? pPile->GetId() : CGameObjectArray::INVALID_INDEX;
}

SHORT COmnGame::FindEmptyBackpackSlot(SHORT nPortrait)
{
    COmnGameObjectAccess access(*this, MemberId(*this, nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return -1;
    }
    // Searches in the same order as SwapItemBackpack does for ANY_BACKPACK_SLOT; -1 covers both a
    // full backpack and a missing character.
    for (SHORT n = BACKPACK_FIRST; n <= BACKPACK_LAST; n++) {
        if (pSprite->m_equipment.m_items[n] == nullptr) {
            return n;
        }
    }
    return -1;
}

void COmnGame::GetAnimationPartResRef(SHORT nPortrait, CResRef& out, BYTE nPart, BYTE nThread)
{
    // Cleared first, so a missing character or animation leaves an empty resref and not the
    // caller's old value.
    out = CResRef();
    COmnGameObjectAccess access(*this, MemberId(*this, nPortrait), nThread, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr || pSprite->GetAnimation() == nullptr) {
        return;
    }
    out = CResRef(pSprite->GetAnimation()->GetPartResRef(nPart));
}

CVidPalette* COmnGame::GetAnimationPartPalette(SHORT nPortrait, BYTE nPart, BYTE nThread)
{
    COmnGameObjectAccess access(*this, MemberId(*this, nPortrait), nThread, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr || pSprite->GetAnimation() == nullptr) {
        return nullptr;
    }
    return pSprite->GetAnimation()->GetPartPalette(nPart);
}

BYTE COmnGame::GetSearchNodeLevel()
{
    CEngine* pActive = g_pTessel != nullptr ? g_pTessel->m_pActiveEngine : nullptr;
    if (pActive == nullptr || pActive->pVidMode == nullptr) {
        return 0;
    }
    // The active video mode's user value, cut to its low byte; 0 also answers when there is no
    // active engine or mode.
    return static_cast<BYTE>(pActive->pVidMode->GetUserValue());
}

BOOL COmnGame::IsEnvironmentSoundChannel(INT nChannel)
{
    // Channels 5, 16 and 17 are left out, as are those below 2 and above 20. Channel 14, used here
    // for game messages, counts as one of them.
    return (nChannel >= 2 && nChannel <= 4) || (nChannel >= 6 && nChannel <= 15) || (nChannel >= 18 && nChannel <= 20);
}
