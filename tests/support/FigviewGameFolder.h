// FigviewGameFolder: the game folder the character viewer's tests run in, written by the data-file
// writers into a folder of the caller's (the viewer finds everything relative to the current folder).
//
// Written by default:
//   tessel.key            the key of the one archive below
//   data/FIGVIEW.bif      (named "data\FIGVIEW.bif" in the key) the tables, IDS lists, items,
//                         spells, icons and the portraits ARDENL and ARDENM
//   dialog.tlk            "#n" at entry n, for n = 0 to TLK_ENTRIES - 1
//   Language.txt          [Character Viewer]: every key the viewer reads, valued with its own name,
//                         except ApplicationName "Test Viewer", SingleClass "Single Class", NextLevel
//                         "Next Level" and lInventory "Inventory"
//   override/             empty
//   portraits/SELKAL.bmp  Selka's portrait, found only here
//   characters/ARDEN.CHR, SELKA.CHR, TOVAN.CHR
//
// Tables (2DA, word 1 the row label):
//   XPLEVEL   columns "1"-"12", rows MAGE, FIGHTER, CLERIC, THIEF
//   KITLIST   32 rows; row r (0-31) is "r K<r> 1000+r 2000+r 3000+r"
//   HPCONBON  columns OTHER WARRIOR, rows 1-25, row 17 = "17 1 3"
//   STRMOD    rows 0-25 with "17 0 1 2 100" and "18 1 2 3 150"
//   STRMODEX  rows 0-100: row r = r/50, 3r/50, r/50, 7r/10 (row 0 zeros, row 50 "50 1 3 1 35")
//   DEXMOD    rows 0-25 with "16 1 1 -2"
//   RMODCHR   one row, columns "1"-"25", column c holding c - 10
//   SKILLDEX  rows 9-25 with "16 5 10 0 5 5 0 0"
//   SKILLRAC  HUMAN all 0, ELF "5 -5 0 5 10 0 0"
//   BACKSTAB  columns "0"-"10", one row "THIEF 1 2 2 2 2 3 3 3 3 4 4"
//   LOREBON   rows 1-25 with 16 -> 5, 12 -> 0, 3 -> -10
// IDS lists: CLASS 1-20 (MAGE ... MONK), RACE 1 HUMAN ... 7 HALFORC, GENDER 1 MALE, 2 FEMALE, ALIGN
// 0x11-0x33 (written in hexadecimal) LAWFUL_GOOD ... CHAOTIC_EVIL.
//
// Items (ITM: unidentified name, identified name, icon): SWORD1 5000/5001 ISWORD1, POTN01 5010/5010
// IPOTN01 (the icon as a compressed BAMC), SHLD01 5020/5021 and HELM01 5030/5031 both IARMOUR (run-
// length coded).
// Spells (SPL: name, icon): SPWI101 6001 "SPWI101C", SPWI201 6002 "SPWI201C", SPWI102 6003
// "SPWI102C". Icon BAMs: SPWI101B and SPWI101C (the viewer takes the B twin), SPWI201C, SPWI102C
// (no SPWI102B). Every icon differs from the others in its pixels.
//
// Characters (see Arden(), Selka(), Tovan() for every field):
//   ARDEN  "CHR V2.0" human fighter with kit row 1, portrait ARDENL whose twin ARDENM is in the
//          archive (both 110 x 170, different pictures), items SWORD1 (identified), POTN01 twice
//          (one identified), SHLD01, HELM01
//   SELKA  "CHR V1.0" elf fighter/mage/thief, portrait SELKAL only in portraits/, known mage
//          spells SPWI101 (level 0), SPWI201 (1), SPWI102 (0) and SPWI999 (in no data)
//   TOVAN  "CHR V2.1" dwarf fighter/cleric, dual (the fighter is the former class), no portrait
//
// Options vary the folder: no key file, another or a broken talk table, no Language.txt or other
// lines in it, replaced tables, extra archive, override and loose files, other characters.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CChrWriter.h"
#include "PlTypes.h"

class FigviewGameFolder {
public:
    static constexpr DWORD TLK_ENTRIES = 55001;
    static constexpr WORD TYPE_BMP = 1;
    static constexpr WORD TYPE_BAM = 1000;
    static constexpr WORD TYPE_ITM = 1005;
    static constexpr WORD TYPE_SPL = 1006;
    static constexpr WORD TYPE_IDS = 1008;
    static constexpr WORD TYPE_2DA = 1012;
    static constexpr DWORD PORTRAIT_WIDTH = 110;
    static constexpr DWORD PORTRAIT_HEIGHT = 170;
    static constexpr const char* ARCHIVE = "data\\FIGVIEW.bif";

    // Creature-image offsets of the sheet's one-byte fields that CCreWriter has no name for.
    enum ECreatureByte : DWORD {
        HIDE_IN_SHADOWS = 0x45,
        THAC0 = 0x52,
        ATTACKS = 0x53,
        SAVE_DEATH = 0x54, // then wand, polymorph, breath, spells
        MAGIC_RESISTANCE = 0x5D,
        DETECT_ILLUSION = 0x64,
        SET_TRAPS = 0x65,
        LORE = 0x66,
        OPEN_LOCKS = 0x67,
        MOVE_SILENTLY = 0x68,
        FIND_TRAPS = 0x69,
        PICK_POCKETS = 0x6A,
    };

    enum ETalkTable {
        TLK_WRITTEN, // TlkEntries() entries of "#n"
        TLK_MISSING, // no dialog.tlk
        TLK_TEN_BYTES, // the first 10 bytes of a valid talk table
        TLK_COUNT_PAST_END, // a valid header whose entry count reaches past the file's end
    };

    FigviewGameFolder();

    // Every key the viewer reads from Language.txt, and the value this folder gives it.
    static const std::vector<std::pair<std::string, std::string>>& LanguageValues();

    // The three characters (the bytes written are CChrWriter's of these).
    static CChrWriter::SCharacter Arden();
    static CChrWriter::SCharacter Selka();
    static CChrWriter::SCharacter Tovan();
    // Sets one byte of a creature image (applied after the creature writer's own fields).
    static void SetCreatureByte(CCreWriter::SCreature& cre, DWORD nOffset, BYTE nValue);
    // The character file of chr; empty when the writer refuses it (a test mistake).
    static std::vector<BYTE> CharacterBytes(const CChrWriter::SCharacter& chr);

    // The pictures: a 24-bit BMP of w x h whose pixels follow from nSeed; a BAM of one plain (or
    // run-length, or compressed) frame of w x h whose palette and pixels follow from nSeed.
    enum EBamKind { BAM_PLAIN, BAM_RLE, BAM_COMPRESSED };
    static std::vector<BYTE> Picture(DWORD nWidth, DWORD nHeight, DWORD nSeed);
    static std::vector<BYTE> Icon(DWORD nWidth, DWORD nHeight, DWORD nSeed, EBamKind kind);
    // The pictures the folder uses, by resource name (ARDENL, ARDENM, SELKAL; the icon BAMs).
    static std::vector<BYTE> PortraitBytes(const std::string& sName);
    static std::vector<BYTE> IconBytes(const std::string& sName);

    // The hand-written text of a table or IDS list of the folder (name in capitals), "" for none.
    std::string TableText(const std::string& sName) const;

    // ---- options ----
    BOOL m_bKeyFile = TRUE;
    ETalkTable m_talkTable = TLK_WRITTEN;
    DWORD m_nTlkEntries = TLK_ENTRIES;
    BOOL m_bLanguageFile = TRUE;
    BOOL m_bCharacters = TRUE;
    // Lines appended to the [Character Viewer] section (key, value).
    std::vector<std::pair<std::string, std::string>> m_aExtraLanguageLines;
    // When not empty: Language.txt's whole text as given (the keys above are then not written).
    std::string m_sLanguageText;

    // Replaces or adds a table (2DA) or an IDS list in the archive (its text as stored).
    void SetTable(const std::string& sName, const std::string& sText);
    void SetIds(const std::string& sName, const std::string& sText);
    // Replaces or adds any archive resource; removes one (for "not in the key" cases).
    void SetResource(const std::string& sName, WORD nType, const std::vector<BYTE>& aBytes);
    void RemoveResource(const std::string& sName, WORD nType);
    // Adds a file at a path relative to the folder ("override/SPWI101.SPL", "portraits/X.bmp").
    void SetFile(const std::string& sRelative, const std::vector<BYTE>& aBytes);
    void RemoveFile(const std::string& sRelative);
    // Replaces or adds a character file characters/<sName>.CHR.
    void SetCharacter(const std::string& sName, const CChrWriter::SCharacter& chr);

    // Writes the folder's files into sFolder (which exists). FALSE with the reason in sError.
    BOOL Write(const std::string& sFolder, std::string& sError) const;

private:
    struct SResource {
        std::string sName;
        WORD nType;
        std::vector<BYTE> aData;
    };
    std::vector<SResource> m_aResources; // archive order
    std::map<std::string, std::vector<BYTE>> m_mapFiles; // relative path -> bytes
};
