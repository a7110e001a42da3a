// CGameAIBase: the services that action handlers, status triggers and other objects call: finding
// the object an action names (with the rules that keep creatures from targeting what they must
// not), spell names and ids, the reaction value, party-wide items and effects, and the game
// variables of a scope.
#include "CGameAIBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageUseItemCharge.h"
#include "COmnGame.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "SessionServices.h"
#include "TsAssert.h"

namespace {

// The result is null while the global engine object is null, so each caller in this file tests it
// before use.
COmnGame* ServicesGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Takes a party member with shared access, asking again at once while the table is busy. FALSE
// on any other failure.
BOOL ServicesTakeMember(COmnGame& game, LONG id, CGameObject** ppObject)
{
    BYTE rc;
    do {
        rc = game.GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, ppObject, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    // On TRUE the caller holds a share on the member and must give it back with ServicesRelease.
    return rc == CGameObjectArray::SUCCESS && *ppObject != nullptr;
}

void ServicesRelease(COmnGame& game, LONG id)
{
    game.GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
}

// The first party member, in portrait order, that carries the item: its id, and the slot that
// holds the item (-1 when only a bag does). FALSE when no member carries it or a member cannot be
// taken.
BOOL ServicesFindPartyItem(COmnGame& game, const CResRef& item, LONG& nMemberId, INT& nSlot)
{
    for (SHORT n = 0; n < game.m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = game.m_characterPortraits[n];
        CGameObject* pObject = nullptr;
        if (!ServicesTakeMember(game, id, &pObject)) {
            return FALSE;
        }
        // Both results start afresh for each member. An object that is not a creature leaves them
        // so and is passed over.
        INT nFoundSlot = -1;
        BOOL bInBag = FALSE;
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite& sprite = *static_cast<CGameSprite*>(pObject);
            nFoundSlot = sprite.FindItem(item);
            // Bags are searched only when no slot of the creature itself holds the item, so a slot
            // wins over a bag.
            bInBag = nFoundSlot == -1 && sprite.FindItemInBags(item) != -1;
        }
        // The share ends before the result is judged, so both the return and the next turn of the
        // loop leave nothing held. The caller gets an id and a slot, not a held object.
        ServicesRelease(game, id);
        if (nFoundSlot != -1 || bInBag) {
            nMemberId = id;
            nSlot = nFoundSlot;
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Finding objects

CGameObject* CGameAIBase::GetObjectShare(const CAIObjectType& specifier)
{
    // The search runs on a copy, so the specifier passed in, which may be the current action's own
    // target, stays as it was.
    CAIObjectType type(specifier);
    CGameObject* pObject = type.GetShare(this, FALSE);
    if (pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        // A creature is refused when its protections list this object's type or when it is not
        // active. Its share is given back here, since the caller gets null and has nothing to
        // release.
        if (pSprite->GetActiveStats()->m_creatureTypeProtections.OnList(GetAIType()) || !pSprite->m_bActive) {
            COmnGame* pGame = ServicesGame();
            if (pGame != nullptr) {
                ServicesRelease(*pGame, pObject->m_id);
            }
            pObject = nullptr;
        }
    }
    // SetTarget is called on failure too, with null, so a refused creature is not passed on as the
    // target.
    SetTarget(pObject);
    return pObject;
}

CGameObject* CGameAIBase::GetActionTargetShare()
{
    return GetObjectShare(m_curAction.m_target);
}

// Takes over the share that comes with pObject. A refused object is released here and null
// returned; an accepted one goes back still shared, for the caller to release.
CGameObject* CGameAIBase::FilterTargetShare(CGameObject* pObject, BYTE nObjectType)
{
    COmnGame* pGame = ServicesGame();
    if (pObject == nullptr || pGame == nullptr) {
        SetTarget(pObject);
        return pObject;
    }
    // 1. The type filter: 0 any object, 1 any scripted object, others that type exactly.
    const BYTE nType = pObject->GetObjectType();
    // The lowest bit of the type byte marks a scripted object, so TYPE_AIBASE accepts many types
    // with one test, while other nonzero values must match the whole byte.
    const BOOL bAccepted = nObjectType == 0
        || (nObjectType == CGameObject::TYPE_AIBASE ? (nType & 1) != 0 : nType == nObjectType);
    if (!bAccepted) {
        ServicesRelease(*pGame, pObject->m_id);
        // GetObjectShare has already set this object as the target, so a refusal must set null
        // over it.
        SetTarget(nullptr);
        return nullptr;
    }
    // 2. A creature outside the party that is held to its place reaches only as far as its size.
    if (nType == CGameObject::TYPE_SPRITE && GetObjectType() == CGameObject::TYPE_SPRITE
        && pGame->GetCharacterPortraitNum(m_id) == -1 && pGame->m_gameSave.m_cutScene == 0) {
        CGameSprite* pSelf = static_cast<CGameSprite*>(this);
        if ((pSelf->GetActiveStats()->m_generalState & 0x40000) != 0) {
            CAnimationBase* pAnimation = pSelf->GetAnimation();
            if (pAnimation == nullptr) {
                // Without an animation there is no size to measure by, so the distance test is
                // skipped and the target is not refused for range.
                AssertionFailed(__LINE__, "ObjAnimation", "m_animation != NULL", nullptr);
            } else {
                const CPoint ptMine = GetPos();
                const CPoint ptTheirs = pObject->GetPos();
                // Each position is turned into a grid cell, 16 wide and 12 high, before
                // subtracting. So x 15 and 16 are one cell apart, while 0 and 15 share a cell.
                const LONG dx = std::labs(ptMine.x / 16 - ptTheirs.x / 16);
                const LONG dy = std::labs(ptMine.y / 12 - ptTheirs.y / 12);
                // The larger of the two distances counts, which makes the reach a square of cells:
                // 5 across and 3 down is 5.
                const LONG nBoxDistance = dx > dy ? dx : dy;
                // The reach is half the size, rounded down, plus 4. Size 3 gives 1 + 4 = 5, so a
                // target 5 cells away is kept and one at 6 is refused.
                if (nBoxDistance > ((pAnimation->GetSize() >> 1) & 0x7F) + 4) {
                    ServicesRelease(*pGame, pObject->m_id);
                    SetTarget(nullptr);
                    return nullptr;
                }
            }
        }
    }
    SetTarget(pObject);
    return pObject;
}

CGameObject* CGameAIBase::GetTargetShare(const CAIObjectType& specifier, BYTE nObjectType)
{
    return FilterTargetShare(GetObjectShare(specifier), nObjectType);
}

// ExecuteStaticAction uses this to get its target and releases the share itself once the handler
// has run. Null means that nothing was found or that a filter refused it.
CGameObject* CGameAIBase::GetTargetShareOfType(BYTE nObjectType)
{
    return FilterTargetShare(GetActionTargetShare(), nObjectType);
}

// ---------------------------------------------------------------------------------------------
// Spell names and ids

void CGameAIBase::GetSpellResRef(LONG nSpellId, CString& sOut)
{
    // The thousands choose the prefix and the rest becomes three digits, padded with zeros: 2304
    // gives SPWI304 and 1007 gives SPPR007.
    switch (nSpellId / 1000) {
    case 1:
        sOut = "SPPR";
        break;
    case 2:
        sOut = "SPWI";
        break;
    case 3:
        sOut = "SPIN";
        break;
    case 4:
        sOut = "SPCL";
        break;
    default:
        sOut = "MARW";
        break;
    }
    char szNumber[16];
    std::snprintf(szNumber, sizeof(szNumber), "%03d", static_cast<int>(nSpellId % 1000));
    sOut += szNumber;
}

LONG CGameAIBase::GetSpellId(CString sName, SHORT nLevel)
{
    sName.MakeUpper();
    // This kind stands for every name that matches none of the three tests below, including names
    // that do not begin with SP.
    LONG nKind = 4000;
    if (sName.Left(2) == "SP") {
        const CString sKind = sName.Mid(2, 2);
        if (sKind == "PR") {
            nKind = 1000;
        } else if (sKind == "WI") {
            nKind = 2000;
        } else if (sKind == "IN") {
            nKind = 3000;
        }
    }
    const int nLength = sName.GetLength();
    // Only the last two characters are read as the number; the hundreds come from nLevel. SPWI304
    // with level 3 gives 2000 + 300 + 4 = 2304. A shorter name is used whole, which keeps the
    // start index from going negative.
    const CString sDigits = nLength >= 2 ? sName.Mid(nLength - 2) : sName;
    int nNumber = 0;
    if (std::sscanf(static_cast<const char*>(sDigits), "%d", &nNumber) != 1) {
        nNumber = 0;
    }
    return nKind + nLevel * 100 + nNumber;
}

// ---------------------------------------------------------------------------------------------
// Reaction and spell abilities

BYTE CGameAIBase::GetReaction(CGameSprite* pSprite)
{
    COmnGame* pGame = ServicesGame();
    if (pSprite == nullptr || pGame == nullptr) {
        return m_nReactionBase;
    }
    CDerivedStats* pStats = pSprite->GetActiveStats();
    const LONG nCharisma = pStats->GetAtOffset(42);
    // For m_ea 2 the game's shared reputation is used, divided by ten with the remainder dropped,
    // so 125 counts as 12. Other creatures use their own stat.
    const LONG nReputation
        = pSprite->GetAIType().m_ea == 2 ? pGame->m_nReputation / 10 : pStats->GetAtOffset(48);
    CRuleTables& rules = pGame->GetRuleTables();
    // Table columns count from zero, so a charisma of 16 reads column 15. Reputation is looked up
    // the same way.
    const INT nCharismaBonus = rules.m_tRModCHR.GetIntAtPoint(CPoint(nCharisma - 1, 0));
    const INT nReputationBonus = rules.m_tRModRep.GetIntAtPoint(CPoint(nReputation - 1, 0));
    return static_cast<BYTE>(m_nReactionBase + nCharismaBonus + nReputationBonus);
}

BOOL CGameAIBase::CanCastSpellAbility(CSpell* pSpell, CGameAIBase* pTarget)
{
    // This test comes before the one for a null spell, so a target that is null or not a creature
    // gives TRUE whatever the spell.
    if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return TRUE;
    }
    if (pSpell == nullptr) {
        return FALSE;
    }
    // Demand must be matched by Release, so the checks below set bResult and fall through instead
    // of returning early.
    pSpell->Demand();
    BOOL bResult = TRUE;
    const CSpellAbilityView ability = pSpell->GetAbility(0);
    if (!ability) {
        bResult = FALSE;
    } else if (ability.GetBytes()[12] == 1
        && (static_cast<CGameSprite*>(pTarget)->GetActiveStats()->m_generalState & 0x800) != 0) {
        bResult = FALSE;
    }
    pSpell->Release();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// Party items and effects

BOOL CGameAIBase::PartyHasItem(const CResRef& item)
{
    COmnGame* pGame = ServicesGame();
    LONG id = -1;
    INT nSlot = -1;
    return pGame != nullptr && ServicesFindPartyItem(*pGame, item, id, nSlot);
}

BOOL CGameAIBase::UsePartyItemCharge(const CResRef& item, SHORT nAbility, LONG nCharges)
{
    COmnGame* pGame = ServicesGame();
    LONG id = -1;
    INT nSlot = -1;
    if (pGame == nullptr || !ServicesFindPartyItem(*pGame, item, id, nSlot)) {
        return FALSE;
    }
    // An item found only in a bag has no slot to name in the message. No charge is used then, yet
    // the result is still TRUE because the party has the item.
    if (nSlot != -1) {
        // The message carries the amount in 16 bits.
        const SHORT nAmount = static_cast<SHORT>(std::clamp<LONG>(nCharges, -0x8000, 0x7FFF));
        SessionServices::SendGameMessage(
            new CMessageUseItemCharge(static_cast<SHORT>(nSlot), nAmount, nAbility, m_id, id));
    }
    return TRUE;
}

void CGameAIBase::ApplyEffectToParty(CGameEffect* pEffect)
{
    COmnGame* pGame = ServicesGame();
    if (pGame == nullptr || pEffect == nullptr) {
        return;
    }
    for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        // In a session only the members this machine controls take the effect from here.
        if (SessionServices::InSession()) {
            CGameObject* pObject = nullptr;
            if (pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            // The controller's id is copied out so that the share can be released before the test
            // that may skip this member.
            const DWORD nController = static_cast<DWORD>(pObject->m_remotePlayerId);
            ServicesRelease(*pGame, id);
            if (nController != g_pTessel->cNetwork.GetLocalPlayerID()) {
                continue;
            }
        }
        // Each message gets its own copy of the effect. The one passed in is not handed over or
        // deleted here, so it stays with the caller.
        SessionServices::SendGameMessage(new CMessageAddEffect(m_id, id, pEffect->Copy(), 0));
    }
}

// ---------------------------------------------------------------------------------------------
// Variables

CVariableHash* CGameAIBase::GetVariableTable(const CString& sScope, CString* pAreaName)
{
    COmnGame* pGame = ServicesGame();
    if (pGame == nullptr) {
        return nullptr;
    }
    if (sScope == "GLOBAL") {
        return &pGame->m_variables;
    }
    if (sScope == "LOCALS") {
        // Only creatures have a local table, and this test is what makes the cast below valid.
        if (GetObjectType() != CGameObject::TYPE_SPRITE) {
            return nullptr;
        }
        return static_cast<CGameSprite*>(this)->m_pLocalVariables;
    }
    CString sArea = sScope;
    if (sScope == "MYAREA") {
        // An object in no area has no area of its own to name.
        if (m_pArea == nullptr) {
            return nullptr;
        }
        sArea = m_pArea->m_resRef.GetResRefStr();
    }
    // The name is written before the area is looked up, so the caller gets it even when the result
    // is null. For GLOBAL and LOCALS the string is left untouched.
    if (pAreaName != nullptr) {
        *pAreaName = sArea;
    }
    CGameArea* pArea = pGame->GetArea(sArea);
    return pArea != nullptr ? &pArea->m_variables : nullptr;
}

// Null can mean either that the scope has no table or that the table has no such variable; the
// caller cannot tell which.
CVariable* CGameAIBase::GetVariable(const CString& sScope, const CString& sName)
{
    CVariableHash* pTable = GetVariableTable(sScope, nullptr);
    return pTable != nullptr ? pTable->FindKey(sName) : nullptr;
}
