// TfrmFrameTestFolder: the main window's tests' game folder, written by the data-set writers into
// a temporary folder that becomes the current folder (and the program's folder, so that the
// settings file lands there too) while the object lives.
//
// The talk table holds "#n" at entry n; Language.txt gives every key its own name, except
// ApplicationName "Test Viewer", SingleClass "Single Class", NextLevel "Next Level" and
// lInventory "Inventory"; the game tables are small hand-written ones (see the .cpp); the
// characters ARDEN (single class with a kit, "CHR V2.0"), SELKA (three classes, "CHR V1.0") and
// TOVAN (dual class, "CHR V2.1") are in "characters".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "FigviewReaderFolder.h"
#include "TfrmFrame.h"

class TfrmFrameTestFolder {
public:
    // nTexts: the number of talk-table entries; bWrite false leaves writing to the test (which
    // may change tables first).
    explicit TfrmFrameTestFolder(DWORD nTexts = 55001, bool bWrite = true);
    ~TfrmFrameTestFolder();

    // Replaces a game table (2DA) or IDS list before Write.
    void SetTable(const std::string& sName, const std::string& sText);
    void SetIds(const std::string& sName, const std::string& sText);
    void SetLanguage(const std::string& sText);
    void Write();

    // Character files.
    static CCreWriter::SCreature Arden();
    static CCreWriter::SCreature Selka();
    static CCreWriter::SCreature Tovan();
    static std::vector<BYTE> CharacterBytes(
        const std::string& sName, const CCreWriter::SCreature& cre, const char* szSignature);
    // Writes "characters/<file>" and answers its full path.
    std::string WriteCharacter(const std::string& sFile, const std::string& sName,
        const CCreWriter::SCreature& cre, const char* szSignature);
    std::string Path(const std::string& sRelative) const;

    // A new window in the folder, its create event run; the caller deletes it.
    TfrmFrame* MakeForm();

    FigviewReaderFolder& Folder() { return m_folder; }

    // Patches of a creature image: one byte or a 32-bit value at an offset.
    static void SetByte(CCreWriter::SCreature& cre, DWORD nOffset, BYTE nValue);

private:
    FigviewReaderFolder m_folder;
    std::map<std::string, std::string> m_aTables;
    std::map<std::string, std::string> m_aIds;
    std::string m_sLanguage;
    DWORD m_nTexts;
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
