// Fuzzes the key map: the bytes are ".\Keymap.ini", read by COmnGame::LoadKeymap.
//
// Checked on every input:
//   - every flag is 0 or 1, and no entry holds a lower-case letter's code;
//   - every entry is what its value (read again through the ini reader under the entry's section
//     and key, at most 127 characters) gives under the key-map rules, computed here the plain
//     way: the CTRL flag for one of the three exact prefixes, then the first character,
//     upper-cased when it is 'a' to 'z', one of eleven punctuation keys, or its own byte;
//   - reading the same file twice gives the same map.
// Seeds: the demo's key map source and values of every kind.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTestIni.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"

namespace {

int AnswerBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

void Expected(const char* szValue, BYTE& nKey, BYTE& nFlag)
{
    nKey = 0;
    nFlag = 0;
    if (szValue[0] == '\0') {
        return;
    }
    size_t nPos = 0;
    if (strncmp(szValue, "CTRL-", 5) == 0 || strncmp(szValue, "ctrl-", 5) == 0 || strncmp(szValue, "Ctrl-", 5) == 0) {
        nFlag = 1;
        nPos = 5;
    }
    const unsigned char ch = static_cast<unsigned char>(szValue[nPos]);
    static const char PUNCTUATION[] = ";=,-./`[\\]'";
    static const BYTE CODES[] = { 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE };
    if (ch >= 'a' && ch <= 'z') {
        nKey = static_cast<BYTE>(ch - 32);
        return;
    }
    for (size_t i = 0; i < sizeof(CODES); i++) {
        if (ch == static_cast<unsigned char>(PUNCTUATION[i])) {
            nKey = CODES[i];
            return;
        }
    }
    nKey = ch;
}

std::string s_sFolder;
CTavrelTessel* s_pApp = nullptr;
COmnGame* s_pGame = nullptr;

void RemoveFolder()
{
    unlink((s_sFolder + "/Keymap.ini").c_str());
    unlink((s_sFolder + "/Tavrel.ini").c_str());
    rmdir(s_sFolder.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    std::ifstream demo(std::string(TAVREL_SOURCE_DIR) + "/data/demo/keymap-ini.txt", std::ios::binary);
    std::vector<BYTE> aDemo((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
    WriteFuzzSeed(sCorpus, "seed-demo", aDemo);
    CTestIni kinds;
    kinds.Set("Keymap Miscellaneous", "Quick Save", "ctrl-q")
        .Set("Keymap Miscellaneous", "Quick Load", "cTRL-l")
        .Set("Keymap Page", "Inventory", "CTRL-")
        .Set("Keymap Actions", "Guard / Protect", "\\")
        .Set("Keymap Priest Spells", "SPPR101", "\xE9")
        .Set("Keymap Wizard Spells", "SPWI925", "F12")
        .Set("Keymap High Level Abilities", "SPCL923", "Ctrl-`");
    const std::string sKinds = kinds.Text();
    WriteFuzzSeed(sCorpus, "seed-kinds", std::vector<BYTE>(sKinds.begin(), sKinds.end()));

    // The key map is read from the current folder: a scratch one, removed at the end.
    struct stat st;
    std::string sTemplate = (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
    sTemplate += "/tavrel-keymap-XXXXXX";
    const char* szFolder = mkdtemp(sTemplate.data());
    Check(szFolder != nullptr && chdir(szFolder) == 0);
    s_sFolder = szFolder;
    atexit(RemoveFolder);
    PlSetMessageBoxHook(AnswerBox, nullptr);
    s_pApp = new CTavrelTessel();
    s_pGame = new COmnGame();
    s_pApp->m_pObjectGame = s_pGame;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FILE* pFile = fopen("Keymap.ini", "wb");
    Check(pFile != nullptr);
    Check(nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize);
    Check(fclose(pFile) == 0);

    COmnGame& game = *s_pGame;
    game.LoadKeymap();
    for (SHORT n = 0; n < COMNGAME_KEYMAP_SIZE; n++) {
        Check(game.GetKeymapFlag(n) <= 1);
        Check(game.GetKeymap(n) < 'a' || game.GetKeymap(n) > 'z');
    }
    for (SHORT n = 0; n < COMNGAME_KEYMAP_SIZE; n++) {
        const char* szSection;
        const char* szKey;
        COmnGame::GetKeymapEntryName(n, szSection, szKey);
        char szValue[128];
        GetPrivateProfileStringA(szSection, szKey, "", szValue, sizeof(szValue), ".\\Keymap.ini");
        BYTE nKey, nFlag;
        Expected(szValue, nKey, nFlag);
        Check(game.GetKeymap(n) == nKey && game.GetKeymapFlag(n) == nFlag);
    }
    BYTE aKeys[COMNGAME_KEYMAP_SIZE], aFlags[COMNGAME_KEYMAP_SIZE];
    memcpy(aKeys, game.m_pKeymap, sizeof(aKeys));
    memcpy(aFlags, game.m_pKeymapFlags, sizeof(aFlags));
    game.LoadKeymap();
    Check(memcmp(aKeys, game.m_pKeymap, sizeof(aKeys)) == 0 && memcmp(aFlags, game.m_pKeymapFlags, sizeof(aFlags)) == 0);
    return 0;
}
