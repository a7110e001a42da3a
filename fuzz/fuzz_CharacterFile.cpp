// Fuzzes the character import (COmnGame::ImportCharacter) with a character file and its
// biography: the input is a 2-byte little-endian length n, then n bytes of NAME.CHR, then the
// bytes of NAME.BIO.
//
// Checked on every input:
//   - the import answers a creature of the object table or INVALID_INDEX, and a refusal leaves the
//     object table as it was;
//   - a built creature's name is at most 32 characters, its quick-item buttons name a slot of the
//     inventory or none, and its biography reference is -1 or the slot's 62016 + 2;
//   - a built creature exported and imported again exports the same bytes (the same CHR file, but
//     for the creature's instance number, the id of the creature written).
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "FuzzCheck.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"

namespace {

CFuzzRuleSet* g_pSet = nullptr;
COmnGame* g_pGame = nullptr;

std::vector<BYTE> ReadFile(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int LiveObjects()
{
    const CGameObjectArray& objects = g_pGame->m_cObjectArray;
    int n = 0;
    for (SHORT i = 0; i <= objects.m_nArrayLast.load() && i < objects.m_nArraySize; i++) {
        n += objects.m_pArray[i].m_nCheckId.load() != -1 && objects.m_pArray[i].m_pObject.load() != nullptr;
    }
    return n;
}

// A whole character file: the header and a living creature of an animation that draws nothing.
std::vector<BYTE> WholeFile()
{
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x7F01;
    cre.nHitPoints = 10;
    cre.nMaxHitPoints = 10;
    std::vector<BYTE> aCreature;
    std::string sError;
    Check(CCreWriter::WriteToBuffer(cre, aCreature, sError) == TRUE);
    std::vector<BYTE> a(100, 0);
    std::memcpy(a.data(), "CHR V2.0", 8);
    std::memcpy(a.data() + 8, "Fuzzed", 6);
    WriteUint32LE(a.data() + 0x28, 100);
    WriteUint32LE(a.data() + 0x2C, static_cast<DWORD>(aCreature.size()));
    for (int k = 0; k < 4; k++) {
        WriteUint16LE(a.data() + 0x30 + 2 * k, 0xFFFF);
        WriteUint16LE(a.data() + 0x38 + 2 * k, 0xFFFF);
    }
    for (int k = 0; k < 3; k++) {
        WriteUint16LE(a.data() + 0x58 + 2 * k, 0xFFFF);
        WriteUint16LE(a.data() + 0x5E + 2 * k, 0xFFFF);
    }
    a.insert(a.end(), aCreature.begin(), aCreature.end());
    return a;
}

std::vector<BYTE> Input(const std::vector<BYTE>& aChr, const std::string& sBio)
{
    std::vector<BYTE> a(2);
    WriteUint16LE(a.data(), static_cast<WORD>(aChr.size()));
    a.insert(a.end(), aChr.begin(), aChr.end());
    a.insert(a.end(), sBio.begin(), sBio.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<BYTE> a = WholeFile();
    WriteFuzzSeed(sCorpus, "seed-whole", Input(a, "A life in a few words."));
    std::vector<BYTE> b = a;
    std::memcpy(b.data(), "CHR V1.0", 8);
    WriteFuzzSeed(sCorpus, "seed-v10-no-bio", Input(b, ""));
    b = a;
    WriteUint32LE(b.data() + 0x2C, 0xFFFFFFF0u);
    WriteFuzzSeed(sCorpus, "seed-size-outside", Input(b, "x"));
    WriteFuzzSeed(sCorpus, "seed-short", Input(std::vector<BYTE>(a.begin(), a.begin() + 100), ""));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // The two files are known to the resource index from the start: the override folder is the
    // characters folder.
    g_pSet = new CFuzzRuleSet({}, {}, { { "FZCHAR.CHR", {} }, { "FZCHAR.BIO", {} } });
    g_pGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = g_pGame;
    g_pGame->m_sCharactersDir = "hd0:\\override\\";
    g_pTavrelTessel->m_cTlkTable.m_cOverride.Create(
        CString((g_pSet->Folder() + "/fz.toh").c_str()), CString((g_pSet->Folder() + "/fz.tot").c_str()));
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2 || nSize > 0x100000) {
        return 0;
    }
    const size_t nChr = std::min<size_t>(ReadUint16LE(pData), nSize - 2);
    g_pSet->WriteFile("FZCHAR.CHR", pData + 2, nChr);
    g_pSet->WriteFile("FZCHAR.BIO", pData + 2 + nChr, nSize - 2 - nChr);
    const int nBefore = LiveObjects();
    BYTE nVersion = 0;
    const LONG id = g_pGame->ImportCharacter("FZCHAR", &nVersion, 2);
    if (id == CGameObjectArray::INVALID_INDEX) {
        Check(LiveObjects() == nBefore);
        return 0;
    }
    CGameObject* pObject = nullptr;
    Check(g_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
        == CGameObjectArray::SUCCESS);
    CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    Check(pSprite->m_sName.GetLength() <= 32);
    for (const CButtonData& b : pSprite->m_quickItems) {
        Check(b.m_abilityId.m_slot == -1 || (b.m_abilityId.m_slot >= 0 && b.m_abilityId.m_slot <= 38));
    }
    const STRREF nBio = pSprite->m_baseStats.m_soundSet[74];
    Check(nBio == static_cast<STRREF>(-1) || nBio == 62018);
    g_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);

    // Exported, imported and exported again: the same file.
    const std::string sOut = g_pSet->Folder() + "/hd0/override/FZOUT.CHR";
    Check(g_pGame->ExportCharacter(id, "FZOUT") == TRUE);
    std::vector<BYTE> aFirst = ReadFile(sOut);
    const LONG idAgain = g_pGame->ImportCharacter("FZOUT", &nVersion, 2);
    Check(idAgain != CGameObjectArray::INVALID_INDEX);
    Check(g_pGame->ExportCharacter(idAgain, "FZOUT") == TRUE);
    // The creature's instance number (creature offset 0x27C) is the id of the creature written.
    std::vector<BYTE> aSecond = ReadFile(sOut);
    Check(aSecond.size() == aFirst.size());
    if (aFirst.size() >= 100 + 0x280) {
        std::fill(aFirst.begin() + 100 + 0x27C, aFirst.begin() + 100 + 0x280, 0);
        std::fill(aSecond.begin() + 100 + 0x27C, aSecond.begin() + 100 + 0x280, 0);
    }
    Check(aSecond == aFirst);
    for (const LONG n : { id, idAgain }) {
        CGameObject* pDelete = nullptr;
        if (g_pGame->m_cObjectArray.Delete(n, CGameObjectArray::THREAD_ASYNCH, &pDelete, 0)
            == CGameObjectArray::SUCCESS) {
            delete pDelete;
        }
    }
    return 0;
}
