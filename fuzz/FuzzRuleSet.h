// CFuzzRuleSet: a data set for the rule fuzzers, kept in memory-backed files (/dev/shm when the
// system has it) and started once per process.
//
// The set is a folder with an ini (alias "HD0:" = the folder), a key file of one archive and no
// resources, and loose texts in hd0/override. The names the fuzzer uses are written (empty) before
// the application object starts, so that the start's scan puts them into the resource index;
// afterwards each input only rewrites the files: a table that loads one reads the bytes present
// at that moment (the resource object goes when its last holder lets go, so nothing stays cached).
//
// The application object is the game's own (CTavrelTessel, which makes texts of types 1008 and
// 1012) with the key file and ini of the folder. A small talk table ("#n" at entry n, 0 to 999)
// is opened in its talk table. Everything lives until the process ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PlTypes.h"

class CFuzzRuleSet {
public:
    // The names (without extension) of the 2DA and IDS texts the fuzzer will write.
    CFuzzRuleSet(const std::vector<std::string>& aTables, const std::vector<std::string>& aLists);
    // The same with other files of the override folder ("NAME.EXT" and its bytes), written before
    // the start so that the index knows them.
    CFuzzRuleSet(const std::vector<std::string>& aTables, const std::vector<std::string>& aLists,
        const std::vector<std::pair<std::string, std::vector<BYTE>>>& aFiles);

    // Replaces the text of a table or list (name as given to the constructor).
    void WriteTable(const std::string& sName, const BYTE* pData, size_t nSize) const;
    void WriteList(const std::string& sName, const BYTE* pData, size_t nSize) const;

    const std::string& Folder() const { return m_sFolder; }
    // Replaces the bytes of an override file given to the constructor.
    void WriteFile(const std::string& sFile, const BYTE* pData, size_t nSize) const { WriteOverride(sFile, pData, nSize); }

private:
    void WriteOverride(const std::string& sFile, const BYTE* pData, size_t nSize) const;

    std::string m_sFolder;
};

// Stops the fuzzer (abort) when the condition is false.
void FuzzCheck(bool bCondition);
