// CMultiplayerSettings (see the header).
//
// The settings body ('M','S', after the 3-byte packet header), little-endian, zero-filled:
//   0    1       arbitration lock
//   1    1       game loaded
//   2    8       default permissions 0..7 (1 granted)
//   10   6 x 20  per host player slot i: DWORD player id (0: none), 8 permission bytes,
//                DWORD ready-set entry i, DWORD kicked-list entry i
//   130  1       clear character slots
//   131  6       character ready flags
//   137  6       character statuses (0..2)
//   143  24      character controllers (DWORD ids)
//   167  1       importing option
//   168  1       restrict store
//   169  1       join requests
//   170  8       start point x, y (LONG)
//   178  4       difficulty modifier
//   182  4       [Game Options] "Memory Level"
//   186  4       [Game Options] "Memory Access"
//   190  1       start area length n (at most 8)
//   191  8       start area, first n characters, zero-padded
#include "CMultiplayerSettings.h"

#include "COmnGame.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "afx/CSingleLock.h"
#include "stream/CReadStream.h"

namespace {

// Keeps the settings shared by a multiplayer session: permissions, ready players, control and
// status of the character slots, and the game options. Most setters check their arguments, do
// nothing without an open session, pass a request to the message layer on a client, and on the
// host change the field and usually send the whole settings out. Marshal packs that state into a
// fixed-size body, which Unmarshal checks and applies on the receiving machine. Players are known
// by DWORD id, 0 meaning none, because the slot numbers of two machines need not agree.
CTavrelMessage* Layer()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTavrelMessage() : nullptr;
}
COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// TRUE implies that the message layer exists, which is why code behind this test or Hosting uses
// Layer() without a null check.
BOOL SessionOpen()
{
    return Layer() != nullptr && Layer()->Network().GetSessionOpen();
}
BOOL Hosting()
{
    return SessionOpen() && Layer()->Network().GetSessionHosting();
}
DWORD LocalId()
{
    return Layer() != nullptr ? Layer()->Network().GetLocalPlayerID() : 0;
}
// A slot out of range gives 0, so the result of a failed lookup, -1, can be passed straight in and
// comes out as "no player".
DWORD PlayerId(INT nSlot)
{
    return Layer() != nullptr && nSlot >= 0 && nSlot < CMultiplayerSettings::MAX_PLAYERS
        ? Layer()->Network().GetPlayerID(nSlot)
        : 0;
}
// Gives a slot on this machine, or -1 when there is no message layer.
INT FindLocation(DWORD idPlayer)
{
    return Layer() != nullptr ? Layer()->Network().FindPlayerLocationByID(idPlayer, FALSE) : -1;
}
void SendSettingsToAll()
{
    if (Layer() != nullptr) {
        Layer()->SendSettings(CString());
    }
}

BOOL IsCharacterSlot(INT n)
{
    return n >= 0 && n < CMultiplayerSettings::MAX_CHARACTERS;
}

// Stores the low byte first whatever the machine's byte order: 0x12345678 becomes 78 56 34 12.
void WriteDword(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

} // namespace

// The saved controllers are zeroed only here. Reset leaves them alone, along with the start area
// and start point.
CMultiplayerSettings::CMultiplayerSettings()
    : m_pnPlayerReady {}
    , m_pnCharacterControlledByPlayer {}
    , m_pbCharacterReady {}
    , m_pnCharacterStatus {}
    , m_pnCharacterControlledByPlayerSaved {}
    , m_bClearCharacterSlots(0)
    , m_nImportingBitField(IMPORT_ALL)
    , m_bRestrictStore(0)
    , m_bJoinRequests(1)
    , m_bArbitrationLockStatus(0)
    , m_bGameLoaded(1)
    , m_ptStartPoint(0, 0)
    , m_idDialogLockOwner(0)
    , m_nDialogLockIdleTicks(0)
    , m_bDialogLockTaken(0)
    , m_bStoreActive(0)
    , m_idStorePlayer(0)
    , m_bJoinedLate(0)
{
    Reset();
}

void CMultiplayerSettings::Reset()
{
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
            // Slot 0 gets every permission; the other slots may only modify characters, which
            // matches the default set below.
            m_pPermissions[nSlot].SetPermission(n, nSlot == 0 || n == PERMISSION_MODIFY_CHARACTERS);
        }
        m_pnPlayerReady[nSlot] = 0;
    }
    for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
        m_cDefaultPermission.SetPermission(n, n == PERMISSION_MODIFY_CHARACTERS);
    }
    // A host starts with all characters under its own player. Without a hosted session the slots
    // belong to nobody, id 0. The session therefore has to be open before Reset if the host is to
    // own them.
    const DWORD idController = Hosting() ? LocalId() : 0;
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        m_pnCharacterControlledByPlayer[n] = idController;
        m_pbCharacterReady[n] = 0;
        m_pnCharacterStatus[n] = CHARSTATUS_EMPTY;
    }
    m_bClearCharacterSlots = 0;
    m_nImportingBitField = IMPORT_ALL;
    m_bRestrictStore = 0;
    m_bJoinRequests = 1;
    m_bArbitrationLockStatus = 0;
    m_bGameLoaded = 1;
    m_idDialogLockOwner = 0;
    m_nDialogLockIdleTicks = 0;
    m_bDialogLockTaken = 0;
    m_bStoreActive = 0;
    m_idStorePlayer = 0;
    m_bJoinedLate = 0;
}

// ---- the settings body ----

void CMultiplayerSettings::Marshal(std::vector<BYTE>& rData)
{
    // The zero fill matters: the option fields stay 0 when there is no game, and the unused tail
    // of the start area is padded.
    rData.assign(DATA_SIZE, 0);
    BYTE* p = rData.data();
    p[0] = m_bArbitrationLockStatus;
    p[1] = m_bGameLoaded;
    for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
        p[2 + n] = m_cDefaultPermission.GetStoredPermission(n) ? 1 : 0;
    }
    CTavrelMessage* pLayer = Layer();
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        // Slot 2 has its record at 10 + 40 = 50, so its permissions start at 54, its ready entry
        // is at 62 and its kicked entry at 66. The sixth record ends at 130.
        BYTE* pRecord = p + 10 + 20 * nSlot;
        WriteDword(pRecord, PlayerId(nSlot));
        for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
            pRecord[4 + n] = m_pPermissions[nSlot].GetStoredPermission(n) ? 1 : 0;
        }
        // The ready and kicked entries only share the record's index. They need not concern the
        // player whose id opens the record.
        WriteDword(pRecord + 12, m_pnPlayerReady[nSlot]);
        WriteDword(pRecord + 16, pLayer != nullptr ? pLayer->Network().GetKickedPlayerID(nSlot) : 0);
    }
    p[130] = m_bClearCharacterSlots;
    // The clear request goes out in one body only. Marshal thus changes state, and calling it
    // without sending the result would lose the request.
    m_bClearCharacterSlots = 0;
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        p[131 + n] = m_pbCharacterReady[n];
        p[137 + n] = m_pnCharacterStatus[n];
        WriteDword(p + 143 + 4 * n, m_pnCharacterControlledByPlayer[n]);
    }
    p[167] = m_nImportingBitField;
    p[168] = m_bRestrictStore;
    p[169] = m_bJoinRequests;
    // The cast keeps the sign bits, and the reader takes the value back as a signed 32-bit number.
    WriteDword(p + 170, static_cast<DWORD>(m_ptStartPoint.x));
    WriteDword(p + 174, static_cast<DWORD>(m_ptStartPoint.y));
    COmnGame* pGame = Game();
    if (pGame != nullptr) {
        WriteDword(p + 178, static_cast<DWORD>(pGame->GetOptions().m_nDifficultyMultiplier));
        WriteDword(p + 182, pGame->GetOptions().m_gore);
        WriteDword(p + 186, pGame->GetOptions().m_bMemoryAccess);
    }
    // A longer name is cut to 8 characters. A name of 5 gives length 5 at 190, characters at 191
    // to 195 and zeros at 196 to 198.
    const INT nLength = std::min(m_sStartArea.GetLength(), MAX_START_AREA);
    p[190] = static_cast<BYTE>(nLength);
    for (INT i = 0; i < nLength; i++) {
        p[191 + i] = static_cast<BYTE>(m_sStartArea[i]);
    }
}

// The data must include the packet header, which Marshal doesn't produce. FALSE means the body was
// refused and logged.
BOOL CMultiplayerSettings::Unmarshal(const BYTE* pData, DWORD dwSize)
{
    // Everything is read and checked first; only a sound body changes anything.
    struct SRecord {
        DWORD idPlayer;
        BYTE aPermissions[CGamePermission::TOTAL_PERMISSIONS];
        DWORD idReady;
        DWORD idKicked;
    };
    // The size must match exactly. A shorter or longer body is refused before the stream is
    // opened.
    if (pData == nullptr || dwSize != CTavrelMessage::SPEC_MSG_HEADER_LENGTH + DATA_SIZE) {
        CTavrelMessage::LogLine(
            "CMultiplayerSettings::Unmarshal: a settings body of %lu bytes refused (not %d)",
            static_cast<unsigned long>(dwSize),
            static_cast<int>(CTavrelMessage::SPEC_MSG_HEADER_LENGTH + DATA_SIZE));
        return FALSE;
    }
    CReadStream in(pData, dwSize);
    in.Skip(CTavrelMessage::SPEC_MSG_HEADER_LENGTH);
    const BYTE bLock = in.ReadUint8();
    const BYTE bGameLoaded = in.ReadUint8();
    BYTE aDefault[CGamePermission::TOTAL_PERMISSIONS];
    in.ReadBytes(aDefault, sizeof(aDefault));
    SRecord aRecords[MAX_PLAYERS];
    // The stream position is the only link to the layout, so these reads must stay in the order in
    // which Marshal places the fields.
    for (SRecord& r : aRecords) {
        r.idPlayer = in.ReadUint32LE();
        in.ReadBytes(r.aPermissions, sizeof(r.aPermissions));
        r.idReady = in.ReadUint32LE();
        r.idKicked = in.ReadUint32LE();
    }
    const BYTE bClear = in.ReadUint8();
    BYTE aReady[MAX_CHARACTERS];
    BYTE aStatus[MAX_CHARACTERS];
    DWORD aController[MAX_CHARACTERS];
    in.ReadBytes(aReady, sizeof(aReady));
    in.ReadBytes(aStatus, sizeof(aStatus));
    for (DWORD& id : aController) {
        id = in.ReadUint32LE();
    }
    const BYTE nImporting = in.ReadUint8();
    const BYTE bRestrictStore = in.ReadUint8();
    const BYTE bJoinRequests = in.ReadUint8();
    const LONG x = in.ReadInt32LE();
    const LONG y = in.ReadInt32LE();
    const LONG nDifficulty = in.ReadInt32LE();
    const DWORD nMemoryLevel = in.ReadUint32LE();
    const DWORD nMemoryAccess = in.ReadUint32LE();
    const BYTE nLength = in.ReadUint8();
    BYTE aArea[MAX_START_AREA];
    in.ReadBytes(aArea, sizeof(aArea));

    const char* szWhy = nullptr;
    DWORD nOffset = 0;
    // Tell has to land exactly on the end. This also catches a field added to the reads but not to
    // DATA_SIZE.
    if (!in.Good() || in.Tell() != dwSize) {
        szWhy = "its length";
        nOffset = in.Tell();
    } else if (nLength > MAX_START_AREA) {
        szWhy = "a start area longer than 8";
        // Logged offsets count from the start of the packet: the 3 header bytes plus the offset in
        // the body.
        nOffset = 3 + 190;
    } else if (bClear > 1) {
        szWhy = "a clear flag above 1";
        nOffset = 3 + 130;
    }
    // The loop ends at the first fault, so the log names that one. A bad status in slot 2 is
    // reported at 3 + 137 + 2 = 142.
    for (INT n = 0; szWhy == nullptr && n < MAX_CHARACTERS; n++) {
        if (aStatus[n] > CHARSTATUS_CREATING) {
            szWhy = "a character status above 2";
            nOffset = 3 + 137 + n;
        } else if (aReady[n] > 1) {
            szWhy = "a character ready flag above 1";
            nOffset = 3 + 131 + n;
        }
    }
    if (szWhy != nullptr) {
        CTavrelMessage::LogLine(
            "CMultiplayerSettings::Unmarshal: a settings body refused for %s (offset %lu)", szWhy,
            static_cast<unsigned long>(nOffset));
        return FALSE;
    }

    COmnGame* pGame = Game();
    const DWORD idLocal = LocalId();
    // 1, 2: the lock, the game-loaded flag, the default permissions (into every set).
    m_bArbitrationLockStatus = bLock;
    m_bGameLoaded = bGameLoaded;
    for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
        // The defaults go into every set first and the records overwrite them next. A slot no
        // record matches is thus left with the defaults instead of the rights of an earlier
        // player.
        m_cDefaultPermission.SetPermission(n, aDefault[n] != 0);
        for (CGamePermission& permissions : m_pPermissions) {
            permissions.SetPermission(n, aDefault[n] != 0);
        }
    }
    // 3: the host's player records, matched to this machine's slots by id.
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        const SRecord& r = aRecords[i];
        // The host's index i isn't used as a slot here. If the host has a player in slot 0 and
        // this machine has the same id in slot 3, the permissions go to slot 3. Id 0 is an empty
        // record and is not looked up.
        const INT nSlot = r.idPlayer != 0 ? FindLocation(r.idPlayer) : -1;
        if (nSlot >= 0 && nSlot < MAX_PLAYERS) {
            for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
                m_pPermissions[nSlot].SetPermission(n, r.aPermissions[n] != 0);
                // The local player's own permissions are also copied into the game object.
                if (r.idPlayer == idLocal && pGame != nullptr) {
                    pGame->m_singlePlayerPermissions.SetPermission(n, r.aPermissions[n] != 0);
                }
            }
        }
        // Copied by position, without matching slots, because the ready list is searched by id.
        m_pnPlayerReady[i] = r.idReady;
        if (r.idKicked != 0 && Layer() != nullptr) {
            Layer()->Network().KickPlayer(r.idKicked, TRUE);
        }
    }
    // 4: the clear flag empties every character slot before the new statuses apply.
    if (bClear == 1) {
        // With the old statuses set to empty, a slot that the new body calls filled counts as
        // newly filled below, so its character data is requested again.
        for (INT n = 0; n < MAX_CHARACTERS; n++) {
            m_pbCharacterReady[n] = 0;
            if (pGame != nullptr) {
                pGame->ClearCharacterSlot(n);
            }
            m_pnCharacterStatus[n] = CHARSTATUS_EMPTY;
        }
        m_bClearCharacterSlots = 0;
    }
    // 5, 6: ready flags, then statuses slot by slot against the old ones.
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        m_pbCharacterReady[n] = aReady[n];
    }
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        // Only a change to or from filled causes work. Empty to filled requests the character from
        // the host, filled to creating clears the local slot, and filled to filled does neither.
        const BYTE nOld = m_pnCharacterStatus[n];
        const BYTE nNew = aStatus[n];
        if (nNew == CHARSTATUS_FILLED && nOld != CHARSTATUS_FILLED) {
            // The request is left out only when this machine joined late and the body's
            // arbitration lock is 0. The status is still taken over below.
            if (!(m_bJoinedLate && bLock == 0) && Layer() != nullptr) {
                const INT nHostSlot = Layer()->Network().GetHostPlayerSlot();
                Layer()->DemandCharacterSlotData(static_cast<SHORT>(n), FALSE, static_cast<SHORT>(nHostSlot));
            }
        } else if (nNew != CHARSTATUS_FILLED && nOld == CHARSTATUS_FILLED && pGame != nullptr) {
            pGame->ClearCharacterSlot(n);
        }
        m_pnCharacterStatus[n] = nNew;
    }
    // 7, 8: controllers, options, start point, difficulty.
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        m_pnCharacterControlledByPlayer[n] = aController[n];
    }
    m_nImportingBitField = nImporting;
    m_bRestrictStore = bRestrictStore;
    m_bJoinRequests = bJoinRequests;
    m_ptStartPoint = CPoint(x, y);
    // 9: the lowest "Memory Level" and "Memory Access" of the session win; a client keeps no
    // "Memory Access" of its own.
    BOOL bNoted = FALSE;
    DWORD nNotedLevel = 0;
    DWORD nNotedAccess = 0;
    if (pGame != nullptr) {
        CGameOptions& options = pGame->GetOptions();
        // Only the multiplier comes from the host. The local m_nDifficultyLevel keeps its value.
        options.m_nDifficultyMultiplier = nDifficulty;
        if (options.m_gore < nMemoryLevel) {
            bNoted = TRUE;
            nNotedLevel = options.m_gore;
            nNotedAccess = options.m_bMemoryAccess;
        }
        options.m_gore = nMemoryLevel;
        if (options.m_bMemoryAccess < nMemoryAccess) {
            bNoted = TRUE;
            nNotedLevel = options.m_gore;
            nNotedAccess = options.m_bMemoryAccess;
        }
        options.m_bMemoryAccess = 0;
    }
    // 10: the start area.
    m_sStartArea = CString(reinterpret_cast<const char*>(aArea), nLength);
    // 11: tell the host the lower values.
    if (bNoted && Layer() != nullptr) {
        Layer()->SettingsMemoryOptions(nNotedLevel, nNotedAccess);
    }
    return TRUE;
}

// ---- permissions ----

BOOL CMultiplayerSettings::GetPermission(INT nPlayerSlot, INT nPermission)
{
    // Slot -1 is valid here and stands for the default permissions.
    if (nPlayerSlot < -1 || nPlayerSlot >= MAX_PLAYERS) {
        CTavrelMessage::LogLine("CMultiplayerSettings::GetPermission: Bad Player Slot. (%d)", nPlayerSlot);
        return FALSE;
    }
    if (nPermission < 0 || nPermission >= CGamePermission::TOTAL_PERMISSIONS) {
        CTavrelMessage::LogLine("CMultiplayerSettings::GetPermission: Bad Permission. (%d)", nPermission);
        return FALSE;
    }
    // An empty slot answers with the defaults, so rights still stored for a player who has left
    // are not consulted.
    if (nPlayerSlot == -1 || PlayerId(nPlayerSlot) == 0) {
        return m_cDefaultPermission.GetStoredPermission(nPermission);
    }
    return m_pPermissions[nPlayerSlot].GetStoredPermission(nPermission);
}

// Only the host changes anything directly. A client's call becomes a request, and its own copy
// changes when new settings arrive.
void CMultiplayerSettings::SetPermission(INT nPlayerSlot, INT nPermission, BOOL bValue, BOOL bSendToAll)
{
    if (nPlayerSlot < -1 || nPlayerSlot >= MAX_PLAYERS) {
        CTavrelMessage::LogLine("CMultiplayerSettings::SetPermission: Bad Player Slot. (%d)", nPlayerSlot);
        return;
    }
    if (nPermission < 0 || nPermission >= CGamePermission::TOTAL_PERMISSIONS) {
        CTavrelMessage::LogLine("CMultiplayerSettings::SetPermission: Bad Permission. (%d)", nPermission);
        return;
    }
    if (!SessionOpen()) {
        return;
    }
    // Both -1 and an empty slot give id 0, and id 0 selects the default set. A call for an empty
    // slot 4 on the host therefore changes the defaults, in line with what GetPermission reads for
    // that slot.
    const DWORD idPlayer = nPlayerSlot == -1 ? 0 : PlayerId(nPlayerSlot);
    if (!Hosting()) {
        Layer()->SettingsPermissionSet(idPlayer, nPermission, bValue);
        return;
    }
    CGamePermission& target = idPlayer == 0 ? m_cDefaultPermission : m_pPermissions[nPlayerSlot];
    if (idPlayer != 0 && idPlayer == LocalId()) {
        // The host can never lose a permission.
        bValue = TRUE;
        if (Game() != nullptr) {
            Game()->m_singlePlayerPermissions.SetPermission(nPermission, TRUE);
        }
    }
    target.SetPermission(nPermission, bValue);
    // Granting leadership grants everything else too. Taking it away removes only that one
    // permission.
    if (bValue && nPermission == PERMISSION_LEADER) {
        target.GrantAll();
    }
    // Trading brings the dialog permission with it. This works one way: withdrawing the trading
    // permission leaves dialog as it was.
    if (bValue && nPermission == PERMISSION_BUY_AND_SELL) {
        target.SetPermission(PERMISSION_DIALOG, TRUE);
    }
    if (bSendToAll) {
        SendSettingsToAll();
    }
}

// Gives a slot a fresh copy of the defaults, replacing what was stored there. Unlike the other
// overload it sends no request on a client, and it doesn't accept -1.
void CMultiplayerSettings::SetPermission(INT nPlayerSlot, BOOL bSendToAll)
{
    if (nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS) {
        CTavrelMessage::LogLine("CMultiplayerSettings::SetPermission: Bad Player Slot. (%d)", nPlayerSlot);
        return;
    }
    if (!Hosting()) {
        return;
    }
    m_pPermissions[nPlayerSlot] = m_cDefaultPermission;
    if (bSendToAll) {
        SendSettingsToAll();
    }
}

// ---- ready players ----

BOOL CMultiplayerSettings::GetPlayerReady(INT nPlayerSlot)
{
    if (nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS) {
        CTavrelMessage::LogLine("CMultiplayerSettings::GetPlayerReady: Bad Player Slot. (%d)", nPlayerSlot);
        return FALSE;
    }
    // The slot is turned into an id first, since an entry's place in the ready list says nothing
    // about the player's slot.
    return HasPlayerID(PlayerId(nPlayerSlot));
}

BOOL CMultiplayerSettings::HasPlayerID(DWORD idPlayer) const
{
    for (DWORD id : m_pnPlayerReady) {
        if (id == idPlayer) {
            return TRUE;
        }
    }
    return FALSE;
}

// Adds or removes an id on the host and passes a request on from a client. The list has no order,
// and removals leave gaps that later additions fill.
void CMultiplayerSettings::SetPlayerReady(DWORD idPlayer, BOOL bReady, BOOL bSendToAll)
{
    if (!SessionOpen()) {
        return;
    }
    if (!Hosting()) {
        Layer()->SettingsPlayerReadySet(idPlayer, bReady);
        return;
    }
    if (bReady) {
        INT nFree = -1;
        BOOL bPresent = FALSE;
        // The loop runs to the end even after finding a gap, because the id may stand behind it.
        // With 0, 7, 0 and id 7, the free index is 0 but the id is present, so nothing is added.
        for (INT i = 0; i < MAX_PLAYERS; i++) {
            if (m_pnPlayerReady[i] == 0 && nFree == -1) {
                nFree = i;
            }
            if (m_pnPlayerReady[i] == idPlayer) {
                bPresent = TRUE;
            }
        }
        // A repeated call changes nothing and sends nothing.
        if (bPresent) {
            return;
        }
        if (nFree == -1) {
            CTavrelMessage::LogLine(
                "CMultiplayerSettings::SetPlayerReady: No blank slot for new player! (%lu)",
                static_cast<unsigned long>(idPlayer));
            return;
        }
        m_pnPlayerReady[nFree] = idPlayer;
        if (bSendToAll) {
            SendSettingsToAll();
        }
        return;
    }
    BOOL bRemoved = FALSE;
    // Zeroes every match without closing the gap. Settings go out only if an entry was really
    // removed.
    for (DWORD& id : m_pnPlayerReady) {
        if (id == idPlayer) {
            id = 0;
            bRemoved = TRUE;
        }
    }
    if (bRemoved && bSendToAll) {
        SendSettingsToAll();
    }
}

// ---- character slots ----

INT CMultiplayerSettings::GetCharacterControlledByPlayer(INT nCharacterSlot)
{
    if (!IsCharacterSlot(nCharacterSlot)) {
        CTavrelMessage::LogLine(
            "CMultiplayerSettings::GetCharacterControlledByPlayer: Bad Character Slot. (%d)", nCharacterSlot);
        return -1;
    }
    // The array holds ids while callers get a slot of this machine, so the id is looked up on each
    // call.
    const INT nSlot = FindLocation(m_pnCharacterControlledByPlayer[nCharacterSlot]);
    if (nSlot >= 0) {
        return nSlot;
    }
    // The controller has gone: the slot goes to the host's player.
    const INT nHostSlot = Layer() != nullptr ? Layer()->Network().GetHostPlayerSlot() : -1;
    // A missing host slot, -1, gives id 0 here. The stored controller then stays as it was and the
    // caller gets -1.
    const DWORD idHost = PlayerId(nHostSlot);
    if (idHost == 0) {
        return -1;
    }
    // This getter can change state: a slot whose controller can't be found is handed to the host
    // for good. A client corrects only its own copy, while the host sends the change out.
    m_pnCharacterControlledByPlayer[nCharacterSlot] = idHost;
    if (Hosting()) {
        SendSettingsToAll();
    }
    return nHostSlot;
}

void CMultiplayerSettings::SetCharacterControlledByPlayer(
    INT nCharacterSlot, INT nPlayerSlot, BOOL bSendToAll, BOOL bUpdateCharacter)
{
    if (!IsCharacterSlot(nCharacterSlot)) {
        CTavrelMessage::LogLine(
            "CMultiplayerSettings::SetCharacterControlledByPlayer: Bad Character Slot. (%d)", nCharacterSlot);
        return;
    }
    // -1 passes this check but means id 0. The host ignores such a call further down.
    if (nPlayerSlot < -1 || nPlayerSlot >= MAX_PLAYERS) {
        CTavrelMessage::LogLine(
            "CMultiplayerSettings::SetCharacterControlledByPlayer: Bad player slot. (%d)", nPlayerSlot);
        return;
    }
    if (!SessionOpen()) {
        return;
    }
    const DWORD idPlayer = PlayerId(nPlayerSlot);
    if (!Hosting()) {
        Layer()->SettingsCharacterControlSet(idPlayer, nCharacterSlot, bSendToAll, bUpdateCharacter);
        return;
    }
    // A character under creation keeps its controller until that ends, and control is never given
    // to an empty player slot.
    if (m_pnCharacterStatus[nCharacterSlot] == CHARSTATUS_CREATING || idPlayer == 0) {
        return;
    }
    if (m_pnCharacterControlledByPlayer[nCharacterSlot] != idPlayer) {
        // Both calls run while the array still names the old controller. Moving the assignment
        // above them would make them see the new one.
        if (m_pnCharacterStatus[nCharacterSlot] == CHARSTATUS_FILLED && bUpdateCharacter) {
            Layer()->DemandCharacterSlot(FALSE, static_cast<SHORT>(nCharacterSlot), FALSE);
            Layer()->UpdateCharacterSlots(FALSE, static_cast<SHORT>(nCharacterSlot), FALSE);
        }
        m_pnCharacterControlledByPlayer[nCharacterSlot] = idPlayer;
    }
    // The settings go out even if the controller was already the wanted one.
    if (bSendToAll) {
        SendSettingsToAll();
    }
    COmnGame* pGame = Game();
    // Control of the character object itself moves only in a loaded game with the arbitration lock
    // at 0. Otherwise only the settings record the new controller.
    if (m_bArbitrationLockStatus == 0 && pGame != nullptr && pGame->m_bGameLoaded) {
        Layer()->GiveObjectControl(idPlayer, pGame->GetCharacterId(static_cast<SHORT>(nCharacterSlot)));
    }
}

BOOL CMultiplayerSettings::GetCharacterReady(INT nCharacterSlot) const
{
    // A bad slot counts as not ready and, unlike in the setter, isn't logged.
    return IsCharacterSlot(nCharacterSlot) && m_pbCharacterReady[nCharacterSlot] != 0 ? TRUE : FALSE;
}

void CMultiplayerSettings::SetCharacterReady(INT nCharacterSlot, BOOL bReady, BOOL bSendToAll)
{
    if (!IsCharacterSlot(nCharacterSlot)) {
        CTavrelMessage::LogLine(
            "CMultiplayerSettings::SetCharacterReady: Bad Character Slot. (%d)", nCharacterSlot);
        return;
    }
    if (!SessionOpen()) {
        return;
    }
    if (!Hosting()) {
        Layer()->SettingsCharacterReadySet(nCharacterSlot, bReady);
        return;
    }
    // Stored as exactly 0 or 1, because Unmarshal refuses a body with a ready flag above 1.
    m_pbCharacterReady[nCharacterSlot] = bReady ? 1 : 0;
    if (bSendToAll) {
        SendSettingsToAll();
    }
}

BYTE CMultiplayerSettings::GetCharacterStatus(INT nCharacterSlot) const
{
    // A bad slot reads as empty, without a log line.
    return IsCharacterSlot(nCharacterSlot) ? m_pnCharacterStatus[nCharacterSlot] : CHARSTATUS_EMPTY;
}

// Moves a character slot between empty, creating and filled. The host decides the new status; a
// client only reports signals for characters it controls. bDataPresent tells the host that it
// already has the character's data.
void CMultiplayerSettings::SignalCharacterStatus(
    INT nCharacterSlot, BYTE nSignal, BOOL bDataPresent, BOOL bSendToAll)
{
    if (!IsCharacterSlot(nCharacterSlot)) {
        CTavrelMessage::LogLine(
            "CMultiplayerSettings::SignalCharacterStatus: Bad Character Slot. (%d)", nCharacterSlot);
        return;
    }
    if (!SessionOpen()) {
        return;
    }
    // This lookup may itself hand an orphaned slot to the host, so the test below sees the
    // corrected controller.
    const INT nController = GetCharacterControlledByPlayer(nCharacterSlot);
    // The test for >= 0 is needed because both lookups can fail with -1, and two failures would
    // otherwise compare as equal.
    const BOOL bLocalControls = nController >= 0 && nController == FindLocation(LocalId());
    if (!Hosting()) {
        if (bLocalControls) {
            Layer()->SettingsCharacterSlotStatus(static_cast<WORD>(nCharacterSlot), nSignal);
        }
        return;
    }
    COmnGame* pGame = Game();
    // Any signal withdraws the ready flag, even one the switch doesn't know, so players must
    // confirm a changed slot again.
    m_pbCharacterReady[nCharacterSlot] = 0;
    switch (nSignal) {
    case CHARSTATUS_SIGNAL_CREATION_START:
        m_pnCharacterStatus[nCharacterSlot] = CHARSTATUS_CREATING;
        // The slot is cleared only for a remote creator. If the local player is creating the
        // character, its data stays in place.
        if (!bLocalControls && pGame != nullptr) {
            pGame->ClearCharacterSlot(nCharacterSlot);
        }
        break;
    // Cancelling and removing end alike: the slot is empty, and the host drops its copy unless its
    // own player controls the character.
    case CHARSTATUS_SIGNAL_CREATION_CANCEL:
    case CHARSTATUS_SIGNAL_CHARACTER_REMOVED:
        m_pnCharacterStatus[nCharacterSlot] = CHARSTATUS_EMPTY;
        if (!bLocalControls && pGame != nullptr) {
            pGame->ClearCharacterSlot(nCharacterSlot);
        }
        break;
    case CHARSTATUS_SIGNAL_CREATION_DONE:
    case CHARSTATUS_SIGNAL_CHARACTER_ADDED:
        // A slot becomes filled only when the data is on this machine. Otherwise the data is
        // requested from the controller and the status stays as it was, so filled must be
        // signalled again once the data is there.
        if (bLocalControls || bDataPresent) {
            m_pnCharacterStatus[nCharacterSlot] = CHARSTATUS_FILLED;
        } else {
            Layer()->DemandCharacterSlotData(
                static_cast<SHORT>(nCharacterSlot), FALSE, static_cast<SHORT>(nController));
        }
        break;
    default:
        break;
    }
    if (bSendToAll) {
        SendSettingsToAll();
    }
}

// Puts all characters under one player for a time. Calls must not be nested: a second one would
// save the forced ids over the real ones. Nothing is sent to the other machines.
void CMultiplayerSettings::ForceCharacterControl(DWORD idPlayer)
{
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        m_pnCharacterControlledByPlayerSaved[n] = m_pnCharacterControlledByPlayer[n];
        m_pnCharacterControlledByPlayer[n] = idPlayer;
    }
}

// Must follow ForceCharacterControl. Without it the saved ids are still 0 and every slot would
// lose its controller.
void CMultiplayerSettings::RestoreCharacterControl()
{
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        m_pnCharacterControlledByPlayer[n] = m_pnCharacterControlledByPlayerSaved[n];
    }
}

// ---- options ----

void CMultiplayerSettings::SetImportingOption(BYTE nImportingBitField)
{
    // Only three combinations are valid: everything, experience with statistics, or statistics
    // alone. Experience alone, for instance, is refused and logged.
    if (nImportingBitField != IMPORT_ALL && nImportingBitField != (IMPORT_EXPERIENCE | IMPORT_STATISTICS)
        && nImportingBitField != IMPORT_STATISTICS) {
        CTavrelMessage::LogLine("CMultiplayerSettings::SetImportingOption: %d is not an importing option",
            static_cast<int>(nImportingBitField));
        return;
    }
    if (!SessionOpen()) {
        return;
    }
    if (!Hosting()) {
        Layer()->SettingsImportingOptionSet(nImportingBitField);
        return;
    }
    m_nImportingBitField = nImportingBitField;
    SendSettingsToAll();
}

// A client only requests the change. Its own field follows with the next settings body.
void CMultiplayerSettings::SetRestrictStoreOption(BOOL bValue)
{
    if (!SessionOpen()) {
        return;
    }
    if (!Hosting()) {
        Layer()->SettingsRestrictStoreOptionSet(bValue ? 1 : 0);
        return;
    }
    m_bRestrictStore = bValue ? 1 : 0;
    SendSettingsToAll();
}

void CMultiplayerSettings::SetJoinRequestOption(BOOL bValue, BOOL bSendToAll)
{
    if (!SessionOpen()) {
        return;
    }
    if (!Hosting()) {
        Layer()->SettingsJoinRequestOptionSet(bValue ? 1 : 0);
        return;
    }
    m_bJoinRequests = bValue ? 1 : 0;
    // The network session holds its own join setting, so it is changed too, and
    // SetInSessionOptions follows once the new value is in place.
    Layer()->Network().SetJoinEnabled(bValue);
    Layer()->Network().SetInSessionOptions();
    if (bSendToAll) {
        SendSettingsToAll();
    }
}

// Unlike most setters, this one changes the field on a client as well and sends no request.
void CMultiplayerSettings::SetArbitrationLockStatus(BOOL bValue)
{
    if (!SessionOpen()) {
        return;
    }
    m_bArbitrationLockStatus = bValue ? 1 : 0;
    if (Hosting()) {
        // The host sends this flag in a message of its own, not in a full settings body.
        Layer()->SettingsArbitrationLockStatus(m_bArbitrationLockStatus);
    }
}

// Works like the arbitration lock: set on each machine that calls it, announced only by the host.
void CMultiplayerSettings::SetGameLoadedFlag(BOOL bValue)
{
    if (!SessionOpen()) {
        return;
    }
    m_bGameLoaded = bValue ? 1 : 0;
    if (Hosting()) {
        Layer()->SettingsGameLoaded(m_bGameLoaded);
    }
}

// Ignored on a client, without a request. The full name is kept here, though Marshal sends only
// its first 8 characters.
void CMultiplayerSettings::SetStartArea(const CString& sArea, const CPoint& ptStart)
{
    if (!Hosting()) {
        return;
    }
    m_sStartArea = sArea;
    m_ptStartPoint = ptStart;
    SendSettingsToAll();
}

void CMultiplayerSettings::OnPlayerLeave(DWORD idPlayer)
{
    // Without this the id would keep its place in the ready list and block it for a new player.
    for (DWORD& id : m_pnPlayerReady) {
        if (id == idPlayer) {
            id = 0;
        }
    }
    const INT nHostSlot = Layer() != nullptr ? Layer()->Network().GetHostPlayerSlot() : -1;
    // With no known host this is 0, and the characters of the leaving player then belong to
    // nobody.
    const DWORD idHost = PlayerId(nHostSlot);
    COmnGame* pGame = Game();
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        if (m_pnCharacterControlledByPlayer[n] != idPlayer) {
            continue;
        }
        m_pnCharacterControlledByPlayer[n] = idHost;
        // A character under creation is lost with its creator. A filled slot also becomes empty if
        // the game has no character for it, shown by slot -1; other filled slots stay filled under
        // the host.
        if (m_pnCharacterStatus[n] == CHARSTATUS_CREATING
            || (m_pnCharacterStatus[n] == CHARSTATUS_FILLED && pGame != nullptr
                && pGame->GetCharacterSlot(n) == -1)) {
            m_pnCharacterStatus[n] = CHARSTATUS_EMPTY;
        }
    }
    // Every machine does the bookkeeping above by itself, so no settings are sent for it. The rest
    // falls to the host alone.
    if (!Hosting()) {
        return;
    }
    // The host takes over what the leaving player was doing for everybody: a conversation it led,
    // a store visit, a world-map journey.
    CTavrelTessel* pApp = g_pTavrelTessel;
    CScreenWorld* pWorld = pApp != nullptr ? pApp->m_pEngineWorld : nullptr;
    // Both the owner and the taken flag must match, since the owner id alone may remain from an
    // earlier conversation.
    if (m_idDialogLockOwner == idPlayer && m_bDialogLockTaken == 1) {
        if (pGame != nullptr && pWorld != nullptr
            && pGame->GetGameSave().m_mode == CGameSave::INPUT_MODE_DIALOG_WATCH) {
            // This machine now answers: its reply lines, its dialog bar, its dialog input mode.
            pWorld->m_bDialogOwner = 1;
            // The replies already shown take the colour of the machine that answers them.
            if (pWorld->m_pGameDialog != nullptr) {
                pWorld->m_pGameDialog->RecolorReplies();
            }
            // The lock covers just the panel work. It is released before SetInputMode runs, which
            // calls further screen and area code.
            CSingleLock lock(&pWorld->m_cUIManager.m_csRender, TRUE);
            if (CUIPanel* pPanel = pWorld->m_cUIManager.GetPanel(CScreenWorld::PANEL_DIALOG_BAR)) {
                pPanel->SetControlsActive(TRUE);
                pPanel->InvalidateRect(nullptr);
            }
            lock.Unlock();
            pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_DIALOG);
        }
        // The host becomes owner even if its own screen wasn't watching the dialog, and the idle
        // count starts again so the old owner's waiting time isn't held against it.
        m_idDialogLockOwner = LocalId();
        m_nDialogLockIdleTicks = 0;
    }
    CScreenStore* pStore = pApp != nullptr ? pApp->m_pEngineStore : nullptr;
    // The store is taken over only if the host is on the store screen itself at this moment.
    if (m_idStorePlayer == idPlayer && m_bStoreActive == 1 && pStore != nullptr && pWorld != nullptr
        && pApp->m_pActiveEngine == pStore) {
        pWorld->m_bStoreLocalCustomer = 1;
        m_idStorePlayer = LocalId();
        // Called after the customer flag and store player are set, so the panel is updated with
        // the host already in charge.
        pStore->UpdateMainPanel();
        if (pGame != nullptr) {
            pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
        }
    }
    CScreenWorldMap* pWorldMap = pApp != nullptr ? pApp->m_pEngineWorldMap : nullptr;
    // The traveller's id is kept in a LONG. The cast compares it as a DWORD, the type of the other
    // player ids.
    if (pWorldMap != nullptr && pWorld != nullptr && pApp->m_pActiveEngine == pWorldMap
        && static_cast<DWORD>(pWorld->m_nWorldMapPlayerId) == idPlayer) {
        // Lets the host choose the journey and records it as the traveller, so the map isn't left
        // waiting for a player who is gone.
        pWorldMap->m_bCanTravel = 1;
        pWorld->m_nWorldMapPlayerId = static_cast<LONG>(LocalId());
        // The map control takes the input back (from the chat edit), as for the traveller.
        if (pWorldMap->m_pMapControl != nullptr) {
            pWorldMap->m_cUIManager.SetCapture(pWorldMap->m_pMapControl, CUIManager::CAPTURE_KEYBOARD);
        }
    }
}
