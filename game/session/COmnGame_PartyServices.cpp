// COmnGame: small party helpers: naming a character (also across a session), the texts of a
// character in the matchmaking player list, putting an item into a creature's pack, the exclusive
// item check of the inventory, the hit-point display of the party, the ally counts of the
// summoning effects, the party's average level and the ranking of the party members that the
// script object specifiers use.
#include <cstdint>

#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageSetEquipment.h"
#include "COmnGame.h"
#include "COmnGameObjectAccess.h"
#include "CScreenCreateChar.h"
#include "CScreenWorld.h"
#include "CTavrelEngine.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "Tessel/CTlkTable.h"
#include "win32/VirtualKeys.h"

using namespace SessionServices;

namespace {

// Gathers small services for the party that mostly follow one pattern: an id from m_characters,
// m_characterPortraits or m_lstAllies is opened through a local COmnGameObjectAccess, and a null
// result means that the member is skipped or the call ends. Changes that other machines must see,
// a name or a pack, go out as session messages. The counting and ranking methods only read the
// party and return a number or an id, walking it in list or display order.
constexpr STRREF NAME_SPECIAL_A = 33347;
constexpr STRREF NAME_SPECIAL_B = 15882;
// Base of the per-slot name references: SetCharacterName adds the slot number, so slot 3 uses
// 62019.
constexpr STRREF CHARACTER_NAME_BASE = 62016;
constexpr STRREF EXCLUSION_STRREF = 20685;
// First and last equipment index of the pack, both included, which makes 16 places.
constexpr INT PACK_FIRST = 18;
constexpr INT PACK_LAST = 33;
constexpr DWORD ITM_CRITICAL = 0x1;

LONG ValueId(void* p) { return static_cast<LONG>(reinterpret_cast<intptr_t>(p)); }

// The component classes of a class id, in order (0 ends the list).
void ComponentClasses(BYTE nClass, BYTE (&aClasses)[3])
{
    // Cleared first so that unused places read as the end mark. A class with three components
    // fills the array and leaves no 0, so readers must also stop after three entries.
    aClasses[0] = aClasses[1] = aClasses[2] = 0;
    switch (nClass) {
    case 7:
        aClasses[0] = 2;
        aClasses[1] = 1;
        break;
    case 8:
        aClasses[0] = 2;
        aClasses[1] = 3;
        break;
    case 9:
        aClasses[0] = 2;
        aClasses[1] = 4;
        break;
    case 10:
        aClasses[0] = 2;
        aClasses[1] = 1;
        aClasses[2] = 4;
        break;
    case 13:
        aClasses[0] = 1;
        aClasses[1] = 4;
        break;
    case 14:
        aClasses[0] = 3;
        aClasses[1] = 1;
        break;
    case 15:
        aClasses[0] = 3;
        aClasses[1] = 4;
        break;
    case 16:
        aClasses[0] = 2;
        aClasses[1] = 11;
        break;
    case 17:
        aClasses[0] = 2;
        aClasses[1] = 1;
        aClasses[2] = 3;
        break;
    case 18:
        aClasses[0] = 3;
        aClasses[1] = 12;
        break;
    default:
        // These classes are their own single component. Any other id not handled above leaves the
        // array all zero.
        if ((nClass >= 1 && nClass <= 6) || nClass == 11 || nClass == 12 || nClass == 19 || nClass == 20) {
            aClasses[0] = nClass;
        }
        break;
    }
}

CTlkTable* TlkTable() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTlkTable() : nullptr; }

} // namespace

// Names the character in nSlot. The name is stored as a string reference whose text lies in the
// talk table's override, not as text in the creature.
void COmnGame::SetCharacterName(BYTE nSlot, CString sName)
{
    if (InSession() && g_pTavrelTessel != nullptr) {
        CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
        // The host announces the name and goes on to apply it here. A client sends its request and
        // returns; when the host's message arrives, m_bApplyingCharacterName is set, so this call
        // passes both branches and applies the name instead of requesting it again.
        if (IsHost()) {
            layer.SendCharacterName(nSlot, sName);
        } else if (!layer.m_bApplyingCharacterName) {
            // The host's name message brings the name back to this machine.
            layer.SendCharacterNameToServer(nSlot, sName);
            return;
        }
    }
    const CString sSpecialA = CTavrelEngine::FetchString(NAME_SPECIAL_A);
    const CString sSpecialB = CTavrelEngine::FetchString(NAME_SPECIAL_B);
    LONG id = nSlot < COMNGAME_MAXCHARACTERS ? m_characters[nSlot] : CGameObjectArray::INVALID_INDEX;
    // An empty or out-of-range slot falls back to the character on the creation screen while that
    // screen is active. The null test matters when both engine pointers are null, since they would
    // then compare equal.
    if (id == CGameObjectArray::INVALID_INDEX && g_pTavrelTessel != nullptr
        && g_pTavrelTessel->m_pActiveEngine == g_pTavrelTessel->m_pEngineCreateChar
        && g_pTavrelTessel->m_pEngineCreateChar != nullptr) {
        id = g_pTavrelTessel->m_pEngineCreateChar->m_nCharacterId;
    }
    if (id == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    COmnGameObjectAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    CTlkTable* pTlk = TlkTable();
    if (pSprite == nullptr || pTlk == nullptr) {
        return;
    }
    STR_RES old;
    // The override of the old reference is removed before a new reference is stored, because
    // afterwards nothing here would know which entry belonged to the old name.
    if (pTlk->m_cOverride.Fetch(pSprite->m_baseStats.m_name, old)) {
        pTlk->m_cOverride.Remove(pSprite->m_baseStats.m_name);
    }
    // A name equal to one of the two fixed strings is stored as that string's own reference, with
    // no override entry.
    if (sName == sSpecialA) {
        pSprite->m_baseStats.m_name = NAME_SPECIAL_A;
    } else if (sName == sSpecialB) {
        pSprite->m_baseStats.m_name = NAME_SPECIAL_B;
    } else {
        // Each slot has its own reference, so naming one character does not change the text of
        // another.
        const STRREF strref = CHARACTER_NAME_BASE + nSlot;
        pSprite->m_baseStats.m_name = strref;
        STR_RES text;
        text.szText = sName;
        pTlk->m_cOverride.Add(strref, text);
    }
}

// Fills the four texts for an occupied slot. On FALSE none of them has been changed, so the caller
// must not treat them as emptied.
BOOL COmnGame::GetCharacterListingText(SHORT nSlot, CString& sName, CString& sRace, CString& sClass, CString& sLevels)
{
    if (nSlot < 0 || nSlot >= COMNGAME_MAXCHARACTERS || m_characters[nSlot] == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    COmnGameObjectAccess access(*this, m_characters[nSlot], CGameObjectArray::THREAD_ASYNCH, TRUE, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return FALSE;
    }
    sName = pSprite->GetName();
    const CAIObjectType& type = pSprite->GetAIType();
    m_ruleTables.GetRaceText(type.GetRace(), sRace);
    m_ruleTables.GetClassText(type.GetClass(), 0, sClass);
    BYTE aClasses[3] = { 0, 0, 0 };
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    // Two different classes from GetClasses are used as they are, in that order. Equal values mean
    // that the class id itself has to be split by ComponentClasses.
    if (nFirst != nSecond) {
        aClasses[0] = nFirst;
        aClasses[1] = nSecond;
    } else {
        ComponentClasses(type.GetClass(), aClasses);
    }
    sLevels.Empty();
    CDerivedStats* pStats = pSprite->GetActiveStats();
    // Levels are joined with a slash before all but the first: class 10 has components 2, 1 and 4,
    // so levels 5, 6 and 7 give 5/6/7.
    for (INT n = 0; n < 3 && aClasses[n] != 0; n++) {
        CString sLevel;
        sLevel.Format(n == 0 ? "%d" : "/%d", static_cast<int>(pStats->GetClassLevel(type.GetClass(), aClasses[n])));
        sLevels += sLevel;
    }
    return TRUE;
}

// Takes over pItem in all cases: it ends up in the pack or is handed to AddDisposableItem, so the
// caller must not free it. Only items with the critical flag can enter the pack.
void COmnGame::PutItemInPack(CItem* pItem, LONG id)
{
    if (pItem == nullptr) {
        return;
    }
    if ((pItem->GetFlagsFile() & ITM_CRITICAL) == 0) {
        AddDisposableItem(pItem);
        return;
    }
    // Exclusive access: the pack changes.
    COmnGameObjectAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, TRUE, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        // Nothing else happens; the item is not kept.
        AddDisposableItem(pItem);
        return;
    }
    CItem** aItems = pSprite->m_equipment.m_items;
    INT nEmpty = -1;
    INT nReplaceable = -1;
    // The loop does not stop at a match, so the highest fitting index wins: with 20 and 25 empty
    // the item goes to 25.
    for (INT n = PACK_FIRST; n <= PACK_LAST; n++) {
        if (aItems[n] == nullptr) {
            nEmpty = n;
        } else if ((aItems[n]->GetFlagsFile() & ITM_CRITICAL) == 0) {
            nReplaceable = n;
        }
    }
    // An empty place is preferred, so an item is displaced only from a full pack, and a critical
    // item is never displaced.
    if (nEmpty >= 0) {
        aItems[nEmpty] = pItem;
    } else if (nReplaceable >= 0) {
        // The old item has to be handed over before its pointer is overwritten, or nothing would
        // refer to it any more.
        AddDisposableItem(aItems[nReplaceable]);
        aItems[nReplaceable] = pItem;
    } else {
        // All 16 places hold critical items. The pack is unchanged, so no equipment message is
        // sent.
        AddDisposableItem(pItem);
        return;
    }
    // The new pack to the other machines (sent in a session from the controlling machine only).
    SessionServices::SendGameMessage(new CMessageSetEquipment(pSprite, id, id));
}

// TRUE means a conflict: pItem is exclusive and another exclusive item is worn in one of the
// listed slots. *pError holds the message reference then and -1 in all other cases, including a
// null item or creature.
BOOL COmnGame::CheckItemExclusion(CGameSprite* pSprite, SHORT nSlot, CItem* pItem, STRREF* pError)
{
    *pError = static_cast<STRREF>(-1);
    if (pItem == nullptr || pSprite == nullptr || m_ruleTables.GetItemExclusion(pItem) == 0) {
        return FALSE;
    }
    // Only these five slots are searched; exclusive items held elsewhere do not conflict.
    static constexpr SHORT EXCLUSIVE_SLOTS[] = { CGameSprite::SLOT_RING_LEFT, CGameSprite::SLOT_RING_RIGHT,
        CGameSprite::SLOT_ARMOR, CGameSprite::SLOT_CLOAK, CGameSprite::SLOT_AMULET };
    for (SHORT nOther : EXCLUSIVE_SLOTS) {
        CItem* pHeld = pSprite->m_equipment.m_items[nOther];
        // The target slot is left out of the comparison, so an exclusive item may take the place
        // of the one already worn there.
        if (nOther != nSlot && pHeld != nullptr && m_ruleTables.GetItemExclusion(pHeld) != 0) {
            *pError = EXCLUSION_STRREF;
            return TRUE;
        }
    }
    return FALSE;
}

void COmnGame::ShowPartyHitPoints()
{
    // The timing follows the world screen's Tab key: its repeat delay and rate, each plus 1.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    const CKeyInfo* pTab = pWorld != nullptr ? pWorld->FindVirtualKey(VK_TAB) : nullptr;
    // Without a world screen or key record both values come out as 1, never 0.
    const LONG nDelay = (pTab != nullptr ? pTab->m_nRepeatDelay : 0) + 1;
    const LONG nRate = (pTab != nullptr ? pTab->m_nRepeatRate : 0) + 1;
    for (SHORT n = 0; n < m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
        COmnGameObjectAccess access(*this, m_characterPortraits[n], CGameObjectArray::THREAD_ASYNCH, FALSE, TRUE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite != nullptr) {
            pSprite->ShowHitPointText(TRUE, nDelay, nRate);
        }
    }
}

// Counts allies whose gender value is 6 or 9. The type is read from the general object, so no
// check for a creature is made here; ids that cannot be reached are not counted.
INT COmnGame::CountSummonedAllies()
{
    INT nCount = 0;
    for (POSITION pos = m_lstAllies.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the object is examined, so skipping an ally cannot stall the
        // loop.
        COmnGameObjectAccess access(*this, ValueId(m_lstAllies.GetNext(pos)), CGameObjectArray::THREAD_ASYNCH, FALSE, FALSE);
        CGameObject* pObject = access.Object();
        if (pObject != nullptr) {
            const BYTE nGender = pObject->GetAIType().GetGender();
            if (nGender == 6 || nGender == 9) {
                nCount++;
            }
        }
    }
    return nCount;
}

// Counts creatures among the allies that have gender value 5 and one of the two animation ids
// tested below; both conditions must hold.
INT COmnGame::CountAlliesOfAnimation()
{
    INT nCount = 0;
    for (POSITION pos = m_lstAllies.GetHeadPosition(); pos != nullptr;) {
        COmnGameObjectAccess access(*this, ValueId(m_lstAllies.GetNext(pos)), CGameObjectArray::THREAD_ASYNCH, FALSE, FALSE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == nullptr || pSprite->GetAIType().GetGender() != 5) {
            continue;
        }
        // A creature without an animation is counted by its record's animation id.
        const DWORD nAnimation = pSprite->GetAnimation() != nullptr ? pSprite->GetAnimation()->m_animationID
                                                                    : pSprite->GetAnimationId();
        if (nAnimation == 0x7F3B || nAnimation == 0x7F3C) {
            nCount++;
        }
    }
    return nCount;
}

BYTE COmnGame::GetAveragePartyLevel()
{
    // An empty party counts as level 1, which also keeps the division below from dividing by zero.
    if (m_nCharacters <= 0) {
        return 1;
    }
    // Summed in 16 bits: six members of level 50 give 50.
    WORD nSum = 0;
    for (SHORT n = 0; n < m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
        COmnGameObjectAccess access(*this, m_characterPortraits[n], CGameObjectArray::THREAD_ASYNCH, FALSE, FALSE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite != nullptr) {
            nSum = static_cast<WORD>(nSum + pSprite->GetActiveStats()->GetAverageLevel(pSprite->GetAIType().GetClass()));
        }
    }
    // The division drops the fraction: levels 10, 9 and 9 add up to 28 and give 9. The divisor is
    // the full member count.
    return static_cast<BYTE>(nSum / m_nCharacters);
}

// Returns the living, reachable member ranked first: 1 lowest level, 2 highest level, 3 most hit
// points lost, 4 fewest lost, 5 highest level among gender 1. The first candidate is accepted
// whatever its value, so criterion 3 names a member even when nobody is hurt, where
// PickPartyMember with rule 3 gives -1.
LONG COmnGame::GetBestPartyMember(SHORT nCriterion)
{
    if (nCriterion < 1 || nCriterion > 5) {
        // Criteria 6 and 7 rank by a statistic the game does not name: nobody is chosen.
        return -1;
    }
    LONG idBest = -1;
    LONG nBestValue = 0;
    BOOL bBestPreferred = FALSE;
    for (SHORT n = 0; n < m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = m_characterPortraits[n];
        COmnGameObjectAccess access(*this, id, CGameObjectArray::THREAD_ASYNCH, FALSE, FALSE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == nullptr) {
            continue;
        }
        CDerivedStats* pStats = pSprite->GetActiveStats();
        if ((pStats->m_generalState & CDerivedStats::STATE_DEAD) != 0) {
            continue;
        }
        const CAIObjectType& type = pSprite->GetAIType();
        if (nCriterion == 5 && type.GetGender() != 1) {
            continue;
        }
        const BYTE nClass = type.GetClass();
        const BOOL bClassPreferred = nClass == 2 || nClass == 6 || nClass == 12;
        const LONG nLevel = pStats->GetAtOffset(34);
        const LONG nLost = pStats->GetAtOffset(1) - pSprite->m_baseStats.m_hitPoints;
        // The value ranked (higher wins) and, for the level criteria, the member a tie prefers.
        LONG nValue = 0;
        BOOL bPreferred = FALSE;
        switch (nCriterion) {
        case 1:
            // Negated so that one higher-wins test serves all criteria: levels 5 and 9 become -5
            // and -9, and -5 wins.
            nValue = -nLevel;
            bPreferred = !bClassPreferred;
            break;
        case 2:
            nValue = nLevel;
            bPreferred = bClassPreferred;
            break;
        case 3:
            nValue = nLost;
            break;
        case 4:
            nValue = -nLost;
            break;
        default:
            nValue = nLevel;
            break;
        }
        // The test for -1 is needed because nBestValue starts at 0, which negated levels could not
        // exceed. On a tie the earlier member stays unless the new one is preferred and the
        // current best is not; criteria 3 to 5 never set a preference.
        if (idBest == -1 || nValue > nBestValue || (nValue == nBestValue && bPreferred && !bBestPreferred)) {
            idBest = id;
            nBestValue = nValue;
            bBestPreferred = bPreferred;
        }
    }
    return idBest;
}
