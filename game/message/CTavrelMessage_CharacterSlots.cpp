// CTavrelMessage: the character slots between the machines of a session - a slot's full state
// asked of its controller and carried back or pushed to every player ('P','U', 'P','u'), and the
// saved-character form with which a slot is filled or emptied ('P','D', 'P','d'). See the header.
//
// Every body comes from a peer: it is read through the bounded reader, the whole body is checked
// before anything changes, and a body whose lengths do not add up, a slot outside 0..5, a
// statistics block of another size, creature data that the creature reader refuses or a sender
// that is neither the host nor the slot's controller is dropped with one log line.
//
// Bodies (after the 3 header bytes; sizes count the header):
//   'P','U'  5  WORD character slot
//   'P','u'     WORD slot, BYTE valid; when valid: the 688-byte statistics block, WORD v, v 84-byte
//               local variables, WORD animation id, WORD i, i DWORD portrait icons, the 352-byte
//               party record (its creature data offset counted from the first body byte), the
//               creature data, DWORD t, t name chars
//   'P','D'  5  WORD character slot
//   'P','d'     WORD slot, BYTE valid; when valid: the party record, the creature data, WORD v,
//               v local variables, DWORD t, t name chars
#include "CTavrelMessage.h"

#include "TsLog.h"

#include <cstring>
#include <memory>

#include "CAIScript.h"
#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSaveCharacter.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CProgressBar.h"
#include "CScreenInventory.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CSearchBitmap.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CTlkTable.h"
#include "CTlkTableOverride.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "MessageFamilyWire.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

using MessageFamilyWire::Game;

// The name strref of the character of slot 0 once it came from a 'P','d'; slot n has 62016 + n.
constexpr STRREF SLOT_NAME_STRREF = 62016;
// Where the creature data begin in a valid 'P','d', counted from the first body byte.
constexpr DWORD SLOT_DATA_CREATURE_OFFSET = 2 + 1 + CGameSaveCharacter::RECORD_SIZE;
// The longest name text a slot carries.
constexpr DWORD MAX_NAME_TEXT = 4096;
// The progress captions of the range operations and the progress each slot adds.
constexpr STRREF STRREF_DEMANDING = 19714;
constexpr STRREF STRREF_UPDATING = 19715;
// CSlotProgress adds this for each slot of the range, acted on or not, so a run over all six slots
// adds 6 x 500000 = 3000000.
constexpr LONG PROGRESS_PER_SLOT = 500000;
// A slot demand is sent again after this long without an answer; on the host the fourth time-out
// removes the silent player.
constexpr DWORD DEMAND_RETRY_MS = 8000;
constexpr INT DEMAND_KICK_RETRIES = 4;
constexpr DWORD DEMAND_SLEEP_MS = 60;
// The search-map mode of an animation that is not on the search map.
constexpr BYTE SEARCH_MODE_NONE = 2;
// The script level that a replaced creature keeps.
constexpr SHORT SCRIPT_LEVEL_4 = 4;
// The walking sequence, which a replaced creature does not take over.
constexpr SHORT SEQUENCE_WALK = 10;

// Takes a LONG so that a WORD from the wire keeps its full value: 5 passes, 6 fails, and 0xFFFF
// arrives as 65535 and fails rather than turning into -1.
BOOL IsCharacterSlot(LONG n)
{
    return n >= 0 && n < CMultiplayerSettings::MAX_CHARACTERS;
}

// The table of replacement texts, or nullptr while there is no tessel object; Gather and StoreName
// both check for that.
CTlkTableOverride* Override()
{
    return g_pTavrelTessel != nullptr ? &g_pTavrelTessel->GetTlkTable()->m_cOverride : nullptr;
}

// Shared or exclusive access to the creature of a slot (retried while it is shared or denied);
// nullptr when the slot is empty or the access fails.
CGameSprite* AccessSlotCreature(LONG id, BOOL bDeny)
{
    // Both markers for an empty slot are turned away before the object array is asked.
    if (id == CGameObjectArray::INVALID_INDEX || id == -1) {
        return nullptr;
    }
    CGameObject* pObject = nullptr;
    // A non-null result leaves the access held: the caller must end it with ReleaseDeny after
    // bDeny TRUE and with ReleaseShare after FALSE, under the same id. After nullptr nothing is
    // held and nothing may be released.
    if (!(bDeny ? MessageFamilyWire::GetDeny(id, &pObject) : MessageFamilyWire::GetShare(id, &pObject))) {
        return nullptr;
    }
    // The id may name an object that is not a creature. The access was granted all the same, so it
    // is given back here before the failure is reported.
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        bDeny ? MessageFamilyWire::ReleaseDeny(id) : MessageFamilyWire::ReleaseShare(id);
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

// The progress display of a range operation: the caption the first time a slot is acted on,
// 500000 per slot of the range, and at the end the caption cleared and the loading status reset.
class CSlotProgress {
public:
    CSlotProgress(BOOL bShow, STRREF strCaption)
        : m_bShow(bShow)
        , m_strCaption(strCaption)
    {
    }
    void Acting()
    {
        // m_bShown makes the caption go up once. A range in which no slot needs work therefore
        // never shows it, and End then has nothing to clear.
        if (m_bShow && !m_bShown && g_pTessel != nullptr) {
            g_pTessel->m_cProgressBar.m_nStatusC = m_strCaption;
            g_pTessel->m_cProgressBar.m_bStatusB = 1;
            m_bShown = TRUE;
        }
    }
    void Step()
    {
        // This does not depend on m_bShown: slots that are skipped still count towards the
        // progress.
        if (m_bShow && g_pTessel != nullptr) {
            g_pTessel->m_cProgressBar.m_nActionProgress += PROGRESS_PER_SLOT;
        }
    }
    void End()
    {
        // End clears the caption only when this object put it up, so a caption set by somebody
        // else is left alone.
        if (m_bShown && g_pTessel != nullptr) {
            g_pTessel->m_cProgressBar.m_bStatusB = 0;
            if (g_pTavrelTessel != nullptr) {
                g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
            }
        }
    }

private:
    BOOL m_bShow;
    STRREF m_strCaption;
    BOOL m_bShown = FALSE;
};

// What a slot message carries of a creature beyond its statistics: the party record with the
// creature data, the local variables and the name text, gathered under shared access.
struct SSlotCharacter {
    CGameSaveCharacter record;
    std::vector<CVariable> aVariables;
    // FALSE means that the name has no override text; WriteName then sends length 0 and the
    // receiver stores no text.
    BOOL bName = FALSE;
    CString sName;

    // The caller must hold access to the creature for the whole call, because its variables and
    // base statistics are read directly.
    void Gather(CGameSprite& sprite)
    {
        sprite.MarshalSaveCharacter(&record, TRUE);
        // The size field is set from the data actually marshalled. WriteRecord sends that many
        // bytes, and the receiver uses the field to find where the creature data end.
        record.m_nCreatureSize = static_cast<DWORD>(record.m_aCreatureData.size());
        CVariable* pVariables = nullptr;
        WORD nVariables = 0;
        if (sprite.m_pLocalVariables != nullptr) {
            sprite.m_pLocalVariables->Marshal(&pVariables, &nVariables);
        }
        // A creature without local variables leaves the pointer null and the count 0, which gives
        // an empty list here. Otherwise the array made by Marshal belongs to this method, which
        // copies it and then deletes it.
        aVariables.assign(pVariables, pVariables + nVariables);
        delete[] pVariables;
        STR_RES name;
        CTlkTableOverride* pOverride = Override();
        bName = pOverride != nullptr && pOverride->Fetch(sprite.m_baseStats.m_name, name);
        sName = bName ? name.szText : CString();
    }
    // The record with its creature data offset set to nOffset, then the creature data.
    void WriteRecord(CWriteStream& out, DWORD nOffset)
    {
        // The offset depends on the message form, so it is set only now: a fixed 355 in 'P','d', a
        // computed value in 'P','u'. ReadRecord refuses the message when it does not match the
        // place where the data really start.
        record.m_nCreatureOffset = nOffset;
        BYTE aRecord[CGameSaveCharacter::RECORD_SIZE];
        record.Write(aRecord);
        out.WriteBytes(aRecord, CGameSaveCharacter::RECORD_SIZE);
        out.WriteBytes(record.m_aCreatureData.data(), record.m_nCreatureSize);
    }
    void WriteVariables(CWriteStream& out) const
    {
        // The count goes first and is 16 bits wide, as ReadVariables expects; each variable then
        // takes exactly RECORD_SIZE bytes with no padding between them.
        out.WriteUint16LE(static_cast<WORD>(aVariables.size()));
        for (const CVariable& var : aVariables) {
            BYTE aVariable[CVariable::RECORD_SIZE];
            var.Write(aVariable);
            out.WriteBytes(aVariable, CVariable::RECORD_SIZE);
        }
    }
    void WriteName(CWriteStream& out) const
    {
        // The length counts the characters without a terminating zero, and none is sent.
        const DWORD nText = bName ? static_cast<DWORD>(sName.GetLength()) : 0;
        out.WriteUint32LE(nText);
        if (nText != 0) {
            out.WriteBytes(static_cast<const char*>(sName), nText);
        }
    }
};

// The parts of a received slot message, read and checked before anything changes.
struct SReceivedSlot {
    CGameSaveCharacter record;
    // Borrowed from the reader, not owned: the message buffer has to outlive this struct, at least
    // until BuildSlotCreature has used the data.
    const BYTE* pCreature = nullptr;
    std::vector<CVariable> aVariables;
    CString sName;
    DWORD nName = 0;
};

// Reads the party record and the creature data at the reader's position; the record's creature
// data offset must name the body offset right after the record.
BOOL ReadRecord(CReadStream& in, SReceivedSlot& slot, INT nCharacterSlot, INT nPlayerSlot)
{
    // Taken before the record is read, so Tell still gives the record's start. In 'P','d' the
    // record starts at 3 and, with its 352 bytes, the creature data must start at 355. In 'P','u'
    // the value moves with the number of variables and icons.
    const DWORD nOffset = in.Tell() + CGameSaveCharacter::RECORD_SIZE;
    const BYTE* pRecord = in.ReadSpan(CGameSaveCharacter::RECORD_SIZE);
    if (pRecord == nullptr) {
        CTavrelMessage::LogLine("character slot %d from slot %d dropped: the party record runs past the end",
            nCharacterSlot, nPlayerSlot);
        return FALSE;
    }
    slot.record.Read(pRecord);
    // Empty creature data are refused together with a wrong offset, since no creature can be built
    // from them.
    if (slot.record.m_nCreatureOffset != nOffset || slot.record.m_nCreatureSize == 0) {
        CTavrelMessage::LogLine("partyCreature.m_creatureSize > 0: character slot %d from slot %d dropped "
                                "(creature data at %lu, %lu bytes)",
            nCharacterSlot, nPlayerSlot, static_cast<unsigned long>(slot.record.m_nCreatureOffset),
            static_cast<unsigned long>(slot.record.m_nCreatureSize));
        return FALSE;
    }
    // This is only logged; an unexpected first character does not cause the message to be dropped.
    if (slot.record.m_creatureResRef[0] != 0 && slot.record.m_creatureResRef[0] != '*') {
        CTavrelMessage::LogLine(
            "*pCreature->m_creatureResRef == 0 || *pCreature->m_creatureResRef == '*': slot %d from slot %d",
            nCharacterSlot, nPlayerSlot);
    }
    // A null result is not reported at this point. BuildSlotCreature turns a null pointer into a
    // refusal, so the data are not used unchecked.
    slot.pCreature = in.ReadSpan(slot.record.m_nCreatureSize);
    return TRUE;
}

// Reads v and the local variables; FALSE when they run past the end or one is refused.
BOOL ReadVariables(CReadStream& in, SReceivedSlot& slot)
{
    const WORD nVariables = in.ReadUint16LE();
    // The largest count a WORD can carry asks for 65535 x 84 = 5504940 bytes, which fits a DWORD,
    // so the product cannot wrap to a small length that would pass.
    const BYTE* pVariables = in.ReadSpan(static_cast<DWORD>(nVariables) * CVariable::RECORD_SIZE);
    // A null span is accepted for a count of 0, where there is nothing to point at.
    if (pVariables == nullptr && nVariables != 0) {
        return FALSE;
    }
    // Sized only after the span is known to be there, so the memory used is bounded by what was
    // really received.
    slot.aVariables.resize(nVariables);
    for (WORD n = 0; n < nVariables; n++) {
        if (!slot.aVariables[n].Read(
                pVariables + static_cast<DWORD>(n) * CVariable::RECORD_SIZE, CVariable::RECORD_SIZE)) {
            return FALSE;
        }
    }
    return TRUE;
}

// Reads t and the name text, which must end the body.
BOOL ReadName(CReadStream& in, SReceivedSlot& slot)
{
    slot.nName = in.ReadUint32LE();
    // The limit is tested before the read: a length of 4096 is still tried, 4097 gives nullptr and
    // the message is refused.
    const BYTE* pText = slot.nName <= MAX_NAME_TEXT ? in.ReadSpan(slot.nName) : nullptr;
    // Both forms end with the name, so bytes left over mean that some earlier length was wrong.
    // This check is what makes all the lengths add up to the body size.
    if (!in.Good() || pText == nullptr || in.Remaining() != 0) {
        return FALSE;
    }
    // Built with an explicit length because the text on the wire has no terminating zero.
    slot.sName = CString(reinterpret_cast<const char*>(pText), static_cast<int>(slot.nName));
    return TRUE;
}

// A new creature from the received creature data, with the party record applied (the name as
// the record carries it, the replaced first character beside it); nullptr when the creature
// reader refuses the data. m_bCreatingRemoteObject is the caller's.
CGameSprite* BuildSlotCreature(COmnGame& game, const SReceivedSlot& slot, INT nCharacterSlot)
{
    // The data are tested before a creature is constructed from them, and IsValid afterwards
    // catches what only the full reading can find. Both failures look the same to the caller, and
    // no creature is left behind.
    if (slot.pCreature == nullptr || !CGameSprite::IsCreatureFile(slot.pCreature, slot.record.m_nCreatureSize)) {
        return nullptr;
    }
    CGameSprite* pSprite = new CGameSprite(slot.pCreature, static_cast<LONG>(slot.record.m_nCreatureSize));
    if (!pSprite->IsValid()) {
        delete pSprite;
        return nullptr;
    }
    // UnmarshalSaveCharacter takes a pointer to a record that may be changed, while the received
    // slot is const, so it works on a copy.
    CGameSaveCharacter record = slot.record;
    pSprite->SetResRef(CResRef(record.m_creatureResRef));
    pSprite->m_cFirstResRefChar = record.m_nResRefFirstChar;
    game.UpdateCharacterOnScreens(static_cast<BYTE>(nCharacterSlot), TRUE);
    pSprite->UnmarshalSaveCharacter(&record, FALSE, FALSE);
    return pSprite;
}

// The received name text under the strref: an older override text of it goes first.
void StoreName(STRREF strName, const CString& sText)
{
    CTlkTableOverride* pOverride = Override();
    if (pOverride == nullptr) {
        return;
    }
    // The old text is removed first so that the strref ends up with the received one.
    pOverride->Remove(strName);
    STR_RES str;
    str.szText = sText;
    pOverride->Add(strName, str);
}

} // namespace

// ---- 'P','U' and 'P','u': a slot's full state --------------------------------------------------

BOOL CTavrelMessage::CheckSlotSender(INT nPlayerSlot, INT nCharacterSlot)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // On the host this is FALSE for everybody, so the host accepts a slot only from the player who
    // controls it. A client accepts it from the host as well as from the controller.
    const BOOL bFromHost = !net.GetSessionHosting() && IsFromHost(nPlayerSlot);
    // The id test keeps out a slot number whose player has left while the settings may still list
    // it as the controller. The test for a negative slot keeps a missing player from matching a
    // character that nobody controls.
    const BOOL bFromController = nPlayerSlot >= 0 && net.GetPlayerID(nPlayerSlot) != 0
        && pGame->GetMultiplayerSettings().GetCharacterControlledByPlayer(nCharacterSlot) == nPlayerSlot;
    if (!bFromHost && !bFromController) {
        LogLine("character slot %d from slot %d dropped: neither the host nor its controller", nCharacterSlot,
            nPlayerSlot);
        return FALSE;
    }
    return TRUE;
}

BOOL CTavrelMessage::WaitForSlotUpdate(SHORT nCharacterSlot, INT nPlayerSlot, BOOL bMayKick)
{
    CNetworkPort& net = Network();
    CString sName;
    net.GetPlayerName(nPlayerSlot, sName);
    // The demand goes out once before the loop. The result is not looked at, since a demand that
    // failed to go out is repeated after the time-out like one that was lost.
    UpdateDemandCharacterSlot(nCharacterSlot, static_cast<SHORT>(nPlayerSlot));
    DWORD nLastRequest = GetTickCount();
    INT nRetries = 0;
    // The loop ends when the reply has arrived, when the session closes, when the player's id is
    // gone, or when the host removes the player. The reply is looked for first in each round, so
    // one that is already waiting costs no sleep.
    for (;;) {
        if (net.PeekSpecificMessage(sName, MSG_TYPE_CHARACTER_SLOT, MSG_SUBTYPE_CHARACTER_SLOT_UPDATE)) {
            break;
        }
        if (!net.GetSessionOpen() || net.GetPlayerID(nPlayerSlot) == 0) {
            break;
        }
        HandleBlockingMessages();
        net.RequestFrame();
        SleepEx(DEMAND_SLEEP_MS, FALSE);
        // The unsigned difference stays right when the tick count wraps: with a last request at
        // 0xFFFFF000 and now at 0x00001000 it is 0x2000, that is 8192 ms, and the demand is due
        // again.
        if (GetTickCount() - nLastRequest < DEMAND_RETRY_MS) {
            continue;
        }
        nRetries++;
        // Counting the time-outs, the first three each send the demand again and the fourth, after
        // about 4 x 8 = 32 seconds of silence, removes the player. This needs the host; a client
        // goes on asking.
        if (bMayKick && nRetries >= DEMAND_KICK_RETRIES && net.GetSessionHosting()) {
            // The silent player is removed; the wait ends with it, whether or not the network
            // has let go of its slot yet.
            net.KickPlayer(net.GetPlayerID(nPlayerSlot), TRUE);
            return FALSE;
        }
        UpdateDemandCharacterSlot(nCharacterSlot, static_cast<SHORT>(nPlayerSlot));
        nLastRequest = GetTickCount();
    }
    // The loop may have ended because the session or the player went away, and FALSE tells
    // DemandCharacterSlot that it may try the host instead.
    if (!net.GetSessionOpen() || net.GetPlayerID(nPlayerSlot) == 0) {
        return FALSE;
    }
    std::vector<BYTE> message;
    if (net.FetchSpecificMessage(sName, MSG_TYPE_CHARACTER_SLOT, MSG_SUBTYPE_CHARACTER_SLOT_UPDATE, message)) {
        // The reply is handled here, on the spot, so the slot is up to date when the caller goes
        // on. TRUE says that the wait ended with the player still there; whether the handler
        // accepted the body is not passed on.
        OnUpdateCharacterSlotReply(nPlayerSlot, message.data(), static_cast<DWORD>(message.size()));
    }
    return TRUE;
}

void CTavrelMessage::DemandCharacterSlot(BOOL bAll, SHORT nSlot, BOOL bShowProgress)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || pGame == nullptr) {
        return;
    }
    // The object is created before the loop, but the caption waits until a slot really has to be
    // fetched.
    CSlotProgress progress(bShowProgress, STRREF_DEMANDING);
    const INT nLocalSlot = net.FindPlayerLocationByID(net.GetLocalPlayerID(), FALSE);
    // With bAll this runs over slots 0 to 5, otherwise over nSlot alone. An nSlot outside the
    // range makes no access at all and only moves the progress.
    for (INT s = bAll ? 0 : nSlot; s < (bAll ? CMultiplayerSettings::MAX_CHARACTERS : nSlot + 1); s++) {
        CGameSprite* pSprite = IsCharacterSlot(s) ? AccessSlotCreature(pGame->GetCharacterSlot(s), TRUE) : nullptr;
        if (pSprite != nullptr) {
            // The access only proved that a creature is there. It has to be released before the
            // wait, because handling the reply takes exclusive access to the same id and replaces
            // the creature.
            MessageFamilyWire::ReleaseDeny(pGame->GetCharacterSlot(s));
            const INT c = pGame->GetMultiplayerSettings().GetCharacterControlledByPlayer(s);
            // A character controlled on this machine is already current here, and one without a
            // valid controller has nobody to ask.
            if (c >= 0 && c < MAX_PLAYERS && c != nLocalSlot) {
                progress.Acting();
                const BOOL bFetched = WaitForSlotUpdate(static_cast<SHORT>(s), c, TRUE);
                const INT nHostSlot = net.GetHostPlayerSlot();
                // The second source applies to a client whose controller has vanished: the host
                // keeps a copy too. It is skipped when the host was the one asked, and the host
                // itself has no further source. FALSE for bMayKick fits, as a client removes
                // nobody.
                if (!bFetched && net.GetSessionOpen() && !net.GetSessionHosting() && nHostSlot != c
                    && nHostSlot >= 0) {
                    WaitForSlotUpdate(static_cast<SHORT>(s), nHostSlot, FALSE);
                }
            }
        }
        progress.Step();
    }
    progress.End();
}

BOOL CTavrelMessage::UpdateDemandCharacterSlot(SHORT nSlot, SHORT nPlayerSlot)
{
    CNetworkPort& net = Network();
    // The slot number is checked on this side too, so a demand that the receiver would refuse is
    // not sent.
    if (!net.GetSessionOpen() || !IsCharacterSlot(nSlot) || nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS
        || net.GetPlayerID(nPlayerSlot) == 0) {
        return FALSE;
    }
    CString sName;
    net.GetPlayerName(nPlayerSlot, sName);
    CWriteStream out;
    out.WriteUint16LE(static_cast<WORD>(nSlot));
    // A failed send is logged but the method still returns TRUE; WaitForSlotUpdate relies on its
    // repeat rather than on this result.
    if (!net.SendSpecificMessage(sName, SEND_GAME_MESSAGE, MSG_TYPE_CHARACTER_SLOT,
            MSG_SUBTYPE_CHARACTER_SLOT_UPDATE_DEMAND, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: the update demand of character slot %d was not sent", nSlot);
    }
    // A trace of the exchange, in the game's log (the error log is for faults).
    LogLineWhenOn(&g_logFile, "CTavrelMessage: CTavrelMessage::UpdateDemandCharacterSlot sent to " + sName + "\n");
    return TRUE;
}

BOOL CTavrelMessage::OnUpdateDemandCharacterSlot(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        LogLine("CTavrelMessage::OnUpdateDemandCharacterSlot failed, session not open");
        return FALSE;
    }
    // The size must match exactly: 3 header bytes and a WORD make 5. That also guarantees that
    // bytes 3 and 4 may be read below.
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 2 || pGame == nullptr) {
        LogLine("cnt == dwSize: a character slot update demand of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // Low byte first, as WriteUint16LE wrote it: the bytes 03 00 give slot 3.
    const WORD nCharacterSlot = static_cast<WORD>(pMessage[3] | (pMessage[4] << 8));
    CString sName;
    net.GetPlayerName(nPlayerSlot, sName);
    // Without a name there is nobody to address the reply to. An empty name must not reach
    // UpdateDemandCharacterSlotReply, where it means every player.
    if (!IsCharacterSlot(nCharacterSlot) || sName.IsEmpty()) {
        LogLine("an update demand of character slot %u from slot %d dropped", static_cast<unsigned>(nCharacterSlot),
            nPlayerSlot);
        return FALSE;
    }
    // The inventory and the store hold items of the character: the world screen takes over first.
    if (g_pTessel != nullptr && g_pTavrelTessel != nullptr
        && (g_pTessel->m_pActiveEngine == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineInventory)
            || g_pTessel->m_pActiveEngine == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineStore))) {
        g_pTessel->SelectEngine(g_pTavrelTessel->m_pEngineWorld);
    }
    // An empty slot is still answered, with valid 0, so the player who asked does not keep
    // waiting.
    const BOOL bValid = pGame->GetCharacterSlot(nCharacterSlot) != -1;
    UpdateDemandCharacterSlotReply(sName, static_cast<SHORT>(nCharacterSlot), bValid);
    // A trace of the exchange, in the game's log (the error log is for faults).
    LogLineWhenOn(
        &g_logFile, CString("CTavrelMessage: CTavrelMessage::OnUpdateDemandCharacterSlot succeeded.\n"));
    return TRUE;
}

BOOL CTavrelMessage::UpdateDemandCharacterSlotReply(const CString& sPlayerName, SHORT nSlot, BOOL bValid)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        LogLine("CTavrelMessage::UpdateDemandCharacterSlotReply failed, session not open");
        return FALSE;
    }
    if (pGame == nullptr || !IsCharacterSlot(nSlot)) {
        return FALSE;
    }
    // Also used without a demand: UpdateCharacterSlots calls it with an empty player name to push
    // a slot to everybody.
    const LONG id = bValid ? pGame->GetCharacterSlot(nSlot) : -1;
    CGameSprite* pSprite = bValid ? AccessSlotCreature(id, FALSE) : nullptr;
    CWriteStream out;
    out.WriteUint16LE(static_cast<WORD>(nSlot));
    // Valid 0 is sent both for an empty slot and when shared access failed. The receiver of this
    // form changes nothing on valid 0, so its own copy stays as it is.
    if (pSprite == nullptr) {
        out.WriteUint8(0);
    } else {
        BYTE* pStats = nullptr;
        DWORD nStats = 0;
        pSprite->m_derivedStats.Marshal(&pStats, &nStats);
        // Takes over the block that Marshal allocated and frees it at the end of this branch,
        // after WriteBytes has used it.
        std::unique_ptr<BYTE[]> stats(pStats);
        // The id comes from the live animation object when there is one, because that is what the
        // creature shows at the moment; the receiver builds its animation from this id.
        const WORD nAnimation = pSprite->GetAnimation() != nullptr ? pSprite->GetAnimation()->m_animationID
                                                                   : static_cast<WORD>(pSprite->GetAnimationId());
        const std::vector<SHORT> aIcons = pSprite->m_lstPortraitIcons;
        SSlotCharacter character;
        character.Gather(*pSprite);
        // Statistics, animation id, icons and character data are all copies by now, so the
        // creature is released before the message is built and sent.
        MessageFamilyWire::ReleaseShare(id);

        out.WriteUint8(1);
        out.WriteBytes(pStats, nStats);
        character.WriteVariables(out);
        out.WriteUint16LE(nAnimation);
        out.WriteUint16LE(static_cast<WORD>(aIcons.size()));
        for (SHORT nIcon : aIcons) {
            // Icons are widened with their sign: -1 goes out as 0xFFFFFFFF, and the receiver's
            // cast to SHORT makes it -1 again.
            out.WriteUint32LE(static_cast<DWORD>(static_cast<LONG>(nIcon)));
        }
        // The argument is worked out before the record is written. Without variables and icons the
        // size is 2 + 1 + 688 + 2 + 2 + 2 = 697, so the creature data start at 697 + 352 = 1049,
        // the same value that ReadRecord computes from its own position.
        character.WriteRecord(out, out.Size() + CGameSaveCharacter::RECORD_SIZE);
        character.WriteName(out);
    }
    // An empty name turns the message into one for all players; with a name it goes to that player
    // alone.
    const DWORD dwFlags = sPlayerName.IsEmpty() ? SEND_GAME_MESSAGE | SEND_ALL_PLAYERS : SEND_GAME_MESSAGE;
    if (!net.SendSpecificMessage(sPlayerName, dwFlags, MSG_TYPE_CHARACTER_SLOT, MSG_SUBTYPE_CHARACTER_SLOT_UPDATE,
            out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: the update of character slot %d was not sent", nSlot);
    }
    LogLineWhenOn(&g_logFile, "CTavrelMessage: CTavrelMessage::UpdateDemandCharacterSlotReply sent to " + sPlayerName + "\n");
    return TRUE;
}

BOOL CTavrelMessage::OnUpdateCharacterSlotReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH || pGame == nullptr) {
        LogLine("pMessage != NULL: a character slot update of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // The reader starts behind the header, so its positions are body offsets, which is what the
    // record's creature data offset is measured in.
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const WORD nCharacterSlot = in.ReadUint16LE();
    const BYTE nValid = in.ReadUint8();
    if (!in.Good() || !IsCharacterSlot(nCharacterSlot) || nValid > 1) {
        LogLine("a character slot update of %lu bytes from slot %d dropped: bad slot or valid byte",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // The sender is checked as soon as the slot is known, before the rest of the body is looked
    // at.
    if (!CheckSlotSender(nPlayerSlot, nCharacterSlot)) {
        return FALSE;
    }
    // An empty slot is a proper answer but empties nothing here; that is done by the 'P','d' form.
    if (nValid == 0) {
        if (in.Remaining() != 0) {
            LogLine("cnt == dwSize: an empty character slot update %u from slot %d with more bytes dropped",
                static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
            return FALSE;
        }
        return TRUE;
    }

    // The whole body is checked before anything changes.
    SReceivedSlot slot;
    // Points into the received message and is used again after the replacement, so the message has
    // to stay alive for the whole call.
    const BYTE* pStats = in.ReadSpan(CDerivedStats::SIZE);
    BOOL bGood = pStats != nullptr && ReadVariables(in, slot);
    const WORD nAnimation = in.ReadUint16LE();
    const WORD nIcons = in.ReadUint16LE();
    std::vector<SHORT> aIcons;
    // The loop also stops when the reader has failed, so a count of 65535 in a short body does not
    // fill the list with that many icons.
    for (WORD n = 0; bGood && n < nIcons && in.Good(); n++) {
        aIcons.push_back(static_cast<SHORT>(in.ReadUint32LE()));
    }
    // The parts must be read in the order they were written, and the chain stops at the first that
    // fails.
    bGood = bGood && in.Good() && ReadRecord(in, slot, nCharacterSlot, nPlayerSlot) && ReadName(in, slot);
    if (!bGood) {
        LogLine("cnt == dwSize: character slot update %u of %lu bytes from slot %d dropped: its lengths do not add up",
            static_cast<unsigned>(nCharacterSlot), static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const LONG idOld = pGame->GetCharacterSlot(nCharacterSlot);
    if (idOld == -1) {
        // Nothing to replace in place: the slot is filled by its 'P','d'.
        LogLine("character slot update %u from slot %d dropped: the slot is empty here",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }

    // 2. The old creature's place.
    struct SOld {
        BOOL bPresent = FALSE;
        BOOL bSelected = FALSE;
        LONG remotePlayerId = 0;
        LONG remoteObjectId = 0;
        CResRef resRef;
        CGameArea* pArea = nullptr;
        CPoint pos;
        LONG posZ = 0;
        BYTE listType = 0;
        SHORT nSequence = 0;
        SHORT nDirection = 0;
        SHORT nHitPoints = 0;
        CResRef script;
        BOOL bScript = FALSE;
    } old;
    if (CGameSprite* pOld = AccessSlotCreature(idOld, TRUE)) {
        // A creature that is in no area passes this test, as there is no area to take it out of.
        if (pOld->GetArea() != nullptr && !pOld->m_bGlobal) {
            // Only a party member kept by the game can leave its area for a replacement.
            MessageFamilyWire::ReleaseDeny(idOld);
            LogLine("character slot update %u from slot %d dropped: the slot's creature is not global",
                static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
            return FALSE;
        }
        old.bPresent = TRUE;
        old.bSelected = pOld->m_bSelected.load();
        // The selection is dropped on the old creature and given to the new one at the end, once
        // that one is reachable under the same id.
        if (old.bSelected) {
            pOld->Unselect();
        }
        old.remotePlayerId = pOld->m_remotePlayerId;
        old.remoteObjectId = pOld->m_remoteObjectId;
        old.resRef = pOld->m_resRef;
        old.pArea = pOld->GetArea();
        old.pos = pOld->m_pos;
        old.posZ = pOld->m_posZ;
        old.listType = pOld->GetVertListType();
        old.nSequence = pOld->m_nSequence;
        old.nDirection = pOld->m_nDirection;
        old.nHitPoints = pOld->m_baseStats.m_hitPoints;
        if (CAIScript* pScript = pOld->GetScript(SCRIPT_LEVEL_4)) {
            old.script = pScript->GetResRef();
            old.bScript = TRUE;
        }
        if (old.pArea != nullptr) {
            pOld->RemoveReplacementFromArea();
        }
        // From here on only the copies in old are used, not pOld.
        MessageFamilyWire::ReleaseDeny(idOld);
    }

    // 3 to 5. The new creature takes the old one's id.
    m_bCreatingRemoteObject = TRUE;
    CGameSprite* pNew = BuildSlotCreature(*pGame, slot, nCharacterSlot);
    if (pNew == nullptr) {
        m_bCreatingRemoteObject = FALSE;
        LogLine("FALSE: character slot update %u from slot %d dropped: creature data refused",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }
    // BuildSlotCreature has just set the name from the received record. The name this machine
    // already used for the creature takes precedence.
    if (old.bPresent) {
        pNew->SetResRef(old.resRef);
    }
    // The new creature was entered under an id of its own. That entry is removed first, so that
    // the creature can go into the array under idOld and is not listed twice.
    pGame->m_cObjectArray.Delete(pNew->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
    m_bCreatingRemoteObject = FALSE;
    // Because the id stays the same, the game's slot table needs no change, and whatever holds
    // this id finds the new creature under it.
    if (pGame->m_cObjectArray.Replace(idOld, CGameObjectArray::THREAD_ASYNCH, pNew, INFINITE)
        != CGameObjectArray::SUCCESS) {
        LogLine("rc == CGameObjectArray::SUCCESS: character slot update %u: the old creature could not be replaced",
            static_cast<unsigned>(nCharacterSlot));
        delete pNew;
        return FALSE;
    }
    // 6.
    CGameSprite* pSprite = AccessSlotCreature(idOld, TRUE);
    if (pSprite == nullptr) {
        LogLine("rc == CGameObjectArray::SUCCESS: character slot update %u: no access to the new creature",
            static_cast<unsigned>(nCharacterSlot));
        return TRUE;
    }
    // 7.
    pSprite->m_derivedStats.Unmarshal(pStats, CDerivedStats::SIZE);
    if (pSprite->m_pLocalVariables != nullptr) {
        for (CVariable& var : slot.aVariables) {
            pSprite->m_pLocalVariables->AddKey(var);
        }
    }
    // 8. The animation rebuilt around the equipment.
    pSprite->UnequipAll(TRUE);
    // Asked once, before the animation changes, and used on both sides: the creature is taken off
    // the search map with the old animation and put back with the new one. Asking again afterwards
    // could give another answer and leave the two calls unpaired.
    const BOOL bSearchMap = pSprite->GetArea() != nullptr && pSprite->GetAnimation() != nullptr
        && pSprite->GetAnimation()->GetListType() != SEARCH_MODE_NONE;
    if (bSearchMap) {
        pSprite->RemoveFromSearchMap();
    }
    // When no animation can be made for the id, the creature keeps the one it was built with.
    if (CAnimationBase* pAnimation = CAnimationBase::Create(
            nAnimation, pSprite->m_baseStats.m_colors, static_cast<WORD>(pSprite->m_nDirection))) {
        pSprite->m_animation.SetAnimation(pAnimation);
    }
    if (bSearchMap) {
        pSprite->AddToSearchMap();
    }
    pSprite->EquipAll(TRUE);
    if (pSprite->GetArea() != nullptr) {
        pSprite->JumpToPoint(pSprite->m_pos.x, pSprite->m_pos.y, TRUE, FALSE, FALSE);
    }
    // 9.
    pSprite->m_typeAI.m_instanceId = idOld;
    pSprite->m_typeAIOriginal.m_instanceId = idOld;
    pSprite->m_typeAIPersistent.m_instanceId = idOld;
    pSprite->m_id = idOld;
    // 10.
    BOOL bAddedArea = FALSE;
    if (old.bPresent) {
        // Who owns the character and under which id the owner knows it are facts of the session,
        // so they come from the old creature and not from the received data.
        pSprite->m_remoteObjectId = old.remoteObjectId;
        pSprite->m_remotePlayerId = old.remotePlayerId;
        if (old.pArea != nullptr) {
            m_bCreatingRemoteObject = TRUE;
            pSprite->AddToArea(old.pArea, old.pos, old.posZ, old.listType);
            // Success is read from the result: only a creature that now reports the old area gets
            // its sequence, direction and position back.
            bAddedArea = pSprite->GetArea() == old.pArea;
            if (old.bScript) {
                // The script is loaded again by name for the new creature; the old script object
                // is not shared.
                CAIScript* pScript = new CAIScript();
                pScript->Read(old.script, FALSE);
                pSprite->SetScript(SCRIPT_LEVEL_4, pScript);
            }
            m_bCreatingRemoteObject = FALSE;
        }
        if (bAddedArea) {
            if (old.nSequence != SEQUENCE_WALK) {
                // CheckWeaponAbility gets the address of the sequence and may change it, so the
                // value to set is read back from nKind.
                BYTE nKind = static_cast<BYTE>(old.nSequence);
                pSprite->CheckWeaponAbility(&nKind);
                pSprite->SetSequence(static_cast<SHORT>(nKind));
            }
            pSprite->SetDirection(old.nDirection);
            // The position is compared by search-map cell, not by point: a shift inside one cell
            // is left alone. Only a creature that landed in another cell is moved back, and only
            // when the old one still had hit points.
            const CPoint cellNew(pSprite->m_pos.x / CSearchBitmap::GRID_SQUARE_SIZEX,
                pSprite->m_pos.y / CSearchBitmap::GRID_SQUARE_SIZEY);
            const CPoint cellOld(
                old.pos.x / CSearchBitmap::GRID_SQUARE_SIZEX, old.pos.y / CSearchBitmap::GRID_SQUARE_SIZEY);
            if (cellNew != cellOld && old.nHitPoints > 0) {
                pSprite->JumpToPoint(old.pos.x, old.pos.y, FALSE, FALSE, FALSE);
            }
        }
        if (old.bSelected) {
            pSprite->Select();
        }
    }
    // 11, 12.
    pSprite->m_lstPortraitIcons = aIcons;
    // Length 0 means that the sender had no override text, so the name here is left alone. The
    // text goes under the strref the creature already has, unlike in OnCharacterSlotData, which
    // assigns one for the slot.
    if (slot.nName > 0) {
        StoreName(pSprite->m_baseStats.m_name, slot.sName);
    }
    MessageFamilyWire::ReleaseDeny(idOld);
    // 14, 15.
    if (g_pTessel != nullptr) {
        // The active engine may be of another class; the cast then gives nullptr and no selection
        // is made.
        if (CTavrelEngine* pEngine = dynamic_cast<CTavrelEngine*>(g_pTessel->m_pActiveEngine)) {
            pEngine->SelectCharacterById(idOld);
        }
    }
    if (old.pArea != nullptr && !bAddedArea) {
        LogLine("bAddedArea == TRUE: character slot update %u: the creature is not back in its area",
            static_cast<unsigned>(nCharacterSlot));
    }
    return TRUE;
}

void CTavrelMessage::UpdateCharacterSlots(BOOL bAll, SHORT nSlot, BOOL bShowProgress)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || pGame == nullptr) {
        return;
    }
    CSlotProgress progress(bShowProgress, STRREF_UPDATING);
    // The same range rule as in DemandCharacterSlot, but in the other direction: state is pushed
    // out and no reply is awaited.
    for (INT s = bAll ? 0 : nSlot; s < (bAll ? CMultiplayerSettings::MAX_CHARACTERS : nSlot + 1); s++) {
        const LONG id = IsCharacterSlot(s) ? pGame->GetCharacterSlot(s) : -1;
        if (CGameSprite* pSprite = AccessSlotCreature(id, TRUE)) {
            const BOOL bOwned = pSprite->m_remotePlayerId == static_cast<LONG>(net.GetLocalPlayerID());
            pSprite->m_bRefreshStats = TRUE;
            pSprite->m_bSpriteUpdatePending = TRUE;
            // Released before the send, because UpdateDemandCharacterSlotReply takes its own
            // shared access to the same creature.
            MessageFamilyWire::ReleaseDeny(id);
            // Only a machine whose copy counts may push it: the owner of the character, or the
            // host for every slot. CheckSlotSender on the receiving side applies the matching
            // rule.
            if (bOwned || net.GetSessionHosting()) {
                progress.Acting();
                UpdateDemandCharacterSlotReply(CString(), static_cast<SHORT>(s), TRUE);
            }
        }
        progress.Step();
    }
    progress.End();
}

// ---- 'P','D' and 'P','d': the saved-character form of a slot -----------------------------------

void CTavrelMessage::BroadcastCharacterSlotData(BOOL bAll, SHORT nSlot, BOOL bShowProgress)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || pGame == nullptr) {
        return;
    }
    CSlotProgress progress(bShowProgress, STRREF_UPDATING);
    for (INT s = bAll ? 0 : nSlot; s < (bAll ? CMultiplayerSettings::MAX_CHARACTERS : nSlot + 1); s++) {
        const LONG id = IsCharacterSlot(s) ? pGame->GetCharacterSlot(s) : -1;
        if (CGameSprite* pSprite = AccessSlotCreature(id, TRUE)) {
            const BOOL bOwned = pSprite->m_remotePlayerId == static_cast<LONG>(net.GetLocalPlayerID());
            // The access served only to read the owner. SendCharacterSlotData takes its own shared
            // access, once for each player.
            MessageFamilyWire::ReleaseDeny(id);
            if (bOwned || net.GetSessionHosting()) {
                progress.Acting();
                // This form is sent to one named player at a time, so free slots, this machine and
                // players without a name are left out. The creature is gathered anew for each of
                // them.
                for (INT nPlayer = 0; nPlayer < MAX_PLAYERS; nPlayer++) {
                    const DWORD idPlayer = net.GetPlayerID(nPlayer);
                    CString sName;
                    net.GetPlayerName(nPlayer, sName);
                    if (idPlayer != 0 && idPlayer != net.GetLocalPlayerID() && !sName.IsEmpty()) {
                        SendCharacterSlotData(sName, static_cast<SHORT>(s), TRUE);
                    }
                }
            }
        }
        progress.Step();
    }
    progress.End();
}

BOOL CTavrelMessage::DemandCharacterSlotData(SHORT nSlot, BOOL bFromHost, SHORT nPlayerSlot)
{
    CNetworkPort& net = Network();
    // The host cannot ask itself, so bFromHost is refused there.
    if (!net.GetSessionOpen() || (bFromHost && net.GetSessionHosting()) || !IsCharacterSlot(nSlot)) {
        return FALSE;
    }
    // A missing host or a bad player slot leaves the name empty, which is refused just below.
    const INT nTo = bFromHost ? net.GetHostPlayerSlot() : nPlayerSlot;
    CString sName;
    if (nTo >= 0 && nTo < MAX_PLAYERS) {
        net.GetPlayerName(nTo, sName);
    }
    if (sName.IsEmpty()) {
        return FALSE;
    }
    CWriteStream out;
    out.WriteUint16LE(static_cast<WORD>(nSlot));
    if (!net.SendSpecificMessage(sName, SEND_GAME_MESSAGE, MSG_TYPE_CHARACTER_SLOT,
            MSG_SUBTYPE_CHARACTER_SLOT_DEMAND, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: the demand of character slot %d was not sent", nSlot);
    }
    // A demand to a chosen player does not wait. Only the demand to the host blocks until the
    // 'P','d' is there.
    if (!bFromHost) {
        return TRUE;
    }
    if (!BlockingWait(sName, MSG_TYPE_CHARACTER_SLOT, MSG_SUBTYPE_CHARACTER_SLOT_DATA)) {
        return FALSE;
    }
    std::vector<BYTE> message;
    if (net.FetchSpecificMessage(sName, MSG_TYPE_CHARACTER_SLOT, MSG_SUBTYPE_CHARACTER_SLOT_DATA, message)) {
        // As in WaitForSlotUpdate the answer is handled at once, and TRUE does not say whether its
        // body was accepted.
        OnCharacterSlotData(nTo, message.data(), static_cast<DWORD>(message.size()));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnDemandCharacterSlotData(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 2 || pGame == nullptr) {
        LogLine("cnt == dwSize: a character slot demand of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const WORD nCharacterSlot = static_cast<WORD>(pMessage[3] | (pMessage[4] << 8));
    CString sName;
    net.GetPlayerName(nPlayerSlot, sName);
    if (!IsCharacterSlot(nCharacterSlot) || sName.IsEmpty()) {
        LogLine("a demand of character slot %u from slot %d dropped", static_cast<unsigned>(nCharacterSlot),
            nPlayerSlot);
        return FALSE;
    }
    // Unlike the answer to 'P','U', this one leaves the screen that is open unchanged.
    const BOOL bValid = pGame->GetCharacterSlot(nCharacterSlot) != -1;
    SendCharacterSlotData(sName, static_cast<SHORT>(nCharacterSlot), bValid);
    return TRUE;
}

BOOL CTavrelMessage::SendCharacterSlotData(const CString& sPlayerName, SHORT nCharacterSlot, BOOL bValid)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || pGame == nullptr || !IsCharacterSlot(nCharacterSlot)) {
        return FALSE;
    }
    CWriteStream out;
    out.WriteUint16LE(static_cast<WORD>(nCharacterSlot));
    const LONG id = bValid ? pGame->GetCharacterSlot(nCharacterSlot) : -1;
    CGameSprite* pSprite = bValid ? AccessSlotCreature(id, FALSE) : nullptr;
    if (pSprite == nullptr) {
        out.WriteUint8(0);
    } else {
        SSlotCharacter character;
        character.Gather(*pSprite);
        // Everything to be sent has been copied, so the creature is free again while the message
        // is written and sent.
        MessageFamilyWire::ReleaseShare(id);
        out.WriteUint8(1);
        // The record directly follows the slot and the valid byte in this form, so the offset is
        // the constant 2 + 1 + 352 = 355. Moving a field in front of the record would need a new
        // constant.
        character.WriteRecord(out, SLOT_DATA_CREATURE_OFFSET);
        character.WriteVariables(out);
        character.WriteName(out);
    }
    if (!net.SendSpecificMessage(sPlayerName, SEND_GAME_MESSAGE, MSG_TYPE_CHARACTER_SLOT,
            MSG_SUBTYPE_CHARACTER_SLOT_DATA, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: character slot %d was not sent", nCharacterSlot);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnCharacterSlotData(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH) {
        LogLine("pMessage != NULL: a character slot of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const WORD nCharacterSlot = in.ReadUint16LE();
    const BYTE nValid = in.ReadUint8();
    if (!in.Good() || !IsCharacterSlot(nCharacterSlot) || nValid > 1 || pGame == nullptr) {
        LogLine("a character slot of %lu bytes from slot %d dropped: bad slot or valid byte, or no game",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // On the host only the controller passes, so a player can neither fill nor empty the slot of
    // somebody else.
    if (!CheckSlotSender(nPlayerSlot, nCharacterSlot)) {
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    const BOOL bHosting = net.GetSessionHosting();

    if (nValid == 0) {
        if (in.Remaining() != 0) {
            LogLine("cnt == dwSize: an empty character slot %u from slot %d with %lu bytes more dropped",
                static_cast<unsigned>(nCharacterSlot), nPlayerSlot, static_cast<unsigned long>(in.Remaining()));
            return FALSE;
        }
        // An empty slot that is already empty here is not cleared again, but the status steps
        // below still run.
        if (pGame->GetCharacterSlot(nCharacterSlot) != -1) {
            pGame->ClearCharacterSlot(nCharacterSlot);
        }
        // The host announces the removal through the settings. A client whose settings still call
        // the slot filled has been told two different things and asks the host for the character.
        if (bHosting) {
            settings.SignalCharacterStatus(
                nCharacterSlot, CMultiplayerSettings::CHARSTATUS_SIGNAL_CHARACTER_REMOVED, TRUE, TRUE);
        } else if (settings.GetCharacterStatus(nCharacterSlot) == CMultiplayerSettings::CHARSTATUS_FILLED) {
            // FALSE for bFromHost keeps this from waiting: the host is named by its player slot
            // instead, and the handler returns without blocking inside itself.
            DemandCharacterSlotData(
                static_cast<SHORT>(nCharacterSlot), FALSE, static_cast<SHORT>(net.GetHostPlayerSlot()));
        }
        return TRUE;
    }

    // The whole body is checked before anything changes.
    SReceivedSlot slot;
    // ReadRecord writes its own log line, so its failure needs none here. The order of parts
    // differs from 'P','u', where the variables come before the record.
    if (!ReadRecord(in, slot, nCharacterSlot, nPlayerSlot)) {
        return FALSE;
    }
    if (!ReadVariables(in, slot) || !ReadName(in, slot)) {
        LogLine("cnt == dwSize: character slot %u of %lu bytes from slot %d dropped: its lengths do not add up",
            static_cast<unsigned>(nCharacterSlot), static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // The new creature is built before the old one is cleared, so refused data leave the slot's
    // present character where it was.
    m_bCreatingRemoteObject = TRUE;
    CGameSprite* pSprite = BuildSlotCreature(*pGame, slot, nCharacterSlot);
    m_bCreatingRemoteObject = FALSE;
    if (pSprite == nullptr) {
        LogLine("FALSE: character slot %u from slot %d dropped: creature data refused",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }
    if (pGame->GetCharacterSlot(nCharacterSlot) != -1) {
        pGame->ClearCharacterSlot(nCharacterSlot);
    }
    // Here the slot takes the new creature's own id. The 'P','u' form keeps the old id instead,
    // because there a creature is already in place.
    pGame->SetCharacterSlot(nCharacterSlot, pSprite->m_id);
    // Only the host signals the new status; a client just fills its slot.
    if (bHosting) {
        settings.SignalCharacterStatus(
            nCharacterSlot, CMultiplayerSettings::CHARSTATUS_SIGNAL_CHARACTER_ADDED, TRUE, TRUE);
    }
    if (pSprite->m_pLocalVariables != nullptr) {
        for (CVariable& var : slot.aVariables) {
            pSprite->m_pLocalVariables->AddKey(var);
        }
    }
    if (slot.nName != 0) {
        // Each slot has a strref of its own, so two received names cannot overwrite each other:
        // slot 3 stores its text under 62016 + 3 = 62019. The creature is pointed at it before the
        // text is stored.
        const STRREF strName = SLOT_NAME_STRREF + nCharacterSlot;
        pSprite->m_baseStats.m_name = strName;
        StoreName(strName, slot.sName);
    }
    return TRUE;
}
