// CResRetrieve: the viewer's read access to the game's own data, found relative to the current
// folder (the game folder): the key file "tessel.key", its archives, the folder "override", the
// talk table "dialog.tlk" and "Language.txt".
//
// Construction indexes the key file (read and checked by the base library's CKeyFile) into type
// groups in file order and opens the talk table, which stays open for the object's life. A key
// file that cannot be read or is refused makes the constructor throw EFOpenError naming the path
// and, for a refused one, the byte and the reason. A talk table that cannot be opened (missing,
// an 18-byte header that is not all there, entries past its end) shows the language file's
// "CantOpenDialogTlk" and "CloseTKII" texts in an error box and ends the program with 0.
//
// Archives ("BIFF" "V1  ") are read by our own bounds-checked code: the header, the file table
// and the wanted entry's bytes. An archive that cannot be opened, is not a plain one or whose
// file table does not fit throws EFOpenError naming it; an entry whose data does not fit its
// archive is not found. Bad data gives one line on standard error naming the file, what was read
// and the byte offset.
//
// Text lookups by a string reference outside the talk table (-1 included) throw
// EStringListError. Nothing is cached; the object is used by the one window thread.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "PlTypes.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

class CFile;
class TBitmap;
class TImageList;
class TListView;
struct TBAMPicture;

class CResRetrieve {
public:
    // The resource types the viewer asks for.
    static constexpr WORD TYPE_BMP = 1;
    static constexpr WORD TYPE_BAM = 1000;
    static constexpr WORD TYPE_ITM = 1005;
    static constexpr WORD TYPE_SPL = 1006;
    static constexpr WORD TYPE_IDS = 1008;
    static constexpr WORD TYPE_2DA = 1012;

    // One resource entry of the key file, its name as the key reader normalises it (upper case,
    // zero-padded to 8 bytes).
    struct SKeyEntry {
        BYTE aName[8];
        WORD nType;
        DWORD nLocator;
    };

    CResRetrieve();
    ~CResRetrieve();
    CResRetrieve(const CResRetrieve&) = delete;
    CResRetrieve& operator=(const CResRetrieve&) = delete;

    // Index of the type's group, -1 when there is none.
    int FindTypeGroup(WORD nType) const;
    // Index of the type's group, appending an empty group when there is none.
    int AddTypeGroup(WORD nType);
    // Appends the entry to group nGroup (an index AddTypeGroup gave).
    void AddKeyEntry(int nGroup, const SKeyEntry& entry);
    // The entry whose whole 8-byte name equals the name as given (byte for byte, case matters),
    // of that type; null when there is none (a name longer than 8 characters matches none).
    const SKeyEntry* FindKeyEntry(const AnsiString& sName, WORD nType) const;
    // The archive file name of a resource that the key lists; empty when it lists none.
    AnsiString GetBifName(const AnsiString& sName, WORD nType) const;
    // When "override\<name>.<extension of the type>" exists: the name becomes that path, true.
    bool FindOverride(AnsiString& sName, WORD nType) const;

    // A new stream (the caller's) holding the resource's bytes, position 0; null when it is in
    // neither the override folder nor an archive. Throws EFOpenError for an archive that cannot
    // be read (see above).
    TMemoryStream* GetResource(const AnsiString& sName, WORD nType);
    // A new list (the caller's) of the resource's lines; an empty list named after the resource
    // when it is not found, so that reading a line of it throws the list's index error.
    TStringList* GetTextResource(const AnsiString& sName, WORD nType);

    // Seeks the talk table to nPosition unless it is -1, then reads nSize bytes: 1 when they were
    // all read, else 0.
    int ReadTlk(LONG nPosition, void* pBuffer, DWORD nSize);
    // The talk-table text of a string reference as stored; a text past the file's end is empty
    // (one line on standard error). EStringListError outside the table.
    AnsiString GetTlkString(int nStrRef);
    // GetTlkString less one trailing line feed.
    AnsiString GetString(int nStrRef);
    // Number of talk-table entries.
    int GetTlkCount() const { return static_cast<int>(m_aTlkEntries.size()); }

    // Rule lookups (CResRetrieve_Rules.cpp).
    // The symbol of nValue in an IDS list (compared in 8 bits), empty when no line has it.
    // EConvertError for a searched line whose first word is not a number.
    AnsiString GetIdsName(const AnsiString& sName, WORD nType, int nValue);
    // The description text of a class symbol or of a kit's title as shown to the player.
    AnsiString GetClassDescription(const AnsiString& sName);
    // XPLEVEL: the experience at which nLevel of the class symbol begins; 0 when the table has no
    // row of that symbol.
    int GetLevelExperience(const AnsiString& sSymbol, int nLevel);

    // Icons (CResRetrieve_Icons.cpp).
    // The 32 × 32 icon of a sprite resource (the name taken in upper case; plain or compressed):
    // frame 0 of cycle 0 stretched over the whole icon, transparent pixels and everything outside
    // the frame in the background colour (0x00BBGGRR). false when there is no resource, it does
    // not inflate or its image is refused.
    bool LoadBamIconPicture(const AnsiString& sName, DWORD clBackground, TBAMPicture& icon);
    // The same icon on the layer's button face, as a new 32 × 32 bitmap (the caller's); null when
    // there is none.
    TBitmap* LoadBamIcon(const AnsiString& sName);

    // Lists (CResRetrieve_Lists.cpp). Both only add rows and images, then sort the list view.
    // One row per known spell (nCount 12-byte records from the stream's position) whose resource
    // is found and read: level + 1 and the name's text as stored, the icon of the spell's icon
    // name with its last character made "B", else of the icon name itself; every spell adds its
    // own image. A name reference outside the talk table throws the index error.
    void FillSpellList(TListView* pList, TImageList* pImages, int nCount, TMemoryStream* pSpells);
    // One row per distinct item name (the identified name of an identified item whose reference
    // is not -1, else the unidentified name; compared regardless of case) with the number of
    // records of that name, from nCount 20-byte records at nItemOffset of the creature image in
    // the whole character file pFile. Items of one icon share one image. A reference outside the
    // talk table names the item with the empty text. Nothing at all for 0 records.
    void FillInventoryList(
        TListView* pList, TImageList* pImages, TMemoryStream* pFile, DWORD nItemOffset, int nCount);

    // The talk table's name, for messages.
    static const char* const TLK_FILE;
    static const char* const KEY_FILE;

private:
    struct STypeGroup {
        WORD nType;
        std::vector<SKeyEntry> aEntries;
    };
    struct STlkEntry {
        DWORD nOffset;
        DWORD nLength;
    };

    void ReadKeyFile();
    // false when the talk table cannot be used (step 3 of construction).
    bool OpenTalkTable();
    // Shows the "cannot open the talk table" box and ends the program.
    void CantOpenTalkTable();
    // The archive name of key entry pEntry; empty when its archive is not in the key.
    AnsiString GetBifNameOf(const SKeyEntry& entry) const;
    // The entry's bytes from archive sArchive, or null.
    TMemoryStream* ReadFromArchive(const AnsiString& sArchive, const SKeyEntry& entry, WORD nType);

    std::vector<STypeGroup> m_aGroups;
    // The archive names, by archive number, as the key gives them.
    std::vector<AnsiString> m_aBifNames;
    std::unique_ptr<CFile> m_pTlkFile;
    DWORD m_nTlkSize;
    DWORD m_nTlkBase;
    std::vector<STlkEntry> m_aTlkEntries;
};

// The n-th (from 1) whitespace-separated field of a line after leading and trailing blanks and
// control characters are removed. EStringListError for a field past the line's last (the first
// field of an empty line is empty).
AnsiString Get2DAColumn(const AnsiString& sLine, int nField);

// One line on standard error about bad data: "Figview: <file>: <what> at byte <offset>".
void FigviewLogBadData(const char* szFile, const char* szWhat, unsigned long long nOffset);
// Fuzzers silence those lines (they would be most of the run's time).
void SetFigviewLogQuiet(bool bQuiet);
