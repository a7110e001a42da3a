// Fuzz target: the host's resource replies ('R','R') on a client, the bytes a peer may write into
// this machine's folders. The first byte picks the folder (bit 0: the temporary folder, else the
// save folder) and the way in (bit 1: the message pass's dispatch, else the demand's own reader);
// the second the sender's slot (-1..5); the rest is the body. The save folder is a link to a
// folder outside the game's folder, and the temporary folder holds a link to a file out there.
// After every input the game's folder holds only plain files of transferable names in the
// temporary folder (and the override pair's own two files), the outside folder is as it was and
// the linked file keeps its bytes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "FuzzCheck.h"
#include "FuzzSessionBed.h"

namespace {

namespace fs = std::filesystem;

CTavrelTessel* s_pApp = nullptr;
COmnGame* s_pGame = nullptr;
CSessionNetworkDouble* s_pNet = nullptr;
std::string s_sFolder;
std::string s_sOutside;
std::set<std::string> s_startPaths;
const char* const VICTIM_BYTES = "kept";

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FolderPaths(const std::string& sFolder)
{
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(sFolder)) {
        paths.insert(fs::relative(entry.path(), sFolder).string());
    }
    return paths;
}

// "temp/NAME.EXT" of a transferable name and type, a plain file.
BOOL IsAllowedWrite(const std::string& sPath)
{
    if (sPath.rfind("temp/", 0) != 0) {
        return FALSE;
    }
    const std::string sFile = sPath.substr(5);
    if (sFile == "default.toh" || sFile == "default.tot") {
        return TRUE;
    }
    const size_t nDot = sFile.find('.');
    if (nDot == std::string::npos || fs::is_symlink(s_sFolder + "/" + sPath)
        || !fs::is_regular_file(s_sFolder + "/" + sPath)) {
        return FALSE;
    }
    const std::string sExt = sFile.substr(nDot + 1);
    const DWORD nType = sExt == "ARE" ? 1010
        : sExt == "GAM"               ? 1013
        : sExt == "STO"               ? 1014
        : sExt == "WMP"               ? 1015
                                      : 0;
    return CTavrelMessage::IsTransferableResource(CString(sFile.substr(0, nDot).c_str()), nType);
}

// An 'R','R' body.
std::vector<BYTE> Reply(const std::string& sName, DWORD nType, const std::vector<BYTE>& data)
{
    std::vector<BYTE> body { static_cast<BYTE>(sName.size()) };
    body.insert(body.end(), sName.begin(), sName.end());
    for (DWORD n : { nType, static_cast<DWORD>(data.size()) }) {
        for (int i = 0; i < 4; i++) {
            body.push_back(static_cast<BYTE>(n >> (8 * i)));
        }
    }
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        sCorpus = fs::absolute(sCorpus).string();
    }
    FuzzSessionBed& bed = OpenSessionBed("resourcereply");
    s_pApp = bed.pApp;
    s_pGame = bed.pGame;
    s_pNet = bed.pNet;
    s_sFolder = bed.sFolder;
    s_pGame->m_sSaveGame = "default";

    // The folder outside: the save folder links to it, and a temporary file links into it.
    s_sOutside = s_sFolder + "-outside";
    fs::create_directories(s_sOutside);
    atexit([] {
        std::error_code ec;
        fs::remove_all(s_sOutside, ec);
    });
    std::ofstream(s_sOutside + "/victim") << VICTIM_BYTES;
    std::string sSave = static_cast<const char*>(s_pGame->GetSaveGameFolder());
    for (char& ch : sSave) {
        ch = ch == '\\' ? '/' : ch;
    }
    while (!sSave.empty() && (sSave.back() == '/' || sSave.back() == '.')) {
        sSave.pop_back();
    }
    const fs::path save = fs::path(s_sFolder) / fs::path(sSave).lexically_normal();
    fs::create_directories(save.parent_path());
    fs::remove_all(save);
    fs::create_symlink(s_sOutside, save);
    fs::create_directories(fs::path(s_sFolder) / "temp");
    fs::create_symlink(s_sOutside + "/victim", fs::path(s_sFolder) / "temp" / "LINKED.ARE");
    s_startPaths = FolderPaths(s_sFolder);

    const std::vector<BYTE> data { 'x', 'y', 'z' };
    WriteSessionSeed(sCorpus, "seed-temp", 1, 1, Reply("DMAR01", 1010, data));
    WriteSessionSeed(sCorpus, "seed-dispatch", 3, 1, Reply("STORE1", 1014, data));
    WriteSessionSeed(sCorpus, "seed-save", 0, 1, Reply("TAVREL", 1013, data));
    WriteSessionSeed(sCorpus, "seed-link", 1, 1, Reply("LINKED", 1010, data));
    WriteSessionSeed(
        sCorpus, "seed-pair", 1, 1, Reply("DEFAULT", 1011, { 1, 0, 0, 0, 'h', 1, 0, 0, 0, 't' }));
    WriteSessionSeed(sCorpus, "seed-dots", 1, 1, Reply("..", 1010, data));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2) {
        return 0;
    }
    const BOOL bToTemp = (pData[0] & 1) != 0;
    const BOOL bDispatch = (pData[0] & 2) != 0;
    const INT nSlot = static_cast<INT>(pData[1] % 7) - 1;
    std::vector<BYTE> message { 0xFF, 'R', 'R' };
    message.insert(message.end(), pData + 2, pData + nSize);

    *s_pNet = CSessionNetworkDouble();
    s_pNet->Client(1, 20, "Ana", 0, 10, "Host");
    s_pNet->Install();
    CTavrelMessage& layer = *s_pApp->GetTavrelMessage();
    if (bDispatch) {
        layer.DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
    } else {
        layer.OnDemandResourceReply(nSlot, message.data(), static_cast<DWORD>(message.size()), bToTemp);
    }

    for (const std::string& sPath : FolderPaths(s_sFolder)) {
        Check(s_startPaths.count(sPath) != 0 || IsAllowedWrite(sPath));
    }
    Check(FolderPaths(s_sOutside) == std::set<std::string>({ "victim" }));
    Check(ReadAll(s_sOutside + "/victim") == VICTIM_BYTES);
    // Nothing is sent back for a reply.
    Check(s_pNet->m_aSends.empty());
    return 0;
}
