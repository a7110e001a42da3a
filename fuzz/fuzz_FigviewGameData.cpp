// Fuzzes the character viewer's game-data reader: the input split into a key file, an archive, a
// talk table and a table text, written into a temporary game folder ("tessel.key",
// "data/TEST.bif", "dialog.tlk", and the table as the override files FUZZ.2DA, FUZZ.IDS,
// KITLIST.2DA and XPLEVEL.2DA), then the retriever's construction, resources, talk-table texts,
// text resources and rule lookups.
//
// The input: three 32-bit little-endian lengths (key, archive, talk table), the three files, the
// rest the table. The program's ends and the boxes are hooked; the conversion, index and
// file-open errors are expected. Crashes, sanitizer reports and hangs are not.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds a seed built by the
// data-set writers: a key of two resources in one archive, a talk table of "#n" texts and a
// table in the layout of the viewer's tables.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CBiffWriter.h"
#include "CKeyFileWriter.h"
#include "CResRetrieve.h"
#include "CTlkWriter.h"
#include "FigviewBoxes.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"
#include "vcl/VclTestHooks.h"

namespace {

struct SProgramEnd { };

std::string g_sFolder;

void WriteFile(const std::string& sRelative, const BYTE* pData, size_t nSize)
{
    FILE* pFile = fopen((g_sFolder + "/" + sRelative).c_str(), "wb");
    if (pFile != nullptr) {
        if (nSize != 0) {
            fwrite(pData, 1, nSize, pFile);
        }
        fclose(pFile);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    std::string sError;
    const std::string sSpell = "SPL V1  spell bytes";
    const std::string sItem = "ITM V1  item bytes";
    CBiffWriter archive;
    archive.AddFile(
        CResRetrieve::TYPE_SPL, reinterpret_cast<const BYTE*>(sSpell.data()), sSpell.size(), nullptr, sError);
    archive.AddFile(
        CResRetrieve::TYPE_ITM, reinterpret_cast<const BYTE*>(sItem.data()), sItem.size(), nullptr, sError);
    CWriteStream archiveOut;
    archive.Write(archiveOut, sError);
    CKeyFileWriter key;
    DWORD nArchive = 0;
    key.AddArchive("data\\TEST.bif", archiveOut.Size(), CKeyFileWriter::LOCATION_HD0, &nArchive, sError);
    DWORD nLocator = 0;
    CKeyFileWriter::MakeLocator(nArchive, 0, 0, nLocator);
    key.AddResource("SPWI101", CResRetrieve::TYPE_SPL, nLocator, sError);
    CKeyFileWriter::MakeLocator(nArchive, 0, 1, nLocator);
    key.AddResource("SWORD1", CResRetrieve::TYPE_ITM, nLocator, sError);
    CWriteStream keyOut;
    key.Write(keyOut, sError);
    CTlkWriter tlk;
    for (int i = 0; i < 40; i++) {
        tlk.AddEntry(CTlkWriter::FLAG_TEXT, "#" + std::to_string(i) + (i % 3 == 0 ? "\n" : ""), "", 0, 0,
            nullptr, sError);
    }
    CWriteStream tlkOut;
    tlk.Write(tlkOut, sError);
    const std::string sTable
        = "2DA V1.0\n0\nA B C D E\nMAGE 1 K1 3 4 5\n0x11 X 11 12 13 14\n2 FIGHTER 21 22 23 24\n"
          "3 K3 30 31 32 33\n";
    CWriteStream out;
    out.WriteUint32LE(keyOut.Size());
    out.WriteUint32LE(archiveOut.Size());
    out.WriteUint32LE(tlkOut.Size());
    out.WriteBytes(keyOut.Data(), keyOut.Size());
    out.WriteBytes(archiveOut.Data(), archiveOut.Size());
    out.WriteBytes(tlkOut.Data(), tlkOut.Size());
    out.WriteBytes(sTable.data(), static_cast<DWORD>(sTable.size()));
    WriteFuzzSeed(sCorpus, "folder", out.Buffer());
}

void Exercise(CResRetrieve& retrieve)
{
    for (const char* szName : { "SPWI101", "SWORD1", "spwi101", "FUZZ", "NONE" }) {
        for (WORD nType : { CResRetrieve::TYPE_SPL, CResRetrieve::TYPE_ITM, CResRetrieve::TYPE_2DA }) {
            try {
                std::unique_ptr<TMemoryStream> pStream(retrieve.GetResource(szName, nType));
            } catch (const Exception&) {
            }
        }
    }
    const int nTexts = std::min(retrieve.GetTlkCount(), 64);
    for (int i = -1; i <= nTexts; i++) {
        try {
            (void)retrieve.GetTlkString(i);
            (void)retrieve.GetString(i);
        } catch (const Exception&) {
        }
    }
    try {
        std::unique_ptr<TStringList> pLines(retrieve.GetTextResource("FUZZ", CResRetrieve::TYPE_2DA));
        for (int i = 0; i < std::min(pLines->Count(), 64); i++) {
            for (int nField = 0; nField <= 6; nField++) {
                try {
                    (void)Get2DAColumn(pLines->Strings(i), nField);
                } catch (const EStringListError&) {
                }
            }
        }
        if (pLines->Count() > 3) {
            try {
                (void)retrieve.GetClassDescription(Get2DAColumn(pLines->Strings(3), 2));
            } catch (const Exception&) {
            }
        }
    } catch (const Exception&) {
    }
    for (int nValue : { 0, 1, 17, 257, -1 }) {
        try {
            (void)retrieve.GetIdsName("FUZZ", CResRetrieve::TYPE_IDS, nValue);
        } catch (const Exception&) {
        }
    }
    for (const char* szName : { "MAGE", "mage", "#2001" }) {
        try {
            (void)retrieve.GetClassDescription(szName);
        } catch (const Exception&) {
        }
    }
    try {
        (void)retrieve.GetLevelExperience("MAGE", 2);
    } catch (const Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    SetFigviewLogQuiet(true);
    SetFigviewBoxHook([](const AnsiString&, bool) {});
    SetVclExitHook([](int) { throw SProgramEnd(); });
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    char szTemplate[] = "/tmp/fuzz_FigviewGameData.XXXXXX";
    if (mkdtemp(szTemplate) == nullptr) {
        abort();
    }
    g_sFolder = szTemplate;
    if (chdir(szTemplate) != 0) {
        abort();
    }
    mkdir((g_sFolder + "/data").c_str(), 0700);
    mkdir((g_sFolder + "/override").c_str(), 0700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < 12) {
        return 0;
    }
    size_t nAt = 12;
    const BYTE* apParts[3];
    size_t anSizes[3];
    for (int i = 0; i < 3; i++) {
        const size_t nSize = std::min<size_t>(ReadUint32LE(pInput + 4 * i), nInput - nAt);
        apParts[i] = pInput + nAt;
        anSizes[i] = nSize;
        nAt += nSize;
    }
    WriteFile("tessel.key", apParts[0], anSizes[0]);
    WriteFile("data/TEST.bif", apParts[1], anSizes[1]);
    WriteFile("dialog.tlk", apParts[2], anSizes[2]);
    for (const char* szTable :
        { "override/FUZZ.2da", "override/FUZZ.ids", "override/KITLIST.2da", "override/XPLEVEL.2da" }) {
        WriteFile(szTable, pInput + nAt, nInput - nAt);
    }
    try {
        CResRetrieve retrieve;
        Exercise(retrieve);
    } catch (const Exception&) {
    } catch (const SProgramEnd&) {
    }
    return 0;
}
