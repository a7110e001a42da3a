// CAIObjectType: resolving a specifier against a scripted object (by name and through its object
// functions), and handing out the object a specifier denotes.
//
// Everything here runs on the game-loop thread: objects are taken shared for THREAD_ASYNCH, asked
// again at once while the table answers busy, and released before the next one is taken.
#include "CAIObjectType.h"

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"

namespace {

// Turns a specifier, which may hold a name, type bytes, an instance id and up to five functions,
// into one object. Decode rewrites the specifier in place: it looks the name up, then applies the
// functions in order, each starting from what the one before it left in result. GetShare,
// GetShareType and GetDeny fetch the object itself, searching around the caller when no id is set,
// and leave the caller holding a share or deny that it must give back. Decode uses GetShareType
// for its own steps and returns with no share held.
COmnGame* DecodeGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Fetches shared (THREAD_ASYNCH), asking again while the table is busy; NULL on any other answer.
CGameObject* DecodeShare(LONG nId)
{
    // A non-null answer carries a share that the caller must give back with DecodeRelease under
    // the same id.
    COmnGame* pGame = DecodeGame();
    if (pGame == nullptr) {
        return nullptr;
    }
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->GetObjectArray().GetShare(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

void DecodeRelease(LONG nId)
{
    COmnGame* pGame = DecodeGame();
    if (pGame != nullptr) {
        pGame->GetObjectArray().ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// The opposite group of an EA value: 200 up to 30, 30 from 200, 0 (none) between.
BYTE DecodeOppositeGroup(BYTE nEA)
{
    if (nEA <= CAIObjectType::EA_GOODCUTOFF) {
        return CAIObjectType::EA_EVILCUTOFF;
    }
    if (nEA >= CAIObjectType::EA_EVILCUTOFF) {
        return CAIObjectType::EA_GOODCUTOFF;
    }
    // The functions that ask for an opposite group treat 0 as a failure, so a middle EA such as
    // 128 makes the whole specifier NOONE.
    return 0;
}

// The id of the nNth nearest object matching type, seen from the caller (as GetShare's search);
// -1 when none.
LONG DecodeSearch(CGameAIBase* pCaller, const CAIObjectType& type, BYTE nNth)
{
    CGameArea* pArea = pCaller->GetArea();
    if (pArea == nullptr) {
        return -1;
    }
    // An nNth of 0 asks for the nearest match. A caller on the front list is searched for by its
    // id, others by their position. pCaller must not be null.
    if (pCaller->GetVertListType() == CGameObject::LIST_FRONT) {
        return pArea->GetNearest(pCaller->GetId(), type, pCaller->GetVisualRange(),
            pCaller->GetTerrainTable(), TRUE, pCaller->GetCanSeeInvisible(), FALSE, nNth);
    }
    return pArea->GetNearestFromPoint(pCaller->GetPos(), type, pCaller->GetVisualRange(),
        pCaller->GetTerrainTable(), TRUE, pCaller->GetCanSeeInvisible(), nNth);
}

} // namespace

CGameObject* CAIObjectType::GetShare(CGameAIBase* pCaller, BOOL bFallback) const
{
    if (Equals(NOONE)) {
        return nullptr;
    }
    LONG nId = m_instanceId;
    // An id already set skips the search; the type bytes select an object only when the id is -1.
    if (nId == -1 && pCaller != nullptr && pCaller->GetArea() != nullptr) {
        nId = DecodeSearch(pCaller, *this, 0);
        if (nId == -1 && bFallback) {
            CPtrList ids;
            pCaller->GetArea()->GetAllInRangeByType(pCaller->GetPos(), *this, pCaller->GetVisualRange(),
                pCaller->GetTerrainTable(), ids, TRUE, FALSE, FALSE);
            if (!ids.IsEmpty()) {
                // The list carries ids stored as pointer values, so the head is narrowed back to a
                // LONG and never dereferenced.
                nId = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetHead()));
            }
        }
    }
    CGameObject* pObject = DecodeShare(nId);
    if (pObject == nullptr) {
        return nullptr;
    }
    // An object reached by its id has not been matched against the type bytes, so its general byte
    // is checked here. The share has to go back before answering null, as the caller would not
    // know to release it.
    if (m_general != 0 && m_general != pObject->GetAIType().m_general) {
        DecodeRelease(nId);
        return nullptr;
    }
    return pObject;
}

CGameObject* CAIObjectType::GetShareType(CGameAIBase* pCaller, BYTE nObjectType, BOOL bFallback) const
{
    CGameObject* pObject = GetShare(pCaller, bFallback);
    if (pObject == nullptr) {
        return nullptr;
    }
    const BYTE nType = pObject->GetObjectType();
    BOOL bAccepted;
    if (nObjectType == 0) {
        bAccepted = TRUE;
    } else if (nObjectType == CGameObject::TYPE_AIBASE) {
        // The low bit of the object type stands for everything usable as a CGameAIBase, so this
        // accepts more than the one exact type; Decode tests the same bit before its cast.
        bAccepted = (nType & 1) != 0;
    } else {
        bAccepted = nType == nObjectType;
    }
    if (!bAccepted) {
        DecodeRelease(pObject->GetId());
        return nullptr;
    }
    return pObject;
}

// Works like GetShare without the range fallback, but takes a deny. A non-null answer must be
// given back with ReleaseDeny, not ReleaseShare.
CGameObject* CAIObjectType::GetDeny(CGameAIBase* pCaller) const
{
    if (Equals(NOONE)) {
        return nullptr;
    }
    COmnGame* pGame = DecodeGame();
    if (pGame == nullptr) {
        return nullptr;
    }
    LONG nId = m_instanceId;
    if (nId == -1 && pCaller != nullptr && pCaller->GetArea() != nullptr) {
        nId = DecodeSearch(pCaller, *this, 0);
    }
    CGameObjectArray& array = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = array.GetDeny(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    if (m_general != 0 && m_general != pObject->GetAIType().m_general) {
        array.ReleaseDeny(nId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return nullptr;
    }
    return pObject;
}

void CAIObjectType::Decode(CGameAIBase* pCaller)
{
    if (pCaller == nullptr) {
        return;
    }
    COmnGame* pGame = DecodeGame();
    CAIObjectType result(0, 0, 0, 0, 0, 0, 0, -1);
    BOOL bFoundByName = FALSE;
    // The object whose remembered slots the next function reads, held shared; -1 none.
    LONG nCurrentId = -1;
    CGameObject* pCurrent = nullptr;

    // 1. By name.
    if (!m_name.IsEmpty() && m_instanceId == -1) {
        CString sName = m_name;
        sName.MakeUpper();
        CVariable* pRecord = nullptr;
        if (pCaller->GetArea() != nullptr) {
            pRecord = pCaller->GetArea()->m_namedObjects.FindKey(sName);
        }
        if (pRecord == nullptr && pGame != nullptr) {
            pRecord = pGame->m_namedCreatures.FindKey(sName);
        }
        if (pRecord == nullptr) {
            Set(NOONE);
            return;
        }
        // A record with a negative value is not a failure: the name gives no object, and the
        // specifier goes on as if it had none.
        if (pRecord->m_nValue >= 0) {
            const LONG nId = pRecord->m_nValue;
            // This share stays held as pCurrent, so every way out from here on has to release it.
            pCurrent = DecodeShare(nId);
            if (pCurrent == nullptr) {
                Set(NOONE);
                return;
            }
            nCurrentId = nId;
            result = pCurrent->GetAIType();
            result.m_name = sName;
            result.m_instanceId = nId;
            bFoundByName = TRUE;
        }
    }

    // 2. Without functions.
    if (m_specialCase[0] == 0) {
        // With neither a found name nor functions the specifier is left untouched, so a plain type
        // filter stays a filter for a later search.
        if (bFoundByName) {
            Set(result);
            DecodeRelease(nCurrentId);
        }
        return;
    }

    // 3. With functions: the chain starts at the caller unless the name gave an object.
    if (!bFoundByName) {
        pCurrent = DecodeShare(pCaller->GetId());
        if (pCurrent == nullptr) {
            Set(NOONE);
            return;
        }
        nCurrentId = pCaller->GetId();
    }
    // A specifier that already has an id keeps it, and its functions are not run.
    if (m_instanceId != -1) {
        DecodeRelease(nCurrentId);
        return;
    }
    // result restarts from the specifier's own bytes, while pCurrent remains the named object if
    // there was one, so a remembered-object function reads that object's slots.
    result = *this;
    result.m_instanceId = pCaller->GetId();

    // Moves the chain on to the object result denotes; FALSE (and NOONE) when there is none.
    auto take = [&](BOOL bFallback) -> BOOL {
        // The old share goes back before the next fetch, so only one is held at a time. Clearing
        // nCurrentId keeps the failure path from releasing it twice.
        DecodeRelease(nCurrentId);
        pCurrent = nullptr;
        nCurrentId = -1;
        CGameObject* pNext = result.GetShareType(pCaller, CGameObject::TYPE_AIBASE, bFallback);
        if (pNext == nullptr) {
            return FALSE;
        }
        pCurrent = pNext;
        nCurrentId = pNext->GetId();
        result = pNext->GetAIType();
        result.m_instanceId = nCurrentId;
        return TRUE;
    };
    // Slot nSlot of the current object's remembered objects.
    auto slot = [&](INT nSlot) -> CAIObjectType {
        // Objects taken through the chain have this bit, but one found by name may not; NOONE then
        // makes the following take fail.
        if ((pCurrent->GetObjectType() & 1) == 0) {
            return NOONE;
        }
        return static_cast<CGameAIBase*>(pCurrent)->m_rememberedObjects[nSlot];
    };
    // Moves the chain on to the party member or creature with id nId; FALSE when there is none.
    auto member = [&](LONG nId) -> BOOL {
        if (nId == -1) {
            return FALSE;
        }
        // Starting from ANYONE leaves the general byte at 0, so GetShare cannot refuse the member
        // for its type.
        result = ANYONE;
        result.m_instanceId = nId;
        return take(FALSE);
    };

    for (INT i = 0; i < SPECIAL_CASE_COUNT; i++) {
        if (pCurrent == nullptr) {
            Set(NOONE);
            return;
        }
        const BYTE nFunction = m_specialCase[i];
        if (nFunction == 0) {
            break;
        }
        // FALSE when this function leads nowhere, which makes the whole specifier NOONE.
        BOOL bFound = TRUE;
        if (nFunction == 1) {
            // Only result changes; pCurrent and its share stay where they are.
            result = pCaller->GetAIType();
            result.m_instanceId = pCaller->GetId();
        } else if (nFunction == 2 || nFunction == 21 || nFunction == 27
            || (nFunction >= 22 && nFunction <= 26)) {
            const SHORT nPartySlot
                = nFunction >= 22 && nFunction <= 26 ? static_cast<SHORT>(nFunction - 21) : 0;
            bFound = member(pGame != nullptr ? pGame->GetCharacterId(nPartySlot) : -1);
        } else if ((nFunction >= 4 && nFunction <= 7) || nFunction == 28 || nFunction == 47
            || nFunction == 48) {
            static const struct {
                BYTE nFunction;
                SHORT nCriterion;
            } CRITERIA[] = { { 4, 1 }, { 5, 2 }, { 6, 3 }, { 7, 4 }, { 28, 5 }, { 47, 6 }, { 48, 7 } };
            SHORT nCriterion = 1;
            for (const auto& c : CRITERIA) {
                if (c.nFunction == nFunction) {
                    nCriterion = c.nCriterion;
                }
            }
            bFound = member(pGame != nullptr ? pGame->GetBestPartyMember(nCriterion) : -1);
        } else if (nFunction == 10 || nFunction == 13 || nFunction == 8 || nFunction == 9 || nFunction == 11
            || (nFunction >= 15 && nFunction <= 20) || nFunction == 49) {
            // The position in this table is the index into m_rememberedObjects: 10 reads slot 0,
            // 13 slot 1 and 49 slot 11. Reordering it changes which object is read.
            static const BYTE SLOT_FUNCTIONS[12] = { 10, 13, 8, 9, 11, 15, 16, 17, 18, 19, 20, 49 };
            INT nSlot = 0;
            for (INT k = 0; k < 12; k++) {
                if (SLOT_FUNCTIONS[k] == nFunction) {
                    nSlot = k;
                }
            }
            // The slot is copied out before take releases the object that holds it.
            result = slot(nSlot);
            bFound = take(FALSE);
        } else if (nFunction == 12 || (nFunction >= 29 && nFunction <= 37)) {
            // The opposite is that of the chain's current result, not of the caller. Function 12
            // leaves the id at -1, so GetShare does the search; 29 to 37 ask for places 1 to 9.
            const BYTE nOpposite = DecodeOppositeGroup(result.m_ea);
            if (nOpposite == 0) {
                bFound = FALSE;
            } else {
                result = CAIObjectType(nOpposite, 0, 0, 0, 0, 0, 0, -1);
                if (nFunction != 12) {
                    result.m_instanceId = DecodeSearch(pCaller, result, static_cast<BYTE>(nFunction - 28));
                }
                bFound = take(TRUE);
            }
        } else if (nFunction >= 38 && nFunction <= 46) {
            // The id is cleared before result serves as a filter, because OfType also compares any
            // id other than -1. Functions 38 to 46 ask for places 1 to 9 among objects of result's
            // own type.
            result.m_instanceId = -1;
            result.m_instanceId = DecodeSearch(pCaller, result, static_cast<BYTE>(nFunction - 37));
            bFound = take(TRUE);
        } else if (nFunction >= 50 && nFunction <= 59) {
            // Here the caller's EA decides the side, and result's other bytes still narrow the
            // search. Places run from 0 for function 50 to 9 for 59.
            const BYTE nOpposite = DecodeOppositeGroup(pCaller->GetAIType().m_ea);
            if (nOpposite == 0) {
                bFound = FALSE;
            } else {
                result.m_ea = nOpposite;
                result.m_instanceId = DecodeSearch(pCaller, result, static_cast<BYTE>(nFunction - 50));
                bFound = take(TRUE);
            }
        } else if (nFunction >= 60 && nFunction <= 69) {
            result.m_specific = pCaller->GetAIType().m_specific;
            result.m_instanceId = DecodeSearch(pCaller, result, static_cast<BYTE>(nFunction - 60));
            bFound = take(TRUE);
        } else if (nFunction >= 70 && nFunction <= 75) {
            const INT nWanted = nFunction - 70;
            INT nFilled = -1;
            LONG nId = -1;
            // Empty party slots are not counted. With ids 5, -1 and 9 in the first three slots,
            // function 71 wants index 1 and stops at id 9; too few members makes the function
            // fail.
            for (SHORT nPartySlot = 0; nPartySlot < 6; nPartySlot++) {
                nId = pGame != nullptr ? pGame->GetCharacterId(nPartySlot) : -1;
                if (nId != -1) {
                    nFilled++;
                }
                if (nFilled >= nWanted) {
                    break;
                }
            }
            bFound = nFilled >= nWanted && member(nId);
        } else if (nFunction >= 76 && nFunction <= 85) {
            CGameArea* pArea = pCaller->GetArea();
            // Only the id is stored: the chain does not move to the door, and finding none leaves
            // -1 instead of failing.
            result.m_instanceId = pArea != nullptr
                ? pArea->GetNearestDoor(pCaller->GetId(), pCaller->GetVisualRange(),
                    pCaller->GetTerrainTable(), 0x83, static_cast<BYTE>(nFunction - 76), FALSE)
                : -1;
        } else {
            // Functions not handled above, such as 3, 14 and those from 86 up, give the caller's
            // type.
            result = pCaller->GetAIType();
        }
        if (!bFound) {
            // A share is still held if the function failed before calling take; after a failed
            // take the id is already -1.
            if (nCurrentId != -1) {
                DecodeRelease(nCurrentId);
            }
            Set(NOONE);
            return;
        }
    }
    // Written back only now because the loop reads m_specialCase from this same object.
    Set(result);
    if (nCurrentId != -1) {
        DecodeRelease(nCurrentId);
    }
}
