// CTavrelMessage: resources from the host ('R') and the settings demand ('M','D'). A client asks
// the host for an area, the saved game record, a store, the world map or the talk table's
// override pair, and writes the host's bytes into its temporary or save folder, from where its
// resource manager loads them; a machine that loaded an area tells the others, who load it too
// (see the header).
//
//   'R','D'  7 + n       DWORD type, the name's n characters to the end          (client to host)
//   'R','R'  12 + n + d  BYTE n (1..8), n characters, DWORD type, DWORD d, d bytes (host to client)
//   'R','C'  as 'R','R'                                                             (client to host)
//   'R','S'  11 + n      DWORD type, DWORD options (bits 0-7 a byte, bit 8 a flag), n characters
//   'M','D'  3           no body                                                    (client to host)
//
// The host's bytes never go anywhere but into the chosen folder, which must lie inside the game's
// folder without a linked folder on the way; the file is written anew and renamed over the old
// one, so a link at the target is replaced and never followed, and a failed write keeps the old
// file.
#include "CTavrelMessage.h"

#include <filesystem>
#include <string>

#include "CDimm.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CResHelper.h"
#include "CResLock.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CTlkTable.h"
#include "CTlkTableOverride.h"
#include "TavrelResTypes.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"
#include "win32/PathResolver.h"

namespace {

// The largest resource a reply may carry: the network's largest message.
constexpr DWORD MAX_RESOURCE_DATA = 16 * 1024 * 1024;
// The override pair's only name.
const char* const OVERRIDE_NAME = "DEFAULT";

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CTlkTableOverride* Override()
{
    return g_pTavrelTessel != nullptr ? &g_pTavrelTessel->GetTlkTable()->m_cOverride : nullptr;
}

// The bytes the resource manager holds for (name, type); empty when it holds none.
template <WORD TYPE> void ResourceBytes(const CResRef& name, std::vector<BYTE>& rData)
{
    CResHelper<CRes, TYPE> res;
    res.SetResRef(name, TRUE, FALSE);
    const DWORD nSize = res.GetDataSize();
    const BYTE* pData = nSize != 0 ? static_cast<const BYTE*>(res.GetData()) : nullptr;
    if (pData != nullptr) {
        rData.assign(pData, pData + nSize);
    }
    if (nSize != 0) {
        res.ReleaseData();
    }
}

// The bytes of a transferable resource that this machine holds, by type.
void HeldResource(const CString& sName, DWORD nType, std::vector<BYTE>& rData)
{
    const CResRef name(sName);
    switch (nType) {
    case CTavrelMessage::RESOURCE_TYPE_AREA:
        ResourceBytes<CTavrelMessage::RESOURCE_TYPE_AREA>(name, rData);
        break;
    case CTavrelMessage::RESOURCE_TYPE_GAME:
        ResourceBytes<CTavrelMessage::RESOURCE_TYPE_GAME>(name, rData);
        break;
    case CTavrelMessage::RESOURCE_TYPE_STORE:
        ResourceBytes<CTavrelMessage::RESOURCE_TYPE_STORE>(name, rData);
        break;
    case CTavrelMessage::RESOURCE_TYPE_WORLD_MAP:
        ResourceBytes<CTavrelMessage::RESOURCE_TYPE_WORLD_MAP>(name, rData);
        break;
    case CTavrelMessage::RESOURCE_TYPE_TALK_OVERRIDE:
        if (CTlkTableOverride* pOverride = Override()) {
            const DWORD nData = pOverride->GetDataSize();
            rData.resize(static_cast<size_t>(nData) + 8);
            rData.resize(pOverride->GetData(rData.data(), nData + 8));
        }
        break;
    default:
        break;
    }
}

// The override pair's bytes: DWORD h, h bytes, DWORD t, t bytes, exactly nData in all.
BOOL IsOverridePair(const BYTE* pData, DWORD nData)
{
    CReadStream in(pData, nData);
    const DWORD nHeader = in.ReadUint32LE();
    const BYTE* pHeader = in.ReadSpan(nHeader);
    const DWORD nText = in.ReadUint32LE();
    const BYTE* pText = in.ReadSpan(nText);
    return in.Good() && pHeader != nullptr && pText != nullptr && in.Remaining() == 0;
}

// A relative game folder as the resource manager takes it: against the start folder.
CString AgainstStartFolder(const CString& sFolder)
{
    const BOOL bAbsolute = sFolder.GetLength() > 0
        && (sFolder[0] == '\\' || sFolder[0] == '/' || (sFolder.GetLength() > 1 && sFolder[1] == ':'));
    return bAbsolute ? sFolder : CString(g_pTessel->cDimm.m_cResCache.m_szStartDir) + "\\" + sFolder;
}

// Whether a game folder lies inside the game's folder with no link among the folders on the way
// that exist already (each looked up as the resource manager would, whatever its case); the
// folders still missing are made afresh inside.
BOOL InsideGameFolder(const CString& sFolder)
{
    namespace fs = std::filesystem;
    if (g_pTessel == nullptr || sFolder.IsEmpty()) {
        return FALSE;
    }
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    std::string sRoot;
    std::string sHost;
    DWORD dwError = 0;
    if (!resolver.Resolve(g_pTessel->cDimm.m_cResCache.m_szStartDir, CPlPathResolver::RESOLVE_EXISTING, sRoot,
            &dwError, nullptr)
        || !resolver.Translate(static_cast<const char*>(AgainstStartFolder(sFolder)), sHost, &dwError)) {
        return FALSE;
    }
    const fs::path root = fs::path(sRoot).lexically_normal();
    const fs::path relative = fs::path(sHost).lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        return FALSE;
    }
    std::string sWalk = root.string();
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            return FALSE;
        }
        std::string sReal;
        BOOL bExists = FALSE;
        if (!resolver.Resolve((sWalk + "/" + part.string()).c_str(), CPlPathResolver::RESOLVE_FOR_WRITE,
                sReal, &dwError, &bExists)
            || !bExists) {
            return TRUE;
        }
        std::error_code ec;
        if (fs::is_symlink(sReal, ec) || !fs::is_directory(sReal, ec)) {
            return FALSE;
        }
        sWalk = sReal;
    }
    return TRUE;
}

} // namespace

BOOL CTavrelMessage::IsTransferableResource(const CString& sName, DWORD nType)
{
    if (nType != RESOURCE_TYPE_AREA && nType != RESOURCE_TYPE_TALK_OVERRIDE && nType != RESOURCE_TYPE_GAME
        && nType != RESOURCE_TYPE_STORE && nType != RESOURCE_TYPE_WORLD_MAP) {
        return FALSE;
    }
    if (nType == RESOURCE_TYPE_TALK_OVERRIDE) {
        return sName == OVERRIDE_NAME;
    }
    const int nLength = sName.GetLength();
    if (nLength < 1 || nLength > static_cast<int>(MAX_RESREF_LENGTH)) {
        return FALSE;
    }
    for (int n = 0; n < nLength; n++) {
        const char c = sName[n];
        const BOOL bLetterOrDigit
            = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!bLetterOrDigit && strchr("_-#!$", c) == nullptr) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTavrelMessage::DemandResourceFromServer(
    const CString& sName, WORD nType, BOOL bSend, BOOL bWait, BOOL bToTemp)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    if (!IsTransferableResource(sName, nType)) {
        LogLine("DemandResourceFromServer: %s of type %u cannot be fetched from the host",
            static_cast<const char*>(sName), static_cast<unsigned>(nType));
        return FALSE;
    }
    if (bSend) {
        CWriteStream out;
        out.WriteUint32LE(nType);
        out.WriteBytes(static_cast<const char*>(sName), static_cast<DWORD>(sName.GetLength()));
        if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_DEMAND,
                out.Data(), out.Size())) {
            LogLine("bSuccess == TRUE: the demand of %s was not sent", static_cast<const char*>(sName));
        }
    }
    if (!bWait) {
        return TRUE;
    }
    if (!BlockingWait(sHost, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_REPLY)) {
        return FALSE;
    }
    std::vector<BYTE> reply;
    if (!net.FetchSpecificMessage(sHost, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_REPLY, reply)) {
        return FALSE;
    }
    OnDemandResourceReply(net.GetHostPlayerSlot(), reply.data(), static_cast<DWORD>(reply.size()), bToTemp);
    return TRUE;
}

BOOL CTavrelMessage::OnDemandResourceFromServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (!net.GetSessionHosting()) {
        LogLine("a resource demand from slot %d ignored: this machine does not host", nPlayerSlot);
        return FALSE;
    }
    CString sPlayer;
    net.GetPlayerName(nPlayerSlot, sPlayer);
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH + 4 || sPlayer.IsEmpty()) {
        LogLine("a resource demand of %lu bytes from slot %d dropped", static_cast<unsigned long>(dwSize),
            nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const DWORD nType = in.ReadUint32LE();
    // The name is everything to the end; only its first 8 characters can travel back.
    const DWORD nName = in.Remaining();
    const BYTE* pName = in.ReadSpan(nName);
    const CString sName(reinterpret_cast<const char*>(pName), static_cast<int>(nName));

    std::vector<BYTE> data;
    if (IsTransferableResource(sName, nType)) {
        HeldResource(sName, nType, data);
        if (nType == RESOURCE_TYPE_STORE && !data.empty()) {
            // A store the host holds joins the stores in play first; its bytes are then the
            // store as it is in play.
            if (COmnGame* pGame = Game()) {
                pGame->ServerStoreDemand(CResRef(sName), TRUE);
                data.clear();
                HeldResource(sName, nType, data);
            }
        }
    } else {
        // Answered empty, so that a waiting client is released.
        LogLine("a demand of %.8s of type %lu from slot %d answered empty: it cannot be transferred",
            static_cast<const char*>(sName), static_cast<unsigned long>(nType), nPlayerSlot);
    }
    if (data.size() > MAX_RESOURCE_DATA) {
        LogLine("the resource %s of %lu bytes is too large to send", static_cast<const char*>(sName),
            static_cast<unsigned long>(data.size()));
        data.clear();
    }
    const DWORD nReplyName = nName < MAX_RESREF_LENGTH ? nName : MAX_RESREF_LENGTH;
    CWriteStream out;
    out.WriteUint8(static_cast<BYTE>(nReplyName));
    out.WriteBytes(pName, nReplyName);
    out.WriteUint32LE(nType);
    out.WriteUint32LE(static_cast<DWORD>(data.size()));
    out.WriteBytes(data.data(), static_cast<DWORD>(data.size()));
    if (!net.SendSpecificMessage(sPlayer, SEND_GAME_MESSAGE, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_REPLY,
            out.Data(), out.Size())) {
        LogLine("bSuccess==TRUE: the resource %s was not sent", static_cast<const char*>(sName));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnDemandResourceReplyMessage(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    return OnDemandResourceReply(nPlayerSlot, pMessage, dwSize, TRUE);
}

BOOL CTavrelMessage::OnDemandResourceReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, BOOL bToTemp)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot) || pGame == nullptr) {
        LogLine("a resource from slot %d dropped: not the host's, or no game to take it", nPlayerSlot);
        return FALSE;
    }
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH) {
        LogLine(
            "a resource of %lu bytes from slot %d dropped", static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const BYTE nName = in.ReadUint8();
    const BYTE* pName = nName <= MAX_RESREF_LENGTH ? in.ReadSpan(nName) : nullptr;
    const DWORD nType = in.ReadUint32LE();
    const DWORD nData = in.ReadUint32LE();
    const BYTE* pData = nData <= MAX_RESOURCE_DATA ? in.ReadSpan(nData) : nullptr;
    if (!in.Good() || pName == nullptr || pData == nullptr || in.Remaining() != 0) {
        LogLine("cnt == dwSize: a resource of %lu bytes from slot %d dropped: its lengths do not add up",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const CString sName(reinterpret_cast<const char*>(pName), static_cast<int>(nName));
    if (!IsTransferableResource(sName, nType)) {
        LogLine("a resource %s of type %lu from slot %d refused: not a name and type this machine takes",
            static_cast<const char*>(sName), static_cast<unsigned long>(nType), nPlayerSlot);
        return FALSE;
    }
    if (nData == 0) {
        LogLine("the host holds no resource %s of type %lu", static_cast<const char*>(sName),
            static_cast<unsigned long>(nType));
        return FALSE;
    }
    CString sExtension;
    TavrelResTypeToExtension(static_cast<WORD>(nType), sExtension);
    if (nType == RESOURCE_TYPE_TALK_OVERRIDE) {
        // The override pair replaces its own two files, whatever the folder, once its two lengths
        // are known to add up.
        CTlkTableOverride* pOverride = Override();
        if (!IsOverridePair(pData, nData) || pOverride == nullptr
            || !pOverride->Marshal(CString(), pData, nData)) {
            LogLine("the override pair of %lu bytes from the host refused: its lengths do not add up",
                static_cast<unsigned long>(nData));
            return FALSE;
        }
        SessionLine("resource %s.%s from the host, %lu bytes", static_cast<const char*>(sName),
            static_cast<const char*>(sExtension), static_cast<unsigned long>(nData));
        return TRUE;
    }
    const CString sFolder = bToTemp ? pGame->m_sTempDir : pGame->GetSaveGameFolder();
    BOOL bWritten = FALSE;
    if (g_pTessel != nullptr && !sExtension.IsEmpty() && InsideGameFolder(sFolder)) {
        // A resource the manager knows is pointed at the new file; one it lacks (an area this
        // machine has not got) gets an entry in the folder first, so that it is found there.
        CDimm& dimm = g_pTessel->cDimm;
        CRes* pRes = dimm.GetResObject(CResRef(sName), static_cast<WORD>(nType), FALSE);
        if (pRes == nullptr) {
            if (dimm.GetDirectoryIndex(sFolder) == DIMM_NOT_IN_DIRECTORY_LIST) {
                dimm.AddDirectory(sFolder, FALSE);
            }
            CResLock demandLock(CResLock::DEMAND);
            const int nIndex = dimm.GetDirectoryIndex(sFolder);
            if (nIndex != DIMM_NOT_IN_DIRECTORY_LIST) {
                dimm.GetKeyTable()->AddKey(
                    CResRef(sName), static_cast<WORD>(nType), KEYTABLE_LOOSE_FILE_ID(nIndex));
            }
            demandLock.Unlock();
            pRes = dimm.GetResObject(CResRef(sName), static_cast<WORD>(nType), FALSE);
        }
        if (pRes != nullptr) {
            bWritten = pRes->WriteToFile(sFolder, pData, nData);
            g_pTessel->cDimm.ReleaseResObject(pRes);
        } else {
            bWritten = g_pTessel->cDimm.WriteFile(sFolder, sName + "." + sExtension, pData, nData);
        }
    }
    if (!bWritten) {
        LogLine("the resource %s of type %lu could not be written into %s", static_cast<const char*>(sName),
            static_cast<unsigned long>(nType), static_cast<const char*>(sFolder));
        return FALSE;
    }
    SessionLine("resource %s.%s from the host, %lu bytes", static_cast<const char*>(sName),
        static_cast<const char*>(sExtension), static_cast<unsigned long>(nData));
    return TRUE;
}

BOOL CTavrelMessage::SendResourceStaged(const CString& sName, DWORD nType, DWORD nOptions)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !IsTransferableResource(sName, nType)) {
        return FALSE;
    }
    // A client loading the host's game in the lobby announces nothing.
    COmnGame* pGame = Game();
    if (!net.GetSessionHosting() && pGame != nullptr && pGame->IsMultiplayerStarting()) {
        return FALSE;
    }
    CWriteStream out;
    out.WriteUint32LE(nType);
    out.WriteUint32LE(nOptions);
    out.WriteBytes(static_cast<const char*>(sName), static_cast<DWORD>(sName.GetLength()));
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_RESOURCE,
            MSG_SUBTYPE_RESOURCE_STAGED, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: the staged area %s was not announced", static_cast<const char*>(sName));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnResourceStaged(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH + 8) {
        LogLine("nMsgPtr == dwSize: a staged area of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const DWORD nType = in.ReadUint32LE();
    const DWORD nOptions = in.ReadUint32LE();
    const DWORD nName = in.Remaining();
    const BYTE* pName = in.ReadSpan(nName);
    const CString sName(reinterpret_cast<const char*>(pName), static_cast<int>(nName));
    if (nType != RESOURCE_TYPE_AREA) {
        return TRUE;
    }
    COmnGame* pGame = Game();
    if (!IsTransferableResource(sName, nType) || pGame == nullptr) {
        LogLine("a staged area %.8s (%lu characters) from slot %d dropped", static_cast<const char*>(sName),
            static_cast<unsigned long>(nName), nPlayerSlot);
        return FALSE;
    }
    pGame->LoadArea(sName, static_cast<BYTE>(nOptions & 0xFF), static_cast<BYTE>((nOptions >> 8) & 1), FALSE);
    return TRUE;
}

BOOL CTavrelMessage::SendResourceCommit(const CString& sName, DWORD nType)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty() || !IsTransferableResource(sName, nType)) {
        return FALSE;
    }
    std::vector<BYTE> data;
    if (nType == RESOURCE_TYPE_WORLD_MAP || nType == RESOURCE_TYPE_STORE) {
        HeldResource(sName, nType, data);
    }
    if (data.size() > MAX_RESOURCE_DATA) {
        data.clear();
    }
    CWriteStream out;
    out.WriteUint8(static_cast<BYTE>(sName.GetLength()));
    out.WriteBytes(static_cast<const char*>(sName), static_cast<DWORD>(sName.GetLength()));
    out.WriteUint32LE(nType);
    out.WriteUint32LE(static_cast<DWORD>(data.size()));
    out.WriteBytes(data.data(), static_cast<DWORD>(data.size()));
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_COMMIT,
            out.Data(), out.Size())) {
        LogLine("bSuccess==TRUE: the resource %s was not sent to the host", static_cast<const char*>(sName));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnResourceCommit(INT nPlayerSlot, const BYTE* /*pMessage*/, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    // A client would replace the host's stores and world map: the host's copies stay the true ones.
    LogLine("a resource commit of %lu bytes from slot %d refused: the host keeps its own",
        static_cast<unsigned long>(dwSize), nPlayerSlot);
    return FALSE;
}

BOOL CTavrelMessage::SendSettingsDemand(BOOL bWait)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(
            sHost, SEND_GAME_MESSAGE, MSG_TYPE_SETTINGS, MSG_SUBTYPE_SETTINGS_DEMAND, nullptr, 0)) {
        LogLine("bSuccess == TRUE: the settings demand was not sent");
    }
    if (!bWait) {
        return TRUE;
    }
    if (!BlockingWait(sHost, MSG_TYPE_SETTINGS, MSG_SUBTYPE_SETTINGS_FULL)) {
        return FALSE;
    }
    std::vector<BYTE> message;
    if (!net.FetchSpecificMessage(sHost, MSG_TYPE_SETTINGS, MSG_SUBTYPE_SETTINGS_FULL, message)) {
        return FALSE;
    }
    const INT nHostSlot = net.FindPlayerLocationByID(net.GetPlayerID(net.GetHostPlayerSlot()), FALSE);
    OnSettings(nHostSlot, message.data(), static_cast<DWORD>(message.size()));
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsDemand(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH) {
        LogLine("cnt == dwSize: a settings demand of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // A slot not yet visible has no name: the settings then go to every player.
    CString sName;
    net.GetPlayerName(nPlayerSlot, sName);
    return SendSettings(sName);
}
