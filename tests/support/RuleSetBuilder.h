// RuleSetBuilder: a data set of rule tables for one test, and the game object built over it.
//
// The set is a temporary installation folder: an ini whose alias "HD0:" names <folder>/hd0, a key
// file with one archive and no resources, and the tables as loose files in hd0/override
// ("<NAME>.2DA", type 1012, and "<NAME>.IDS", type 1008). Write the texts first, then Build():
//
//     RuleSetBuilder set;
//     set.Table("XPLevel", "-1", { "1", "2" }, { { "FIGHTER", "0", "2000" } });
//     set.Ids("Instant", "IDS V1.0\n");
//     CRuleTables& rules = set.Build().m_ruleTables;
//
// Build starts the game's application object (g_pTavrelTessel, without Init) on the folder, with
// texts (types 1012 and 1008) made as CResText, opens its talk table (entry n is the text "#n" for
// n = 0..55000; the file is made once per process and shared), and builds a COmnGame (which loads
// the rule set) into its game object. The destructor takes all of it down again in reverse order
// and removes the folder.
//
// Texts written after Build are not seen by the set (the override folder is scanned at the start).
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"

class CRes;
class COmnGame;
class CRuleTables;
class CTlkTable;
class CGameTestTessel;

class RuleSetBuilder {
public:
    // The highest entry of the talk table ("#71000"): above the highest text the game code fetches.
    static constexpr unsigned TLK_LAST_ENTRY = 71000;

    RuleSetBuilder(); // a fresh temporary data set, nothing in it
    virtual ~RuleSetBuilder(); // deletes game object, app object (with its talk table), folder

    RuleSetBuilder(const RuleSetBuilder&) = delete;
    RuleSetBuilder& operator=(const RuleSetBuilder&) = delete;

    // A 2DA text written as the whole file (name without extension, e.g. "XPLevel").
    void Table(const std::string& sName, const std::string& sText);
    // The same, composed: "2DA V1.0", default, the column names, then rows "name cell cell ...".
    void Table(const std::string& sName, const std::string& sDefault, const std::vector<std::string>& aColumns,
        const std::vector<std::vector<std::string>>& aRows); // each row: name first, then cells
    // An IDS text written as the whole file (name without extension).
    void Ids(const std::string& sName, const std::string& sText);
    // All 172 tables of the load list with line 2 = the table's own name (as the load list spells
    // it) and no columns or rows, and the 6 identifier lists with a header line only.
    void PresetOwnNames();

    // Starts the app object on the set, opens its talk table (entry n is "#n", n = 0..55000,
    // shared file made once per process), builds a COmnGame into the app's game object.
    COmnGame& Build();
    CRuleTables& Rules(); // after Build
    COmnGame& Game();
    CTlkTable& Tlk();
    // The temporary folder (absolute, no trailing slash).
    std::string Folder() const;

    // The host path of the shared talk table (made on first use).
    static std::string TlkPath();
    // The composed text of the second Table form.
    static std::string ComposeTable(const std::string& sDefault, const std::vector<std::string>& aColumns,
        const std::vector<std::vector<std::string>>& aRows);

protected:
    // Hooks for sets that hold more than tables (RecordSetBuilder). The resource object the
    // application makes for a type before its own factory (null: the application's own);
    // what Build does after the application object exists and before the key is read (search
    // folders, a key file of its own).
    virtual CRes* AllocSetResObject(WORD nType);
    virtual void BeforeKeyLoad(CGameTestTessel& tessel);
    // What Build does right after the game object is made.
    virtual void AfterGameBuilt(COmnGame& game);
    static void FailFixture(const std::string& sMessage);

private:
    void WriteOverride(const std::string& sFile, const std::string& sText) const;

    std::string m_sRoot;
    CGameTestTessel* m_pTessel;
    CTlkTable* m_pTlk;
    COmnGame* m_pGame;
};
