// Fuzzes the character viewer's character file: the bytes as a whole file, first read into
// TDataFile alone, then opened by the main window (OpenCharacterFile and the fill of the sheet)
// in the viewer's fixture game folder, on Qt's offscreen platform; an opened file is then printed
// to the recording printer and exported as text.
//
// Checked on every input: a file shorter than a character file's header is refused; a read file
// has its known-spell, item and effect counts equal to its lists; nothing reads outside the file;
// the window shows the file when it opened and the no-file state when it did not; the file's
// bytes are unchanged afterwards. Boxes are recorded and the program's ends hooked: the conversion
// and index errors of the game's tables are expected, crashes, sanitizer reports and hangs are not.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// creature writer (an empty character and one with every table) and the fixture's three characters.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CResRetrieve.h"
#include "FigviewBoxes.h"
#include "FigviewGameFolder.h"
#include "FuzzFigviewStart.h"
#include "FuzzSeeds.h"
#include "TDataFile.h"
#include "TfrmFrame.h"
#include "vcl/VclTestHooks.h"

namespace {

struct SProgramEnd { };

std::string g_sFolder;
// The window lives as long as the process: destroying it at exit would come after Qt's own
// teardown.
TfrmFrame* g_pForm = nullptr;

void AddSeed(const std::string& sCorpus, const char* szName, const CCreWriter::SCreature& cre)
{
    std::vector<BYTE> aFile(100, 0);
    memcpy(aFile.data(), "CHR V2.0", 8);
    memcpy(aFile.data() + 8, "Fuzz", 4);
    std::vector<BYTE> aImage;
    std::string sError;
    if (CCreWriter::WriteToBuffer(cre, aImage, sError)) {
        aFile.insert(aFile.end(), aImage.begin(), aImage.end());
        WriteFuzzSeed(sCorpus, szName, aFile);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    AddSeed(sCorpus, "empty", CCreWriter::SCreature());
    CCreWriter::SCreature cre;
    cre.nEffectVersion = 1;
    cre.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPPR101", 1, 0) };
    cre.aMemorizationLevels
        = { CCreWriter::Memorization(0, 2, 2, 1, 0, 2), CCreWriter::Memorization(0, 1, 1, 0, 2, 1) };
    cre.aMemorizedSpells = { CCreWriter::MemorizedSpell("SPWI101", 1),
        CCreWriter::MemorizedSpell("SPWI101", 0), CCreWriter::MemorizedSpell("SPPR101", 1) };
    cre.aItems.resize(2);
    cre.aItems[0].sName = "SWORD1";
    cre.aItems[1].sName = "POTN01";
    cre.aEffects = { std::vector<BYTE>(264, 1) };
    AddSeed(sCorpus, "full", cre);
    WriteFuzzSeed(sCorpus, "arden", FigviewGameFolder::CharacterBytes(FigviewGameFolder::Arden()));
    WriteFuzzSeed(sCorpus, "selka", FigviewGameFolder::CharacterBytes(FigviewGameFolder::Selka()));
    WriteFuzzSeed(sCorpus, "tovan", FigviewGameFolder::CharacterBytes(FigviewGameFolder::Tovan()));
}

bool EndsWith(const AnsiString& s, const std::string& sEnd)
{
    const std::string sText(s);
    return sText.size() >= sEnd.size() && sText.compare(sText.size() - sEnd.size(), sEnd.size(), sEnd) == 0;
}

std::vector<BYTE> ReadBytes(const std::string& sPath)
{
    std::vector<BYTE> aBytes;
    FILE* pFile = fopen(sPath.c_str(), "rb");
    if (pFile == nullptr) {
        abort();
    }
    BYTE aBlock[65536];
    size_t nRead;
    while ((nRead = fread(aBlock, 1, sizeof aBlock, pFile)) > 0) {
        aBytes.insert(aBytes.end(), aBlock, aBlock + nRead);
    }
    fclose(pFile);
    return aBytes;
}

// The parse alone: TDataFile over an exact copy of the bytes.
void ParseOnly(const std::vector<BYTE>& aFile)
{
    const size_t nInput = aFile.size();
    TDataFile data;
    data.SetSignature(AnsiString(
        reinterpret_cast<const char*>(aFile.data()), static_cast<int>(std::min<size_t>(8, nInput))));
    (void)data.GetSignature();
    const bool bRead
        = data.LoadFromImage(aFile.empty() ? nullptr : aFile.data(), static_cast<DWORD>(nInput), "FUZZ.CHR");
    if (!bRead) {
        return;
    }
    if (nInput < TDataFile::MIN_FILE_SIZE) {
        abort();
    }
    const TCreature& cre = data.GetCreature();
    const int nKnown = cre.GetKnownSpellCount(0) + cre.GetKnownSpellCount(1) + cre.GetKnownSpellCount(2);
    if (cre.GetDword(TCreature::OFFSET_KNOWN_SPELL_COUNT) != static_cast<DWORD>(nKnown)
        || cre.GetDword(TCreature::OFFSET_ITEM_COUNT) != static_cast<DWORD>(cre.GetItemCount())
        || cre.GetDword(TCreature::OFFSET_EFFECT_COUNT) != static_cast<DWORD>(cre.GetEffectCount())) {
        abort();
    }
    (void)data.GetHeader().GetName();
    for (int i = 0; i < cre.GetItemCount(); i++) {
        (void)cre.GetItem(i)->GetName();
    }
    for (int t = 0; t < TCreature::SPELL_TYPES; t++) {
        for (int l = 0; l < TCreature::SPELL_LEVELS; l++) {
            for (const auto& pSpell : cre.GetSlot(t, l)->aSpells) {
                (void)pSpell->GetName();
            }
        }
    }
}

// The window: the bytes as characters/FUZZ.CHR through OpenCharacterFile and the fill, then the
// printout and the text export of an opened file.
void ThroughTheWindow(const std::vector<BYTE>& aFile)
{
    const std::string sPath = g_sFolder + "/characters/FUZZ.CHR";
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr) {
        abort();
    }
    if (!aFile.empty() && fwrite(aFile.data(), 1, aFile.size(), pFile) != aFile.size()) {
        abort();
    }
    fclose(pFile);

    bool bOpened = false;
    // A table error stops the fill: the window then shows no file, as for a refused one.
    VclGuard([&] { bOpened = g_pForm->OpenCharacterFile(sPath.c_str()); });
    if (bOpened != EndsWith(g_pForm->Caption(), " - FUZZ.CHR") || bOpened != g_pForm->actClose->Enabled()
        || bOpened != g_pForm->actPrint->Enabled()
        || (!bOpened && !EndsWith(g_pForm->Caption(), " - No File"))) {
        abort();
    }
    if (bOpened) {
        SetVclPrintAnswer(VclPrintAnswer::Recording);
        VclGuard([&] { g_pForm->actPrintExecute(nullptr); });
        VclClearPrintRecords();
        VclGuard([&] { g_pForm->actSaveAsTextExecute(nullptr); });
    }
    (void)VclTakeRecordedBoxes();
    if (ReadBytes(sPath) != aFile) {
        abort();
    }
    VclGuard([&] { g_pForm->actCloseExecute(nullptr); });
}

} // namespace

// The font configuration that fontconfig builds once for Qt's font database is kept for the life
// of the process (as in the form library's window tests).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    SetFigviewLogQuiet(true);
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));

    // One application for the process, the fixture game folder its current and program folder;
    // the export goes to a file beside the characters.
    g_sFolder = FuzzFigviewStart<SProgramEnd>("fuzz_FigviewChr");
    const std::string sExport = g_sFolder + "/export.txt";
    SetVclFileDialogHook([sExport](const VclFileDialogCall&, AnsiString* psPath) {
        *psPath = sExport.c_str();
        return true;
    });
    g_pForm = new TfrmFrame(nullptr);
    g_pForm->DoCreate();
    (void)VclTakeRecordedBoxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    // An exact copy, so that the sanitizer sees any read past the file's end.
    const std::vector<BYTE> aFile(pInput, pInput + nInput);
    ParseOnly(aFile);
    ThroughTheWindow(aFile);
    return 0;
}
