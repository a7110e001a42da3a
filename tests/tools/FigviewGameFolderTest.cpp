// The character viewer's game folder is complete: every file, every resource in the key and its
// archive, the talk table, Language.txt, the tables' lines the viewer reads by position, and the
// characters; and its options change what they say. Read back with small readers of our own, so
// that a fault of the viewer's readers cannot hide a fault of the fixture.
#include "FigviewGameFolder.h"

#include "CChrWriter.h"
#include "TempDir.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace {

// Copies by length, so zero bytes inside the string survive and file contents can be compared with
// resource bytes.
std::vector<BYTE> FigviewGameFolderBytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// The resources of the key with the bytes its archive holds for them: (name, type) -> bytes.
std::map<std::pair<std::string, WORD>, std::vector<BYTE>> ReadKeyAndArchive(const TempDir& dir)
{
    std::map<std::pair<std::string, WORD>, std::vector<BYTE>> m;
    const std::string sKey = dir.ReadFile("tessel.key");
    // Only EXPECT works here, since the ASSERT macros return without a value and this function
    // returns a map. That is why the size test is repeated as a plain if: without it, the header
    // reads below would run past a short key.
    EXPECT_GE(sKey.size(), 24u);
    if (sKey.size() < 24) {
        return m;
    }
    const BYTE* k = reinterpret_cast<const BYTE*>(sKey.data());
    EXPECT_EQ(sKey.substr(0, 8), "KEY V1  ");
    EXPECT_EQ(ReadUint32LE(k + 8), 1u);
    const DWORD nResources = ReadUint32LE(k + 12);
    const DWORD nArchiveTable = ReadUint32LE(k + 16);
    const DWORD nResourceTable = ReadUint32LE(k + 20);
    // The archive table's entry holds the file name's offset at +4 and its length at +8. The name
    // is then read up to its zero byte, not by the length, so the comparison also depends on the
    // terminator being there.
    const DWORD nNameOffset = ReadUint32LE(k + nArchiveTable + 4);
    const WORD nNameLength = ReadUint16LE(k + nArchiveTable + 8);
    EXPECT_EQ(std::string(sKey.c_str() + nNameOffset), FigviewGameFolder::ARCHIVE);
    EXPECT_LE(nNameLength, 17u);
    const std::string sBif = dir.ReadFile("data/FIGVIEW.bif");
    EXPECT_EQ(sBif.substr(0, 8), "BIFFV1  ");
    const BYTE* b = reinterpret_cast<const BYTE*>(sBif.data());
    const DWORD nFiles = ReadUint32LE(b + 8);
    const DWORD nFileTable = ReadUint32LE(b + 16);
    for (DWORD i = 0; i < nResources; i++) {
        // A key entry is 14 bytes: eight for the name, two for the type at +8 and four for the
        // locator at +10.
        const BYTE* r = k + nResourceTable + 14 * i;
        std::string sName(reinterpret_cast<const char*>(r), 8);
        // Shorter names are padded with zeros. A name of full length such as SPWI101B has no zero,
        // so find gives npos and substr keeps all eight characters.
        sName = sName.substr(0, sName.find('\0'));
        const WORD nType = ReadUint16LE(r + 8);
        const DWORD nLocator = ReadUint32LE(r + 10);
        // The locator's top 12 bits are the archive's index. The key lists one archive, so the
        // index is 0 for each resource.
        EXPECT_EQ(nLocator >> 20, 0u) << sName;
        BOOL bFound = FALSE;
        for (DWORD f = 0; f < nFiles; f++) {
            const BYTE* e = b + nFileTable + 16 * f;
            // The low 14 bits of the locator link a key entry to an archive entry. The type has to
            // agree too, so the same number under another type does not count as a match.
            if ((ReadUint32LE(e) & 0x3FFF) == (nLocator & 0x3FFF) && ReadUint16LE(e + 12) == nType) {
                const DWORD nOffset = ReadUint32LE(e + 4);
                const DWORD nSize = ReadUint32LE(e + 8);
                EXPECT_LE(static_cast<size_t>(nOffset) + nSize, sBif.size()) << sName;
                m[{ sName, nType }] = std::vector<BYTE>(b + nOffset, b + nOffset + nSize);
                bFound = TRUE;
            }
        }
        EXPECT_TRUE(bFound) << sName << " is in the key but not in the archive";
    }
    return m;
}

std::vector<std::string> Lines(const std::vector<BYTE>& a)
{
    // Blank lines are kept as empty strings, because callers address lines by position and a
    // dropped line would shift those after it. A line end at the very end of the text adds no
    // further line: "a\r\nb\r\n" gives two.
    std::vector<std::string> aLines;
    std::istringstream in(std::string(a.begin(), a.end()));
    std::string s;
    while (std::getline(in, s)) {
        if (!s.empty() && s.back() == '\r') {
            s.pop_back();
        }
        aLines.push_back(s);
    }
    return aLines;
}

// The line's words joined by one blank.
std::string Words(const std::string& sLine)
{
    // Extraction skips runs of blanks and tabs, so the padding that aligns a table's columns does
    // not matter: "0   -1  0" becomes "0 -1 0".
    std::istringstream in(sLine);
    std::string sWord;
    std::string sOut;
    while (in >> sWord) {
        sOut += (sOut.empty() ? "" : " ") + sWord;
    }
    return sOut;
}

// Talk-table text n, or "<none>" when n is outside the table.
std::string TlkText(const std::string& sTlk, DWORD n)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(sTlk.data());
    // The size test comes first, since the count at byte 10 can only be read from a complete
    // 18-byte header.
    if (sTlk.size() < 18 || n >= ReadUint32LE(p + 10)) {
        return "<none>";
    }
    // Entries of 26 bytes follow the 18-byte header, so entry 2 starts at 18 + 52 = 70. An entry
    // holds its text's offset at +18, relative to the text area whose start is at byte 14 of the
    // header, and the text's length at +22.
    const BYTE* e = p + 18 + 26 * static_cast<size_t>(n);
    return sTlk.substr(ReadUint32LE(p + 14) + ReadUint32LE(e + 18), ReadUint32LE(e + 22));
}

} // namespace

TEST(FigviewGameFolderTest, TheDefaultFolderIsComplete)
{
    TempDir dir;
    FigviewGameFolder folder;
    std::string sError;
    // Everything below reads the written files, so the test stops here if writing fails.
    ASSERT_TRUE(folder.Write(dir.Path(), sError)) << sError;

    for (const char* pszFile : { "tessel.key", "data/FIGVIEW.bif", "dialog.tlk", "Language.txt", "portraits/SELKAL.bmp",
             "characters/ARDEN.CHR", "characters/SELKA.CHR", "characters/TOVAN.CHR", "override" }) {
        EXPECT_TRUE(dir.Exists(pszFile)) << pszFile;
    }

    // Every resource of the key, and no more than these.
    const auto resources = ReadKeyAndArchive(dir);
    // The numbers are resource types, as the checks below show: 1012 is a 2DA table, 1008 an IDS
    // list, 1005 an item, 1006 a spell, 1000 a BAM icon and 1 a bitmap. A resource added to the
    // default folder has to be added here as well, because the sets are compared for equality.
    const std::set<std::pair<std::string, WORD>> expected = { { "XPLEVEL", 1012 }, { "KITLIST", 1012 },
        { "HPCONBON", 1012 }, { "STRMOD", 1012 }, { "STRMODEX", 1012 }, { "DEXMOD", 1012 }, { "RMODCHR", 1012 },
        { "SKILLDEX", 1012 }, { "SKILLRAC", 1012 }, { "BACKSTAB", 1012 }, { "LOREBON", 1012 }, { "CLASS", 1008 },
        { "RACE", 1008 }, { "GENDER", 1008 }, { "ALIGN", 1008 }, { "SWORD1", 1005 }, { "POTN01", 1005 },
        { "SHLD01", 1005 }, { "HELM01", 1005 }, { "SPWI101", 1006 }, { "SPWI201", 1006 }, { "SPWI102", 1006 },
        { "ISWORD1", 1000 }, { "IPOTN01", 1000 }, { "IARMOUR", 1000 }, { "SPWI101B", 1000 }, { "SPWI101C", 1000 },
        { "SPWI201C", 1000 }, { "SPWI102C", 1000 }, { "ARDENL", 1 }, { "ARDENM", 1 } };
    std::set<std::pair<std::string, WORD>> found;
    for (const auto& [key, aData] : resources) {
        // The names are gathered into a set of their own so that one comparison reports missing
        // and surplus resources together.
        found.insert(key);
        EXPECT_FALSE(aData.empty()) << key.first;
    }
    EXPECT_EQ(found, expected);

    // Items and spells: name references and icons where the viewer reads them.
    struct SRecord {
        const char* pszName;
        WORD nType;
        DWORD nName8;
        // Compared for items only; the spells' rows carry 0 here and byte 12 of a spell is not
        // looked at.
        DWORD nName12;
        const char* pszIcon;
    };
    const SRecord records[] = { { "SWORD1", 1005, 5000, 5001, "ISWORD1" }, { "POTN01", 1005, 5010, 5010, "IPOTN01" },
        { "SHLD01", 1005, 5020, 5021, "IARMOUR" }, { "HELM01", 1005, 5030, 5031, "IARMOUR" },
        { "SPWI101", 1006, 6001, 0, "SPWI101C" }, { "SPWI201", 1006, 6002, 0, "SPWI201C" },
        { "SPWI102", 1006, 6003, 0, "SPWI102C" } };
    for (const SRecord& r : records) {
        const auto it = resources.find({ r.pszName, r.nType });
        ASSERT_NE(it, resources.end()) << r.pszName;
        const BYTE* p = it->second.data();
        // Covers the reads that follow, the last of which ends at 0x3A + 8 = 66.
        ASSERT_GE(it->second.size(), 114u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 4), r.nType == 1005 ? "ITM " : "SPL ");
        EXPECT_EQ(ReadUint32LE(p + 8), r.nName8) << r.pszName;
        if (r.nType == 1005) {
            EXPECT_EQ(ReadUint32LE(p + 12), r.nName12) << r.pszName;
        }
        // The icon field is eight bytes, padded with zeros. Taking c_str() of the copy cuts the
        // padding off, and for SPWI101C, which fills the field, the copy supplies the terminator
        // that the record lacks.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 0x3A), 8).c_str(), std::string(r.pszIcon)) << r.pszName;
    }
    // Icons: BAM, one compressed; all different. Portraits: 110 x 170 bitmaps, L and M different.
    std::set<std::vector<BYTE>> icons;
    // Equal icons would collapse into one element of the set, so a size of 7 after the loop proves
    // that the seven icons differ from one another. With two alike, a test that looks at the drawn
    // icon could not tell which one was used.
    for (const auto& [key, aData] : resources) {
        if (key.second == 1000) {
            const std::string sSignature(aData.begin(), aData.begin() + 4);
            EXPECT_TRUE(sSignature == (key.first == "IPOTN01" ? "BAMC" : "BAM ")) << key.first;
            EXPECT_EQ(aData, FigviewGameFolder::IconBytes(key.first));
            icons.insert(aData);
        }
    }
    EXPECT_EQ(icons.size(), 7u);
    for (const char* pszName : { "ARDENL", "ARDENM" }) {
        const std::vector<BYTE>& a = resources.at({ pszName, 1 });
        EXPECT_EQ(a[0], 'B');
        // In a BMP file the 14-byte file header is followed by the info header, whose width and
        // height are at bytes 18 and 22 of the file.
        EXPECT_EQ(ReadUint32LE(a.data() + 18), 110u);
        EXPECT_EQ(ReadUint32LE(a.data() + 22), 170u);
    }
    EXPECT_NE(resources.at({ "ARDENL", 1 }), resources.at({ "ARDENM", 1 }));
    // SELKAL exists only as a loose file in portraits and is absent from the expected resources
    // above, while Arden's portraits are in the archive. The folder thus offers both places a
    // portrait can come from.
    EXPECT_EQ(FigviewGameFolderBytes(dir.ReadFile("portraits/SELKAL.bmp")),
        FigviewGameFolder::PortraitBytes("SELKAL"));
    EXPECT_NE(FigviewGameFolder::PortraitBytes("SELKAL"), resources.at({ "ARDENL", 1 }));

    // The lines the viewer reads by position (line n counted from 0), words joined by one blank.
    struct SLine {
        const char* pszTable;
        size_t nLine;
        const char* pszWords;
    };
    const SLine lines[] = {
        { "XPLEVEL", 3, "MAGE 0 2500 5000 10000 20000 40000 80000 160000 320000 470000 620000 770000" },
        { "XPLEVEL", 4, "FIGHTER 0 2000 4000 8000 16000 32000 64000 128000 256000 376000 496000 616000" },
        { "XPLEVEL", 5, "CLERIC 0 1500 3000 6000 12000 24000 48000 96000 192000 282000 372000 462000" },
        { "XPLEVEL", 6, "THIEF 0 1250 2500 5000 10000 20000 40000 80000 160000 235000 310000 385000" },
        { "KITLIST", 3, "0 K0 1000 2000 3000" }, { "KITLIST", 4, "1 K1 1001 2001 3001" },
        { "KITLIST", 34, "31 K31 1031 2031 3031" }, { "HPCONBON", 2, "OTHER WARRIOR" }, { "HPCONBON", 19, "17 1 3" },
        { "STRMOD", 3, "0 -1 -1 0 0" }, { "STRMOD", 20, "17 0 1 2 100" }, { "STRMOD", 21, "18 1 2 3 150" },
        { "STRMODEX", 3, "0 0 0 0 0" }, { "STRMODEX", 53, "50 1 3 1 35" }, { "DEXMOD", 19, "16 1 1 -2" },
        { "SKILLDEX", 3, "9 -35 -35 -35 -35 -35 0 0" }, { "SKILLDEX", 10, "16 5 10 0 5 5 0 0" },
        { "SKILLRAC", 3, "HUMAN 0 0 0 0 0 0 0" }, { "SKILLRAC", 4, "ELF 5 -5 0 5 10 0 0" },
        { "BACKSTAB", 2, "0 1 2 3 4 5 6 7 8 9 10" }, { "BACKSTAB", 3, "THIEF 1 2 2 2 2 3 3 3 3 4 4" },
        { "LOREBON", 3, "1 -20" }, { "LOREBON", 5, "3 -10" }, { "LOREBON", 14, "12 0" }, { "LOREBON", 18, "16 5" },
        { "CLASS", 1, "1 MAGE" }, { "CLASS", 10, "10 FIGHTER_MAGE_THIEF" }, { "CLASS", 20, "20 MONK" },
        { "RACE", 1, "1 HUMAN" }, { "RACE", 7, "7 HALFORC" }, { "GENDER", 2, "2 FEMALE" },
        { "ALIGN", 1, "0x00000011 LAWFUL_GOOD" }, { "ALIGN", 8, "0x00000032 CHAOTIC_NEUTRAL" },
        { "ALIGN", 9, "0x00000033 CHAOTIC_EVIL" },
    };
    for (const SLine& l : lines) {
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the text begins with "IDS". Those tables are stored as type 1008 and the rest as 1012.
        const WORD nType = folder.TableText(l.pszTable).rfind("IDS", 0) == 0 ? 1008 : 1012;
        const std::vector<std::string> aLines = Lines(resources.at({ l.pszTable, nType }));
        // Stops the test before a table that is too short is indexed past its end.
        ASSERT_LT(l.nLine, aLines.size()) << l.pszTable;
        EXPECT_EQ(Words(aLines[l.nLine]), l.pszWords) << l.pszTable << " line " << l.nLine;
    }
    const std::pair<const char*, size_t> counts[] = { { "XPLEVEL", 7 }, { "KITLIST", 35 }, { "HPCONBON", 28 },
        { "STRMOD", 29 }, { "STRMODEX", 104 }, { "DEXMOD", 29 }, { "RMODCHR", 4 }, { "SKILLDEX", 20 },
        { "SKILLRAC", 5 }, { "BACKSTAB", 4 }, { "LOREBON", 28 }, { "CLASS", 21 }, { "RACE", 8 }, { "GENDER", 3 },
        { "ALIGN", 10 } };
    for (const auto& [pszTable, nCount] : counts) {
        const WORD nType = folder.TableText(pszTable).rfind("IDS", 0) == 0 ? 1008 : 1012;
        EXPECT_EQ(Lines(resources.at({ pszTable, nType })).size(), nCount) << pszTable;
    }
    // RMODCHR: word c + 1 of line 3 holds c - 10.
    std::istringstream chr(Lines(resources.at({ "RMODCHR", 1012 }))[3]);
    std::vector<std::string> aWords;
    for (std::string s; chr >> s;) {
        aWords.push_back(s);
    }
    // One row name and 25 values. The name, word 0, is not compared.
    ASSERT_EQ(aWords.size(), 26u);
    for (int c = 1; c <= 25; c++) {
        // The values run from -9 at c = 1 through 0 at c = 10 to 15 at c = 25.
        EXPECT_EQ(aWords[c], std::to_string(c - 10));
    }

    // The talk table: "#n" at every entry.
    const std::string sTlk = dir.ReadFile("dialog.tlk");
    EXPECT_EQ(ReadUint32LE(reinterpret_cast<const BYTE*>(sTlk.data()) + 10), FigviewGameFolder::TLK_ENTRIES);
    for (DWORD n : { 0u, 1047u, 9563u, 19721u, 53212u, 55000u }) {
        EXPECT_EQ(TlkText(sTlk, n), "#" + std::to_string(n));
    }

    // Language.txt: the section and every key once.
    const std::vector<std::string> aLanguage = Lines(FigviewGameFolderBytes(dir.ReadFile("Language.txt")));
    ASSERT_FALSE(aLanguage.empty());
    EXPECT_EQ(aLanguage[0], "[Character Viewer]");
    std::map<std::string, std::string> language;
    for (size_t i = 1; i < aLanguage.size(); i++) {
        // Splits at the first equals sign, so a value may contain others. A blank line has none
        // and fails the test.
        const size_t nEquals = aLanguage[i].find('=');
        ASSERT_NE(nEquals, std::string::npos) << aLanguage[i];
        // The insertion reports FALSE for a key that is already there, which makes a duplicate
        // line fail; assigning through the index operator would silently keep the later one.
        EXPECT_TRUE(language.emplace(aLanguage[i].substr(0, nEquals), aLanguage[i].substr(nEquals + 1)).second);
    }
    // The keys are unique by now, so an equal size means that the file has no line beyond the
    // fixture's own list of values.
    EXPECT_EQ(language.size(), FigviewGameFolder::LanguageValues().size());
    for (const char* pszKey : { "ApplicationName", "CantOpenFile", "InvalidFile", "SingleClass", "Level", "Experience",
             "NextLevel", "Inactive", "Item", "Quantity", "Spell", "Class", "XP", "Total", "lInventory", "lSpellBook",
             "Inventory", "InventoryCont", "SpellsList", "SpellsListCont", "Memorized", "CantOpenDialogTlk",
             "CloseTKII" }) {
        // Has to come before the lookup below, because the map's index operator would insert an
        // empty value for a missing key.
        ASSERT_EQ(language.count(pszKey), 1u) << pszKey;
        // A key that is not listed here has its own name as its value, so a text seen in the
        // viewer tells which key it came from.
        const std::map<std::string, std::string> exceptions = { { "ApplicationName", "Test Viewer" },
            { "SingleClass", "Single Class" }, { "NextLevel", "Next Level" }, { "lInventory", "Inventory" } };
        const auto it = exceptions.find(pszKey);
        EXPECT_EQ(language[pszKey], it != exceptions.end() ? it->second : std::string(pszKey));
    }

    // The characters: signature, name, class, and the creature image at byte 100.
    const struct {
        const char* pszFile;
        const char* pszSignature;
        const char* pszName;
        BYTE nClass;
        // Empty for a character without a large portrait.
        const char* pszPortrait;
    } characters[] = { { "characters/ARDEN.CHR", "CHR V2.0", "Arden", 2, "ARDENL" },
        { "characters/SELKA.CHR", "CHR V1.0", "Selka", 10, "SELKAL" },
        { "characters/TOVAN.CHR", "CHR V2.1", "Tovan", 8, "" } };
    for (const auto& c : characters) {
        const std::string sFile = dir.ReadFile(c.pszFile);
        CChrWriter::SCharacter back;
        // Goes through the writer's own reader, which serves the three signatures alike. The byte
        // checks further down read some of the fields again without it.
        ASSERT_TRUE(CChrWriter::ReadFromBuffer(
            reinterpret_cast<const BYTE*>(sFile.data()), static_cast<DWORD>(sFile.size()), back, sError))
            << c.pszFile << ": " << sError;
        EXPECT_EQ(back.sSignature, c.pszSignature);
        EXPECT_EQ(back.sName, c.pszName);
        EXPECT_EQ(back.creature.nClass, c.nClass);
        EXPECT_EQ(back.creature.sLargePortrait, c.pszPortrait);
        // The reads at fixed offsets below end at 100 + 0x2C8 + 4 = 816 at the latest, inside this
        // minimum.
        EXPECT_GE(sFile.size(), 824u);
    }
    const std::string sArden = dir.ReadFile("characters/ARDEN.CHR");
    // The offsets that follow count from the creature image, not from the start of the file.
    const BYTE* img = reinterpret_cast<const BYTE*>(sArden.data()) + 100;
    EXPECT_EQ(static_cast<signed char>(img[0x52]), 14);
    // The cast matters for negative values: -5 is stored as 0xFB and would otherwise compare as
    // 251.
    EXPECT_EQ(static_cast<signed char>(img[0x5D]), -5);
    EXPECT_EQ(img[0x6A], 20);
    EXPECT_EQ(ReadUint16LE(img + 0x246), 0x4001);
    EXPECT_EQ(ReadUint32LE(img + 0x2C0), 5u);
    EXPECT_EQ(ReadUint32LE(img + 0x2C8), 1u);
    EXPECT_EQ(img[0x33], 1);
    const std::string sSelka = dir.ReadFile("characters/SELKA.CHR");
    const BYTE* selka = reinterpret_cast<const BYTE*>(sSelka.data()) + 100;
    EXPECT_EQ(ReadUint32LE(selka + 0x2A4), 4u);
    // The double word at 0x2A0 is an offset within the creature image, so it is added to selka and
    // not to the file's start. The name found there, SPWI999, is not among the key's resources,
    // which gives a character that refers to something the folder does not have.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(selka + ReadUint32LE(selka + 0x2A0) + 36)), "SPWI999");
}

// The options: no key file, the broken talk tables, a short one, no Language.txt or extra lines in
// it, no characters, a replaced table, a removed resource and an extra file.
TEST(FigviewGameFolderTest, OptionsVaryTheFolder)
{
    {
        // Each case writes to a directory of its own; a file left from an earlier write would make
        // the checks for absence meaningless.
        TempDir dir;
        FigviewGameFolder folder;
        folder.m_bKeyFile = FALSE;
        folder.m_talkTable = FigviewGameFolder::TLK_MISSING;
        folder.m_bLanguageFile = FALSE;
        folder.m_bCharacters = FALSE;
        std::string sError;
        ASSERT_TRUE(folder.Write(dir.Path(), sError)) << sError;
        for (const char* pszFile : { "tessel.key", "dialog.tlk", "Language.txt", "characters/ARDEN.CHR" }) {
            EXPECT_FALSE(dir.Exists(pszFile)) << pszFile;
        }
        // The options are independent of each other: leaving out the key does not leave out the
        // archive, and the loose portrait stays without the characters.
        EXPECT_TRUE(dir.Exists("data/FIGVIEW.bif"));
        EXPECT_TRUE(dir.Exists("portraits/SELKAL.bmp"));
    }
    const struct {
        FigviewGameFolder::ETalkTable tlk;
        // 0 keeps the fixture's default number of entries.
        DWORD nEntries;
        // 0 means that the size is not checked.
        size_t nSize;
        // The count the header states, which for TLK_COUNT_PAST_END is larger than the file can
        // hold: 1000 entries need 18 + 26000 bytes, while the file has 18 + 104 + 8 = 130.
        DWORD nCount;
    } talkTables[] = { { FigviewGameFolder::TLK_TEN_BYTES, 0, 10, 0 },
        { FigviewGameFolder::TLK_COUNT_PAST_END, 0, 18 + 4 * 26 + 8, 1000 },
        { FigviewGameFolder::TLK_WRITTEN, 10000, 0, 10000 } };
    for (const auto& t : talkTables) {
        TempDir dir;
        FigviewGameFolder folder;
        folder.m_talkTable = t.tlk;
        if (t.nEntries != 0) {
            folder.m_nTlkEntries = t.nEntries;
        }
        std::string sError;
        ASSERT_TRUE(folder.Write(dir.Path(), sError)) << sError;
        const std::string sTlk = dir.ReadFile("dialog.tlk");
        if (t.nSize != 0) {
            EXPECT_EQ(sTlk.size(), t.nSize);
        }
        // The ten-byte file ends before the count at bytes 10 to 13, so there is nothing to
        // compare for it.
        if (sTlk.size() >= 18) {
            EXPECT_EQ(ReadUint32LE(reinterpret_cast<const BYTE*>(sTlk.data()) + 10), t.nCount);
        }
        // Texts are looked up only in the well-formed table. TlkText relies on the header's count,
        // which in the table with the overstated count points past the end of the data. 9999 and
        // 10000 are the two sides of the limit.
        if (t.tlk == FigviewGameFolder::TLK_WRITTEN) {
            EXPECT_EQ(TlkText(sTlk, 9999), "#9999");
            EXPECT_EQ(TlkText(sTlk, 10000), "<none>");
        }
    }
    {
        TempDir dir;
        FigviewGameFolder folder;
        folder.m_aExtraLanguageLines = { { "lClassType", "Kind" }, { "ACTOPEN", "O|Opens" } };
        // The name is given in lower case and found below as DEXMOD, so the fixture does not keep
        // a table's name as typed.
        folder.SetTable("dexmod", "2DA V1.0\n0\n   A\n0  1\n");
        folder.RemoveResource("ARDENM", FigviewGameFolder::TYPE_BMP);
        folder.SetFile("override/SPWI101.SPL", { 'S', 'P', 'L', ' ' });
        CChrWriter::SCharacter chr = FigviewGameFolder::Arden();
        chr.sName = "Other";
        // Passing a name that the default folder does not have adds a character file.
        folder.SetCharacter("OTHER", chr);
        std::string sError;
        ASSERT_TRUE(folder.Write(dir.Path(), sError)) << sError;
        const std::string sLanguage = dir.ReadFile("Language.txt");
        // The leading line end proves that the extra lines start on a line of their own, and the
        // single search string that they are adjacent, in the order given and ended by CR LF.
        EXPECT_NE(sLanguage.find("\r\nlClassType=Kind\r\nACTOPEN=O|Opens\r\n"), std::string::npos);
        const auto resources = ReadKeyAndArchive(dir);
        EXPECT_EQ(resources.at({ "DEXMOD", 1012 }), FigviewGameFolderBytes("2DA V1.0\n0\n   A\n0  1\n"));
        EXPECT_EQ(resources.count({ "ARDENM", 1 }), 0u);
        EXPECT_EQ(dir.ReadFile("override/SPWI101.SPL"), "SPL ");
        // The name is at byte 8, after the signature. The explicit length of 6 takes in the zero
        // byte, so the terminator is compared too.
        EXPECT_EQ(dir.ReadFile("characters/OTHER.CHR").substr(8, 6), std::string("Other\0", 6));

        TempDir own;
        // The folder still has the extra lines set above. Equality with this text shows that a
        // text set as a whole replaces the generated file, extra lines included.
        folder.m_sLanguageText = "[Character Viewer]\r\nAPPLICATIONNAME=Shouted\r\n";
        ASSERT_TRUE(folder.Write(own.Path(), sError)) << sError;
        EXPECT_EQ(own.ReadFile("Language.txt"), folder.m_sLanguageText);
    }
}
