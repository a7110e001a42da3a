// CGameAIBase: the status triggers on the party as a whole (membership, character slots, the
// living members, the party's level, items and spells) and on the items, equipment slots and
// door state of one object. The party scans hold one member at a time.
#include "CGameAIBase.h"

#include "CAITrigger.h"
#include "CDerivedStats.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "StatusShares.h"

using namespace StatusShares;

namespace {

constexpr DWORD STATE_DEAD = 0x800;
// Item type of a bag, and the inventory slots the equipped-only search leaves out.
constexpr WORD ITEM_TYPE_BAG = 36;
constexpr INT SLOT_INVENTORY_FIRST = 18;
constexpr INT SLOT_MISC_LAST = 34;
constexpr INT SLOT_WEAPON_FIRST = 35;
// Flag of an identified item.
constexpr DWORD ITEM_IDENTIFIED = 0x1;
// Character slots that can hold a party member.
constexpr LONG CHARACTER_SLOTS = 6;

// The test is a bit in the active statistics' state word, not a look at hit points. The pointer is
// used unchecked, so callers pass only an object already known to be a creature.
BOOL IsDead(CGameSprite* pSprite) { return (pSprite->GetActiveStats()->m_generalState & STATE_DEAD) != 0; }

// The id of the party member at portrait position n.
LONG MemberId(COmnGame* pGame, SHORT n) { return pGame->m_characterPortraits[n]; }

// Caps the count at COMNGAME_MAXCHARACTERS, so the portrait loops below cannot run past that many
// positions even if the stored count is higher.
SHORT PartySize(COmnGame* pGame)
{
    return pGame->m_nCharacters < COMNGAME_MAXCHARACTERS ? pGame->m_nCharacters : COMNGAME_MAXCHARACTERS;
}

// The game's input mode is one of the two dialog modes.
BOOL InDialogMode(COmnGame* pGame)
{
    const DWORD dwMode = pGame->m_gameSave.m_mode;
    return dwMode == CGameSave::INPUT_MODE_DIALOG_WATCH || dwMode == CGameSave::INPUT_MODE_DIALOG;
}

// A null item answers FALSE, so the content of an empty slot can be passed in directly.
BOOL SameName(CItem* pItem, const CResRef& name) { return pItem != nullptr && pItem->GetResRef() == name; }

} // namespace

// ---- the status triggers -------------------------------------------------------------------

BOOL CGameAIBase::EvaluatePartyStatus(const CAITrigger& source, BOOL& bResult)
{
    // The two answers are separate: the return value says whether the id belongs to this family,
    // bResult says how the test came out. Many exits below return TRUE with bResult still FALSE,
    // meaning "handled, and the answer is no", so it must be cleared before anything else.
    bResult = FALSE;
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // Decoding works on cause, which refers into this copy; the caller's trigger is const and
    // stays as it was.
    CAITrigger trigger(source);
    CAIObjectType& cause = trigger.m_triggerCause;
    const SHORT nId = trigger.m_triggerID;
    const LONG n = trigger.m_specificID;
    const CString& sName = trigger.m_string1;
    const SHORT nParty = PartySize(pGame);

    // Visits the party in portrait order, one member held at a time. fnVisit answers TRUE to stop.
    // A member the table refuses (after the retries when bRetry) stops the scan with FALSE when
    // bFailStops, else is skipped. The answer: TRUE when fnVisit stopped the scan.
    enum EScanEnd { SCAN_DONE, SCAN_STOPPED, SCAN_FAILED };
    // A scan ends in one of three ways. SCAN_STOPPED means a visit answered TRUE, SCAN_DONE that
    // the members ran out, and SCAN_FAILED, possible only with bFailStops, that a member could not
    // be taken. Callers that compare with SCAN_STOPPED treat the last two alike.
    auto scanParty = [&](BOOL bRetry, BOOL bFailStops, const std::function<BOOL(CGameSprite*)>& fnVisit) -> EScanEnd {
        for (SHORT i = 0; i < nParty; i++) {
            CHeld member;
            // The creature check must come before the cast further down, since taking an id
            // succeeds for an object of any kind.
            if (member.Take(MemberId(pGame, i), bRetry) != CGameObjectArray::SUCCESS || !member.IsSprite()) {
                if (bFailStops) {
                    return SCAN_FAILED;
                }
                continue;
            }
            if (fnVisit(static_cast<CGameSprite*>(member.Get()))) {
                return SCAN_STOPPED;
            }
        }
        return SCAN_DONE;
    };

    CHeld held;
    // The result may be null or something other than a creature, so each case tests
    // held.IsSprite() or the object type before casting. The holder is declared outside the lambda
    // so that it lasts until the method returns.
    auto scriptedObject = [&]() -> CGameObject* {
        cause.Decode(this);
        CGameObject* pObject = cause.GetShareType(this, TYPE_AIBASE, FALSE);
        held.Hold(pObject);
        return pObject;
    };

    switch (nId) {
    case 0x4043:
    case 0x40D3: {
        // In the party (0x4043 living only), or among the creatures that left it.
        const BOOL bLivingOnly = nId == 0x4043;
        cause.Decode(this);
        auto matches = [&](CGameSprite* pSprite) {
            return pSprite->GetAIType().OfType(cause, FALSE, FALSE, FALSE) && !(bLivingOnly && IsDead(pSprite));
        };
        // An instance id of -1 means the specifier describes a kind of creature, so members are
        // matched by type; any other id names one object and is compared directly.
        if (cause.m_instanceId == -1) {
            if (scanParty(FALSE, FALSE, matches) == SCAN_STOPPED) {
                bResult = TRUE;
                return TRUE;
            }
        } else if (pGame->GetCharacterPortraitNum(cause.m_instanceId) != -1) {
            // A named member settles the test at once: if dead, 0x4043 answers FALSE without
            // looking at the departed list. Only when the member cannot be taken does control go
            // on to that list.
            CHeld member;
            if (member.Take(cause.m_instanceId, FALSE) == CGameObjectArray::SUCCESS && member.IsSprite()) {
                bResult = !(bLivingOnly && IsDead(static_cast<CGameSprite*>(member.Get())));
                return TRUE;
            }
        }
        for (INT i = 0; i < pGame->m_aDepartedCharacters.GetSize(); i++) {
            CHeld departed;
            // The list stores ids in pointer-sized elements, so the value goes through intptr_t
            // before being narrowed to LONG; it is never dereferenced.
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_aDepartedCharacters.GetAt(i)));
            if (departed.Take(id, FALSE) != CGameObjectArray::SUCCESS || !departed.IsSprite()) {
                continue;
            }
            CGameSprite* pSprite = static_cast<CGameSprite*>(departed.Get());
            if (cause.m_instanceId != -1 ? (id == cause.m_instanceId && !(bLivingOnly && IsDead(pSprite)))
                                         : matches(pSprite)) {
                bResult = TRUE;
                return TRUE;
            }
        }
        return TRUE;
    }
    case 0x4090: {
        // In character slot n; slots outside 0 to 5 hold no one.
        cause.Decode(this);
        // This has to precede the narrowing to SHORT below: 65537, for example, would otherwise
        // become slot 1.
        if (n < 0 || n >= CHARACTER_SLOTS) {
            return TRUE;
        }
        CHeld member;
        if (cause.m_instanceId == -1) {
            const LONG id = pGame->GetCharacterId(static_cast<SHORT>(n));
            if (id == -1 || member.Take(id, FALSE) != CGameObjectArray::SUCCESS || !member.IsSprite()) {
                return TRUE;
            }
            CGameSprite* pSprite = static_cast<CGameSprite*>(member.Get());
            bResult = pSprite->GetAIType().OfType(cause, FALSE, FALSE, FALSE) && !IsDead(pSprite);
            return TRUE;
        }
        // The slot is compared first, so an object that is not in slot n is never taken. Unlike
        // the branch above, no type match is needed, because the id already identifies the object.
        if (pGame->GetCharacterSlotFromId(cause.m_instanceId) != n
            || member.Take(cause.m_instanceId, FALSE) != CGameObjectArray::SUCCESS || !member.IsSprite()) {
            return TRUE;
        }
        bResult = !IsDead(static_cast<CGameSprite*>(member.Get()));
        return TRUE;
    }
    case 0x40B8:
    case 0x40B9:
    case 0x40BA: {
        LONG nLiving = 0;
        // The visit always answers FALSE so that the scan reaches everyone. A member that cannot
        // be taken even with retries is skipped and so is not counted as living.
        scanParty(TRUE, FALSE, [&](CGameSprite* pSprite) {
            nLiving += IsDead(pSprite) ? 0 : 1;
            return FALSE;
        });
        bResult = Signed(nLiving, n, FamilyOf(nId, 0x40B8));
        return TRUE;
    }
    case 0x40D7:
    case 0x40D8:
    case 0x40D9: {
        // The average of the members' highest levels; an empty party's average is 0.
        LONG nSum = 0;
        for (SHORT i = 0; i < nParty; i++) {
            CHeld member;
            if (member.Take(MemberId(pGame, i), FALSE) == CGameObjectArray::SUCCESS && member.IsSprite()) {
                CGameSprite* pSprite = static_cast<CGameSprite*>(member.Get());
                nSum += pSprite->GetActiveStats()->GetHighestLevel(pSprite->GetAIType().m_class);
            }
        }
        // Integer division drops the fraction: levels 7, 8 and 8 sum to 23, and 23 / 3 gives 7.
        // Dead members are included in the average.
        const LONG nAverage = nParty > 0 ? nSum / nParty : 0;
        bResult = Signed(nAverage, n, FamilyOf(nId, 0x40D7));
        return TRUE;
    }
    case 0x40DA: {
        CString sSpell;
        GetSpellResRef(n, sSpell);
        // Members are asked in portrait order and the first who can cast ends the scan with TRUE.
        // If a member cannot be taken before that, the answer is FALSE, even if a later one could
        // cast.
        bResult = scanParty(TRUE, TRUE, [&](CGameSprite* pSprite) { return pSprite->CanCastSpell(sSpell); })
            == SCAN_STOPPED;
        return TRUE;
    }
    case 0x4042:
        // Each member's own slots are searched before the bags, and a dead carrier counts as well.
        bResult = scanParty(TRUE, TRUE,
                      [&](CGameSprite* pSprite) {
                          return pSprite->FindItem(CResRef(sName), 0, FALSE, FALSE) != -1
                              || pSprite->FindItemInBags(CResRef(sName), 1, FALSE) != -1;
                      })
            == SCAN_STOPPED;
        return TRUE;
    case 0x40A9:
        // The first carrier decides: identified in a slot, or found identified in a bag.
        scanParty(TRUE, FALSE, [&](CGameSprite* pSprite) {
            // The lambda writes bResult itself, so the way the scan ends is ignored. An
            // unidentified item in a slot still stops the scan, leaving FALSE even if a later
            // member carries an identified one.
            const SHORT nSlot = pSprite->FindItem(CResRef(sName), 0, FALSE, FALSE);
            if (nSlot != -1) {
                bResult = (pSprite->m_equipment.m_items[nSlot]->GetFlags() & ITEM_IDENTIFIED) != 0;
                return TRUE;
            }
            if (pSprite->FindItemInBags(CResRef(sName), 1, TRUE) != -1) {
                bResult = TRUE;
                return TRUE;
            }
            return FALSE;
        });
        return TRUE;
    case 0x407A:
    case 0x407B:
    case 0x407C: {
        // Bags count only while a conversation holds the input.
        LONGLONG nTotal = 0;
        const BOOL bBags = InDialogMode(pGame);
        // A total is compared only if every member was read. After a failed scan all three
        // comparisons answer FALSE, so a partial sum cannot make a "less than" test succeed.
        if (scanParty(TRUE, TRUE,
                [&](CGameSprite* pSprite) {
                    nTotal += pSprite->CountItem(CResRef(sName));
                    if (bBags) {
                        nTotal += pSprite->CountItemInBags(CResRef(sName));
                    }
                    return FALSE;
                })
            == SCAN_FAILED) {
            return TRUE;
        }
        bResult = Signed(nTotal, n, FamilyOf(nId, 0x407A));
        return TRUE;
    }
    default:
        break;
    }

    // Items, equipment and doors of one object.
    switch (nId) {
    case 0x4061: {
        CGameObject* pObject = scriptedObject();
        if (held.IsSprite()) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            // An object that is neither creature nor container leaves the answer FALSE.
            bResult = pSprite->FindItem(CResRef(sName), 0, FALSE, FALSE) != -1
                || pSprite->FindItemInBags(CResRef(sName), 1, FALSE) != -1;
        } else if (pObject != nullptr && pObject->GetObjectType() == TYPE_CONTAINER) {
            bResult = static_cast<CGameContainer*>(pObject)->FindItem(CResRef(sName)) != -1;
        }
        return TRUE;
    }
    case 0x407F:
    case 0x40C2: {
        CGameObject* pObject = scriptedObject();
        // The two ids differ only in the last argument of the search. Bags are not looked into
        // here, unlike in 0x4061.
        bResult = held.IsSprite()
            && static_cast<CGameSprite*>(pObject)->FindItem(CResRef(sName), 0, TRUE, nId == 0x40C2) != -1;
        return TRUE;
    }
    case 0x4075: {
        cause.Decode(this);
        held.Hold(cause.GetShare(this, FALSE));
        CGameObject* pObject = held.Get();
        if (pObject == nullptr || pObject->GetObjectType() != TYPE_CONTAINER) {
            return TRUE;
        }
        CGameContainer* pContainer = static_cast<CGameContainer*>(pObject);
        const CResRef name(sName);
        // The loop ends at the first match because bResult is part of its condition.
        for (SHORT nSlot = 0; nSlot < pContainer->GetSlotCount() && !bResult; nSlot++) {
            bResult = SameName(pContainer->GetItem(nSlot), name);
        }
        return TRUE;
    }
    case 0x4077:
    case 0x4078:
    case 0x4079: {
        CGameObject* pObject = scriptedObject();
        LONG nCount;
        if (held.IsSprite()) {
            nCount = static_cast<CGameSprite*>(pObject)->CountItem(CResRef(sName));
        } else if (pObject != nullptr && pObject->GetObjectType() == TYPE_CONTAINER) {
            nCount = static_cast<CGameContainer*>(pObject)->CountItems(CResRef(sName));
        } else {
            // With nothing to count in, every comparison of the family answers FALSE, including a
            // test for 0 items.
            return TRUE;
        }
        // The count is compared as a 16-bit value, while the party total of 0x407A is summed in 64
        // bits. Bags are left out here.
        bResult = Signed(static_cast<SHORT>(nCount), n, FamilyOf(nId, 0x4077));
        return TRUE;
    }
    case 0x40B2: {
        // A slot outside the 39 holds nothing.
        CGameObject* pObject = scriptedObject();
        // The range checks must stay ahead of the array access, as && evaluates from left to
        // right.
        bResult = held.IsSprite() && n >= 0 && n < CGameSpriteEquipment::NUM_SLOTS
            && static_cast<CGameSprite*>(pObject)->m_equipment.m_items[n] != nullptr;
        return TRUE;
    }
    case 0x40C1: {
        CGameObject* pObject = scriptedObject();
        if (!held.IsSprite()) {
            return TRUE;
        }
        // Starts from TRUE and falls to FALSE at the first empty slot, so the test holds only when
        // every equipment slot is filled.
        bResult = TRUE;
        for (CItem* pItem : static_cast<CGameSprite*>(pObject)->m_equipment.m_items) {
            bResult = bResult && pItem != nullptr;
        }
        return TRUE;
    }
    case 0x4064: {
        CGameSprite* pSprite = nullptr;
        if (GetTriggerSprite(trigger, &pSprite)) {
            held.Hold(pSprite);
            // Only the selected slot number is compared; the item in that slot is not examined.
            bResult = pSprite->m_equipment.m_selectedWeapon != CGameSpriteEquipment::SLOT_FIST;
        }
        return TRUE;
    }
    case 0x4076: {
        cause.Decode(this);
        held.Hold(cause.GetShare(this, FALSE));
        CGameObject* pObject = held.Get();
        if (pObject != nullptr && pObject->GetObjectType() == TYPE_DOOR) {
            const BOOL bOpen = static_cast<CGameDoor*>(pObject)->IsOpen();
            // A non-zero n asks whether the door is open, 0 whether it is closed. For anything but
            // a door both questions answer FALSE.
            bResult = n != 0 ? bOpen : !bOpen;
        }
        return TRUE;
    }
    default:
        // Tells EvaluateStatusTrigger that the id is not handled here; as this family is asked
        // last, the trigger then answers FALSE.
        return FALSE;
    }
}
