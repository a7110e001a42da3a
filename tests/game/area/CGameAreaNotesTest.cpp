// An area's notes: the saved records, the layout on the map's marker grid, changes by cell, the
// session roles and the marker picture's edge cases.
//
// The map screen here is hand-made: panel 2 with the map control at (0, 0), 100 x 60 map pixels;
// the marker picture "FLAG1" has 8 sequences of 10 x 10 frames, so the grid is 10 x 6 cells and
// an area point (x, y) lies in cell (x * 3 / 32 / 10, y * 3 / 32 / 10): 0-106 is column 0,
// 107-213 column 1. The talk table's entry n reads "#n"; entries beyond it are empty.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameAreaNotes.h"
#include "CScreenMap.h"
#include "CScreenMapControls.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CWarningRecorder.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"

namespace {

// A record that carries this STRREF points beyond the talk table, so it counts as a note without
// text. The merge test uses it to make the second note of a cell remove the first.
constexpr STRREF EMPTY_TEXT = 90000;
constexpr DWORD SCRIPT = CAreaFileNote::FLAG_FROM_SCRIPT;

BamFrameSpec Frame(WORD nWidth, WORD nHeight)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    // The pixel values don't matter here, the frame's size does. The cast comes before the product
    // so that two large WORDs are not multiplied as int, and a width of 0 gives an empty pixel
    // array, which the "a frame 0 wide" case relies on.
    frame.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, 3);
    return frame;
}

// "FLAG1" with nSequences sequences of one frame each.
std::vector<BYTE> MarkerBam(WORD nWidth, WORD nHeight, int nSequences)
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 2));
    // Each sequence gets a frame of its own, so the number of sequences alone decides which
    // colours have a picture. With 8 of them colour 2 shows sequence 2, while colour 9 ends at the
    // last one, 7.
    for (int n = 0; n < nSequences; n++) {
        bam.AddSequence({ bam.AddFrame(Frame(nWidth, nHeight)) });
    }
    return bam.Bam();
}

// The flags and the colour are the low and the high word of the one value that SetNote takes:
// colour 3 without flags is 3 << 16 = 196608 there.
CAreaFileNote Note(WORD x, WORD y, STRREF text, WORD flags = 0, WORD color = 0)
{
    CAreaFileNote r;
    r.m_x = x;
    r.m_y = y;
    r.m_text = text;
    r.m_flags = flags;
    r.m_color = color;
    return r;
}

// Builds one area's notes with the screen they draw on. Start comes first, then the records,
// Initialize when the map is to be shown, and Session last. Tests that loop over cases call Start
// and Stop for each row, so no row sees the notes, markers or grid of the one before it.
class CGameAreaNotesTest : public testing::Test {
protected:
    // Covers tests that don't call Stop themselves and those that a failed ASSERT leaves early.
    // After a normal Stop this second call does nothing.
    void TearDown() override { Stop(); }

    // The data set with the marker picture (none when aMarker is empty) and the map screen with
    // its map control of nMapWidth x nMapHeight.
    void Start(const std::vector<BYTE>& aMarker = MarkerBam(10, 10, 8), int nMapWidth = 100, int nMapHeight = 60)
    {
        m_pSet = std::make_unique<RecordSetBuilder>();
        if (!aMarker.empty()) {
            m_pSet->Record("FLAG1", "BAM", aMarker);
        }
        m_pSet->Build();
        const std::string sFolder = m_pSet->Folder();
        // Typed notes have no entry in the talk table itself; their texts are read back through
        // Text() like the others. The override files lie in the set's folder, so the set must be
        // built first.
        Tlk().m_cOverride.Create((sFolder + "/notes.toh").c_str(), (sFolder + "/notes.tot").c_str());
        m_pScreen = std::make_unique<CScreenMap>();
        // The application only borrows the screen, which m_pScreen owns. Stop clears this pointer
        // before it frees the screen.
        g_pTavrelTessel->m_pEngineMap = m_pScreen.get();
        CUIManager& manager = m_pScreen->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CHU_PANEL info;
        info.nId = CScreenMap::PANEL_MAIN;
        info.nWidth = 640;
        info.nHeight = 480;
        m_pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(m_pPanel);
        // The braces zero the record, and that is what puts the control at (0, 0). Markers()
        // depends on it, since it turns a marker's position into a cell without subtracting an
        // origin.
        CHU_CONTROL_BUTTON record {};
        record.nId = CScreenMap::CONTROL_AREA_MAP;
        record.nWidth = static_cast<WORD>(nMapWidth);
        record.nHeight = static_cast<WORD>(nMapHeight);
        m_pMap = new CUIControlButtonMapAreaMap(m_pPanel, &record);
        m_pPanel->AddControl(m_pMap);
        m_pNotes = std::make_unique<CGameAreaNotes>();
        m_pNotes->m_areaResRef = "ZZNOTE";
        CTestCallLog::Clear();
    }
    void Stop()
    {
        // m_pSet doubles as the sign that the fixture is started: Start sets it first and Stop
        // frees it last.
        if (m_pSet == nullptr) {
            return;
        }
        m_net.reset();
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        // The order matters from here on. The notes go while the panel that holds their markers
        // still exists, then the interface, then the screen. The override is closed before the set
        // whose folder contains its files.
        m_pNotes.reset();
        m_pScreen->m_cUIManager.UnInit();
        g_pTavrelTessel->m_pEngineMap = nullptr;
        m_pScreen.reset();
        Tlk().m_cOverride.Close();
        m_pSet.reset();
    }

    CTlkTable& Tlk() { return *g_pTavrelTessel->GetTlkTable(); }
    CGameAreaNotes& Notes() { return *m_pNotes; }

    // 0 none, 1 host, 2 client, 3 client applying the host's announcement.
    void Session(int nRole)
    {
        // Stop leaves both session flags FALSE, so a case outside a session needs no double, and
        // SentNotes() then answers an empty list.
        if (nRole == 0) {
            return;
        }
        g_pTessel->cNetwork.m_bSessionOpen = TRUE;
        g_pTessel->cNetwork.m_bSessionHosting = nRole == 1;
        m_net = std::make_unique<CSessionNetworkDouble>();
        m_net->Install();
        if (nRole == 1) {
            m_net->Host(1, "Host");
        } else {
            m_net->Client(1, 2, "Ana", 0, 1, "Host");
        }
        // Roles 2 and 3 join in the same way; this flag is the whole difference. With it a
        // client's SetNote applies the note and sends nothing, without it the note is sent to the
        // host and not stored.
        g_pTavrelTessel->GetTavrelMessage()->m_bInAreaNoteAnnouncement = nRole == 3;
    }

    // The area-note messages sent, each as "<sender> <area> <x> <y> <text> <flags> <strref>".
    std::vector<std::string> SentNotes() const
    {
        std::vector<std::string> a;
        if (m_net == nullptr) {
            return a;
        }
        // Words are little-endian: the bytes 44 and 1 give 44 + 256 = 300.
        auto u16 = [](const std::vector<BYTE>& m, size_t at) { return static_cast<unsigned>(m[at] | (m[at + 1] << 8)); };
        auto u32 = [](const std::vector<BYTE>& m, size_t at) {
            // The top byte is widened to DWORD before the shift because a STRREF of -1 arrives as
            // four 0xFF bytes, and 0xFF << 24 doesn't fit a signed int.
            return static_cast<DWORD>(m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) | (static_cast<DWORD>(m[at + 3]) << 24));
        };
        for (const CSessionNetworkDouble::SSend& send : m_net->m_aSends) {
            const std::vector<BYTE>& m = send.message;
            // Byte 3, the length of the area's name, is read further down, so shorter messages are
            // passed over together with those of another kind.
            if (m.size() < 4 || m[1] != 'A') {
                continue;
            }
            // Byte 2 tells the sender. The last name is the fallback, so an unknown letter would
            // also show up as SendAreaNoteStrRefAnnouncement.
            const char* szSender = m[2] == 'n' ? "SendAreaNoteToServer"
                : m[2] == 'a'                  ? "SendAreaNoteAnnouncement"
                : m[2] == '1'                  ? "SendAreaNoteStrRefToServer"
                                               : "SendAreaNoteStrRefAnnouncement";
            const size_t nArea = m[3];
            const std::string sArea(m.begin() + 4, m.begin() + 4 + static_cast<long>(nArea));
            // Behind the name follow x, y, the text's length, the text, the flags and the STRREF.
            // For "ZZNOTE" and "Well", x is at 10, y at 12, the length at 14, the text at 18, the
            // flags at 22 and the STRREF at 26, which makes 30 bytes.
            size_t at = 4 + nArea;
            const unsigned x = u16(m, at), y = u16(m, at + 2);
            const DWORD n = u32(m, at + 4);
            const std::string sText(m.begin() + static_cast<long>(at + 8), m.begin() + static_cast<long>(at + 8 + n));
            at += 8 + n;
            // The fixed part is 4 + 2 + 2 + 4 + 4 + 4 = 20 bytes, so the example above gives 20 +
            // 6 + 4 = 30. A field added to the message fails here.
            EXPECT_EQ(m.size(), 20 + nArea + n); // the layout's size
            // The signed casts print a missing STRREF as -1 instead of 4294967295. An empty text
            // leaves two spaces in a row, which the expected strings of the removals contain.
            a.push_back(std::string("CTavrelMessage::") + szSender + " " + sArea + " " + std::to_string(x) + " "
                + std::to_string(y) + " " + sText + " " + std::to_string(static_cast<LONG>(u32(m, at))) + " "
                + std::to_string(static_cast<LONG>(u32(m, at + 4))));
        }
        return a;
    }

    std::string Text(STRREF strref)
    {
        STR_RES str;
        Tlk().Fetch(strref, str);
        return static_cast<const char*>(str.szText);
    }
    // The notes as "x,y:text" (their current texts) in list order.
    std::vector<std::string> Listed()
    {
        std::vector<std::string> a;
        for (const CAreaFileNote& r : Notes().m_lNotes) {
            a.push_back(std::to_string(r.m_x) + "," + std::to_string(r.m_y) + ":" + Text(r.m_text));
        }
        return a;
    }
    // The markers on panel 2 as "id@col,row/sequence" in panel order.
    std::vector<std::string> Markers()
    {
        std::vector<std::string> a;
        // GetNext moves pos on, so the loop has no step of its own. The list hands out untyped
        // pointers, hence the cast to the base class first; the dynamic_cast then drops the map
        // control, which is on the same panel.
        for (POSITION pos = m_pPanel->m_lControls.GetHeadPosition(); pos != nullptr;) {
            auto* pMarker = dynamic_cast<CUIControlButtonMapNote*>(
                static_cast<CUIControlBase*>(m_pPanel->m_lControls.GetNext(pos)));
            if (pMarker != nullptr) {
                // The division by 10 holds for the 10 x 10 picture alone. A test with another
                // marker size must not compare these strings.
                a.push_back(std::to_string(pMarker->m_nID) + "@" + std::to_string(pMarker->m_nX / 10) + ","
                    + std::to_string(pMarker->m_nY / 10) + "/" + std::to_string(pMarker->m_vidCell.m_nCurrentSequence));
            }
        }
        return a;
    }
    LONG IdAt(WORD x, WORD y)
    {
        LONG cell[2];
        // TRUE says that the point is in area units. CellOf keeps the cell inside the grid, so the
        // lookup below is in range once Initialize has laid the grid out; before that there is no
        // grid to ask.
        Notes().CellOf(x, y, cell, TRUE);
        return Notes().m_ppGrid[cell[0]][cell[1]];
    }

    std::unique_ptr<RecordSetBuilder> m_pSet;
    std::unique_ptr<CScreenMap> m_pScreen;
    std::unique_ptr<CSessionNetworkDouble> m_net;
    std::unique_ptr<CGameAreaNotes> m_pNotes;
    // Not owned here and not reset by Stop, so these two are good only between Start and Stop.
    CUIPanel* m_pPanel = nullptr;
    CUIControlButtonMapAreaMap* m_pMap = nullptr;
};

TEST_F(CGameAreaNotesTest, RecordsAreWrittenBackByteForByte)
{
    Start();
    std::vector<BYTE> aIn(3 * CAreaFileNote::SIZE);
    for (size_t i = 0; i < aIn.size(); i++) {
        // 37 is odd, so 256 bytes in a row are all different and a swapped, skipped or repeated
        // byte shows up. The first two are 11 and 48, which make up the x checked at the end.
        aIn[i] = static_cast<BYTE>(i * 37 + 11);
    }
    for (DWORD n = 0; n < 3; n++) {
        EXPECT_TRUE(Notes().AddRecord(aIn.data() + n * CAreaFileNote::SIZE));
    }
    ASSERT_EQ(Notes().GetCount(), 3u);
    // The 8 filler bytes in front stand for data written earlier. Marshal gets the start of the
    // buffer and an offset of 8, must write behind them and must move the offset on; byte 7 still
    // being 0xEE shows that it didn't start too early.
    std::vector<BYTE> aOut(8 + aIn.size(), 0xEE);
    BYTE* p = aOut.data();
    DWORD nOffset = 8;
    Notes().Marshal(&p, &nOffset);
    EXPECT_EQ(nOffset, 8 + aIn.size());
    EXPECT_EQ(std::vector<BYTE>(aOut.begin() + 8, aOut.end()), aIn);
    EXPECT_EQ(aOut[7], 0xEE);
    const CAreaFileNote first = CAreaFileNote::Read(aIn.data());
    EXPECT_EQ(first.m_x, 11 | (48 << 8));
    EXPECT_EQ(first.GetFlags(), static_cast<DWORD>(first.m_color) << 16 | first.m_flags);
}

// Notes loaded (or added by scripts) before the map showed the area, laid out at the first show.
TEST_F(CGameAreaNotesTest, TheFirstShowMergesTheNotesOfACellAndPlacesOneMarkerEach)
{
    // (10, 10) and (100, 100) share cell 0,0, as 100 * 3 / 32 = 9 map pixels, while x 200 gives 18
    // and so column 1. A merged note keeps the first one's position whichever text wins, and
    // marker ids start at 11 without a gap for a merged note. The point 60000 would be column 562
    // and ends in the last cell, 9,5.
    const struct {
        const char* szCase;
        std::vector<CAreaFileNote> aRecords;
        BOOL bScriptTwice; // two talk-table notes at (300, 300) added before the show
        std::vector<std::string> aListed;
        std::vector<std::string> aMarkers;
    } cases[] = {
        { "two cells", { Note(10, 10, 1001, 0, 2), Note(200, 10, 1002, 0, 9) }, FALSE,
            { "10,10:#1001", "200,10:#1002" }, { "11@0,0/2", "12@1,0/7" } },
        { "second from a script is appended", { Note(10, 10, 1001), Note(100, 100, 1002, SCRIPT) }, FALSE,
            { "10,10:#1001\n#1002" }, { "11@0,0/0" } },
        { "second typed replaces", { Note(10, 10, 1001), Note(100, 100, 1002) }, FALSE, { "10,10:#1002" },
            { "11@0,0/0" } },
        { "second without text removes the first", { Note(10, 10, 1001), Note(20, 20, EMPTY_TEXT) }, FALSE, {},
            {} },
        { "a script's note added twice", {}, TRUE, { "300,300:#1003\n#1003" }, { "11@2,2/0" } },
        { "out of the grid at the edge", { Note(60000, 60000, 1004) }, FALSE, { "60000,60000:#1004" },
            { "11@9,5/0" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Start();
        for (const CAreaFileNote& r : c.aRecords) {
            Notes().AddRecord(r);
        }
        if (c.bScriptTwice) {
            Notes().AddNoteStrRef(1003, 300, 300);
            Notes().AddNoteStrRef(1003, 300, 300);
            // Nothing is merged before the show, not even two script notes at the same point.
            // Initialize below joins them into one.
            EXPECT_EQ(Notes().GetCount(), 2u);
        }
        Notes().Initialize();
        EXPECT_TRUE(Notes().m_bInitialized);
        EXPECT_EQ(Notes().m_nGridColumns, 10);
        EXPECT_EQ(Notes().m_nGridRows, 6);
        EXPECT_EQ(Listed(), c.aListed);
        EXPECT_EQ(Markers(), c.aMarkers);
        for (const CAreaFileNote& r : Notes().m_lNotes) {
            // The list and the grid must agree: the cell of each note that is left holds that
            // note's marker id.
            EXPECT_EQ(IdAt(r.m_x, r.m_y), static_cast<LONG>(r.m_markerId));
        }
        // Start doesn't take down what an earlier Start built, so each case has to end with Stop.
        Stop();
    }
}

// Changes on a shown map work on the cell of the point; before the map shows the area they work
// on the record at exactly the point.
TEST_F(CGameAreaNotesTest, ChangesFindAddChangeAndDeleteByCell)
{
    enum EOp { SET, REMOVE_ID, ADD_STRREF, REMOVE_STRREF };
    // Each row starts from one note at (10, 10) with flags 0x10 and colour 1. On a shown map new
    // flags join the old ones, 0x10 with 0x2 giving 0x12, but before the show they replace them,
    // giving 0. A script's change adds flag 1 and sets the colour to 0, even when the text to take
    // out isn't in the note.
    const struct {
        const char* szCase;
        BOOL bShown;
        EOp eOp;
        WORD x, y;
        const char* szText; // SET
        DWORD flags; // SET
        STRREF strref; // ADD_STRREF, REMOVE_STRREF; SET: -1 for a new one
        std::vector<std::string> aListed;
        std::vector<std::string> aMarkers;
        WORD nFlagsAfter; // of the first note
    } cases[] = {
        { "empty text on an empty cell adds nothing", TRUE, SET, 300, 300, "", 0, STRREF(-1),
            { "10,10:#1001" }, { "11@0,0/1" }, 0x10 },
        { "empty text on a note removes it", TRUE, SET, 50, 50, "", 0, STRREF(-1), {}, {}, 0 },
        { "text on an empty cell adds a note", TRUE, SET, 300, 300, "Old well", 5u << 16, STRREF(-1),
            { "10,10:#1001", "300,300:Old well" }, { "11@0,0/1", "12@2,2/5" }, 0x10 },
        { "text in a note's cell changes it", TRUE, SET, 90, 90, "Cave", 0x2u | 9u << 16, STRREF(-1),
            { "10,10:Cave" }, { "11@0,0/7" }, 0x12 },
        { "a script's text joins a note", TRUE, ADD_STRREF, 30, 30, nullptr, 0, 1005,
            { "10,10:#1001\n#1005" }, { "11@0,0/0" }, 0x11 },
        { "a script's text on an empty cell", TRUE, ADD_STRREF, 300, 30, nullptr, 0, 1005,
            { "10,10:#1001", "300,30:#1005" }, { "11@0,0/1", "12@2,0/0" }, 0x10 },
        { "taking out a text not in the note keeps it", TRUE, REMOVE_STRREF, 30, 30, nullptr, 0, 1006,
            { "10,10:#1001" }, { "11@0,0/0" }, 0x11 },
        { "taking out the only text removes the note", TRUE, REMOVE_STRREF, 30, 30, nullptr, 0, 1001, {}, {}, 0 },
        { "taking out before the show does nothing", FALSE, REMOVE_STRREF, 10, 10, nullptr, 0, 1001,
            { "10,10:#1001" }, {}, 0x10 },
        { "removing an unknown marker", TRUE, REMOVE_ID, 0, 0, nullptr, 0, 99, { "10,10:#1001" }, { "11@0,0/1" },
            0x10 },
        { "before the show a nearby point is another note", FALSE, SET, 11, 10, "Near", 0, STRREF(-1),
            { "10,10:#1001", "11,10:Near" }, {}, 0x10 },
        { "before the show the exact point changes", FALSE, SET, 10, 10, "Here", 3u << 16, STRREF(-1),
            { "10,10:Here" }, {}, 0 },
        { "before the show an empty text at the point removes", FALSE, SET, 10, 10, "", 0, STRREF(-1), {}, {}, 0 },
        { "before the show an empty text elsewhere adds nothing", FALSE, SET, 500, 10, "", 0, STRREF(-1),
            { "10,10:#1001" }, {}, 0x10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Start();
        Notes().AddRecord(Note(10, 10, 1001, 0x10, 1));
        if (c.bShown) {
            Notes().Initialize();
        }
        switch (c.eOp) {
        case SET:
            Notes().SetNote("ZZNOTE", c.x, c.y, c.szText, c.flags, c.strref);
            break;
        case REMOVE_ID:
            // REMOVE_ID has no column of its own: the row's strref is the marker id here. 99 was
            // never given out, so the call must answer FALSE.
            EXPECT_FALSE(Notes().RemoveNote(c.strref));
            break;
        case ADD_STRREF:
            Notes().AddNoteStrRef(c.strref, c.x, c.y);
            break;
        case REMOVE_STRREF:
            Notes().RemoveNoteStrRef(c.strref, c.x, c.y);
            break;
        }
        EXPECT_EQ(Listed(), c.aListed);
        EXPECT_EQ(Markers(), c.aMarkers);
        // Rows that end without a note have nothing to compare, and front() on an empty list is
        // undefined; their 0 in the flags column is not read.
        if (!Notes().m_lNotes.empty()) {
            EXPECT_EQ(Notes().m_lNotes.front().m_flags, c.nFlagsAfter);
        }
        if (c.bShown) {
            // Every note's cell holds its marker; the other cells are empty.
            int nUsed = 0;
            for (const auto& column : Notes().m_ppGrid) {
                for (LONG nId : column) {
                    nUsed += nId != -1 ? 1 : 0;
                }
            }
            // Equal counts catch a removed note whose id stayed in its cell as well as two notes
            // sharing one.
            EXPECT_EQ(nUsed, static_cast<int>(Notes().GetCount()));
        }
        Stop();
    }
}

TEST_F(CGameAreaNotesTest, LookupsAndOutOfGridPoints)
{
    Start();
    Notes().AddRecord(Note(10, 10, 1001));
    Notes().Initialize();
    const LONG nId = IdAt(10, 10);
    EXPECT_EQ(nId, 11);
    EXPECT_EQ(Notes().GetStrRef(nId), 1001u);
    EXPECT_EQ(Notes().GetStrRef(12), STRREF(-1));
    const LONG aEmpty[2] = { 3, 3 };
    // Find takes a cell, not a point, and does not pull it into the grid as CellOf does: a cell
    // outside simply has no note.
    const LONG aOutside[2] = { 40, -2 };
    EXPECT_EQ(Notes().Find(aEmpty), nullptr);
    EXPECT_EQ(Notes().Find(aOutside), nullptr);

    // With bArea the point is scaled first: 106 gives 9 and column 0, 107 gives 10 and column 1.
    // Without it the values are map pixels. Division rounds toward zero, so -9 lands in column 0
    // without a warning, while -15 gives -1, which is moved to 0 with one. x is reported before y.
    const struct {
        LONG x, y;
        BOOL bArea;
        LONG nCol, nRow;
        std::vector<std::string> aWarnings;
    } cases[] = {
        { 106, 213, TRUE, 0, 1, {} },
        { 107, 639, TRUE, 1, 5, {} },
        { 99, 59, FALSE, 9, 5, {} },
        { 100, 60, FALSE, 9, 5, { "Bad AreaNote x location", "Bad AreaNote y location" } },
        { -9, 5, FALSE, 0, 0, {} },
        { -15, 5, FALSE, 0, 0, { "Bad AreaNote x location" } },
        { 50, 65535, TRUE, 0, 5, { "Bad AreaNote y location" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CWarningRecorder warnings;
        LONG cell[2];
        Notes().CellOf(c.x, c.y, cell, c.bArea);
        EXPECT_EQ(cell[0], c.nCol);
        EXPECT_EQ(cell[1], c.nRow);
        EXPECT_EQ(warnings.Messages(), c.aWarnings);
    }
}

// The marker picture decides the cell; without a usable one, and on a map smaller than one
// marker, the grid still has a cell to work with.
TEST_F(CGameAreaNotesTest, TheMarkerPictureAndAMapSmallerThanAMarker)
{
    // Without a usable picture the cell is 1 x 1, so the grid is as large as the map, and one line
    // is logged. Cells that don't fit whole are dropped: 100 / 12 gives 8 columns and 60 / 8 gives
    // 7 rows. A 6 x 4 map would get 0 of each and is raised to 1.
    const struct {
        const char* szCase;
        std::vector<BYTE> aMarker;
        int nMapWidth, nMapHeight;
        LONG nCellWidth, nCellHeight, nColumns, nRows;
        int nLogLines;
    } cases[] = {
        { "no picture", {}, 100, 60, 1, 1, 100, 60, 1 },
        { "a frame 0 wide", MarkerBam(0, 10, 8), 100, 60, 1, 1, 100, 60, 1 },
        { "a map smaller than a marker", MarkerBam(10, 10, 8), 6, 4, 10, 10, 1, 1, 0 },
        { "three sequences", MarkerBam(12, 8, 3), 100, 60, 12, 8, 8, 7, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Start(c.aMarker, c.nMapWidth, c.nMapHeight);
        Notes().AddRecord(Note(500, 500, 1001));
        Notes().AddRecord(Note(1, 1, 1002, 0, 6));
        // Created after Start, so that the count covers the lines logged by the layout and not
        // those of the setup.
        ErrLogCapture log;
        Notes().Initialize();
        EXPECT_EQ(Notes().m_markerSize.cx, c.nCellWidth);
        EXPECT_EQ(Notes().m_markerSize.cy, c.nCellHeight);
        EXPECT_EQ(Notes().m_nGridColumns, c.nColumns);
        EXPECT_EQ(Notes().m_nGridRows, c.nRows);
        EXPECT_EQ(log.NewLines(), c.nLogLines);
        // Every note still finds a cell; on a one-cell map the two are merged.
        EXPECT_EQ(Notes().GetCount(), c.nColumns == 1 ? 1u : 2u);
        // (700, 400) is map pixel (65, 37), a free cell in the larger grids, so a third note
        // appears. On the one-cell map it falls on the merged note and changes that one.
        Notes().SetNote("ZZNOTE", 700, 400, "More", 0, STRREF(-1));
        EXPECT_EQ(Notes().GetCount(), c.nColumns == 1 ? 1u : 3u);
        Stop();
    }
}

// In a session a client asks the host and changes nothing until the host's announcement comes
// back; the host gives a typed note its STRREF, tells every player and applies at once.
TEST_F(CGameAreaNotesTest, SessionRolesAgainstTheSessionDouble)
{
    // A removal travels as a note with an empty text and STRREF -1. Script notes differ from typed
    // ones on a client: the request goes to the host and the note is also added at once, which is
    // why that row expects 2 notes.
    const struct {
        const char* szCase;
        int nRole;
        BOOL bShown;
        int nOp; // 0 a typed note at (300, 300), 1 removal of the note at (10, 10), 2 a script note
        std::vector<std::string> aSent;
        size_t nNotes;
    } cases[] = {
        { "outside a session", 0, TRUE, 0, {}, 2 },
        { "client asks", 2, TRUE, 0, { "CTavrelMessage::SendAreaNoteToServer ZZNOTE 300 300 Well 196608 -1" }, 1 },
        { "client applies the announcement", 3, TRUE, 0, {}, 2 },
        { "host announces", 1, TRUE, 0,
            { "CTavrelMessage::SendAreaNoteAnnouncement ZZNOTE 300 300 Well 196608 3000000" }, 2 },
        { "client asks to remove", 2, TRUE, 1, { "CTavrelMessage::SendAreaNoteToServer ZZNOTE 10 10  0 -1" }, 1 },
        { "host announces a removal", 1, TRUE, 1, { "CTavrelMessage::SendAreaNoteAnnouncement ZZNOTE 10 10  0 -1" },
            0 },
        { "client's script note", 2, FALSE, 2, { "CTavrelMessage::SendAreaNoteStrRefToServer ZZNOTE 40 40  1 1007" },
            2 },
        { "host's script note", 1, FALSE, 2,
            { "CTavrelMessage::SendAreaNoteStrRefAnnouncement ZZNOTE 40 40  1 1007" }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Start();
        Notes().AddRecord(Note(10, 10, 1001));
        if (c.bShown) {
            Notes().Initialize();
        }
        // The session opens after the first note and the layout are in place, so the sends
        // compared below come from the one operation under test.
        Session(c.nRole);
        if (c.nOp == 0) {
            Notes().SetNote("ZZNOTE", 300, 300, "Well", 3u << 16, STRREF(-1));
        } else if (c.nOp == 1) {
            // TRUE means that the marker was known, not that the note is gone: a client gets TRUE
            // too, though its note stays until the host answers. IdAt needs the grid, so removal
            // rows must have bShown set.
            EXPECT_TRUE(Notes().RemoveNote(IdAt(10, 10)));
        } else {
            Notes().AddNoteStrRef(1007, 40, 40);
        }
        EXPECT_EQ(SentNotes(), c.aSent);
        EXPECT_EQ(Notes().GetCount(), c.nNotes);
        if (c.nRole == 1 && c.nOp == 0) {
            // The host's note is stored under the STRREF it announced.
            EXPECT_EQ(Notes().m_lNotes.back().m_text, 3000000u);
            EXPECT_EQ(Text(3000000), "Well");
        }
        Stop();
    }
}

} // namespace
