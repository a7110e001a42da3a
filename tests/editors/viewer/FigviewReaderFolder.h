// FigviewReaderFolder: a small game folder for the reader tests, written by the data-set writers
// into a temporary folder that becomes the current folder while the object lives.
//
//   FigviewReaderFolder folder;
//   folder.AddResource("SPWI101", 1006, bytes);        // into "data\TEST.bif", listed in the key
//   folder.AddOverride("spwi101.spl", bytes);           // "override/spwi101.spl"
//   folder.SetTexts({ "#0", "#1" });                    // "dialog.tlk"
//   folder.Write();                                     // the key, the archive and the talk table
//   CResRetrieve retrieve;
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"
#include "TempDir.h"

class FigviewReaderFolder {
public:
    FigviewReaderFolder();
    ~FigviewReaderFolder();
    FigviewReaderFolder(const FigviewReaderFolder&) = delete;
    FigviewReaderFolder& operator=(const FigviewReaderFolder&) = delete;

    // Adds a file to the one archive and its entry to the key (the name as given, 8 bytes at most).
    void AddResource(const std::string& sName, WORD nType, const std::vector<BYTE>& aData);
    void AddResource(const std::string& sName, WORD nType, const std::string& sText);
    // Adds a key entry whose locator names an archive file index the archive does not hold.
    void AddKeyOnly(const std::string& sName, WORD nType, DWORD nIndex);
    void AddOverride(const std::string& sFile, const std::vector<BYTE>& aData);
    void AddOverride(const std::string& sFile, const std::string& sText);
    // The talk table's texts, entry n = aTexts[n].
    void SetTexts(const std::vector<std::string>& aTexts);
    // Entry n holds "#n" for n from 0 to nCount - 1.
    void SetNumberedTexts(DWORD nCount);

    // Writes "tessel.key", "data/TEST.bif" and "dialog.tlk" (each unless left out).
    void Write(bool bKey = true, bool bArchive = true, bool bTalkTable = true);
    // The bytes each would be written as.
    std::vector<BYTE> KeyBytes() const;
    std::vector<BYTE> ArchiveBytes() const;
    std::vector<BYTE> TalkTableBytes() const;
    void WriteFile(const std::string& sRelative, const std::vector<BYTE>& aData) const;

    const TempDir& Dir() const { return m_dir; }

    static const char* const ARCHIVE_NAME; // "data\\TEST.bif"

private:
    struct SResource {
        std::string sName;
        WORD nType;
        std::vector<BYTE> aData;
        bool bInArchive;
        DWORD nIndex;
    };
    TempDir m_dir;
    std::string m_sOldDir;
    std::vector<SResource> m_aResources;
    std::vector<std::string> m_aTexts;
};

// A text as bytes.
std::vector<BYTE> FigviewBytes(const std::string& sText);
