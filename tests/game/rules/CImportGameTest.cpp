// CImportGame: reading a previous game's party (versions, refusals that keep the party read
// before, the import flag), the sorted name list and the import of one character.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameRecordWriter.h"
#include "CGameEffectList.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CImportGame.h"
#include "COmnGame.h"
#include "CTessel.h"
#include "GameRecordSupport.h"
#include "RuleSetBuilder.h"
#include "TempDir.h"
#include "TsLog.h"
#include "afx/CStringList.h"
#include "win32/TestHooks.h"

namespace {

using SGame = CGameRecordWriter::SGame;
using SMember = CGameRecordWriter::SPartyMember;

SMember Member(const std::string& sName, WORD nFlags = 0, size_t nCreatureBytes = 16)
{
    SMember m;
    m.sName = sName;
    m.nFlags = nFlags;
    // Six characters of the name and the prefix give at most the eight characters of a resource
    // name: "Hidden" becomes "DMHidden".
    m.sResRef = "DM" + sName.substr(0, 6);
    for (size_t i = 0; i < nCreatureBytes; i++) {
        // The bytes count up from the first letter of the name, so members with different initials
        // get different data: Zeta's begins 0x5A, 0x5B and Beta's 0x42, 0x43. These bytes are only
        // filler and not a creature that can be loaded.
        m.aCreature.push_back(static_cast<BYTE>(sName.empty() ? i : sName[0] + i));
    }
    return m;
}

// The party of the name-list example: Zeta, alpha, Beta, one left out by its flags word, one
// without a name.
SGame FiveMembers()
{
    SGame game;
    // Bit 0x800 of the flags word keeps a member off the name list. The import test picks members
    // out of this party by position (2 is Beta, 3 is Hidden), so the order must stay.
    game.aParty
        = { Member("Zeta"), Member("alpha"), Member("Beta"), Member("Hidden", 0x800 | 0x1), Member("") };
    return game;
}

std::vector<BYTE> Bytes(const SGame& game)
{
    std::vector<BYTE> a;
    std::string sError;
    // An EXPECT and not an ASSERT, because the fatal macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(CGameRecordWriter::WriteToBuffer(game, a, sError)) << sError;
    return a;
}

// Takes over the list: GetNameList gives it to the caller, and it is deleted here after copying. A
// null list, which means no name qualified, becomes an empty vector, so callers can compare both
// cases in the same way.
std::vector<std::string> ImportGameNames(CStringList* pList)
{
    std::vector<std::string> a;
    if (pList == nullptr) {
        return a;
    }
    POSITION pos = pList->GetHeadPosition();
    while (pos != nullptr) {
        a.push_back(std::string(static_cast<LPCTSTR>(pList->GetNext(pos))));
    }
    delete pList;
    return a;
}

// A file that cannot be opened reads as empty text. Binary mode keeps the length equal to the
// bytes in the file, which the log class needs because it uses that length as an offset.
std::string ReadText(const std::string& sPath)
{
    std::string s;
    if (FILE* pFile = fopen(sPath.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), pFile)) > 0) {
            s.append(buf, n);
        }
        fclose(pFile);
    }
    return s;
}

// Error-log lines written while it lives.
class CErrorLogLines {
public:
    CErrorLogLines()
    {
        g_bLoggingOn = 1;
        LogOpenFiles((m_dir / "log.txt").c_str(), (m_dir / "err.txt").c_str());
        // Whatever the error file holds right after opening is measured here and skipped later, so
        // that only lines logged by the test are counted.
        m_nBefore = ReadText(m_dir / "err.txt").size();
    }
    // Stopping here clears the global logging switch even when a test returns early. The log is
    // closed while m_dir still exists, since members are destroyed after this body has run.
    ~CErrorLogLines() { Stop(); }
    // The lines logged so far (logging stops).
    std::vector<std::string> Stop()
    {
        // The switch doubles as the guard against a second stop. The destructor's call after an
        // explicit Stop does not read the file again or add the lines twice.
        if (g_bLoggingOn != 0) {
            // The log is closed before it is read, so that nothing still buffered is missed.
            LogClose();
            g_bLoggingOn = 0;
            const std::string s = ReadText(m_dir / "err.txt").substr(m_nBefore);
            size_t nStart = 0;
            for (size_t i = 0; i < s.size(); i++) {
                // A line counts once its newline is there; text after the last newline is dropped.
                if (s[i] == '\n') {
                    m_aLines.push_back(s.substr(nStart, i - nStart));
                    nStart = i + 1;
                }
            }
        }
        return m_aLines;
    }

private:
    TempDir m_dir;
    size_t m_nBefore = 0;
    std::vector<std::string> m_aLines;
};

} // namespace

TEST(CImportGameTest, NameListIsSortedByBytesWithoutHiddenAndEmptyNames)
{
    CImportGame import;
    const std::vector<BYTE> a = Bytes(FiveMembers());
    ASSERT_TRUE(import.ReadGameData(a.data(), static_cast<DWORD>(a.size())));
    // The count covers the whole party as stored, the hidden and the nameless member included, so
    // it can be larger than the name list.
    EXPECT_EQ(import.GetPartyCount(), 5);
    // Byte order puts capitals before small letters: B is 0x42, Z is 0x5A and a is 0x61, so alpha
    // comes last.
    EXPECT_EQ(ImportGameNames(import.GetNameList()), (std::vector<std::string> { "Beta", "Zeta", "alpha" }));
    EXPECT_EQ(import.m_bImportFlag, 0);

    // Equal names keep the file's order; bytes above 0x7F sort after ASCII.
    SGame game;
    // 0xC4 is negative where char is signed and would then sort first, so the comparison has to
    // use unsigned bytes. "Bo" also checks that a name comes before a longer one that begins with
    // it. Reading into the same object replaces the party read before.
    game.aParty = { Member("\xC4gir"), Member("Bo"), Member("Bob"), Member("Bo") };
    game.aParty[3].sResRef = "DMSECOND";
    const std::vector<BYTE> b = Bytes(game);
    ASSERT_TRUE(import.ReadGameData(b.data(), static_cast<DWORD>(b.size())));
    EXPECT_EQ(
        ImportGameNames(import.GetNameList()), (std::vector<std::string> { "Bo", "Bo", "Bob", "\xC4gir" }));

    // A name of all 32 bytes has no terminator and is read up to the 32nd byte.
    game.aParty = { Member(std::string(32, 'N')), Member("Hidden", 0x800), Member("") };
    const std::vector<BYTE> c = Bytes(game);
    ASSERT_TRUE(import.ReadGameData(c.data(), static_cast<DWORD>(c.size())));
    EXPECT_EQ(ImportGameNames(import.GetNameList()), (std::vector<std::string> { std::string(32, 'N') }));

    // No qualifying name: no list.
    game.aParty = { Member("Hidden", 0x800), Member("") };
    const std::vector<BYTE> d = Bytes(game);
    ASSERT_TRUE(import.ReadGameData(d.data(), static_cast<DWORD>(d.size())));
    // The result is a null pointer and not an empty list, which callers have to check before
    // walking it.
    EXPECT_EQ(import.GetNameList(), nullptr);
}

TEST(CImportGameTest, DoubleByteNamesCompareByCharacter)
{
    // In code page 932, 0xA1 is a single-byte character and 0x81 0x40 one double-byte character:
    // by bytes 0x81 comes first, by character 0x8140 comes after 0xA1.
    RuleSetBuilder set;
    set.Build();
    // The code page set by this hook stays in force after the test, so it is put back to 1252 at
    // the end.
    PlHookCodePage(932);
    SGame game;
    // The third name ends in 0x81, which begins a double-byte character, with no second byte after
    // it. The comparison must stop at the end of the name there.
    game.aParty = { Member("\x81\x40x"), Member("\xA1"), Member("A\x81") };
    const std::vector<BYTE> a = Bytes(game);
    CImportGame import;
    ASSERT_TRUE(import.ReadGameData(a.data(), static_cast<DWORD>(a.size())));
    // The switch is changed after the party was read, and one object then gives both orders. The
    // sorting is therefore done in GetNameList and not while reading.
    g_pTessel->m_bDBCSEnabled = TRUE;
    EXPECT_EQ(
        ImportGameNames(import.GetNameList()), (std::vector<std::string> { "A\x81", "\xA1", "\x81\x40x" }));
    g_pTessel->m_bDBCSEnabled = FALSE;
    // By bytes the first values are 0x41, 0x81 and 0xA1, so the double-byte name moves to the
    // middle.
    EXPECT_EQ(
        ImportGameNames(import.GetNameList()), (std::vector<std::string> { "A\x81", "\x81\x40x", "\xA1" }));
    PlHookCodePage(1252);
}

TEST(CImportGameTest, VersionsAndDamagedFilesKeepThePartyReadBefore)
{
    // One damaged or unusual file. The change runs before the file is written: it edits the game
    // record, or resizes the still empty byte vector only to pass on the length to which the
    // finished file is cut.
    struct SCase {
        const char* szName;
        bool bAccepted;
        // Changes the good file (two members Beta and Zeta, one global).
        void (*pfnChange)(SGame& game, std::vector<BYTE>& aBytes);
    };
    // The refusals cover each offset, count and size that could lead outside the data. The two
    // wrapping counts make count times record size come out small in 32 bits, so a bounds check on
    // the wrapped product would let them through. An offset past the end is accepted only where
    // its count is 0, since nothing is read there.
    const SCase cases[] = {
        { "V1.0", true, [](SGame& g, std::vector<BYTE>&) { g.sVersion = "V1.0"; } },
        { "V1.1", true, [](SGame& g, std::vector<BYTE>&) { g.sVersion = "V1.1"; } },
        { "V2.0", true, [](SGame& g, std::vector<BYTE>&) { g.sVersion = "V2.0"; } },
        { "V2.1", true, [](SGame&, std::vector<BYTE>&) {} },
        { "game", true, [](SGame& g, std::vector<BYTE>&) { g.sSignature = "game"; } },
        { "global count 0, offset past the end", true,
            [](SGame& g, std::vector<BYTE>&) {
                g.aGlobals.clear();
                g.nGlobalOffset = 0xFFFFFFF0u;
            } },
        { "creature size 0", true, [](SGame& g, std::vector<BYTE>&) { g.aParty[0].aCreature.clear(); } },
        { "V3.0", false, [](SGame& g, std::vector<BYTE>&) { g.sVersion = "V3.0"; } },
        { "V1.2", false, [](SGame& g, std::vector<BYTE>&) { g.sVersion = "V1.2"; } },
        { "V2 ' '", false, [](SGame& g, std::vector<BYTE>&) { g.sVersion = "V2. "; } },
        { "GAMF", false, [](SGame& g, std::vector<BYTE>&) { g.sSignature = "GAMF"; } },
        { "179 bytes", false,
            [](SGame& g, std::vector<BYTE>& a) {
                g.aParty.clear();
                g.aGlobals.clear();
                a.resize(179);
            } },
        { "4 bytes", false, [](SGame&, std::vector<BYTE>& a) { a.resize(4); } },
        { "party count 0", false, [](SGame& g, std::vector<BYTE>&) { g.nPartyCount = 0; } },
        { "party count 1,000 with 2 records", false,
            [](SGame& g, std::vector<BYTE>&) { g.nPartyCount = 1000; } },
        { "party count whose records wrap 32 bits", false,
            [](SGame& g, std::vector<BYTE>&) { g.nPartyCount = 0x0BA2E8BBu; } },
        { "party offset past the end", false,
            [](SGame& g, std::vector<BYTE>&) { g.nPartyOffset = 0xFFFFFF00u; } },
        { "creature offset past the end", false,
            [](SGame& g, std::vector<BYTE>&) { g.aParty[1].nCreatureOffset = 0xFFFFFFF0u; } },
        { "creature size past the end", false,
            [](SGame& g, std::vector<BYTE>&) { g.aParty[0].nCreatureSize = 0x10000; } },
        { "global count past the end", false, [](SGame& g, std::vector<BYTE>&) { g.nGlobalCount = 7; } },
        { "global table wrapping 32 bits", false,
            [](SGame& g, std::vector<BYTE>&) { g.nGlobalCount = 0x3CF3CF3Du; } },
    };
    // One log spans the whole table, so that accepted files can be shown to log nothing.
    CErrorLogLines log;
    size_t nRefused = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // The party read before: Alpha alone.
        CImportGame import;
        // A valid party is read first in each case, and the flag is then set by hand. A reader
        // that cleared its state before checking the new file would lose Alpha or the flag, and
        // the refused cases would show it.
        SGame before;
        before.aParty = { Member("Alpha") };
        const std::vector<BYTE> aBefore = Bytes(before);
        ASSERT_TRUE(import.ReadGameData(aBefore.data(), static_cast<DWORD>(aBefore.size())));
        import.m_bImportFlag = 1;

        SGame game;
        // Zeta is stored before Beta, the reverse of the sorted list, so that positions in the
        // file and in the name list can be told apart.
        game.aParty = { Member("Zeta"), Member("Beta") };
        game.aGlobals.resize(1);
        game.aGlobals[0].sName = "DMCHAPTER";
        game.aGlobals[0].nValue = 3;
        std::vector<BYTE> a;
        c.pfnChange(game, a);
        // The length must be taken before the next line overwrites the vector. 0 means that the
        // file is not cut.
        const size_t nCut = a.size();
        a = Bytes(game);
        if (nCut != 0) {
            a.resize(nCut);
        }
        EXPECT_EQ(import.ReadGameData(a.data(), static_cast<DWORD>(a.size())), c.bAccepted ? TRUE : FALSE);
        if (c.bAccepted) {
            EXPECT_EQ(ImportGameNames(import.GetNameList()), (std::vector<std::string> { "Beta", "Zeta" }));
            // Creature data is addressed by position in the file: 0 is Zeta's, although Beta leads
            // the name list. In the case with creature size 0 this compares two empty vectors.
            EXPECT_EQ(import.GetCreatureData(0), game.aParty[0].aCreature);
            EXPECT_EQ(import.GetCreatureData(1), game.aParty[1].aCreature);
            // The flag was 1 before this read. The file has only an unrelated global, so a
            // successful read has to reset it and not just leave it.
            EXPECT_EQ(import.m_bImportFlag, 0);
        } else {
            nRefused++;
            EXPECT_EQ(ImportGameNames(import.GetNameList()), (std::vector<std::string> { "Alpha" }));
            EXPECT_EQ(import.GetCreatureData(0), before.aParty[0].aCreature);
            EXPECT_EQ(import.m_bImportFlag, 1);
        }
    }
    const std::vector<std::string> aLines = log.Stop();
    // One line for each refused file, and none for the accepted files or for the first party read
    // in each case.
    EXPECT_EQ(aLines.size(), nRefused);
    for (const std::string& s : aLines) {
        // The message names the game file even though the data came from memory, and gives the
        // byte position where reading failed.
        EXPECT_NE(s.find("Tavrel.gam GAM (1013): "), std::string::npos) << s;
        EXPECT_NE(s.find(" at byte "), std::string::npos) << s;
    }
}

TEST(CImportGameTest, ImportFlagComesFromTheValueOfTheGlobal)
{
    struct SCase {
        const char* szName;
        LONG nValue;
        DWORD dwData;
        BYTE bFlag;
    };
    // The name is compared without regard to case but as a whole, so the shorter "SPRITE_IS_DEAD"
    // does not count. Any value other than 0 gives the flag 1, and so does -5.
    const SCase cases[] = {
        { "sprite_is_deadvorlan", 1, 0, 1 },
        { "SPRITE_IS_DEADVORLAN", -5, 0, 1 },
        { "sprite_is_deadvorlan", 0, 1, 0 }, // the 32 bits before the value do not count
        { "SPRITE_IS_DEAD", 1, 0, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        SGame game;
        game.aParty = { Member("Beta") };
        // The global under test sits between two others that both have the value 1. The search
        // must go past the first, and neither neighbour may set the flag.
        game.aGlobals.resize(3);
        game.aGlobals[0].sName = "DMFIRST";
        game.aGlobals[0].nValue = 1;
        game.aGlobals[1].sName = c.szName;
        game.aGlobals[1].nValue = c.nValue;
        game.aGlobals[1].dwData = c.dwData;
        // A name that fills its field must be compared within its 32 bytes; a reader looking for a
        // terminator would run on into the data behind the name.
        game.aGlobals[2].sName = std::string(32, 'S'); // a name of 32 bytes, no terminator
        game.aGlobals[2].nValue = 1;
        const std::vector<BYTE> a = Bytes(game);
        CImportGame import;
        ASSERT_TRUE(import.ReadGameData(a.data(), static_cast<DWORD>(a.size())));
        EXPECT_EQ(import.m_bImportFlag, c.bFlag);
    }
}

TEST(CImportGameTest, ReadGameFindsTheFileInAnyLetterCase)
{
    TempDir dir;
    const std::vector<BYTE> a = Bytes(FiveMembers());
    dir.WriteFile("upper/TAVREL.GAM", std::string(a.begin(), a.end()));
    // The first 100 bytes are too few for a valid file, so this one is found but refused.
    dir.WriteFile("plain/Tavrel.gam", std::string(a.begin(), a.begin() + 100));

    CImportGame import;
    // Only the directory is passed in; ReadGame adds the file name itself and has to find it here
    // although it is stored in capitals.
    EXPECT_TRUE(import.ReadGame(CString((dir / "upper").c_str())));
    EXPECT_TRUE(import.ReadGame(CString((dir / "UPPER\\").c_str()))); // a trailing separator and other letter case
    EXPECT_EQ(ImportGameNames(import.GetNameList()), (std::vector<std::string> { "Beta", "Zeta", "alpha" }));
    // A short file and a missing one are refused and keep the party.
    EXPECT_FALSE(import.ReadGame(CString((dir / "plain").c_str())));
    EXPECT_FALSE(import.ReadGame(CString((dir / "missing").c_str())));
    // Still the five members of the last good read, after both failures.
    EXPECT_EQ(import.GetPartyCount(), 5);
}

TEST(CImportGameTest, ImportCharacterBuildsTheCreatureOfTheNamedMember)
{
    RuleSetBuilder set;
    // ImportCharacter puts the new creature into this game's object array, so a game has to exist
    // before the import.
    COmnGame& game = set.Build();
    SGame file = FiveMembers();
    // This is a reference into the party vector, so members must not be added or removed while it
    // is in use.
    SMember& beta = file.aParty[2];
    beta.sResRef = "DMBETA";
    // The slot numbers differ from each other, and the abilities run in different orders for
    // weapons and items, so mixed-up positions or lists show. The ability 0xFFFF has to come
    // through unchanged.
    const WORD aWeaponSlots[4] = { 35, 36, 37, 38 };
    const WORD aWeaponAbilities[4] = { 0, 1, 2, 0xFFFF };
    const WORD aItemSlots[3] = { 15, 16, 17 };
    const WORD aItemAbilities[3] = { 2, 1, 0 };
    for (int k = 0; k < 4; k++) {
        beta.aQuickWeaponSlots[k] = aWeaponSlots[k];
        beta.aQuickWeaponAbilities[k] = aWeaponAbilities[k];
    }
    for (int k = 0; k < 3; k++) {
        beta.aQuickItemSlots[k] = aItemSlots[k];
        beta.aQuickItemAbilities[k] = aItemAbilities[k];
    }
    beta.aQuickSpells[0] = "DMSPELL";
    beta.aQuickSpells[1] = "dmfire";
    beta.aQuickSpells[2] = "";
    // The filler bytes that Member makes are not a loadable creature, so the two members to be
    // imported get real creature data. Zeta keeps the filler, which the failing import further
    // down relies on.
    beta.aCreature = GameRecordSupport::CreatureBytes(GameRecordSupport::Creature("DMBETA"));
    file.aParty[3].aCreature = GameRecordSupport::CreatureBytes(GameRecordSupport::Creature("DMHIDDEN"));
    const std::vector<BYTE> a = Bytes(file);
    CImportGame import;
    ASSERT_TRUE(import.ReadGameData(a.data(), static_cast<DWORD>(a.size())));

    const LONG id = import.ImportCharacter(CString("Beta"));
    ASSERT_NE(id, CImportGame::INVALID_INDEX);
    CGameObject* pObject = nullptr;
    // The returned number is an id in the object array, so the creature itself has to be looked up
    // there.
    ASSERT_EQ(game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0),
        CGameObjectArray::SUCCESS);
    CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    EXPECT_EQ(pSprite->m_id, id);
    // The creature was read from the member's own bytes (its header's small portrait).
    ASSERT_GE(beta.aCreature.size(), 0x3Cu);
    // The assertion before this makes sure that the eight name bytes from 0x34 to 0x3B exist
    // before they are read.
    EXPECT_EQ(CResRef(pSprite->m_baseStats.m_portraitSmall), CResRef(beta.aCreature.data() + 0x34));
    EXPECT_EQ(std::string(pSprite->GetResRef().GetTerminated().c_str()), "DMBETA");
    EXPECT_EQ(std::string(static_cast<LPCTSTR>(pSprite->m_sName)), "Beta");
    // Four weapon slots and then three item slots, recorded in the order of the calls; the items
    // therefore start at index 4 below.
    ASSERT_EQ(pSprite->m_aFillItemCalls.size(), 7u);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(pSprite->m_aFillItemCalls[k].nSlot, aWeaponSlots[k]) << k;
        EXPECT_EQ(pSprite->m_aFillItemCalls[k].nAbility, aWeaponAbilities[k]) << k;
    }
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(pSprite->m_aFillItemCalls[4 + k].nSlot, aItemSlots[k]) << k;
        EXPECT_EQ(pSprite->m_aFillItemCalls[4 + k].nAbility, aItemAbilities[k]) << k;
    }
    ASSERT_EQ(pSprite->m_aFillSpellCalls.size(), 3u);
    EXPECT_EQ(std::string(pSprite->m_aFillSpellCalls[0].GetTerminated().c_str()), "DMSPELL");
    // The name was given in small letters and arrives in capitals, as resource names are kept in
    // upper case.
    EXPECT_EQ(std::string(pSprite->m_aFillSpellCalls[1].GetTerminated().c_str()), "DMFIRE");
    // An empty quick spell is passed on too. Leaving it out would give two calls and lose the
    // position of the spell.
    EXPECT_EQ(std::string(pSprite->m_aFillSpellCalls[2].GetTerminated().c_str()), "");
    // The sum is tested because either of the two effect lists may be the one that is emptied, as
    // long as it happens exactly once.
    EXPECT_EQ(pSprite->m_timedEffects.m_nRemoveAllEffectsCalls
            + pSprite->m_equipedEffects.m_nRemoveAllEffectsCalls,
        1);
    delete pSprite;

    // No member of that name, and a member left out of the list, by name: the hidden one is still
    // importable, an unknown name creates nothing.
    EXPECT_EQ(import.ImportCharacter(CString("Gamma")), CImportGame::INVALID_INDEX);
    // Member names are matched with regard to case, unlike the name of the global behind the
    // import flag.
    EXPECT_EQ(import.ImportCharacter(CString("beta")), CImportGame::INVALID_INDEX);
    // A member whose creature data the creature refuses creates nothing either.
    EXPECT_EQ(import.ImportCharacter(CString("Zeta")), CImportGame::INVALID_INDEX);
    // The flags word only keeps a member off the name list; a lookup by name does not check it.
    const LONG idHidden = import.ImportCharacter(CString("Hidden"));
    ASSERT_NE(idHidden, CImportGame::INVALID_INDEX);
    ASSERT_EQ(game.m_cObjectArray.GetShare(idHidden, CGameObjectArray::THREAD_ASYNCH, &pObject, 0),
        CGameObjectArray::SUCCESS);
    // The test deletes the imported creatures itself, and through the sprite type, since the
    // object array gave out only a base pointer.
    delete static_cast<CGameSprite*>(pObject);
}
