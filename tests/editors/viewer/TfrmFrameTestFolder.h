// TfrmFrameTestFolder: the main window's tests' game folder: the viewer's fixture game folder
// (FigviewGameFolder: "#n" texts, Language.txt, the hand-written tables, items, spells, icons,
// portraits and the characters ARDEN, SELKA and TOVAN) written into a temporary folder that becomes
// the current folder, and the program's folder (so that the settings file lands there too), while
// the object lives.
#pragma once

#include <string>
#include <vector>

#include "CCreWriter.h"
#include "FigviewGameFolder.h"
#include "FigviewReaderFolder.h"
#include "TfrmFrame.h"

class TfrmFrameTestFolder {
public:
    // nTexts: the number of talk-table entries; bWrite false leaves writing to the test (which
    // may change the fixture first through Game()).
    explicit TfrmFrameTestFolder(DWORD nTexts = FigviewGameFolder::TLK_ENTRIES, bool bWrite = true);
    ~TfrmFrameTestFolder();

    // Language.txt's whole text before Write; "" writes none.
    void SetLanguage(const std::string& sText);
    void Write();

    // The creatures of the fixture's characters, to vary.
    static CCreWriter::SCreature Arden() { return FigviewGameFolder::Arden().creature; }
    static CCreWriter::SCreature Selka() { return FigviewGameFolder::Selka().creature; }
    static CCreWriter::SCreature Tovan() { return FigviewGameFolder::Tovan().creature; }
    static std::vector<BYTE> CharacterBytes(
        const std::string& sName, const CCreWriter::SCreature& cre, const char* szSignature);
    // Writes "characters/<file>" at once and answers its full path.
    std::string WriteCharacter(const std::string& sFile, const std::string& sName,
        const CCreWriter::SCreature& cre, const char* szSignature);
    std::string Path(const std::string& sRelative) const;

    // A new window in the folder, its create event run; the caller deletes it.
    TfrmFrame* MakeForm();

    FigviewGameFolder& Game() { return m_game; }
    // The temporary folder, for loose files written at once.
    FigviewReaderFolder& Folder() { return m_folder; }

private:
    FigviewReaderFolder m_folder;
    FigviewGameFolder m_game;
};

// The texts of a list view's rows: (sub-item 0, sub-item 1) and the image index.
struct SListRow {
    std::string s0;
    std::string s1;
    int nImage;
    bool operator==(const SListRow& other) const
    {
        return s0 == other.s0 && s1 == other.s1 && nImage == other.nImage;
    }
};
std::vector<SListRow> ListRows(TListView* pList);
