/*
 * Builds data sets from source folders, most of them written by the test itself, and inspects the
 * files that come out and the text a lister makes from them. The usual pattern is one good
 * manifest held as text, a build that must succeed, then a table of cases that each replace one
 * piece of the text or one source file and must be refused without a Tessel.key appearing. Tests
 * of the demo set share a single build through SharedDemoSet() and must copy it before changing
 * anything. Because cases edit manifests by exact substring, spacing in those texts matters.
 */
#include "CDataSetBuilder.h"
#include "CDataSetLister.h"
#include "TempDir.h"
#include "stream/CReadStream.h"
#include "TestSourcePaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string DEMO_SOURCES = std::string(TAVREL_SOURCE_DIR) + "/data/demo";

// FNV-1a over a file's bytes.
ULONGLONG HashFile(const fs::path& p, ULONGLONG& nSize)
{
    // A file that cannot be opened gives hash 0 and size 0, whereas an empty file gives the start
    // value of h, so the two stay distinct in a comparison.
    FILE* f = fopen(p.c_str(), "rb");
    ULONGLONG h = 1469598103934665603ull;
    nSize = 0;
    if (f == nullptr) {
        return 0;
    }
    // The result of fgetc must stay an int: in a char, a byte of 0xFF could be taken for EOF and
    // end the hash early.
    int c;
    while ((c = fgetc(f)) != EOF) {
        h = (h ^ static_cast<BYTE>(c)) * 1099511628211ull;
        nSize++;
    }
    fclose(f);
    return h;
}

// Every file under the folder, by relative path, with its size and hash.
std::map<std::string, std::pair<ULONGLONG, ULONGLONG>> HashTree(const std::string& sDir)
{
    // Keys are relative to sDir, so sets built in different folders can be compared, and the
    // sorted map removes the order in which the folder is walked. Empty folders leave no entry and
    // so go unnoticed.
    std::map<std::string, std::pair<ULONGLONG, ULONGLONG>> map;
    for (const auto& e : fs::recursive_directory_iterator(sDir)) {
        if (e.is_regular_file()) {
            ULONGLONG nSize = 0;
            ULONGLONG h = HashFile(e.path(), nSize);
            map[fs::relative(e.path(), sDir).string()] = { nSize, h };
        }
    }
    return map;
}

// A small source folder: one archive with one table, one override table, a talk table.
void WriteSmallSources(const TempDir& src, const std::string& sManifest)
{
    // The same files are written whatever the manifest says, so a manifest may leave some of them
    // unnamed. Tests add or overwrite further sources after this call.
    src.WriteFile("dataset.json", sManifest);
    src.WriteFile("t/small.2da", "2DA V1.0\n0\n  A\nR 1\n");
    src.WriteFile("o/loose.2da", "2DA V1.0\n0\n  B\nS 2\n");
    src.WriteFile("o/other.2da", "2DA V1.0\n0\n  C\nT 3\n");
    src.WriteFile("dialog.json", R"({ "strings": [ { "text": "one" } ] })");
}

// The demo set built once a process for the tests that read it (or damage a copy of it): a build
// of the whole set is most of this suite's time under the sanitizers.
class CSharedDemoSet {
public:
    // The build runs in the constructor's body because m_sError is declared last: in the
    // initialiser list of m_bBuilt it would be handed a string not yet constructed.
    CSharedDemoSet() { m_bBuilt = BuildDataSet(DEMO_SOURCES, m_dir.Path(), m_sError); }
    const TempDir m_dir;
    bool m_bBuilt = false;
    std::string m_sError;
};

const CSharedDemoSet& SharedDemoSet()
{
    // Built at the first call and kept until the process ends. A failed build is not tried again,
    // so each test that uses the set first asserts m_bBuilt and prints m_sError.
    static CSharedDemoSet s_set;
    return s_set;
}

// The refusal cases search this text for exact pieces such as "t/small.2da" in quotes and replace
// the first match, so a change of wording or spacing here must be carried into those tables.
const char* SMALL_MANIFEST = R"({
  "archives": [ { "name": "SMALL", "files": [ "t/small.2da" ] } ],
  "override": [ "o/loose.2da", "o/other.2da" ],
  "talkTables": [ { "file": "dialog.tlk", "source": "dialog.json" } ]
})";

} // namespace

TEST(CDataSetBuilderTest, BuildingTheDemoSetTwiceGivesIdenticalFiles)
{
    const CSharedDemoSet& a = SharedDemoSet();
    ASSERT_TRUE(a.m_bBuilt) << a.m_sError;
    TempDir b;
    std::string sError;
    // The target folder does not exist yet, unlike the ready-made temporary folder of the shared
    // set, so this also covers the builder creating it.
    ASSERT_TRUE(BuildDataSet(DEMO_SOURCES, b.Path() + "/set", sError)) << sError;
    auto mapA = HashTree(a.m_dir.Path());
    auto mapB = HashTree(b.Path() + "/set");
    EXPECT_EQ(mapA, mapB);

    // The set holds every part the layout promises.
    for (const char* psz : { "Tessel.key", "dialog.tlk", "Tavrel.ini", "data/DEMOBASE.bif",
             "cd1/data/DEMODISC.bif", "override/demomsg.2da", "tkpack.lst" }) {
        EXPECT_EQ(mapA.count(psz), 1u) << psz;
    }
    // No temporary file is left behind.
    for (const auto& [sPath, info] : mapA) {
        EXPECT_EQ(sPath.find(".tmp"), std::string::npos) << sPath;
    }

    // A rebuild over an existing set gives the same bytes again.
    ASSERT_TRUE(BuildDataSet(DEMO_SOURCES, b.Path() + "/set", sError)) << sError;
    // Also shows that files of the earlier build do not add to the new one: a leftover or a
    // changed record would make the maps differ.
    EXPECT_EQ(HashTree(b.Path() + "/set"), mapA);
}

TEST(CDataSetBuilderTest, TheDemoSetReadsBackWhole)
{
    const CSharedDemoSet& set = SharedDemoSet();
    ASSERT_TRUE(set.m_bBuilt) << set.m_sError;
    const TempDir& out = set.m_dir;
    std::string sError;

    std::string sList;
    ASSERT_TRUE(CDataSetLister::List(out.Path(), sList, sError)) << sError << "\n" << sList;
    // The fragments include the lister's column spacing. In the tile set locators the archive's
    // number sits from bit 20 and the tile set's from bit 14: archive 1 with tile set 1 gives
    // 0x00104000, and archive 2 gives 0x00204000.
    for (const char* psz : {
             "Archive 0: data\\DEMOBASE.bif (hd0,",
             "Archive 1: data\\DEMODISC.bif (cd1,",
             "BIFCV1.0",
             "DEMOTILE.TIS  type 1003  locator 0x00104000  tile set 1 4 tiles of 5120 bytes",
             "replaces the packed one in data\\DEMOBASE.bif",
             "Archive 2: data\\DEMOART.bif (hd0,",
             "DMTILE.TIS    type 1003  locator 0x00204000  tile set 1 2 tiles of 5120 bytes",
             // The highest fixed reference is the options screen's last caption 77146.
             "Talk table dialog.tlk: 77147 entries (header: version \"V1  \", language 0, count 77147)",
             "Archive 3: data\\DEMORULE.bif (hd0,",
             "XPLEVEL  from data\\DEMORULE.bif    30 columns x 10 rows, default \"-1\"",
             "DEMOMSG  from override",
             "DMCHIRP.WFX   type 5 ",
             "DEMOMOV.MVE   type 2 ",
             "Music folder music: 4 files",
             "music/DMSONG/DMSONGA.acm",
             "music/songs.txt",
         }) {
        EXPECT_NE(sList.find(psz), std::string::npos) << psz << "\n" << sList;
    }

    // The ini makes hd0: the set's folder and cd1: its disc folder.
    std::string sIni = out.ReadFile("Tavrel.ini");
    // Calling rfind with position 0 tests the start of the text alone, so the alias section must
    // come first in the file, with CR LF line ends.
    EXPECT_EQ(sIni.rfind("[Alias]\r\nHD0:=.\\\r\nCD1:=.\\cd1\\\r\n", 0), 0u) << sIni;

    // The key's archive entry for the compressed archive carries the plain archive's length and
    // only the disc bit.
    std::string sKey = out.ReadFile("Tessel.key");
    CReadStream s(reinterpret_cast<const BYTE*>(sKey.data()), static_cast<DWORD>(sKey.size()));
    // The key has a 24-byte header followed by 12-byte archive entries. The second entry, for
    // DEMODISC, starts at 36, with the length first and the location word 10 bytes in, at 46.
    s.Seek(24 + 12 + 10);
    EXPECT_EQ(s.ReadUint16LE(), 0x004);
    s.Seek(24 + 12);
    DWORD nLength = s.ReadUint32LE();
    std::string sBifc = out.ReadFile("cd1/data/DEMODISC.bif");
    ASSERT_GE(sBifc.size(), 12u);
    CReadStream c(reinterpret_cast<const BYTE*>(sBifc.data()), 12);
    // The compressed file starts with the 8 bytes BIFCV1.0, then the length of the unpacked
    // archive as a DWORD. That number, not the size of the compressed file, must equal the key's
    // length.
    c.Skip(8);
    EXPECT_EQ(c.ReadUint32LE(), nLength);
}

TEST(CDataSetBuilderTest, ARebuildRemovesOnlyFilesItMadeBefore)
{
    TempDir src, out;
    WriteSmallSources(src, SMALL_MANIFEST);
    std::string sError;
    ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
    ASSERT_TRUE(out.Exists("override/other.2da"));
    out.WriteFile("override/mine.2da", "kept"); // a file the tool did not make
    out.WriteFile("Tavrel.err", "kept");

    std::string sManifest = SMALL_MANIFEST;
    // The comma before the name goes too, so the list stays valid JSON with loose.2da as its one
    // entry.
    sManifest.replace(sManifest.find(", \"o/other.2da\""), strlen(", \"o/other.2da\""), "");
    src.WriteFile("dataset.json", sManifest);
    ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
    // The file was made by the first build and is no longer in the manifest, so the second build
    // deletes it. The two files written by the test are in no earlier record and must stay.
    EXPECT_FALSE(out.Exists("override/other.2da"));
    EXPECT_TRUE(out.Exists("override/loose.2da"));
    EXPECT_TRUE(out.Exists("override/mine.2da"));
    EXPECT_TRUE(out.Exists("Tavrel.err"));

    // A record naming paths outside the set is ignored, not obeyed.
    out.WriteFile("tkpack.lst", "../outside.txt\n/etc/passwd\noverride/mine.2da/../../x\n");
    // Placed one level above the source folder. This is the file that the record's first line
    // would hit when both temporary folders have the same parent.
    src.WriteFile("../outside.txt", "kept");
    ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
    EXPECT_TRUE(src.Exists("../outside.txt"));
    // The file lies outside the temporary folder, so the test deletes it by hand.
    fs::remove(src.Path() + "/../outside.txt");
}

TEST(CDataSetBuilderTest, RefusesSourcesThatLeaveTheirFolderOrBreakTheFormats)
{
    struct Case {
        const char* pszWhat;
        const char* pszFrom; // replaced in the small manifest
        const char* pszTo;
    };
    // One edit of the small manifest per case. A misspelt member such as "compresed" must be
    // refused rather than ignored, since otherwise an archive would silently be built without the
    // option. The two duplicate cases keep valid paths, so the repetition is the sole reason to
    // refuse.
    const Case aCases[] = {
        { "parent folder", "\"t/small.2da\"", "\"../small.2da\"" },
        { "absolute path", "\"t/small.2da\"", "\"/etc/hostname\"" },
        { "backslash", "\"t/small.2da\"", "\"t\\\\small.2da\"" },
        { "dot component", "\"t/small.2da\"", "\"t/./small.2da\"" },
        { "name of 9 characters", "\"t/small.2da\"", "\"t/toolongna.2da\"" },
        { "unknown extension", "\"t/small.2da\"", "\"t/small.txt\"" },
        { "override escapes", "\"o/loose.2da\"", "\"o/../../loose.2da\"" },
        { "talk table source escapes", "\"dialog.json\"", "\"../dialog.json\"" },
        { "talk table name with a folder", "\"dialog.tlk\"", "\"../dialog.tlk\"" },
        { "archive name with a separator", "\"SMALL\"", "\"../SMALL\"" },
        { "compressed on the hard disk", "\"name\": \"SMALL\"", "\"name\": \"SMALL\", \"compressed\": true" },
        { "disc 0 has no alias", "\"name\": \"SMALL\"", "\"name\": \"SMALL\", \"location\": \"cd0\"" },
        { "unknown member", "\"name\": \"SMALL\"", "\"name\": \"SMALL\", \"compresed\": true" },
        { "packed twice", "[ \"t/small.2da\" ]", "[ \"t/small.2da\", \"t/small.2da\" ]" },
        { "override listed twice", "\"o/other.2da\"", "\"o/loose.2da\"" },
        { "no archives", "\"archives\": [ { \"name\": \"SMALL\", \"files\": [ \"t/small.2da\" ] } ]",
            "\"archives\": []" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        TempDir src, out;
        std::string sManifest = SMALL_MANIFEST;
        size_t n = sManifest.find(c.pszFrom);
        // Guards the table itself: if the manifest's text changes and the piece is no longer
        // found, the test stops here instead of building an unbroken manifest. As a fatal check it
        // also skips the remaining cases.
        ASSERT_NE(n, std::string::npos);
        sManifest.replace(n, strlen(c.pszFrom), c.pszTo);
        WriteSmallSources(src, sManifest);
        // These two sources exist so that the cases naming them fail for the nine-character name
        // and the unknown extension, not for a missing file.
        src.WriteFile("t/toolongna.2da", "2DA V1.0\n0\n");
        src.WriteFile("t/small.txt", "x");
        std::string sError;
        EXPECT_FALSE(BuildDataSet(src.Path(), out.Path(), sError));
        EXPECT_FALSE(sError.empty());
        EXPECT_FALSE(out.Exists("Tessel.key")) << "nothing is written when the set is refused";
    }

    // A symbolic link inside the source folder that points outside it is refused too.
    TempDir src, out, elsewhere;
    elsewhere.WriteFile("secret.2da", "2DA V1.0\n0\n");
    WriteSmallSources(src, SMALL_MANIFEST);
    // The real file must go first, since create_symlink fails when the name is taken. The
    // manifest's path then looks harmless as text, so the refusal has to come from where the link
    // leads.
    fs::remove(src.Path() + "/t/small.2da");
    fs::create_symlink(elsewhere.Path() + "/secret.2da", src.Path() + "/t/small.2da");
    std::string sError;
    EXPECT_FALSE(BuildDataSet(src.Path(), out.Path(), sError));

    // And an output folder inside the source folder.
    TempDir src2;
    WriteSmallSources(src2, SMALL_MANIFEST);
    // The source folder itself is good here, and the same sources build elsewhere; the output's
    // place alone is the reason to refuse.
    EXPECT_FALSE(BuildDataSet(src2.Path(), src2.Path() + "/built", sError));
}

TEST(CDataSetBuilderTest, TheListerReportsADamagedArchiveWithoutReadingPastIt)
{
    const CSharedDemoSet& set = SharedDemoSet();
    ASSERT_TRUE(set.m_bBuilt) << set.m_sError;
    TempDir out;
    // Works on a copy, because the shared set is read by other tests in the same process. The
    // target folder already exists, hence overwrite_existing.
    fs::copy(set.m_dir.Path(), out.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string sError;
    std::string sBifc = out.ReadFile("cd1/data/DEMODISC.bif");
    std::string sBiff = out.ReadFile("data/DEMOBASE.bif");
    // Cut the plain archive after its tables (its entries now point past the end); bend one compressed
    // block's packed size far past the file.
    // Header: file count at 8, tile-set count at 12, table offset at 16; entries of 16 and 20 bytes.
    const auto Dword = [&sBiff](size_t nAt) {
        uint32_t n = 0;
        std::memcpy(&n, sBiff.data() + nAt, sizeof(n));
        return static_cast<size_t>(n);
    };
    ASSERT_GE(sBiff.size(), 20u);
    // Skips the 16-byte file entries and the 20-byte tile set entries that follow the table
    // offset. The cut leaves header and tables readable, so the lister meets entries whose data is
    // gone rather than a broken header.
    const size_t nTablesEnd = Dword(16) + Dword(8) * 16 + Dword(12) * 20;
    ASSERT_LT(nTablesEnd, sBiff.size());
    out.WriteFile("data/DEMOBASE.bif", sBiff.substr(0, nTablesEnd));
    std::string sBent = sBifc;
    // The first block follows the 12-byte header: its unpacked size is at 12 and its packed size
    // at 16. Setting the two low bytes to 0xFF raises the packed size to at least 65535.
    sBent[16] = '\xFF';
    sBent[17] = '\xFF';
    out.WriteFile("cd1/data/DEMODISC.bif", sBent);

    std::string sList;
    // List returns false but still fills sList, which is how the damage is reported next to the
    // parts that could be read.
    EXPECT_FALSE(CDataSetLister::List(out.Path(), sList, sError));
    EXPECT_NE(sList.find("DAMAGED"), std::string::npos) << sList;
    EXPECT_NE(sList.find("BAD ENTRY"), std::string::npos) << sList;
    EXPECT_NE(sList.find("Talk table dialog.tlk"), std::string::npos) << "the rest is still listed";
}

TEST(CDataSetBuilderTest, ATableFolderIsCheckedAndRewrittenByTheWriters)
{
    // The archive names a folder instead of files, and the talk table has two sources whose
    // references continue from one to the next.
    const char* pszManifest = R"({
  "archives": [ { "name": "RULES", "tableFolder": "rules" } ],
  "talkTables": [ { "file": "dialog.tlk", "source": [ "a.json", "b.json" ] } ]
})";
    TempDir src, out;
    src.WriteFile("dataset.json", pszManifest);
    // Deliberately uneven input: CR LF line ends and a tab between cells. The archive must hold
    // the table as the writer lays it out, with LF and aligned columns, so copying the source's
    // bytes would fail the check below.
    src.WriteFile("rules/xplevel.2da", "2DA V1.0\r\n-1\r\n1 2\r\nMAGE\t0 2500\r\n");
    src.WriteFile("rules/chase.ids", "IDS V1.0\n");
    src.WriteFile("a.json", R"({ "strings": [ { "text": "zero" }, { "text": "one" } ] })");
    // A string without an id takes the reference after the previous one. The first source gives 0
    // and 1; here "five" jumps to 5 and "six" follows as 6, leaving 2 to 4 as empty entries.
    src.WriteFile("b.json", R"({ "strings": [ { "id": 5, "text": "five" }, { "text": "six" } ] })");
    std::string sError;
    ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;

    // Both resources are in the archive, the table in the writer's layout.
    std::string sBiff = out.ReadFile("data/RULES.bif");
    EXPECT_NE(sBiff.find("2DA V1.0\n-1\n      1  2\nMAGE  0  2500\n"), std::string::npos);
    EXPECT_NE(sBiff.find("IDS V1.0\n"), std::string::npos);
    std::string sList;
    ASSERT_TRUE(CDataSetLister::List(out.Path(), sList, sError)) << sError;
    EXPECT_NE(sList.find("CHASE.IDS     type 1008"), std::string::npos) << sList;

    // The talk table: entries 0, 1, empty 2 to 4, then 5 and 6.
    std::string sTlk = out.ReadFile("dialog.tlk");
    // The table has an 18-byte header and 26 bytes for each of its 7 entries, so at least 200
    // bytes are needed before the entries are read.
    ASSERT_GE(sTlk.size(), 18u + 7 * 26);
    CReadStream s(reinterpret_cast<const BYTE*>(sTlk.data()), static_cast<DWORD>(sTlk.size()));
    s.Seek(10);
    EXPECT_EQ(s.ReadUint32LE(), 7u);
    for (DWORD i = 0; i < 7; i++) {
        // Each entry begins with a flags word, 1 where there is a text and 0 where the reference
        // is empty.
        s.Seek(18 + 26 * i);
        EXPECT_EQ(s.ReadUint16LE(), (i >= 2 && i <= 4) ? 0 : 1) << i;
    }
    // The texts are stored back to back without separators, so one search proves both their order
    // and that the empty entries add nothing.
    EXPECT_NE(sTlk.find("zeroonefivesix"), std::string::npos);

    struct Case {
        const char* pszWhat;
        const char* pszFile;
        const char* pszText;
    };
    // Each case overwrites or adds one source file. A file that is neither .2da nor .ids makes the
    // whole folder be refused instead of being skipped. In the case of the earlier reference, id 0
    // is already taken by the string in a.json.
    const Case aCases[] = {
        { "a row with more cells than columns", "rules/xplevel.2da", "2DA V1.0\n-1\n1\nMAGE 0 2500\n" },
        { "an empty line", "rules/xplevel.2da", "2DA V1.0\n-1\n1\n\nMAGE 0\n" },
        { "a file that is no table", "rules/notes.txt", "x" },
        { "a table of another kind", "rules/demo.wav", "x" },
        { "an IDS line of three words", "rules/chase.ids", "IDS V1.0\n1 A B\n" },
        { "a reference before the previous one", "b.json",
            R"({ "strings": [ { "id": 0, "text": "again" } ] })" },
        { "a reference past the limit", "b.json", R"({ "strings": [ { "id": 1000000, "text": "far" } ] })" },
        { "a second language", "b.json", R"({ "language": 1, "strings": [] })" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        TempDir src2, out2;
        src2.WriteFile("dataset.json", pszManifest);
        src2.WriteFile("rules/xplevel.2da", "2DA V1.0\n-1\n1\nMAGE 0\n");
        src2.WriteFile("rules/chase.ids", "IDS V1.0\n");
        src2.WriteFile("a.json", R"({ "strings": [ { "text": "zero" } ] })");
        src2.WriteFile("b.json", R"({ "strings": [ { "text": "one" } ] })");
        // The unedited sources must build first, so that the refusal afterwards can be put down to
        // the one file replaced.
        ASSERT_TRUE(BuildDataSet(src2.Path(), out2.Path(), sError)) << sError;
        src2.WriteFile(c.pszFile, c.pszText);
        // A new output folder is needed: out2 already holds a Tessel.key from the good build,
        // which would defeat the check for its absence.
        TempDir out3;
        EXPECT_FALSE(BuildDataSet(src2.Path(), out3.Path(), sError));
        EXPECT_FALSE(out3.Exists("Tessel.key"));
    }

    // A table folder that leaves the source folder.
    TempDir src4, out4;
    src4.WriteFile("dataset.json",
        R"({ "archives": [ { "name": "RULES", "tableFolder": "../rules" } ], "talkTables": [] })");
    EXPECT_FALSE(BuildDataSet(src4.Path(), out4.Path(), sError));
}

namespace {

// The flags value 14 has bits 1 to 3 set and is accepted; the case below uses 16, the first bit
// beyond them. Unlike the small manifest, this one has empty override and talk table lists, which
// are allowed.
const char* SOUND_MANIFEST = R"({
  "archives": [ { "name": "SMALL", "files": [ "t/small.2da" ], "generated": [
    { "resource": "CHIME.WAV", "generator": "effect", "kind": "chime" },
    { "resource": "CHIME.WFX", "generator": "wfx", "flags": 14, "radius": 400, "pitchVariance": 5, "volumeVariance": 20 }
  ] } ],
  "override": [],
  "talkTables": [],
  "music": { "folder": "music", "list": "songs.txt", "songs": [ "m/song.json" ] }
})";

// A note is a pair of key and beats, with the length of a beat in beatMs. Section A has two notes
// of 1 beat, so it lasts 200 ms.
const char* SONG_SOURCE = R"({ "song": "TUNE", "playlist": "TUNE.MUS", "note": "a tune", "beatMs": 100,
  "sections": [ { "name": "A", "notes": [ [60, 1], [0, 1] ] }, { "name": "B", "notes": [ [72, 2] ], "tag": "end" } ] })";

} // namespace

// Effects, their playback records and the music folder: what a good source makes, and what a bad
// one is refused for.
TEST(CDataSetBuilderTest, SoundsAndMusicAreGeneratedOrRefused)
{
    {
        TempDir src, out;
        WriteSmallSources(src, SOUND_MANIFEST);
        src.WriteFile("m/song.json", SONG_SOURCE);
        std::string sError;
        ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
        // The playlist holds the song's name, the number of sections, a comment line and then one
        // line per section, with the tag after the section it belongs to.
        EXPECT_EQ(out.ReadFile("music/TUNE.MUS"), "TUNE\n2\n# TUNE: generated by tkpack from m/song.json\nA\nB @tag end\n");
        EXPECT_EQ(out.ReadFile("music/songs.txt"), "TUNE.MUS a tune\n");
        // Section A: 2 beats of 100 ms, stereo at 22,050 Hz, as an ACM stream (header count).
        std::string sA = out.ReadFile("music/TUNE/TUNEA.acm");
        ASSERT_GE(sA.size(), 14u);
        // The explicit length keeps the comparison to these four bytes, whatever their values, as
        // no terminator is looked for.
        EXPECT_EQ(sA.substr(0, 4), std::string("\x97\x28\x03\x01", 4));
        CReadStream a(reinterpret_cast<const BYTE*>(sA.data()), 14);
        a.Skip(4);
        // The header counts samples over both channels: 100 ms at 22,050 Hz is 2205, times 2 beats
        // and 2 channels gives 8820.
        EXPECT_EQ(a.ReadUint32LE(), 2u * 2205 * 2);
        EXPECT_EQ(a.ReadUint16LE(), 2);
        EXPECT_TRUE(out.Exists("music/TUNE/TUNEB.acm"));
        std::string sList;
        ASSERT_TRUE(CDataSetLister::List(out.Path(), sList, sError)) << sError;
        EXPECT_NE(sList.find("CHIME.WAV"), std::string::npos) << sList;
        EXPECT_NE(sList.find("CHIME.WFX"), std::string::npos) << sList;
    }

    struct Case {
        const char* pszWhat;
        const char* pszFrom; // replaced in the manifest, or in the song source when bSong
        const char* pszTo;
        bool bSong;
    };
    // The wrong type for the playback record is tried under the new name CHIMF, because CHIME.WAV
    // is already in the manifest and would clash as a duplicate. A song name of 8 characters
    // leaves no room for the section's name in an 8-character file name: TUNETUNE with A has nine.
    const Case aCases[] = {
        { "unknown effect", "\"chime\"", "\"gong\"", false },
        { "effect of another type", "\"CHIME.WAV\"", "\"CHIME.BMP\"", false },
        { "wfx of another type", "\"CHIME.WFX\"", "\"CHIMF.WAV\"", false },
        { "wfx flag beyond bit 3", "\"flags\": 14", "\"flags\": 16", false },
        { "music folder escapes", "\"folder\": \"music\"", "\"folder\": \"../music\"", false },
        { "list in a sub-folder", "\"songs.txt\"", "\"x/songs.txt\"", false },
        { "song source escapes", "\"m/song.json\"", "\"../song.json\"", false },
        { "song name of 8 characters", "\"TUNE\"", "\"TUNETUNE\"", true },
        { "playlist with a folder", "\"TUNE.MUS\"", "\"x/TUNE.MUS\"", true },
        { "tag without a file", "\"tag\": \"end\"", "\"tag\": \"CODA\"", true },
        { "key out of range", "[72, 2]", "[200, 2]", true },
        { "note without beats", "[72, 2]", "[72]", true },
        { "section without notes", "[ [72, 2] ]", "[]", true },
        { "section named twice", "\"name\": \"B\"", "\"name\": \"A\"", true },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        TempDir src, out;
        std::string sManifest = SOUND_MANIFEST;
        std::string sSong = SONG_SOURCE;
        // Picks the text the case edits. Both texts are written afterwards, so the one not picked
        // stays good and cannot be the reason for the refusal.
        std::string& sEdit = c.bSong ? sSong : sManifest;
        size_t n = sEdit.find(c.pszFrom);
        ASSERT_NE(n, std::string::npos);
        sEdit.replace(n, strlen(c.pszFrom), c.pszTo);
        WriteSmallSources(src, sManifest);
        src.WriteFile("m/song.json", sSong);
        std::string sError;
        EXPECT_FALSE(BuildDataSet(src.Path(), out.Path(), sError));
        EXPECT_FALSE(sError.empty());
        EXPECT_FALSE(out.Exists("Tessel.key"));
    }
}

// A talk table's sources interleave by reference; its variants reword references the sources
// gave, so that a second table shares every other text.
TEST(CDataSetBuilderTest, TalkTableSourcesMergeByReferenceAndVariantsRewordSome)
{
    // Both tables are built from the same two sources; the second adds a file of variants that
    // replaces texts already given.
    const char* pszManifest = R"({
  "archives": [ { "name": "RULES", "tableFolder": "rules" } ],
  "talkTables": [ { "file": "dialog.tlk", "source": [ "a.json", "b.json" ] },
                  { "file": "dialogf.tlk", "source": [ "a.json", "b.json" ], "variants": "f.json" } ]
})";
    TempDir src, out;
    src.WriteFile("dataset.json", pszManifest);
    src.WriteFile("rules/xplevel.2da", "2DA V1.0\r\n-1\r\n1 2\r\nMAGE\t0 2500\r\n");
    // The sources give references 0 and 4, and 2 and 6, so neither follows the other as a block.
    // Merged they read 0, 2, 4, 6, which makes 7 entries with the odd ones empty.
    src.WriteFile("a.json", R"({ "strings": [ { "text": "zero" }, { "id": 4, "text": "four" } ] })");
    src.WriteFile("b.json", R"({ "strings": [ { "id": 2, "text": "two" }, { "id": 6, "text": "six" } ] })");
    src.WriteFile("f.json", R"({ "strings": [ { "id": 4, "text": "FOUR" } ] })");
    std::string sError;
    ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;

    for (const char* pszFile : { "dialog.tlk", "dialogf.tlk" }) {
        SCOPED_TRACE(pszFile);
        // Character 6 is the dot in dialog.tlk and the f in dialogf.tlk, which tells the table
        // with variants from the plain one.
        const BOOL bFemale = pszFile[6] == 'f';
        std::string sTlk = out.ReadFile(pszFile);
        ASSERT_GE(sTlk.size(), 18u + 7 * 26);
        CReadStream s(reinterpret_cast<const BYTE*>(sTlk.data()), static_cast<DWORD>(sTlk.size()));
        s.Seek(10);
        EXPECT_EQ(s.ReadUint32LE(), 7u);
        for (DWORD i = 0; i < 7; i++) {
            s.Seek(18 + 26 * i);
            EXPECT_EQ(s.ReadUint16LE(), (i % 2 == 0) ? 1 : 0) << i;
        }
        // The texts lie in the order of their references, not of the source files; in the second
        // table the variant stands in the place of the text it replaces.
        EXPECT_NE(sTlk.find(bFemale ? "zerotwoFOURsix" : "zerotwofoursix"), std::string::npos);
    }

    struct Case {
        const char* pszWhat;
        const char* pszFile;
        const char* pszText;
        const char* pszError;
    };
    // Each case also expects a piece of the message, since a build can fail for several reasons
    // and these three must not be confused. References may interleave between sources, but within
    // one source they must rise, which the last case breaks with 6 before 2.
    const Case aCases[] = {
        { "a reference given twice", "b.json", R"({ "strings": [ { "id": 4, "text": "again" } ] })", "given twice" },
        { "a variant of a reference no source gives", "f.json", R"({ "strings": [ { "id": 5, "text": "x" } ] })",
            "do not give" },
        { "references falling within a source", "b.json",
            R"({ "strings": [ { "id": 6, "text": "six" }, { "id": 2, "text": "two" } ] })", "does not follow" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        TempDir bad;
        bad.WriteFile("dataset.json", pszManifest);
        bad.WriteFile("rules/xplevel.2da", "2DA V1.0\r\n-1\r\n1 2\r\nMAGE\t0 2500\r\n");
        bad.WriteFile("a.json", R"({ "strings": [ { "text": "zero" }, { "id": 4, "text": "four" } ] })");
        bad.WriteFile("b.json", R"({ "strings": [ { "id": 2, "text": "two" }, { "id": 6, "text": "six" } ] })");
        bad.WriteFile("f.json", R"({ "strings": [ { "id": 4, "text": "FOUR" } ] })");
        // Written last, so that it replaces the good version of the same file.
        bad.WriteFile(c.pszFile, c.pszText);
        TempDir badOut;
        EXPECT_FALSE(BuildDataSet(bad.Path(), badOut.Path(), sError));
        EXPECT_NE(sError.find(c.pszError), std::string::npos) << sError;
    }
}

// The character viewer's files: Language.txt with CR LF line ends, generated portraits outside the
// archives as portraits/NAME.bmp, and character files from their recipes as characters/NAME.CHR;
// damaged entries refuse the whole set.
// A picture made tinted and enlarged from its recipe: each colour half-way towards the tint, each
// pixel scale x scale; a tint that is no colour or a scale out of range is refused.
TEST(CDataSetBuilderTest, APictureIsTintedAndEnlargedFromItsRecipe)
{
    const std::string sManifest = R"({
  "archives": [ { "name": "SMALL", "files": [ "t/small.2da" ] } ],
  "talkTables": [ { "file": "dialog.tlk", "source": "dialog.json" } ],
  "portraits": [ { "resource": "ZEDL.BMP", "generator": "picture", "source": "p.json", "tint": [200, 0, 100], "scale": 3 } ]
})";
    // Two rows of two pixels, which scale 3 enlarges to 6 x 6. The four corners differ in pairs,
    // so a picture stored upside down or mirrored would show the wrong colour in the checks below.
    const std::string sRecipe = R"({ "bits": 24, "chars": "ab", "colours": [[0, 100, 50], [255, 255, 255]], "rows": ["ab", "ba"] })";
    {
        TempDir src, out;
        WriteSmallSources(src, sManifest);
        src.WriteFile("p.json", sRecipe);
        std::string sError;
        ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
        const std::string sBmp = out.ReadFile("portraits/ZEDL.bmp");
        // The 54 bytes of headers and 108 bytes of unpadded pixels reach past the last byte read
        // below, which is at 156.
        ASSERT_GE(sBmp.size(), 54u + 3u * 6u * 6u);
        CReadStream header(reinterpret_cast<const BYTE*>(sBmp.data()), 54);
        // Width and height are the two DWORDs at offset 18. The height is positive, which in a BMP
        // means that rows are stored from the bottom up.
        header.Skip(18);
        EXPECT_EQ(header.ReadUint32LE(), 6u);
        EXPECT_EQ(header.ReadUint32LE(), 6u);
        // The stored rows run bottom-up: the first stored pixel is the lower left "b", tinted
        // white ((255 + 200) / 2, (255 + 0) / 2, (255 + 100) / 2) as blue, green, red.
        const std::string sFirst = sBmp.substr(54, 3);
        // The halves are rounded down: 177.5 becomes 0xB1, 127.5 becomes 0x7F and 227.5 becomes
        // 0xE3.
        EXPECT_EQ(sFirst, std::string("\xB1\x7F\xE3", 3));
        // The upper left "a" at the top of the stored rows (padded to 20 bytes a row).
        EXPECT_EQ(sBmp.substr(54 + 5 * 20, 3), std::string("\x4B\x32\x64", 3));
    }
    // Each case edits the manifest and leaves the recipe good. The last one shows that a tint is
    // accepted by the picture generator but refused by the sprite generator, not silently dropped.
    const struct {
        const char* pszWhat;
        const char* pszFrom;
        const char* pszTo;
    } cases[] = {
        { "tint of two values", "[200, 0, 100]", "[200, 0]" },
        { "tint beyond a byte", "[200, 0, 100]", "[200, 0, 256]" },
        { "scale 0", "\"scale\": 3", "\"scale\": 0" },
        { "scale 9", "\"scale\": 3", "\"scale\": 9" },
        { "tint on a sprite", "\"picture\"", "\"sprite\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        TempDir src, out;
        std::string sBroken = sManifest;
        const size_t n = sBroken.find(c.pszFrom);
        ASSERT_NE(n, std::string::npos);
        sBroken.replace(n, strlen(c.pszFrom), c.pszTo);
        WriteSmallSources(src, sBroken);
        src.WriteFile("p.json", sRecipe);
        std::string sError;
        EXPECT_FALSE(BuildDataSet(src.Path(), out.Path(), sError));
        EXPECT_FALSE(sError.empty());
    }
}

TEST(CDataSetBuilderTest, TheViewersFilesLieBesideTheArchives)
{
    const std::string sManifest = R"({
  "archives": [ { "name": "SMALL", "files": [ "t/small.2da" ] } ],
  "talkTables": [ { "file": "dialog.tlk", "source": "dialog.json" } ],
  "language": "lang.txt",
  "portraits": [ { "resource": "ZEDL.BMP", "generator": "gradient", "width": 20, "height": 30 } ],
  "soundSets": [ { "resource": "ZEDVA.WAV", "generator": "tone", "ms": 20 } ],
  "characterFiles": { "folder": "chars" }
})";
    // The recipe names the portrait ZEDL, which the manifest makes as a separate file. The
    // character's file name does not come from "name" but from the recipe's file name, so zed.json
    // gives ZED.CHR.
    const std::string sRecipe
        = R"({ "signature": "CHR V2.1", "name": "Zed", "creature": { "class": 2, "largePortrait": "ZEDL" } })";
    auto writeSources = [&](const TempDir& src, const std::string& sManifestText) {
        WriteSmallSources(src, sManifestText);
        // Mixes LF and CR LF and leaves the last line open. The output must have CR LF after each
        // line, the last included.
        src.WriteFile("lang.txt", "[Character Viewer]\nLevel=Rank\r\nItem=Thing");
        src.WriteFile("chars/zed.json", sRecipe);
        // A file in the character folder that is no recipe is passed over, and the build goes on.
        // A table folder, by contrast, refuses files it does not know.
        src.WriteFile("chars/notes.txt", "not a recipe");
    };
    {
        TempDir src, out;
        writeSources(src, sManifest);
        std::string sError;
        ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
        EXPECT_EQ(out.ReadFile("Language.txt"), "[Character Viewer]\r\nLevel=Rank\r\nItem=Thing\r\n");
        const std::string sPortrait = out.ReadFile("portraits/ZEDL.bmp");
        ASSERT_GE(sPortrait.size(), 26u);
        EXPECT_EQ(sPortrait.substr(0, 2), "BM");
        const std::string sSample = out.ReadFile("sounds/ZEDVA.wav");
        ASSERT_GE(sSample.size(), 12u);
        EXPECT_EQ(sSample.substr(0, 4), "RIFF");
        EXPECT_EQ(sSample.substr(8, 4), "WAVE");
        const std::string sChr = out.ReadFile("characters/ZED.CHR");
        // A character file is a 100-byte header followed by a creature record whose own header
        // takes 724 bytes.
        ASSERT_GE(sChr.size(), 100u + 724u);
        EXPECT_EQ(sChr.substr(0, 8), "CHR V2.1");
        // The explicit length of 4 brings the terminating zero into the comparison, so a longer
        // name starting with Zed would fail.
        EXPECT_EQ(sChr.substr(8, 4), std::string("Zed\0", 4));
        EXPECT_EQ(sChr.substr(100, 8), "CRE V1.0");
        EXPECT_FALSE(out.Exists("characters/NOTES.CHR"));
        // The portrait and the sample are no resources of the key; the list of made files names
        // all four.
        EXPECT_EQ(out.ReadFile("Tessel.key").find("ZEDL"), std::string::npos);
        EXPECT_EQ(out.ReadFile("Tessel.key").find("ZEDVA"), std::string::npos);
        const std::string sList = out.ReadFile("tkpack.lst");
        for (const char* psz :
            { "Language.txt\n", "portraits/ZEDL.bmp\n", "sounds/ZEDVA.wav\n", "characters/ZED.CHR\n" }) {
            // Each name is searched with its line end, so a longer name that merely begins the
            // same way does not count.
            EXPECT_NE(sList.find(psz), std::string::npos) << psz;
        }
    }
    {
        // Several language sources are joined in order (the configuration tool's texts first).
        TempDir src, out;
        std::string sTwo = sManifest;
        // The 10 characters are the file name and its two quotes; the single name is exchanged for
        // a list. The line end added after the setup text is what keeps the next section's heading
        // on its own line.
        sTwo.replace(sTwo.find("\"lang.txt\""), 10, "[\"setup/lang.txt\", \"lang.txt\"]");
        writeSources(src, sTwo);
        src.WriteFile("setup/lang.txt", "[Setup]\nfConfig=Setup\n");
        std::string sError;
        ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
        EXPECT_EQ(out.ReadFile("Language.txt"),
            "[Setup]\r\nfConfig=Setup\r\n[Character Viewer]\r\nLevel=Rank\r\nItem=Thing\r\n");
    }
    const struct {
        const char* pszWhat;
        const char* pszFrom;
        const char* pszTo;
    } cases[] = {
        { "portrait that is no picture", "\"ZEDL.BMP\", \"generator\": \"gradient\", \"width\": 20, \"height\": 30",
            "\"ZEDL.WAV\", \"generator\": \"tone\"" },
        { "portrait listed twice", "\"portraits\": [ {", "\"portraits\": [ { \"resource\": \"ZEDL.BMP\", \"generator\": \"gradient\" }, {" },
        { "sound set sample that is no sound", "\"ZEDVA.WAV\", \"generator\": \"tone\", \"ms\": 20",
            "\"ZEDVA.BMP\", \"generator\": \"gradient\"" },
        { "sound set sample listed twice", "\"soundSets\": [ {", "\"soundSets\": [ { \"resource\": \"ZEDVA.WAV\", \"generator\": \"tone\" }, {" },
        { "language source outside", "\"lang.txt\"", "\"../lang.txt\"" },
        { "second language source outside", "\"lang.txt\"", "[\"lang.txt\", \"../lang.txt\"]" },
        { "character folder outside", "\"chars\"", "\"../chars\"" },
        { "character folder missing", "\"chars\"", "\"none\"" },
        { "unknown member", "\"folder\": \"chars\"", "\"folder\": \"chars\", \"kind\": 1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        TempDir src, out;
        std::string sBroken = sManifest;
        const size_t n = sBroken.find(c.pszFrom);
        ASSERT_NE(n, std::string::npos);
        // The duplicate cases insert a whole entry before the existing one and open the brace
        // again, so the text stays valid JSON and the repetition is what gets refused.
        sBroken.replace(n, strlen(c.pszFrom), c.pszTo);
        writeSources(src, sBroken);
        std::string sError;
        EXPECT_FALSE(BuildDataSet(src.Path(), out.Path(), sError));
        EXPECT_FALSE(sError.empty());
        EXPECT_FALSE(out.Exists("Tessel.key"));
    }
    // A recipe the record maker refuses, and one whose name is no resource name.
    for (const auto& [pszFile, pszText] : { std::pair<const char*, const char*> { "chars/zed.json", "{ \"signature\": \"CHR V3.0\", \"creature\": {} }" },
             std::pair<const char*, const char*> { "chars/ninechars.json", "{ \"creature\": {} }" } }) {
        SCOPED_TRACE(pszFile);
        TempDir src, out;
        writeSources(src, sManifest);
        // For zed.json this replaces the good recipe with one of an unknown signature. For
        // ninechars.json the good recipe stays beside it, and the nine-character name is what
        // fails.
        src.WriteFile(pszFile, pszText);
        std::string sError;
        EXPECT_FALSE(BuildDataSet(src.Path(), out.Path(), sError));
        // The message must come from the character files, as a failure elsewhere in the same set
        // would also make the build return false.
        EXPECT_NE(sError.find("character file"), std::string::npos) << sError;
    }
}

// The characters' own scripts go into the scripts folder under their own names (a file named
// "none" too); one listed twice is refused.
TEST(CDataSetBuilderTest, PlayerScriptsLieInTheScriptsFolder)
{
    const std::string sManifest = R"({
  "archives": [ { "name": "SMALL", "files": [ "t/small.2da" ] } ],
  "talkTables": [ { "file": "dialog.tlk", "source": "dialog.json" } ],
  "playerScripts": [ "own/guard.bs", "own/none" ]
})";
    {
        TempDir src, out;
        WriteSmallSources(src, sManifest);
        src.WriteFile("own/guard.bs", "SC\nSC\n");
        src.WriteFile("own/none", "SC\nSC\n");
        std::string sError;
        ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
        // The folder of the source path is dropped and the file's own name kept, in its own case
        // and without demanding an extension.
        EXPECT_EQ(out.ReadFile("scripts/guard.bs"), "SC\nSC\n");
        EXPECT_EQ(out.ReadFile("scripts/none"), "SC\nSC\n");
        EXPECT_FALSE(out.Exists("guard.bs"));
    }
    {
        TempDir src, out;
        std::string sTwice = sManifest;
        sTwice.replace(sTwice.find("\"own/none\""), 11, "\"own/guard.bs\"");
        WriteSmallSources(src, sTwice);
        src.WriteFile("own/guard.bs", "SC\nSC\n");
        std::string sError;
        EXPECT_FALSE(BuildDataSet(src.Path(), out.Path(), sError));
        // The message names the output path, which is where the two entries collide.
        EXPECT_NE(sError.find("scripts/guard.bs"), std::string::npos) << sError;
    }
}

// The start and end scripts go into the game's folder under their own names, byte for byte (line
// ends kept); a binary or NUL-holding source, a name given twice or taken by another file of the
// set, a name with other characters and a source outside are refused.
TEST(CDataSetBuilderTest, ScriptsLieInTheGamesFolderUnderTheirOwnNames)
{
    const std::string sManifest = R"({
  "archives": [ { "name": "SMALL", "files": [ "t/small.2da" ] } ],
  "talkTables": [ { "file": "dialog.tlk", "source": "dialog.json" } ],
  "scripts": [ "lua/luaAuto.cfg", "luaAutoS.cfg" ]
})";
    auto writeSources = [&](const TempDir& src, const std::string& sManifestText) {
        WriteSmallSources(src, sManifestText);
        src.WriteFile("lua/luaAuto.cfg", "print(\"start\")\r\nx = 1\n");
        src.WriteFile("luaAutoS.cfg", "print(\"end\")");
    };
    {
        TempDir src, out;
        writeSources(src, sManifest);
        std::string sError;
        ASSERT_TRUE(BuildDataSet(src.Path(), out.Path(), sError)) << sError;
        // The script has one CR LF and one LF, and the second script has no line end at all. Both
        // must come through unchanged, unlike Language.txt, whose line ends are made uniform.
        EXPECT_EQ(out.ReadFile("luaAuto.cfg"), "print(\"start\")\r\nx = 1\n");
        EXPECT_EQ(out.ReadFile("luaAutoS.cfg"), "print(\"end\")");
        // The source's folder is not carried over to the set.
        EXPECT_FALSE(out.Exists("lua"));
        const std::string sList = out.ReadFile("tkpack.lst");
        for (const char* psz : { "luaAuto.cfg\n", "luaAutoS.cfg\n" }) {
            EXPECT_NE(sList.find(psz), std::string::npos) << psz;
        }
    }
    // Cases come in two kinds: an edit of the manifest, or, where pszFrom is null, good paths with
    // bad contents in one file. Some edits name a file that does not usually exist, which is then
    // written so that a missing source is not the reason for the refusal.
    const struct {
        const char* pszWhat;
        const char* pszFrom;
        const char* pszTo;
        const char* pszFile; // a source written in place of its usual text, or nullptr
        // A std::string rather than a char pointer, because the zero byte case needs its length
        // given: eight characters and the zero make 9.
        std::string sText;
    } cases[] = {
        { "precompiled chunk", nullptr, nullptr, "luaAutoS.cfg", std::string("\x1bLua") },
        { "zero byte", nullptr, nullptr, "luaAutoS.cfg", std::string("print(1)\0", 9) },
        { "listed twice", "\"luaAutoS.cfg\" ]", "\"luaAutoS.cfg\", \"luaAutoS.cfg\" ]", nullptr, "" },
        { "same name from two folders", "\"luaAutoS.cfg\" ]", "\"luaAutoS.cfg\", \"lua/luaAutoS.cfg\" ]",
            "lua/luaAutoS.cfg", "x = 2" },
        { "name of another file", "\"luaAutoS.cfg\" ]", "\"Tavrel.ini\" ]", "Tavrel.ini", "x = 2" },
        { "blank in the name", "\"luaAutoS.cfg\" ]", "\"lua auto.cfg\" ]", "lua auto.cfg", "x = 2" },
        { "hidden name", "\"luaAutoS.cfg\" ]", "\".lua\" ]", ".lua", "x = 2" },
        { "source outside", "\"luaAutoS.cfg\" ]", "\"../luaAutoS.cfg\" ]", nullptr, "" },
        { "not a list", "[ \"lua/luaAuto.cfg\", \"luaAutoS.cfg\" ]", "\"luaAutoS.cfg\"", nullptr, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        TempDir src, out;
        std::string sBroken = sManifest;
        if (c.pszFrom != nullptr) {
            // The pieces include the closing bracket of the list, so they match the end of the
            // list and new names can be added there.
            const size_t n = sBroken.find(c.pszFrom);
            ASSERT_NE(n, std::string::npos);
            sBroken.replace(n, strlen(c.pszFrom), c.pszTo);
        }
        writeSources(src, sBroken);
        // This has to come after writeSources, which would otherwise put back the good
        // luaAutoS.cfg.
        if (c.pszFile != nullptr) {
            src.WriteFile(c.pszFile, c.sText);
        }
        std::string sError;
        EXPECT_FALSE(BuildDataSet(src.Path(), out.Path(), sError));
        EXPECT_FALSE(sError.empty());
        EXPECT_FALSE(out.Exists("Tessel.key"));
    }
}

// The demo's three characters: the signatures of the three versions, a kit, three classes and a
// dual class; the single-class portrait's "M" twin in the archive, the elf's portrait only in
// portraits/, none for the dual class; every item and spell they name, with its icon, packed.
TEST(CDataSetBuilderTest, TheDemoSetHoldsTheViewersCharacters)
{
    const CSharedDemoSet& set = SharedDemoSet();
    ASSERT_TRUE(set.m_bBuilt) << set.m_sError;
    const TempDir& out = set.m_dir;
    std::string sError;
    // The class is the byte expected in the record. An empty portrait stands for a name field that
    // starts with a zero byte.
    const struct {
        const char* pszFile;
        const char* pszSignature;
        BYTE nClass;
        const char* pszPortrait;
    } characters[] = { { "characters/HARLO.CHR", "CHR V2.0", 2, "VWHARL" },
        { "characters/YSOLDE.CHR", "CHR V1.0", 10, "VWYSOL" }, { "characters/DAGMAR.CHR", "CHR V2.1", 8, "" } };
    for (const auto& c : characters) {
        SCOPED_TRACE(c.pszFile);
        const std::string sChr = out.ReadFile(c.pszFile);
        // The 100-byte header plus the 724-byte creature header, which covers the offsets read
        // below.
        ASSERT_GE(sChr.size(), 824u);
        EXPECT_EQ(sChr.substr(0, 8), c.pszSignature);
        // From here offsets count within the creature record, so the class is at 0x273, the same
        // place the creature writer's test expects it.
        const BYTE* img = reinterpret_cast<const BYTE*>(sChr.data()) + 100;
        EXPECT_EQ(img[0x273], c.nClass);
        // The name field has 8 bytes and no terminator when full. Copying 8 bytes into a string
        // and then taking c_str() ends it at the first zero, whether that is padding or the
        // string's own terminator.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(img + 0x3C), 8).c_str(), std::string(c.pszPortrait));
    }
    EXPECT_TRUE(out.Exists("portraits/VWYSOL.bmp"));
    EXPECT_TRUE(out.Exists("Language.txt"));
    std::string sList;
    ASSERT_TRUE(CDataSetLister::List(out.Path(), sList, sError)) << sError;
    // The blank after STRMOD matters: without it the search would also be met by STRMODEX, and a
    // missing STRMOD table would go unnoticed.
    for (const char* psz : { "VWHARL.BMP", "VWHARM.BMP", "VWAXE.ITM", "VWBROTH.ITM", "VWSHIELD.ITM", "VWCAP.ITM",
             "VWSPARK.SPL", "VWVEIL.SPL", "VWWARD.SPL", "IVWAXE.BAM", "IVWBROTH.BAM", "IVWGEAR.BAM", "VWSPARKB.BAM",
             "VWVEILC.BAM", "VWWARDC.BAM", "SPBOOM.BAM", "SPICESTM.BAM", "EFF_M34.WAV", "ARE_M04.WAV", "CLASS.IDS",
             "RACE.IDS", "GENDER.IDS", "ALIGN.IDS", "STRMOD ", "STRMODEX ", "DEXMOD ", "RMODCHR " }) {
        EXPECT_NE(sList.find(psz), std::string::npos) << psz;
    }
    // The portrait exists as a file in portraits/, as checked above, so its absence from the
    // listing shows that it was not packed as a resource as well.
    EXPECT_EQ(sList.find("VWYSOL"), std::string::npos);
    EXPECT_EQ(sList.find("VWYSOM"), std::string::npos);
}
