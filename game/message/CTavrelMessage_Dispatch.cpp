// CTavrelMessage: the fetch of one kind from the lowest player slot, the requests served during a
// blocking wait, the wait itself and the table of type and subtype letters (see the header).
#include "CTavrelMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "win32/Kernel.h"

namespace {

using Handler = BOOL (CTavrelMessage::*)(INT, const BYTE*, DWORD);

// One kind of session message: its letters, the name of its handler and the handler.
struct SKind {
    // The letters are case-sensitive: 'M' and 'm' are different types, and each has its own run of
    // entries in the table.
    BYTE nType;
    // Case counts here too: 'D','R' runs OnRequestDialog, while 'D','r' runs OnRequestDialogReply.
    BYTE nSubtype;
    // Plain text that need not equal the method's name: the entry 'R','R' reads
    // "OnDemandResourceReply" but calls OnDemandResourceReplyMessage.
    const char* szHandler;
    // Every handler shares one signature: player slot, the whole message with its header, and the
    // size in bytes. DispatchMessage calls it on its own object.
    Handler pHandler;
};

// Sorted by type, then subtype.
constexpr SKind KINDS[] = {
    { 'A', '1', "OnAreaNoteStrRefToServer", &CTavrelMessage::OnAreaNoteStrRefToServer },
    { 'A', '2', "OnAreaNoteStrRefAnnouncement", &CTavrelMessage::OnAreaNoteStrRefAnnouncement },
    { 'A', 'a', "OnAreaNoteAnnouncement", &CTavrelMessage::OnAreaNoteAnnouncement },
    { 'A', 'n', "OnAreaNoteToServer", &CTavrelMessage::OnAreaNoteToServer },
    { 'B', 'S', "OnProgressBarStatus", &CTavrelMessage::OnProgressBarStatus },
    { 'D', 'C', "OnDialogEnd", &CTavrelMessage::OnDialogEnd },
    { 'D', 'K', "OnKickDialogOwner", &CTavrelMessage::OnKickDialogOwner },
    { 'D', 'R', "OnRequestDialog", &CTavrelMessage::OnRequestDialog },
    { 'D', 'r', "OnRequestDialogReply", &CTavrelMessage::OnRequestDialogReply },
    { 'I', 'R', "OnDemandItemSwap", &CTavrelMessage::OnDemandItemSwap },
    { 'J', 'a', "OnChapterAnnouncement", &CTavrelMessage::OnChapterAnnouncement },
    { 'J', 'r', "OnRequestChapter", &CTavrelMessage::OnRequestChapter },
    { 'K', 'H', "OnKickedByHost", &CTavrelMessage::OnKickedByHost },
    { 'K', 'R', "OnKickRequest", &CTavrelMessage::OnKickRequest },
    { 'K', 'S', "OnPlayerKicked", &CTavrelMessage::OnPlayerKicked },
    { 'M', '6', "OnSettingsMemoryOptions", &CTavrelMessage::OnSettingsMemoryOptions },
    { 'M', '9', "OnSettingsRestrictStoreOptionSet", &CTavrelMessage::OnSettingsRestrictStoreOptionSet },
    { 'M', 'D', "OnSettingsDemand", &CTavrelMessage::OnSettingsDemand },
    { 'M', 'L', "OnSettingsArbitrationLockRequest", &CTavrelMessage::OnSettingsArbitrationLockRequest },
    { 'M', 'S', "OnSettings", &CTavrelMessage::OnSettings },
    { 'M', 'a', "OnSettingsGameLoaded", &CTavrelMessage::OnSettingsGameLoaded },
    { 'M', 'c', "OnSettingsCharacterControlSet", &CTavrelMessage::OnSettingsCharacterControlSet },
    { 'M', 'i', "OnSettingsImportingOptionSet", &CTavrelMessage::OnSettingsImportingOptionSet },
    { 'M', 'j', "OnSettingsJoinRequestOptionSet", &CTavrelMessage::OnSettingsJoinRequestOptionSet },
    { 'M', 'l', "OnSettingsArbitrationLockStatus", &CTavrelMessage::OnSettingsArbitrationLockStatus },
    { 'M', 'p', "OnSettingsPermissionSet", &CTavrelMessage::OnSettingsPermissionSet },
    { 'M', 'r', "OnSettingsCharacterReadySet", &CTavrelMessage::OnSettingsCharacterReadySet },
    { 'M', 's', "OnSettingsCharacterSlotStatus", &CTavrelMessage::OnSettingsCharacterSlotStatus },
    { 'M', 'y', "OnSettingsPlayerReadySet", &CTavrelMessage::OnSettingsPlayerReadySet },
    { 'N', 'A', "OnMovieAnnouncement", &CTavrelMessage::OnMovieAnnouncement },
    { 'N', 'E', "OnRequestEndGame", &CTavrelMessage::OnRequestEndGame },
    { 'N', 'R', "OnRequestMovie", &CTavrelMessage::OnRequestMovie },
    { 'O', 'A', "OnObjectAdd", &CTavrelMessage::OnObjectAdd },
    { 'O', 'C', "OnObjectControlChanges", &CTavrelMessage::OnObjectControlChanges },
    { 'O', 'D', "OnObjectDeletions", &CTavrelMessage::OnObjectDeletions },
    { 'O', 'P', "OnPurgeObjects", &CTavrelMessage::OnPurgeObjects },
    { 'O', 'c', "OnObjectControlTaken", &CTavrelMessage::OnObjectControlTaken },
    { 'O', 'd', "OnObjectDeleteRequest", &CTavrelMessage::OnObjectDeleteRequest },
    { 'O', 's', "OnObjectControlOffered", &CTavrelMessage::OnObjectControlOffered },
    { 'P', 'D', "OnDemandCharacterSlotData", &CTavrelMessage::OnDemandCharacterSlotData },
    { 'P', 'U', "OnUpdateDemandCharacterSlot", &CTavrelMessage::OnUpdateDemandCharacterSlot },
    { 'P', 'd', "OnCharacterSlotData", &CTavrelMessage::OnCharacterSlotData },
    { 'P', 'u', "OnUpdateCharacterSlotReply", &CTavrelMessage::OnUpdateCharacterSlotReply },
    { 'Q', 'A', "OnPauseStatus", &CTavrelMessage::OnPauseStatus },
    { 'Q', 'R', "OnRequestPause", &CTavrelMessage::OnRequestPause },
    { 'R', 'C', "OnResourceCommit", &CTavrelMessage::OnResourceCommit },
    { 'R', 'D', "OnDemandResourceFromServer", &CTavrelMessage::OnDemandResourceFromServer },
    { 'R', 'R', "OnDemandResourceReply", &CTavrelMessage::OnDemandResourceReplyMessage },
    { 'R', 'S', "OnResourceStaged", &CTavrelMessage::OnResourceStaged },
    { 'S', 'R', "OnRequestSignal", &CTavrelMessage::OnRequestSignal },
    { 'S', 'S', "OnSignal", &CTavrelMessage::OnSignal },
    { 'T', 'c', "OnRequestTimeAdvance", &CTavrelMessage::OnRequestTimeAdvance },
    { 'T', 't', "OnTimeSynchronize", &CTavrelMessage::OnTimeSynchronize },
    { 'V', 's', "OnVersion", &CTavrelMessage::OnVersion },
    { 'W', 'w', "OnWeather", &CTavrelMessage::OnWeather },
    { 'X', 'A', "OnLeaveAreaLuaAnnouncement", &CTavrelMessage::OnLeaveAreaLuaAnnouncement },
    { 'X', 'P', "OnLeaveAreaLuaPanic", &CTavrelMessage::OnLeaveAreaLuaPanic },
    { 'X', 'R', "OnLeaveAreaLuaRequestToServer", &CTavrelMessage::OnLeaveAreaLuaRequestToServer },
    { 'X', 'r', "OnLeaveAreaLuaReply", &CTavrelMessage::OnLeaveAreaLuaReply },
    { 'b', 'C', "OnBiographyAnnouncement", &CTavrelMessage::OnBiographyAnnouncement },
    { 'b', 'N', "OnCharacterName", &CTavrelMessage::OnCharacterName },
    { 'b', 'c', "OnBiographyToServer", &CTavrelMessage::OnBiographyToServer },
    { 'b', 'n', "OnCharacterNameToServer", &CTavrelMessage::OnCharacterNameToServer },
    { 'j', 'A', "OnJournalAddEntryAnnouncement", &CTavrelMessage::OnJournalAddEntryAnnouncement },
    { 'j', 'C', "OnJournalChangeEntryAnnouncement", &CTavrelMessage::OnJournalChangeEntryAnnouncement },
    { 'j', 'D', "OnJournalQuestDoneAnnouncement", &CTavrelMessage::OnJournalQuestDoneAnnouncement },
    { 'j', 'E', "OnJournalAddEntryToServer", &CTavrelMessage::OnJournalAddEntryToServer },
    { 'j', 'R', "OnJournalRemoveEntryAnnouncement", &CTavrelMessage::OnJournalRemoveEntryAnnouncement },
    { 'j', 'U', "OnJournalUserEntryAnnouncement", &CTavrelMessage::OnJournalUserEntryAnnouncement },
    { 'j', 'c', "OnJournalChangeEntryToServer", &CTavrelMessage::OnJournalChangeEntryToServer },
    { 'j', 'd', "OnJournalQuestDoneToServer", &CTavrelMessage::OnJournalQuestDoneToServer },
    { 'j', 'r', "OnJournalRemoveEntryToServer", &CTavrelMessage::OnJournalRemoveEntryToServer },
    { 'j', 'u', "OnJournalUserEntryToServer", &CTavrelMessage::OnJournalUserEntryToServer },
    { 'k', 'd', "OnAreaReleaseDecision", &CTavrelMessage::OnAreaReleaseDecision },
    { 'k', 'r', "OnAreaReleaseAnswer", &CTavrelMessage::OnAreaReleaseAnswer },
    { 'k', 's', "OnAreaReleaseQuery", &CTavrelMessage::OnAreaReleaseQuery },
    { 'm', 'Q', "OnWorldMapTravelRequest", &CTavrelMessage::OnWorldMapTravelRequest },
    { 'm', 'R', "OnWorldMapAreaFlag", &CTavrelMessage::OnWorldMapAreaFlag },
    { 'm', 'a', "OnWorldMapTravel", &CTavrelMessage::OnWorldMapTravel },
    { 'm', 'c', "OnCancelWorldMap", &CTavrelMessage::OnCancelWorldMap },
    { 'm', 'r', "OnRequestWorldMap", &CTavrelMessage::OnRequestWorldMap },
    { 'm', 's', "OnWorldMapStatus", &CTavrelMessage::OnWorldMapStatus },
    { 'p', 'A', "OnPartyOverflowAnnouncement", &CTavrelMessage::OnPartyOverflowAnnouncement },
    { 'p', 'P', "OnPartyOverflowDone", &CTavrelMessage::OnPartyOverflowDone },
    { 'p', 'R', "OnPartyOverflowRequest", &CTavrelMessage::OnPartyOverflowRequest },
    { 'q', 'r', "OnRequestReturnToWorld", &CTavrelMessage::OnRequestReturnToWorld },
    { 'q', 's', "OnReturnToWorld", &CTavrelMessage::OnReturnToWorld },
    { 'r', 'A', "OnRestAnnouncement", &CTavrelMessage::OnRestAnnouncement },
    { 'r', 'R', "OnRequestRest", &CTavrelMessage::OnRequestRest },
    { 's', 'P', "OnSyncRelease", &CTavrelMessage::OnSyncRelease },
    { 's', 'R', "OnSyncRequestToServer", &CTavrelMessage::OnSyncRequestToServer },
    { 't', 'a', "OnTextAnnouncement", &CTavrelMessage::OnTextAnnouncement },
    { 't', 'c', "OnChapterTextDone", &CTavrelMessage::OnChapterTextDone },
    { 't', 'r', "OnRequestText", &CTavrelMessage::OnRequestText },
    { 'x', 'A', "OnLeaveAreaNameAnnouncement", &CTavrelMessage::OnLeaveAreaNameAnnouncement },
    { 'x', 'R', "OnLeaveAreaNameRequestToServer", &CTavrelMessage::OnLeaveAreaNameRequestToServer },
    { 'x', 'r', "OnLeaveAreaNameReply", &CTavrelMessage::OnLeaveAreaNameReply },
};

// Compares each entry with the one before it, by type first and by subtype within the same type.
// The order is that of the character codes, so digits come before capitals and capitals before
// small letters: '6', '9', 'D', 'S', 'a' under 'M'.
constexpr bool KindsSorted()
{
    for (size_t i = 1; i < std::size(KINDS); i++) {
        const SKind& a = KINDS[i - 1];
        const SKind& b = KINDS[i];
        // The >= on the subtype also rejects a pair entered twice, so each pair of letters has
        // exactly one handler.
        if (a.nType > b.nType || (a.nType == b.nType && a.nSubtype >= b.nSubtype)) {
            return false;
        }
    }
    return true;
}
// Stops the build when a new entry is put in the wrong place. With 'B','S' moved behind the 'D'
// entries, the index would count it among the 'D' entries: 'B','S' would no longer be found, and a
// 'D','S' message would run OnProgressBarStatus.
static_assert(KindsSorted(), "the table of kinds must be sorted by type, then subtype");

// Where each type's entries start in KINDS; entry 256 is the table's end. A message is looked up
// among its type's few entries only.
struct SKindIndex {
    // One element for each BYTE value plus the end mark, so the range of type t is aFirst[t] up to
    // but not including aFirst[t + 1], even for t = 255. A type without entries has two equal
    // bounds.
    uint16_t aFirst[257];
};

// Walks the sorted table once. The four 'A' entries give aFirst['A'] = 0 and aFirst['B'] = 4; the
// single 'B' entry gives aFirst['C'] = 5; with no 'C' entries aFirst['D'] is 5 as well, and after
// the four 'D' entries aFirst['E'] is 9.
constexpr SKindIndex MakeKindIndex()
{
    SKindIndex index {};
    size_t i = 0;
    // The counter is wider than a BYTE because it must reach 256. In that last round every
    // remaining entry compares lower, so i ends at the size of the table.
    for (unsigned nType = 0; nType <= 256; nType++) {
        // i is not reset between types, which is why the types must ascend. The bounds test comes
        // first so that KINDS is not read past its end.
        while (i < std::size(KINDS) && KINDS[i].nType < nType) {
            i++;
        }
        index.aFirst[nType] = static_cast<uint16_t>(i);
    }
    return index;
}

// Computed by the compiler, so a new entry in KINDS needs no matching change here.
constexpr SKindIndex KIND_INDEX = MakeKindIndex();

// Returns the table's own entry, which lives as long as the program, or null for an unknown pair.
// Callers must test for null before using the handler.
const SKind* FindKind(BYTE nType, BYTE nSubtype)
{
    // The 1u makes the sum unsigned int, so type 255 reads element 256 instead of wrapping round
    // to 0.
    for (unsigned i = KIND_INDEX.aFirst[nType]; i < KIND_INDEX.aFirst[nType + 1u]; i++) {
        // Only the subtype is compared; the type is already settled by the range, which holds only
        // as long as the table is sorted.
        if (KINDS[i].nSubtype == nSubtype) {
            return &KINDS[i];
        }
    }
    return nullptr;
}

// The requests served during a blocking wait, in the order they are served.
constexpr BYTE BLOCKING_KINDS[][2] = {
    { 'R', 'D' },
    { 'M', 'D' },
    { 'P', 'U' },
    { 'P', 'D' },
    { 'I', 'R' },
    { 'D', 'R' },
    { 'X', 'R' },
    { 'x', 'R' },
};

// Milliseconds between two rounds of a blocking wait.
constexpr DWORD BLOCKING_WAIT_SLEEP = 60;

} // namespace

// Tells whether DispatchMessage would find a handler. The item swap reply 'I','r' is not in the
// table, so it counts as unknown here: DemandItemSwap fetches it from the queue itself.
BOOL CTavrelMessage::IsKnownKind(BYTE nType, BYTE nSubtype)
{
    return FindKind(nType, nSubtype) != nullptr;
}

// Type and subtype must match as a pair; one of these types with another subtype gives FALSE. The
// list stands apart from KINDS, so an entry added there is not accepted here by itself.
BOOL CTavrelMessage::IsHandledBeforeReady(BYTE nType, BYTE nSubtype)
{
    return (nType == MSG_TYPE_SETTINGS && nSubtype == MSG_SUBTYPE_SETTINGS_FULL)
        || (nType == MSG_TYPE_VERSION && nSubtype == MSG_SUBTYPE_VERSION_SERVER)
        || (nType == MSG_TYPE_CHARACTER_SLOT && nSubtype == MSG_SUBTYPE_CHARACTER_SLOT_DATA);
}

// Takes at most one message per call, so further messages of the same kind wait for later calls.
// On FALSE neither the slot nor rMessage has been changed.
BOOL CTavrelMessage::FetchSpecificMessage(
    BYTE nType, BYTE nSubtype, INT* pnPlayerSlot, std::vector<BYTE>& rMessage)
{
    CNetworkPort& net = Network();
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        // An id of 0 marks a slot without a player, which has no name to search under.
        if (net.GetPlayerID(nSlot) == 0) {
            continue;
        }
        CString sName;
        net.GetPlayerName(nSlot, sName);
        // The port is asked by player name, not by slot. Peeking first keeps the ordinary case of
        // nothing waiting apart from a fetch that fails, which is logged.
        if (!net.PeekSpecificMessage(sName, nType, nSubtype)) {
            continue;
        }
        std::vector<BYTE> message;
        // A failed fetch ends the whole search; the higher slots are not tried in this call.
        if (!net.FetchSpecificMessage(sName, nType, nSubtype, message)) {
            LogLine("pDataFetched != NULL: %c%c peeked but not fetched from slot %d", nType, nSubtype, nSlot);
            return FALSE;
        }
        // Callers that do not need the sender may pass null.
        if (pnPlayerSlot != nullptr) {
            *pnPlayerSlot = nSlot;
        }
        // Hands the bytes over without copying them; whatever rMessage held before is freed with
        // the local vector.
        rMessage.swap(message);
        return TRUE;
    }
    return FALSE;
}

// One round serves at most one message of each listed kind, so a flood of one kind cannot hold
// back the others or the caller's next look for its own reply.
void CTavrelMessage::HandleBlockingMessages()
{
    // OnDemandItemSwap reads this flag: while it is set, a swap request is still answered, but
    // with a refusal. Two machines waiting for each other's swap therefore both get a reply, and
    // neither changes items in the middle of its own request.
    m_bInBlockingWait = TRUE;
    for (const auto& kind : BLOCKING_KINDS) {
        INT nSlot = -1;
        std::vector<BYTE> message;
        // The handler's result is ignored, so one request that fails does not keep the later kinds
        // from being served.
        if (FetchSpecificMessage(kind[0], kind[1], &nSlot, message)) {
            DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
    }
    // The flag covers only the dispatching above, not the sleep between rounds.
    m_bInBlockingWait = FALSE;
}

// TRUE means the message is waiting, not that it was taken: the caller still has to fetch it. The
// wait has no time limit and ends only when the message arrives or the session closes.
BOOL CTavrelMessage::BlockingWait(const CString& sPlayerName, BYTE nType, BYTE nSubtype)
{
    CNetworkPort& net = Network();
    for (;;) {
        // Looked for before the session is tested, so a message that is already queued is still
        // reported after the session has closed.
        if (net.PeekSpecificMessage(sPlayerName, nType, nSubtype)) {
            return TRUE;
        }
        if (!net.GetSessionOpen()) {
            return FALSE;
        }
        // Other machines may themselves be waiting for an answer from this one, so their requests
        // are served in every round.
        HandleBlockingMessages();
        net.RequestFrame();
        // FALSE makes the sleep non-alertable, so queued asynchronous calls do not cut it short.
        // An arriving message is noticed only at the next round.
        SleepEx(BLOCKING_WAIT_SLEEP, FALSE);
    }
}

// FALSE can mean a malformed message, an unknown kind or a handler that returned FALSE; a caller
// that must tell these apart can ask IsKnownKind first.
BOOL CTavrelMessage::DispatchMessage(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    // The order matters: pointer and size are tested before any byte is read, which also covers
    // the data pointer of an empty vector. The header is the flag byte, the type and the subtype.
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH || pMessage[0] != SPEC_MSG_FLAG) {
        return FALSE;
    }
    const SKind* pKind = FindKind(pMessage[1], pMessage[2]);
    if (pKind == nullptr) {
        return FALSE;
    }
    // The message is passed on with its header, so handlers skip those bytes themselves, as
    // OnDemandItemSwap does. The outer parentheses are required because a call binds tighter than
    // ->*.
    return (this->*(pKind->pHandler))(nPlayerSlot, pMessage, dwSize);
}
