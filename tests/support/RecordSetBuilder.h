// RecordSetBuilder: RuleSetBuilder's data set of rule tables plus game records, for the tests of
// the game's resource kinds and of the code that reads them.
//
// Besides the tables it holds:
// - records as loose files in the override folder (Record), in the game's temporary save folder
//   "hd0:\temp\" (SaveRecord; the game object's temporary save folder) and in a second loose
//   folder "hd0:\loose\" (LooseRecord);
// - when a test asks for them, records in an archive (ArchiveRecord) and raw key entries
//   (KeyEntry, e.g. a name holding a separator). The key file is then written by Build with one
//   archive "data\RECORDS.bif" holding the archived records; otherwise it is RuleSetBuilder's;
// - when a test asks for them, records in a second archive "data\DISCRECS.bif" found on the first
//   disc (DiscRecord; alias "CD1:", a folder of the set), which the archive cache copies.
// Its application object makes the game's record kinds through AllocGameResObject, the factory
// function of the game's application object, so the two cannot differ.
//
//     RecordSetBuilder set;
//     set.Record("DMEFF", "EFF", bytes);
//     set.Build();
//     CResHelper<CResEffect, 1016> eff(CResRef("DMEFF"));
//
// Files written after Build are not seen by the set (the folders are scanned at the start).
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"
#include "RuleSetBuilder.h"

class RecordSetBuilder : public RuleSetBuilder {
public:
    RecordSetBuilder();
    ~RecordSetBuilder() override;

    // A loose record "<NAME>.<EXT>" (name upper-cased) in the override folder / the temporary
    // save folder / the second loose folder.
    void Record(const std::string& sName, const std::string& sExtension, const std::vector<BYTE>& aData);
    void SaveRecord(const std::string& sName, const std::string& sExtension, const std::vector<BYTE>& aData);
    void LooseRecord(const std::string& sName, const std::string& sExtension, const std::vector<BYTE>& aData);
    // A record in the archive, under its name and type code.
    void ArchiveRecord(const std::string& sName, WORD nType, const std::vector<BYTE>& aData);
    // A record in the disc archive, under its name and type code (written with the key, as
    // archive 1, after RECORDS.bif, which is then written too, even when it holds nothing).
    void DiscRecord(const std::string& sName, WORD nType, const std::vector<BYTE>& aData);
    // A record in the archive whose key entry's 8 name bytes are written as given (lower case,
    // separators, bytes after a zero byte ...).
    void KeyEntry(const char (&rawName)[9], WORD nType, const std::vector<BYTE>& aData);

    // Host paths (absolute, no trailing slash) of the three loose folders.
    std::string OverrideFolder() const;
    std::string SaveFolder() const;
    std::string LooseFolder() const;
    // The game's path strings of the temporary save folder and the second loose folder.
    static const char* const SAVE_DIR;
    static const char* const LOOSE_DIR;

protected:
    CRes* AllocSetResObject(WORD nType) override;
    void BeforeKeyLoad(CGameTestTessel& tessel) override;
    // The game's temporary folder is the set's record folder.
    void AfterGameBuilt(COmnGame& game) override;

private:
    struct SArchived {
        std::string sName;
        WORD nType;
        std::vector<BYTE> aData;
        BOOL bRaw;
        char rawName[9];
    };
    // Location bit of the first disc in the key's archive table.
    static constexpr WORD LOCATION_CD1 = 0x004;
    void WriteFile(const std::string& sFolder, const std::string& sName, const std::string& sExtension,
        const std::vector<BYTE>& aData);
    void WriteKeyAndArchive();

    std::vector<SArchived> m_aArchived;
    std::vector<SArchived> m_aOnDisc;
};
