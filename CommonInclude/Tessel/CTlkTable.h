// CTlkTable: the talk table, which turns a STRREF into an STR_RES (text, sound, variances).
//
// The object is itself the map from a 16-bit file key to the CTlkFile registered under it: the
// table byte of the STRREF in the low 8 bits, a variant byte (male / female texts) in the high 8
// bits. Talk-table files stay open for the whole run and are read entry by entry on every lookup;
// nothing is cached. Strings made or replaced during play live in the override pair m_cOverride,
// which Fetch asks first.
//
// Entry (26 bytes, little-endian), entry i at 18 + 26 × i:
//     0   2  u16 flags: 1 text, 2 sound, 4 tokens (other bits ignored)
//     2   8  sound resource name, raw
//    10   4  u32 volume variance
//    14   4  u32 pitch variance
//    18   4  u32 text offset, relative to the string data (see CTlkFile)
//    22   4  u32 text length in bytes; the text ends early at a zero byte
//
// The table owns its CTlkFile objects: one is deleted when its key is removed or registered again,
// and in the destructor.
//
// Threads: the main and game-loop threads both fetch. m_lock is held by Fetch, FetchSound,
// SubstituteTokens, SetToken and the registration calls for their whole run, so lookups never
// interleave on a file handle and the token map is never read while it changes. Game code sets
// tokens with SetToken, never by writing m_mapTokens. m_nCurrentVariant is atomic. Lock order:
// m_lock, then the override pair's lock.
#pragma once

#include <atomic>

#include "CTlkTableOverride.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CMapStringToString.h"
#include "afx/CMapWordToPtr.h"
#include "afx/CString.h"

class CTlkFile;

// The variant bytes under which the game registers its male and female talk tables. Without a
// female file the game makes the female variant equal to the male one.
extern BYTE g_nTlkVariantMale; // 0
extern BYTE g_nTlkVariantFemale; // 1 at start
// [Program Options] "Strref On" (default 0), switched by the console: every text fetched from a
// talk-table file is shown as "<index> : <text>".
extern std::atomic<BYTE> g_bStrrefOn;

class CTlkTable : public CMapWordToPtr {
public:
    static constexpr STRREF STRREF_TABLE_MASK = 0xFF000000u;
    static constexpr int STRREF_TABLE_SHIFT = 24;
    static constexpr STRREF STRREF_INDEX_MASK = 0x00FFFFFFu;
    // Entry flags, also those of the override entries.
    static constexpr WORD FLAG_TEXT = 1;
    static constexpr WORD FLAG_SOUND = 2;
    static constexpr WORD FLAG_TOKENS = 4;
    static constexpr DWORD ENTRY_SIZE = 26;

    CTlkTable();
    ~CTlkTable() override;

    // Registers the file at sPath under (nTable, nVariant); a file registered there before is
    // closed and deleted. With bOpen the result is OpenTlkFile's; without it the token "TM" is
    // set to the trade-mark sign 0x99 and the result is TRUE.
    BOOL AddTlkFile(const CString& sPath, BYTE nTable, BYTE nVariant, BOOL bOpen);
    // FALSE for an unregistered key; TRUE when already open; otherwise opens the file read-only
    // and checks its header (a bad header is the assertion "FALSE").
    BOOL OpenTlkFile(BYTE nTable, BYTE nVariant);
    // FALSE for an unregistered key; otherwise closes the file when open; TRUE.
    BOOL CloseTlkFile(BYTE nTable, BYTE nVariant);
    // Closes and deletes the file of the key and removes the key; an unregistered key is the
    // assertion "FALSE".
    void RemoveTlkFile(BYTE nTable, BYTE nVariant);
    // Opens the override pair (the game passes "temp//default.toh", "temp//default.tot").
    void OpenOverride(const CString& sHeaderPath, const CString& sTextPath);

    // The lookup:
    //   - -1 and every table byte 0xFF: TRUE, empty text, no sound, variances 0;
    //   - an override entry: TRUE, its text as stored;
    //   - an unregistered or closed key: FALSE, empty text, no sound, variances 0;
    //   - an entry that ends past the file: FALSE, str unchanged;
    //   - text past the file (64-bit sums): FALSE, empty text, no sound, variances 0;
    //   - otherwise TRUE: sound and variances (with the sound flag), the text through
    //     SubstituteTokens and, with "Strref On", prefixed "<index> : ".
    BOOL Fetch(STRREF strref, STR_RES& str);
    // The sound and variances of the entry only (no override, no rule for -1); the text is not
    // touched. An unregistered or closed key is the assertion "FALSE"; an entry past the end of
    // the file gives FALSE with str unchanged.
    BOOL FetchSound(STRREF strref, STR_RES& str);
    // The token and markup pass (only with FLAG_TOKENS in wFlags): one scan from the left that
    // removes carriage returns and backslashes (a backslash protects the character after it),
    // removes "[...]" groups, replaces "<NAME>" (also "<<NAME>>", "<NAME>>", blanks around the name)
    // by the token's value (empty when unset) and does not examine the character after a removal
    // or a value; then one final line feed is removed. Lead bytes of the system's double-byte code
    // page are passed over with the byte after them.
    void SubstituteTokens(CString& sText, WORD wFlags);

    // Sets the token sName (without angle brackets; case counts) to sValue.
    void SetToken(const CString& sName, const CString& sValue);
    // The value of a token; FALSE when it was never set.
    BOOL LookupToken(const CString& sName, CString& sValue);

    // Token name -> value. Written only through SetToken.
    CMapStringToString m_mapTokens;
    CCriticalSection m_lock;
    // The variant byte of every lookup; starts as g_nTlkVariantMale.
    std::atomic<BYTE> m_nCurrentVariant;
    CTlkTableOverride m_cOverride;

private:
    // The file registered under the key, or null.
    CTlkFile* FindFile(WORD nKey) const;
    static WORD MakeKey(BYTE nTable, BYTE nVariant)
    {
        return static_cast<WORD>(nTable | (static_cast<WORD>(nVariant) << 8));
    }
    // Closes the file; its path stays stored for the next OpenTlkFile.
    static void CloseKeepingPath(CTlkFile* pFile);
    // Closes (when open) and deletes a file object.
    static void DestroyFile(CTlkFile* pFile);

    CTlkTable(const CTlkTable&) = delete;
    CTlkTable& operator=(const CTlkTable&) = delete;
};
