// COmnGame: party membership, character slots, allies, familiars and reputation.
//
// Every creature is reached by id through the object table as THREAD_ASYNCH; an object of the
// table that is not a creature counts as one that cannot be reached.
#include "COmnGame.h"

#include <cstdint>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageAddReputation.h"
#include "CMessageSetPartyValue.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"

// The message layer's re-entry flag: set while a received reputation change runs, so that
// AddReputation does not send it back.

using namespace SessionServices;

namespace {

// Keeps the party in two parallel arrays: m_characters holds the character slots,
// m_characterPortraits the display order, with -1 for an empty entry and m_nCharacters as the
// count. Joining takes an id out of the ally, familiar and global lists and enters it in both
// arrays; leaving closes the gap in the display order and puts the id at the head of the global
// list. BuildParty packs both arrays again from the slots. TakeSprite and ReleaseSprite bracket
// most work on a creature, and joining and leaving write the display order under m_partyOrderLock.
// Reputation is kept in tenths of a point, and reputation / 10 - 1 picks the row of the rule
// tables.
void* IdValue(LONG id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

// Removes the first node holding the id; FALSE when there is none.
BOOL RemoveFirst(CPtrList& list, LONG id)
{
    // Find searches from the head, so of two nodes with the same id the one nearer the head goes
    // and the other stays.
    POSITION pos = list.Find(IdValue(id));
    if (pos == nullptr) {
        return FALSE;
    }
    list.RemoveAt(pos);
    return TRUE;
}

// Access with the retry idiom: repeated while the table answers SHARED or DENIED. The creature
// on SUCCESS; otherwise null (and nothing to release). An object that is not a creature is given
// back at once and answers null.
CGameSprite* TakeSprite(CGameObjectArray& objects, LONG id, BOOL bDeny, BOOL bRetryDenied = TRUE)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    // bRetryDenied set to FALSE turns DENIED into an ordinary failure, while SHARED is still
    // repeated. The loop has no limit of its own, so it runs for as long as the table keeps giving
    // an answer that is retried.
    do {
        rc = bDeny ? objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                   : objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || (bRetryDenied && rc == CGameObjectArray::DENIED));
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    // Access was granted at this point, so it has to be given back before null is returned:
    // callers take null to mean that there is nothing to release.
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        if (bDeny) {
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        } else {
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

// bDeny must be the value that TakeSprite was called with, because exclusive and shared access are
// given back through different calls.
void ReleaseSprite(CGameObjectArray& objects, LONG id, BOOL bDeny)
{
    if (bDeny) {
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    } else {
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

CTavrelTessel* App() { return g_pTavrelTessel; }

// Marks panel 1 (the portraits) of a screen for a whole redraw.
void RedrawPortraitPanel(CEngine* pEngine)
{
    // dynamic_cast gives null both for a null engine and for one that is not a CTavrelEngine, so
    // callers may pass either and nothing is redrawn.
    CTavrelEngine* pScreen = dynamic_cast<CTavrelEngine*>(pEngine);
    if (pScreen == nullptr || pScreen->GetManager() == nullptr) {
        return;
    }
    CUIPanel* pPanel = pScreen->GetManager()->GetPanel(1);
    if (pPanel != nullptr) {
        pPanel->InvalidateRect(nullptr);
    }
}

// A rule-table cell read as a decimal number; the table's default value (as a number) outside it.
INT TableValue(const C2DArray& table, INT nColumn, INT nRow)
{
    // The column is the x and the row the y of the point; swapping them would read another cell
    // without any error.
    return table.GetIntAtPoint(CPoint(nColumn, nRow));
}

} // namespace

// Enters the id at a display position and in the first free character slot. A negative or too
// large nPortrait means append: with three members, -1 gives position 3. FALSE for an id already
// in the display order, a full party or a creature that cannot be reached.
BOOL COmnGame::AddCharacterToParty(LONG id, SHORT nPortrait)
{
    // Checked before anything changes, so a second call for a member leaves the lists, the slots
    // and the count as they were.
    for (LONG portraitId : m_characterPortraits) {
        if (portraitId == id) {
            return FALSE;
        }
    }
    if (m_nCharacters >= MAX_CHARACTERS) {
        return FALSE;
    }
    // A member must not stay listed as ally, familiar or global creature as well. The results are
    // ignored because the id need not be in any of these lists.
    RemoveCharacterFromAllies(id);
    RemoveCharacterFromFamiliars(id);
    RemoveFirst(m_lstGlobalCreatures, id);

    CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE);
    if (pSprite == nullptr) {
        return FALSE;
    }
    const SHORT nPosition = nPortrait >= 0 && nPortrait < MAX_CHARACTERS ? nPortrait : m_nCharacters;
    // Overwritten, not shifted: the game record's reader fills positions in any order.
    {
        // The lock covers just the write to the display order. It is taken while the creature is
        // already held, so object access comes first and the order lock second.
        CSingleLock lock(&m_partyOrderLock, TRUE);
        m_characterPortraits[nPosition] = id;
    }
    // The slot is chosen independently of the display position, so the two arrays may hold the
    // same members in a different order.
    for (LONG& slotId : m_characters) {
        if (slotId == -1) {
            slotId = id;
            break;
        }
    }
    SetPortraitToolTips(nPosition, pSprite->m_baseStats.m_name);
    pSprite->UpdateSoundChannels();
    pSprite->m_interactionDialog = CResRef(m_ruleTables.GetInteractionDialogFile(pSprite->GetAIType().m_name));
    ReleaseSprite(m_cObjectArray, id, TRUE);

    UpdateCharacterOnScreens(static_cast<BYTE>(nPosition), TRUE);
    {
        // The count is raised only after the entry at nPosition has been written, so a loop
        // bounded by m_nCharacters does not reach an appended position before it holds its id.
        CSingleLock lock(&m_partyOrderLock, TRUE);
        m_nCharacters++;
    }
    if (App() != nullptr) {
        RedrawPortraitPanel(App()->GetScreenWorld());
    }
    return TRUE;
}

// Looks for the id in the display order first and in m_aPartyOverflow second. An id found in the
// overflow is simply dropped from it, with *pbFromOverflow set to TRUE; slots, portraits and
// global list are not touched then. An id in neither place gives FALSE.
BOOL COmnGame::RemoveCharacterFromParty(LONG id, BOOL* pbFromOverflow)
{
    *pbFromOverflow = FALSE;
    SHORT nPosition = -1;
    for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        if (m_characterPortraits[n] == id) {
            nPosition = n;
            break;
        }
    }
    if (nPosition < 0) {
        for (int n = 0; n < m_aPartyOverflow.GetSize(); n++) {
            if (m_aPartyOverflow.GetAt(n) == IdValue(id)) {
                // The access serves as a test that the creature can be reached; its pointer is not
                // used. The overflow entry is kept when the test fails.
                if (TakeSprite(m_cObjectArray, id, TRUE) == nullptr) {
                    return FALSE;
                }
                *pbFromOverflow = TRUE;
                m_aPartyOverflow.RemoveAt(n);
                ReleaseSprite(m_cObjectArray, id, TRUE);
                return TRUE;
            }
        }
        return FALSE;
    }

    // The loop has no break, so each slot that holds the id is emptied. Slots are not shifted: the
    // other members keep their slot numbers, unlike their display positions.
    for (LONG& slotId : m_characters) {
        if (slotId == id) {
            slotId = -1;
        }
    }
    CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE);
    if (pSprite == nullptr) {
        return FALSE;
    }
    m_group.Remove(*pSprite);
    // Ends the party time at the current game time, the counterpart of StartPartyTime in
    // BuildParty.
    pSprite->GetCharacterStats()->EndPartyTime(static_cast<DWORD>(m_worldTime.m_gameTime));
    ReleaseSprite(m_cObjectArray, id, TRUE);

    // Closes the gap by moving later members one position down: removing B from A, B, C, D gives
    // A, C, D, and the last entry is set to -1 further below. Tooltips move along because they
    // belong to the position.
    for (SHORT j = nPosition; j < m_nCharacters - 1; j++) {
        {
            CSingleLock lock(&m_partyOrderLock, TRUE);
            m_characterPortraits[j] = m_characterPortraits[j + 1];
        }
        // Taken after the order lock has been dropped. Waiting for a creature with the lock held
        // would reverse the order in which AddCharacterToParty takes the two and could deadlock.
        CGameSprite* pMoved = TakeSprite(m_cObjectArray, m_characterPortraits[j], TRUE);
        if (pMoved != nullptr) {
            SetPortraitToolTips(j, pMoved->m_baseStats.m_name);
            ReleaseSprite(m_cObjectArray, m_characterPortraits[j], TRUE);
        }
    }
    m_lstGlobalCreatures.AddHead(IdValue(id));
    BOOL bDeparted = FALSE;
    // The search ends at the first match, so a character who leaves several times is recorded
    // once.
    for (INT n = 0; n < m_aDepartedCharacters.GetSize() && !bDeparted; n++) {
        bDeparted = m_aDepartedCharacters.GetAt(n) == IdValue(id);
    }
    if (!bDeparted) {
        m_aDepartedCharacters.Add(IdValue(id));
    }
    {
        CSingleLock lock(&m_partyOrderLock, TRUE);
        // Decremented first, so that the new count is also the index of the vacated last position:
        // from four members it becomes 3, and entry 3 is cleared.
        m_nCharacters--;
        m_characterPortraits[m_nCharacters] = -1;
    }

    // Taken a second time because UpdateSoundChannels is to run once the id has left the display
    // order; the first access was given back before the shift.
    pSprite = TakeSprite(m_cObjectArray, id, TRUE);
    if (pSprite != nullptr) {
        pSprite->UpdateSoundChannels();
        ReleaseSprite(m_cObjectArray, id, TRUE);
    }
    // The position reported as empty is the last one, not the one the character had, since the
    // members behind it have moved down.
    UpdateCharacterOnScreens(static_cast<BYTE>(m_nCharacters), FALSE);

    if (App() != nullptr) {
        CEngine* pActive = App()->m_pActiveEngine;
        if (pActive == App()->GetScreenWorld()) {
            // RedrawPortraitPanel reaches the panel through the active screen's own manager. The
            // four engines compared below get no redraw; the casts serve only to compare
            // addresses.
            RedrawPortraitPanel(pActive);
        } else if (pActive != nullptr && pActive != reinterpret_cast<CEngine*>(App()->m_pEngineProjector)
            && pActive != reinterpret_cast<CEngine*>(App()->m_pEngineMultiPlayer)
            && pActive != reinterpret_cast<CEngine*>(App()->m_pEngineWorldMap)
            && pActive != reinterpret_cast<CEngine*>(App()->m_pEngineSave)) {
            RedrawPortraitPanel(pActive);
        }
    }
    return TRUE;
}

// Fills an empty slot and nothing else: the display order and the count stay as they are until
// BuildParty derives them from the slots. An occupied slot is refused with FALSE and has to be
// emptied first.
BOOL COmnGame::SetCharacterSlot(INT nCharacterSlot, LONG id)
{
    TESSEL_ASSERT(0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS);
    if (m_characters[nCharacterSlot] != -1) {
        return FALSE;
    }
    m_characters[nCharacterSlot] = id;
    return TRUE;
}

// Empties the slot and takes its character out of the party, the global list and the area. FALSE
// for a slot that was already empty, and also when the object cannot be had at the one attempt
// below; the slot is empty by then.
BOOL COmnGame::ClearCharacterSlot(INT nCharacterSlot)
{
    TESSEL_ASSERT(0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS);
    const LONG id = m_characters[nCharacterSlot];
    if (id == -1) {
        return FALSE;
    }
    // Done here and not left to RemoveCharacterFromParty, which clears slots only for an id that
    // it finds in the display order.
    m_characters[nCharacterSlot] = -1;
    BOOL bFromOverflow = FALSE;
    RemoveCharacterFromParty(id, &bFromOverflow);
    // Must follow RemoveCharacterFromParty, which puts a departing member at the head of this
    // list; in the reverse order the id would stay in it.
    RemoveFirst(m_lstGlobalCreatures, id);

    // One attempt, no retry.
    CGameObject* pObject = nullptr;
    if (m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    if (pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        CGameArea* pArea = pSprite->GetArea();
        if (pArea != nullptr) {
            // The visibility map and the area's count are updated while the creature still has its
            // position and area, before RemoveFromArea.
            pArea->m_visibility.RemoveCharacter(pSprite->GetPos(), id, 0, TRUE);
            // A count of 0 is not lowered any further, and 0xFF is left as it is.
            if (pArea->m_nCharacters != 0 && pArea->m_nCharacters != 0xFF) {
                pArea->m_nCharacters--;
            }
            pSprite->RemoveFromArea();
        }
    }
    m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

LONG COmnGame::GetCharacterSlot(INT nCharacterSlot)
{
    TESSEL_ASSERT(0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS);
    return m_characters[nCharacterSlot];
}

// Searching for -1 gives the first empty slot, because empty slots hold that value. A result of -1
// means that the id is in no slot.
INT COmnGame::FindCharacterSlot(LONG id)
{
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        if (m_characters[n] == id) {
            return n;
        }
    }
    return -1;
}

// Packs the used slots to the front and makes the display order equal to them: slots A, -1, B
// become A, B, with -1 in all that follow. Any display order set up before is lost. On the host
// the multiplayer settings are moved along with their characters and sent once at the end.
void COmnGame::BuildParty()
{
    const BOOL bSession = InSession();
    const BOOL bHosting = IsHost();
    LONG aSlots[MAX_CHARACTERS];
    // Works from a copy, so that writing the packed slots cannot change what is still to be read.
    for (INT i = 0; i < MAX_CHARACTERS; i++) {
        aSlots[i] = m_characters[i];
    }
    m_nCharacters = 0;
    for (INT i = 0; i < MAX_CHARACTERS; i++) {
        const LONG id = aSlots[i];
        if (id == -1) {
            continue;
        }
        const BYTE nStatus = m_multiplayerSettings.GetCharacterStatus(i);
        // In a session only slots with status 1 join; the others are dropped from the packed
        // result. Outside a session the status is ignored.
        if (bSession && nStatus != 1) {
            continue;
        }
        // A slot whose creature the table no longer holds ends the rebuild; the slots not reached
        // are emptied below, so no id ends up twice.
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE);
        if (pSprite == nullptr) {
            break;
        }
        const SHORT n = m_nCharacters;
        m_characters[n] = id;
        m_characterPortraits[n] = id;
        if (bHosting) {
            // n is never greater than i, so the entry for i is read before any pass writes to that
            // index. With slot 1 empty, slot 2 hands its controlling player to slot 1.
            m_multiplayerSettings.SetCharacterControlledByPlayer(
                n, m_multiplayerSettings.GetCharacterControlledByPlayer(i), FALSE, FALSE);
            m_multiplayerSettings.SignalCharacterStatus(n, nStatus == 1 ? 11 : 12, TRUE, FALSE);
            m_multiplayerSettings.SetCharacterReady(n, TRUE, FALSE);
        }
        // Started while the creature is held exclusively, with the same clock that
        // RemoveCharacterFromParty uses to end the party time.
        pSprite->GetCharacterStats()->StartPartyTime(static_cast<DWORD>(m_worldTime.m_gameTime));
        UpdateCharacterOnScreens(static_cast<BYTE>(n), TRUE);
        SetPortraitToolTips(n, pSprite->m_baseStats.m_name);
        ReleaseSprite(m_cObjectArray, id, TRUE);
        m_nCharacters++;
    }
    // Starts at the new count, so it clears both the slots left over by packing and those never
    // reached because the rebuild ended early.
    for (INT i = m_nCharacters; i < MAX_CHARACTERS; i++) {
        m_characters[i] = -1;
        m_characterPortraits[i] = -1;
        if (bHosting) {
            m_multiplayerSettings.SetCharacterControlledByPlayer(i, 0, FALSE, FALSE);
            m_multiplayerSettings.SignalCharacterStatus(i, 12, TRUE, FALSE);
            m_multiplayerSettings.SetCharacterReady(i, FALSE, FALSE);
        }
    }
    if (bHosting) {
        App()->m_cTavrelMessage.SendSettings(CString());
    }
}

// An id can be party member, ally or familiar, but just one of these; an id already placed gives
// FALSE and changes nothing. FALSE is also the answer when the creature cannot be reached, but
// then the id is already in the list.
BOOL COmnGame::AddCharacterToAllies(LONG id)
{
    for (LONG portraitId : m_characterPortraits) {
        if (portraitId == id) {
            return FALSE;
        }
    }
    if (m_lstAllies.Find(IdValue(id)) != nullptr || m_lstFamiliars.Find(IdValue(id)) != nullptr) {
        return FALSE;
    }
    m_lstAllies.AddTail(IdValue(id));
    // DENIED counts as failure here; only SHARED is waited out.
    CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE, FALSE);
    if (pSprite == nullptr) {
        return FALSE;
    }
    pSprite->SortMemorizedSpells();
    ReleaseSprite(m_cObjectArray, id, TRUE);
    return TRUE;
}

// Follows the same rules as AddCharacterToAllies, including the check of both lists, with
// m_lstFamiliars as the target.
BOOL COmnGame::AddCharacterToFamiliars(LONG id)
{
    for (LONG portraitId : m_characterPortraits) {
        if (portraitId == id) {
            return FALSE;
        }
    }
    if (m_lstAllies.Find(IdValue(id)) != nullptr || m_lstFamiliars.Find(IdValue(id)) != nullptr) {
        return FALSE;
    }
    m_lstFamiliars.AddTail(IdValue(id));
    CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE, FALSE);
    if (pSprite == nullptr) {
        return FALSE;
    }
    pSprite->SortMemorizedSpells();
    ReleaseSprite(m_cObjectArray, id, TRUE);
    return TRUE;
}

BOOL COmnGame::RemoveCharacterFromAllies(LONG id)
{
    if (!RemoveFirst(m_lstAllies, id)) {
        return FALSE;
    }
    if (m_lstAllies.IsEmpty()) {
        m_lstAllies.RemoveAll();
    }
    return TRUE;
}

BOOL COmnGame::RemoveCharacterFromFamiliars(LONG id)
{
    if (!RemoveFirst(m_lstFamiliars, id)) {
        return FALSE;
    }
    if (m_lstFamiliars.IsEmpty()) {
        m_lstFamiliars.RemoveAll();
    }
    return TRUE;
}

// Takes whole points and stores tenths: 12 becomes 120. With bClamp, 25 ends at 200 and 0 at 10.
// Unlike AddReputation it sends no message and does not touch the party members.
void COmnGame::SetReputation(SHORT nValue, BOOL bClamp)
{
    // Worked in 32 bits, so that a large value cannot wrap before the clamp.
    LONG nReputation = static_cast<LONG>(nValue) * 10;
    if (bClamp) {
        if (nReputation > 200) {
            nReputation = 200;
        }
        if (nReputation < 10) {
            nReputation = 10;
        }
    }
    m_nReputation = static_cast<SHORT>(nReputation);
}

// Changes the reputation by nDelta tenths or, with bSet, to nDelta tenths, then passes the
// consequences on to the members controlled by this machine.
void COmnGame::AddReputation(SHORT nDelta, BOOL bSet)
{
    LONG nChange = nDelta;
    if (bSet) {
        // Turns a target into a change, so both modes share the code below: from 120 to a target
        // of 150 gives 30.
        nChange = static_cast<LONG>(nDelta) - m_nReputation;
    }
    // A change that a peer announced is not announced back.
    if (g_pTavrelTessel == nullptr || g_pTavrelTessel->m_cTavrelMessage.m_bInReputationMessage == 0) {
        // The message carries the low 16 bits; every machine clamps to 10-200.
        const LONG idLeader = m_characters[0];
        SendGameMessage(new CMessageAddReputation(nChange, idLeader, idLeader));
    }
    // Added in 32 bits and clamped before the cast back to SHORT: 190 plus 30 gives 220 and is
    // stored as 200.
    LONG nReputation = static_cast<LONG>(m_nReputation) + nChange;
    if (nReputation > 200) {
        nReputation = 200;
    }
    if (nReputation < 10) {
        nReputation = 10;
    }
    m_nReputation = static_cast<SHORT>(nReputation);

    ITEM_EFFECT effect;
    CGameEffect::ClearItemEffect(&effect, 108);
    effect.param1 = m_nReputation;
    effect.param2 = 1;
    effect.timing = 1;

    const BOOL bSession = InSession();
    const DWORD idLocal = App() != nullptr ? App()->cNetwork.GetLocalPlayerID() : 0;
    // The clamp keeps the row between 0 and 19: 10 gives row 0, 125 gives row 11 and 200 gives row
    // 19.
    const INT nRow = m_nReputation / 10 - 1;
    for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        const LONG id = m_characterPortraits[n];
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        // In a session a machine handles just the creatures it controls, so a member is not given
        // the same messages by several machines. The creature has to be released before moving on.
        if (bSession && static_cast<DWORD>(pSprite->m_remotePlayerId) != idLocal) {
            ReleaseSprite(m_cObjectArray, id, TRUE);
            continue;
        }
        const BYTE nAlignment = pSprite->GetAIType().GetAlignment() & 0x0F;
        // The low four bits of the alignment choose the column: 2 reads column 1, 3 reads column 2
        // and any other value column 0.
        const INT nColumn = nAlignment == 2 ? 1 : nAlignment == 3 ? 2 : 0;
        const SHORT nHappiness = static_cast<SHORT>(TableValue(m_ruleTables.m_tHAPPY, nColumn, nRow));
        SendGameMessage(new CMessageSetPartyValue(nHappiness, id, id));
        // A new effect is created for each member from the shared record, so no two messages carry
        // the same effect object.
        CGameEffect* pEffect = CGameEffect::CreateEffect(&effect, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        if (pEffect != nullptr) {
            SendGameMessage(new CMessageAddEffect(id, id, pEffect, 0));
        }
        pSprite->CheckForFall(static_cast<WORD>(m_nReputation));
        ReleaseSprite(m_cObjectArray, id, TRUE);
    }
    if (!bSession || IsHost()) {
        // The requested change in whole points, truncated toward zero.
        FeedBack(5, nChange / 10);
    }
}

// The row comes from the current reputation, the column from the caller. The cell is passed on as
// a change in tenths, so a cell of -20 lowers the reputation by two points.
void COmnGame::AddReputationByTable(SHORT nColumn)
{
    const INT nValue = TableValue(m_ruleTables.m_tReputati, nColumn, m_nReputation / 10 - 1);
    AddReputation(static_cast<SHORT>(nValue), FALSE);
}

// Ranks the living, reachable members by one of seven rules: 1 lowest level, 2 highest level, 3
// most damage, 4 least damage, 5 highest level among gender 1 with certain classes preferred, 6
// highest and 7 lowest armor class value. Returns -1 for another rule or when nobody beats the
// start value.
LONG COmnGame::PickPartyMember(SHORT nRule)
{
    if (nRule < 1 || nRule > 7) {
        return -1;
    }
    // Start value for each rule, with index 0 unused. Maximum rules start low and minimum rules
    // high; the comparisons are strict, so rule 6 considers values above -20 and rule 7 values
    // below 20.
    static const LONG aStart[8] = { 0, 0x7FFF, 0, 0, 0x7FFF, 0, -20, 20 };
    LONG nBest = aStart[nRule];
    LONG idBest = -1;
    // The best member's class: none yet.
    INT nBestClass = -1;
    BOOL bBestQualifies = FALSE;
    auto IsWarriorClass = [](INT nClass) { return nClass == 2 || nClass == 6 || nClass == 12; };

    for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        const LONG id = m_characterPortraits[n];
        // Shared access is enough because members are only read. Each way out of the loop body has
        // to release it, including the one for dead members.
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, FALSE);
        if (pSprite == nullptr) {
            continue;
        }
        CDerivedStats* pStats = pSprite->GetActiveStats();
        if ((pStats->m_generalState & CDerivedStats::STATE_DEAD) != 0) {
            ReleaseSprite(m_cObjectArray, id, FALSE);
            continue;
        }
        const LONG nLevel = static_cast<WORD>(pStats->m_nLevel1);
        const LONG nAC = static_cast<SHORT>(pStats->m_nArmorClass);
        // Both values are narrowed to signed 16 bits and then subtracted in 32 bits: a maximum of
        // 40 with 25 left gives 15.
        const LONG nDamage = static_cast<LONG>(static_cast<SHORT>(pStats->m_nMaxHitPoints))
            - static_cast<LONG>(static_cast<SHORT>(pSprite->m_baseStats.m_hitPoints));
        CAIObjectType& type = pSprite->GetAIType();
        const INT nClass = type.GetClass();
        BOOL bTake = FALSE;
        switch (nRule) {
        case 1:
            // On equal level a member outside classes 2, 6 and 12 displaces one inside them. Rule
            // 2 is the mirror image, and in both a remaining tie keeps the earlier member in
            // display order.
            bTake = nLevel < nBest
                || (nLevel == nBest && !IsWarriorClass(nClass) && IsWarriorClass(nBestClass));
            break;
        case 2:
            bTake = nLevel > nBest
                || (nLevel == nBest && IsWarriorClass(nClass) && !IsWarriorClass(nBestClass));
            break;
        case 3:
            // Unhurt members do not count, so a party without damage gives -1.
            bTake = nDamage > 0 && nDamage > nBest;
            break;
        case 4:
            bTake = nDamage < nBest;
            break;
        case 5:
            if (type.GetGender() == 1) {
                // Example: a level 9 member who does not qualify is chosen first, a level 3 member
                // who does replaces it, and a later level 12 member who does not is then passed
                // over.
                const BOOL bQualifies = type.IsClass(2, TRUE) || type.IsClass(6, TRUE) || type.IsClass(12, TRUE);
                if (bQualifies && !bBestQualifies) {
                    // The first qualifying member replaces any earlier choice regardless of level.
                    bTake = TRUE;
                    bBestQualifies = TRUE;
                } else if (bQualifies == bBestQualifies) {
                    bTake = nLevel > nBest;
                }
            }
            break;
        case 6:
            bTake = nAC > nBest;
            break;
        case 7:
            bTake = nAC < nBest;
            break;
        }
        if (bTake) {
            idBest = id;
            nBestClass = nClass;
            // Stores the quantity that the active rule compares, because nBest means level, damage
            // or armor class depending on nRule.
            nBest = nRule == 1 || nRule == 2 || nRule == 5 ? nLevel : nRule == 3 || nRule == 4 ? nDamage : nAC;
        }
        ReleaseSprite(m_cObjectArray, id, FALSE);
    }
    return idBest;
}

// The keyboard amount applies just while the visible area is being scrolled by key. Without a
// visible area the general scroll speed is returned.
DWORD COmnGame::GetScrollSpeed()
{
    CGameArea* pArea = GetVisibleArea();
    if (pArea != nullptr && pArea->m_bScrollingByKey) {
        return static_cast<DWORD>(m_cOptions.m_nKeyBoardScrollAmount);
    }
    return static_cast<DWORD>(m_cOptions.m_scrollSpeed);
}

BOOL COmnGame::AddCharacterToJoinQueue(LONG id)
{
    AddPartyOverflow(id);
    // Moves an id that is already in the global list to its tail; an id that was not listed is not
    // added.
    if (RemoveFirst(m_lstGlobalCreatures, id)) {
        m_lstGlobalCreatures.AddTail(IdValue(id));
    }
    return TRUE;
}
