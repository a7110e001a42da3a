// COmnGame: the party arrangement of a session. The six character slots and the overflow list
// (creatures that joined a full party and wait for the player's choice) are one arrangement that
// every machine shares: a client proposes one, the host applies and announces it, the clients apply
// the announced one. ApplyPartyArrangement makes a received arrangement current here.
//
// Game-loop thread, inside the session layer's message dispatch. The triggers and visibility
// changes it queues run on each creature's controlling machine afterwards.
#include "COmnGame.h"

#include <cstdint>
#include <set>
#include <vector>

#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageSetTrigger.h"
#include "CMessageUpdateVisibility.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

using namespace SessionServices;

namespace {

// Allegiances of a creature that joins / leaves the party or the overflow list.
constexpr BYTE EA_JOINS = 2;
constexpr BYTE EA_LEAVES = 128;
// Triggers every party member gets when a creature joins / leaves.
constexpr SHORT TRIGGER_JOINED = 4;
constexpr SHORT TRIGGER_LEFT = 5;
// Character-slot signals of the host for a slot filled / emptied.
constexpr BYTE SLOT_FILLED = 11;
constexpr BYTE SLOT_EMPTIED = 12;
// The creature flag that keeps a death time.
constexpr DWORD FLAG_KEEPS_DEATH_TIME = 0x2;
// The dialog of a joining creature without a join dialog of its own.
const char* const DEFAULT_JOIN_DIALOG = "multig";

LONG ValueId(void* p) { return static_cast<LONG>(reinterpret_cast<intptr_t>(p)); }

void ErrLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_errFile, sLine);
}

// Exclusive access with the retry idiom (no time-out); the creature, or null when the table does
// not give it (gone, bad id, not a creature).
CGameSprite* Deny(CGameObjectArray& objects, LONG id)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

void Release(CGameObjectArray& objects, LONG id) { objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE); }

// Whether the table holds a creature under the id.
BOOL IsCreature(CGameObjectArray& objects, LONG id)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    const BOOL bCreature = pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE;
    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return bCreature;
}

BOOL ControlledHere(const CGameSprite& sprite)
{
    return !InSession()
        || static_cast<DWORD>(sprite.m_remotePlayerId) == g_pTessel->cNetwork.GetLocalPlayerID();
}

// The creature joins (bAdd) or leaves the fog-of-war tracking of its area on every machine.
void SendUpdateVisibility(LONG id, BYTE bAdd)
{
    SendGameMessage(new CMessageUpdateVisibility(bAdd, id, id));
}

} // namespace

BOOL COmnGame::ApplyPartyArrangement(const LONG* pSlots, SHORT nOverflow, const LONG* pOverflow)
{
    // The arrangement comes from another machine: every id is -1 or a creature of the table, and
    // none is named twice, or nothing of it is applied.
    if (pSlots == nullptr || nOverflow < 0 || nOverflow > 255 || (nOverflow > 0 && pOverflow == nullptr)) {
        ErrLine("COmnGame::ApplyPartyArrangement: malformed arrangement refused");
        return FALSE;
    }
    {
        std::set<LONG> seen;
        auto check = [&](LONG id) -> BOOL {
            if (id == CGameObjectArray::INVALID_INDEX) {
                return TRUE;
            }
            return seen.insert(id).second && IsCreature(m_cObjectArray, id);
        };
        for (INT i = 0; i < MAX_CHARACTERS; i++) {
            if (!check(pSlots[i])) {
                ErrLine("COmnGame::ApplyPartyArrangement: a slot names no creature or one named twice, refused");
                return FALSE;
            }
        }
        for (SHORT i = 0; i < nOverflow; i++) {
            if (pOverflow[i] == CGameObjectArray::INVALID_INDEX || !check(pOverflow[i])) {
                ErrLine("COmnGame::ApplyPartyArrangement: an overflow entry names no creature or one named twice, "
                        "refused");
                return FALSE;
            }
        }
    }
    auto inOverflowArg = [&](LONG id) -> BOOL {
        for (SHORT i = 0; i < nOverflow; i++) {
            if (pOverflow[i] == id) {
                return TRUE;
            }
        }
        return FALSE;
    };
    const BOOL bHosting = IsHost();

    // The shared steps of a creature held under deny.
    auto setEA = [](CGameSprite& sprite, BYTE nEA) {
        sprite.m_typeAIOriginal.SetEA(nEA);
        sprite.m_typeAIPersistent.SetEA(nEA);
        CAIObjectType type = sprite.m_typeAI;
        type.SetEA(nEA);
        sprite.SetAllAITypes(type, FALSE, FALSE);
    };
    auto joinDialog = [this](CGameSprite& sprite) {
        const CString sDialog = m_ruleTables.GetJoinDialogFile(sprite.GetScriptName());
        sprite.m_dialog = sDialog == m_ruleTables.m_tPDIALOG.GetDefault() ? CResRef(DEFAULT_JOIN_DIALOG)
                                                                           : CResRef(sDialog);
    };
    auto trigger = [this](CGameSprite& sprite, SHORT nTrigger) {
        if (!ControlledHere(sprite)) {
            return;
        }
        const CAITrigger t(nTrigger, sprite.m_typeAI, 0);
        for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
            SendGameMessage(new CMessageSetTrigger(t, sprite.m_id, m_characterPortraits[n]));
        }
    };
    auto deadLeaver = [this](CGameSprite& sprite) {
        if (!ControlledHere(sprite) || sprite.IsAlive()) {
            return;
        }
        sprite.DropItems(FALSE, FALSE);
        if ((sprite.m_baseStats.m_flags & FLAG_KEEPS_DEATH_TIME) != 0) {
            sprite.m_deathTime = static_cast<DWORD>(m_worldTime.m_gameTime);
        }
    };

    // 1. Overflow entries the arrangement leaves out.
    std::vector<LONG> aOldOverflow;
    for (INT n = 0; n < m_aPartyOverflow.GetSize(); n++) {
        aOldOverflow.push_back(ValueId(m_aPartyOverflow.GetAt(n)));
    }
    for (LONG id : aOldOverflow) {
        if (inOverflowArg(id)) {
            continue;
        }
        CGameSprite* pSprite = Deny(m_cObjectArray, id);
        if (pSprite == nullptr) {
            return FALSE;
        }
        BOOL bFromOverflow = FALSE;
        RemoveCharacterFromParty(id, &bFromOverflow);
        setEA(*pSprite, EA_LEAVES);
        trigger(*pSprite, TRIGGER_LEFT);
        deadLeaver(*pSprite);
        Release(m_cObjectArray, id);
    }
    // 2. New overflow entries.
    for (SHORT i = 0; i < nOverflow; i++) {
        const LONG id = pOverflow[i];
        BOOL bListed = FALSE;
        for (INT n = 0; n < m_aPartyOverflow.GetSize() && !bListed; n++) {
            bListed = ValueId(m_aPartyOverflow.GetAt(n)) == id;
        }
        if (bListed) {
            continue;
        }
        CGameSprite* pSprite = Deny(m_cObjectArray, id);
        if (pSprite == nullptr) {
            return FALSE;
        }
        AddPartyOverflow(id);
        setEA(*pSprite, EA_JOINS);
        joinDialog(*pSprite);
        trigger(*pSprite, TRIGGER_JOINED);
        Release(m_cObjectArray, id);
    }
    // 3. The changed slots: every old creature leaves before any new one joins, so that a creature
    // that only changes slots is never refused as still placed (and then lost from the party).
    LONG aOld[MAX_CHARACTERS];
    for (INT i = 0; i < MAX_CHARACTERS; i++) {
        aOld[i] = m_characters[i];
    }
    for (INT i = 0; i < MAX_CHARACTERS; i++) {
        const LONG idOld = aOld[i];
        if (idOld == pSlots[i] || idOld == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        CGameSprite* pSprite = Deny(m_cObjectArray, idOld);
        if (pSprite == nullptr) {
            return FALSE;
        }
        BOOL bFromOverflow = FALSE;
        RemoveCharacterFromParty(idOld, &bFromOverflow);
        if (!bFromOverflow) {
            if (ControlledHere(*pSprite)) {
                SendUpdateVisibility(idOld, 0);
            }
            if (CGameArea* pArea = pSprite->GetArea()) {
                const BYTE nCount = pArea->m_nCharacters;
                if (nCount != 0xFF && nCount != 0) {
                    pArea->m_nCharacters = static_cast<BYTE>(nCount - 1);
                }
            }
        }
        setEA(*pSprite, EA_LEAVES);
        trigger(*pSprite, TRIGGER_LEFT);
        deadLeaver(*pSprite);
        if (bHosting) {
            m_multiplayerSettings.SetCharacterControlledByPlayer(i, 0, FALSE, FALSE);
            m_multiplayerSettings.SignalCharacterStatus(i, SLOT_EMPTIED, TRUE, FALSE);
            m_multiplayerSettings.SetCharacterReady(i, FALSE, FALSE);
        }
        Release(m_cObjectArray, idOld);
    }
    for (INT i = 0; i < MAX_CHARACTERS; i++) {
        const LONG idNew = pSlots[i];
        if (aOld[i] == idNew || idNew == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        CGameSprite* pSprite = Deny(m_cObjectArray, idNew);
        if (pSprite == nullptr) {
            return FALSE;
        }
        AddCharacterToParty(idNew, -1);
        if (ControlledHere(*pSprite)) {
            SendUpdateVisibility(idNew, 1);
        }
        if (CGameArea* pArea = pSprite->GetArea()) {
            const BYTE nCount = pArea->m_nCharacters;
            pArea->m_nCharacters = nCount == 0xFF ? 1 : static_cast<BYTE>(nCount + 1);
        }
        setEA(*pSprite, EA_JOINS);
        joinDialog(*pSprite);
        trigger(*pSprite, TRIGGER_JOINED);
        if (bHosting) {
            m_multiplayerSettings.SetCharacterControlledByPlayer(i, 0, FALSE, FALSE);
            m_multiplayerSettings.SignalCharacterStatus(i, SLOT_FILLED, TRUE, FALSE);
            m_multiplayerSettings.SetCharacterReady(i, TRUE, FALSE);
        }
        Release(m_cObjectArray, idNew);
    }
    // 4 and 5.
    for (INT i = 0; i < MAX_CHARACTERS; i++) {
        m_characters[i] = pSlots[i];
    }
    if (bHosting) {
        // The settings first, then the composition.
        g_pTavrelTessel->m_cTavrelMessage.SendPartyOverflowAnnouncement();
    }
    return TRUE;
}
