// LuaTestWorld (see the header).
#include "LuaTestWorld.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "AreaRecordBuilder.h"
#include "BamBuilder.h"
#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CStoWriter.h"
#include "CTavrelTessel.h"
#include "CTextDisplayLine.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CUIControlTextDisplay.h"
#include "CreBuilder.h"
#include "ItemPresets.h"
#include "LuaConsole.h"
#include "RecordSetBuilder.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "lua/CPlLua.h"
#include "stream/CWriteStream.h"

namespace fs = std::filesystem;

namespace {

// Every creature of the folder: a figure family that draws nothing (size 3, front list, can lie
// down), living unless said.
constexpr WORD TEST_ANIMATION = 0x7000;
// An id of the character families that no figure has: the creature code refuses the file.
constexpr WORD REFUSED_ANIMATION = 0x5FFF;

// WriteSet records one ITM per name through ItemPresets::Item. POTN08 is a preset and keeps its
// stack of 10; a name the presets don't know becomes an empty item of lore 5.
const char* const ITEMS[]
    = { "ITEM1", "SCRLZZ", "MISC78", "SCRL2K", "SCRL3F", "POTN08", "POTN20", "SCRLPET" };

// Gives an empty string when getcwd fails; the destructor of ScopedFolder takes that as having no
// folder to return to.
std::string CurrentFolder()
{
    char szFolder[PATH_MAX];
    return getcwd(szFolder, sizeof(szFolder)) != nullptr ? std::string(szFolder) : std::string();
}

// Gives the built creature the test animation as the last step, so callers set only what differs.
// CREBAD needs the refused animation and so is built without this helper.
std::vector<BYTE> Creature(CreBuilder builder)
{
    return builder.Animation(TEST_ANIMATION).Bytes();
}

// A dialog of a single default state. The EXPECT reports a writer failure without stopping, so the
// bytes written so far are still returned.
std::vector<BYTE> Dialog()
{
    DLG_DESC desc;
    DLG_STATE_DESC state {};
    desc.aStates.push_back(state);
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CDlgWriter::Write(desc, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

std::vector<BYTE> Spell()
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(SSplFile(), a, sError)) << sError;
    return a;
}

std::vector<BYTE> Store()
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CStoWriter::Build(CStoWriter::SStore(), a, sError)) << sError;
    return a;
}

// A file that cannot be opened reads as an empty string, so a missing log looks the same as an
// empty one.
std::string ReadWhole(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text of a stand-in log entry of the console's DisplayText form (empty name, item data -1,
// scroll flag 0); FALSE for any other entry. The log keeps entries of up to 511 bytes: a longer
// one has lost its end, and bTruncated is set.
BOOL ConsoleText(const std::string& sEntry, std::string& sText, BOOL& bTruncated)
{
    // For example "CScreenWorld::DisplayText |Hello|-1|0" gives "Hello". The prefix takes 27 bytes
    // and the suffix 5, so a text of up to 479 bytes fits whole into an entry of 511.
    static const std::string PREFIX = "CScreenWorld::DisplayText |";
    static const std::string SUFFIX = "|-1|0";
    static const size_t LOG_ENTRY_LIMIT = 511;
    if (sEntry.compare(0, PREFIX.size(), PREFIX) != 0) {
        return FALSE;
    }
    bTruncated = FALSE;
    // The size test comes first: it keeps prefix and suffix from sharing bytes and the unsigned
    // subtractions from wrapping round.
    if (sEntry.size() >= PREFIX.size() + SUFFIX.size()
        && sEntry.compare(sEntry.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) == 0) {
        sText = sEntry.substr(PREFIX.size(), sEntry.size() - PREFIX.size() - SUFFIX.size());
        return TRUE;
    }
    if (sEntry.size() < LOG_ENTRY_LIMIT) {
        return FALSE; // another name or item data
    }
    sText = sEntry.substr(PREFIX.size());
    bTruncated = TRUE;
    return TRUE;
}

// The text without blanks, tabs and line breaks: what the display's lines keep of it, whatever
// its wrapping and tab handling made of them.
std::string Visible(const std::string& s)
{
    std::string sOut;
    for (char ch : s) {
        if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r') {
            sOut += ch;
        }
    }
    return sOut;
}

} // namespace

// The open search map has one string per row of cells, each cell 16 x 12 pixels: 12 * 64 / 12 = 64
// rows of 16 * 64 / 16 = 64 characters.
LuaTestWorld::LuaTestWorld()
    : m_bed(AREA, TILES_X, TILES_Y,
        std::vector<std::string>(TILES_Y * 64 / 12, std::string(TILES_X * 64 / 16, '1')))
{
}

// Does nothing unless Build got past the bed's own build. The body runs before m_bed is destroyed,
// so the game has its visible and master area back by the time it is torn down. The globals
// outlive this object and are reset so that the next test does not inherit them.
LuaTestWorld::~LuaTestWorld()
{
    if (m_bBuilt) {
        ShowVisibleArea();
        ShowMasterArea();
        g_bStrrefOn = 0;
        COmnara::m_nWaterAlpha = 128;
        LogClose();
        g_bLoggingOn = 0;
    }
}

// Has to run before m_bed.Build, which makes the game from these records. The door is added to the
// bed's own area record, and Build later looks for the object made from it.
void LuaTestWorld::WriteSet()
{
    RecordSetBuilder& set = Set();
    // AR0100 carries a door; AREA0008 is a second area record.
    m_bed.World().Session().Area().Record().AddDoor();
    set.Record("AREA0008", "ARE", AreaRecordBuilder("AREA0008").Build());
    set.Record("STORE1", "STO", Store());
    set.Record("CRE1", "CRE", Creature(CreBuilder().ScriptName("  GUARD")));
    set.Record("CREDEAD", "CRE", Creature(CreBuilder().State(0x800)));
    set.Record("CREBAD", "CRE", CreBuilder().Animation(REFUSED_ANIMATION).Bytes());
    for (const char* szName : { "VORLAATT", "VORLADEF", "CHICKDEF" }) {
        set.Record(szName, "CRE", Creature(CreBuilder()));
    }
    for (const char* szName : ITEMS) {
        set.Record(szName, "ITM", ItemPresets::Bytes(ItemPresets::Item(szName)));
    }
    set.Record("SPELL1", "SPL", Spell());
    set.Record("SND1", "WAV", CreatureTestBed::SilentWave());
    for (const char* szName : { "B1", "B2", "B3" }) {
        set.Record(szName, "BAM", BamBuilder::Sprite().Bam());
    }
    for (const char* szName : { "D1", "D2" }) {
        set.Record(szName, "DLG", Dialog());
    }
}

// The steps depend on each other: records, then the game, then the talk table, view, creatures and
// log, and the marks last. A failed ASSERT returns from this function only, so a caller that goes
// on should check for fatal failures first.
void LuaTestWorld::Build()
{
    WriteSet();
    m_bed.Build();
    // A fatal assertion inside the bed's Build leaves only that function, so it has to be asked
    // for here before Game() and Area() are used.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    // Set before the remaining steps, so that the destructor also cleans up when one of the
    // ASSERTs below ends Build early.
    m_bBuilt = TRUE;
    COmnGame& game = Game();
    CGameArea& area = Area();

    // The talk table: "#n" for 0 ... 99, "Hello" at 5.
    {
        CTlkWriter writer;
        std::string sError;
        for (DWORD n = 0; n < 100; n++) {
            const std::string sText = n == HELLO_STRREF ? std::string("Hello") : "#" + std::to_string(n);
            ASSERT_TRUE(writer.AddEntry(CTlkWriter::FLAG_TEXT, sText, "", 0, 0, nullptr, sError)) << sError;
        }
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        const std::string sPath = Folder() + "/lua.tlk";
        std::ofstream file(sPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.Data()), static_cast<std::streamsize>(out.Size()));
        // Closed before the table opens the file, so that no bytes are left in the stream's
        // buffer.
        file.close();
        CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
        tlk.CloseTlkFile(0, g_nTlkVariantMale);
        ASSERT_TRUE(tlk.AddTlkFile(CString(sPath.c_str()), 0, g_nTlkVariantMale, TRUE));
    }

    // The view: viewport (0, 0, 640, 400) at (100, 60); the pointer at (200, 150).
    area.m_cOmnara.rViewPort = RECT { 0, 0, 640, 400 };
    // The position is read back to prove that it was taken unchanged. It lies within the area: 100
    // + 640 = 740 of 1024 across and 60 + 400 = 460 of 768 down.
    area.m_cOmnara.SetViewPosition(100, 60, TRUE);
    INT x = 0;
    INT y = 0;
    area.m_cOmnara.GetViewPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 60);
    SetPointer(200, 150);
    // Kept for ShowVisibleArea and ShowMasterArea, which put these values back after the Hide
    // calls.
    m_nVisibleArea = area.m_nAreaId;
    m_pMaster = &area;

    // The party, the selection group, C7 and the door.
    for (int n = 0; n < PARTY_SIZE; n++) {
        // The members stand at x 200, 240, 280 and 320, y 500. The view ends at y 460, so neither
        // they nor C7 at (600, 600) lie inside it; tests choose a creature with Pick.
        CGameSprite* pMember
            = m_bed.AddPartyMember(CreatureTestBed::Creature(TEST_ANIMATION), CPoint(200 + 40 * n, 500));
        ASSERT_NE(pMember, nullptr);
        m_aParty[n] = pMember->m_id;
    }
    // Emptied first, so that the group holds exactly P1 and P2 whatever adding the members did to
    // it.
    game.m_group.RemoveAll();
    game.m_group.Add(m_aParty[0]);
    game.m_group.Add(m_aParty[1]);
    CGameSprite* pC7 = m_bed.AddCreature(CreatureTestBed::Creature(TEST_ANIMATION), CPoint(600, 600));
    ASSERT_NE(pC7, nullptr);
    m_nC7 = pC7->m_id;
    // The door's id is found by type. WriteSet adds one door; with several, the last in table
    // order would win.
    for (CGameObject* pObject : LiveObjects()) {
        if (pObject->GetObjectType() == CGameObject::TYPE_DOOR) {
            m_nDoor = pObject->GetId();
        }
    }
    EXPECT_NE(m_nDoor, CGameObjectArray::INVALID_INDEX) << "the area's door was not made";
    Pick(CGameObjectArray::INVALID_INDEX);

    // Gold, clock, logging, strref display, the game set up.
    game.m_gameSave.m_nPartyGold = 200;
    game.m_worldTime.m_gameTime = 4500;
    g_bStrrefOn = 0;
    g_bLoggingOn = 1;
    LogOpenFiles((Folder() + "/program.log").c_str(), (Folder() + "/error.log").c_str());
    game.m_bGameLoaded = TRUE;
    game.GetOptions().m_bDisableDisplayText = 0;
    ASSERT_NE(World().m_pActiveTextDisplay, nullptr) << "the world screen has no message display";

    // The marks are taken last, so that whatever the set-up displayed or logged is left out of
    // Shown and LogText.
    ResetLua();
    ClearShown();
    ClearLog();
}

CScreenWorld& LuaTestWorld::World()
{
    return *g_pTavrelTessel->GetScreenWorld();
}

// The bed's accessors are not const, hence the cast; the folder's name is only read.
std::string LuaTestWorld::Folder() const
{
    return const_cast<CreatureTestBed&>(m_bed).World().Session().Folder();
}

// m_nArrayLast is an inclusive index, so the loop uses <= and is also bounded by the array's size.
// An entry counts when its check id is not negative and it holds an object. The result is a
// snapshot of pointers the table still owns: fetch it again after objects may have been removed.
std::vector<CGameObject*> LuaTestWorld::LiveObjects()
{
    std::vector<CGameObject*> a;
    CGameObjectArray& objects = Game().m_cObjectArray;
    for (SHORT n = 0; n <= objects.m_nArrayLast.load() && n < objects.m_nArraySize; n++) {
        const CGameObjectArrayEntry& entry = objects.m_pArray[n];
        CGameObject* pObject = entry.m_pObject.load();
        if (entry.m_nCheckId.load() >= 0 && pObject != nullptr) {
            a.push_back(pObject);
        }
    }
    return a;
}

std::vector<CGameSprite*> LuaTestWorld::SpritesOf(const char* szName)
{
    std::vector<CGameSprite*> a;
    for (CGameObject* pObject : LiveObjects()) {
        // The type is tested before the cast, since the table also holds objects that are not
        // creatures, such as the door.
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE
            && static_cast<CGameSprite*>(pObject)->GetResRef() == CResRef(szName)) {
            a.push_back(static_cast<CGameSprite*>(pObject));
        }
    }
    return a;
}

void LuaTestWorld::Pick(LONG id)
{
    Area().m_iPicked.store(id);
}

// Both coordinates change under the pointer's lock, so that code taking the same lock never sees a
// new x with an old y.
void LuaTestWorld::SetPointer(LONG x, LONG y)
{
    CSingleLock lock(&g_pTessel->m_csPointer, TRUE);
    g_pTessel->m_ptPointer.x = x;
    g_pTessel->m_ptPointer.y = y;
}

// Only the game's value changes; m_nVisibleArea keeps the real one. The destructor restores it
// too, so a test may end with the area hidden.
void LuaTestWorld::HideVisibleArea()
{
    Game().m_nVisibleArea = 0xFF;
}

void LuaTestWorld::ShowVisibleArea()
{
    Game().m_nVisibleArea = m_nVisibleArea;
}

void LuaTestWorld::HideMasterArea()
{
    Game().m_pGameAreaMaster = nullptr;
}

void LuaTestWorld::ShowMasterArea()
{
    Game().m_pGameAreaMaster = m_pMaster;
}

// nSlot indexes the equipment array directly, so it must be a valid slot number. The creature
// keeps the item, and FillInventory or EmptyInventory ends the life of one in slots 18 to 33.
CItem* LuaTestWorld::Slot(LONG id, int nSlot)
{
    CGameSprite* pSprite = Sprite(id);
    return pSprite != nullptr ? pSprite->m_equipment.m_items[nSlot] : nullptr;
}

// Every slot of the range is cleared first, then refilled unless listed. With { 20 }, slot 20 ends
// empty and the other 15 of the 16 slots each hold a new ITEM1 owned by the creature.
void LuaTestWorld::FillInventory(LONG id, const std::vector<int>& aFreeSlots)
{
    CGameSprite* pSprite = Sprite(id);
    ASSERT_NE(pSprite, nullptr);
    for (int n = FIRST_INVENTORY_SLOT; n <= LAST_INVENTORY_SLOT; n++) {
        // A reference to the slot itself, so that the delete, the reset to null and the new item
        // all act on the creature's equipment.
        CItem*& pItem = pSprite->m_equipment.m_items[n];
        delete pItem;
        pItem = nullptr;
        if (std::find(aFreeSlots.begin(), aFreeSlots.end(), n) == aFreeSlots.end()) {
            pItem = new CItem(CResRef("ITEM1"), 1, 0, 0, 0, 0);
        }
    }
}

void LuaTestWorld::EmptyInventory(LONG id)
{
    std::vector<int> aAll;
    for (int n = FIRST_INVENTORY_SLOT; n <= LAST_INVENTORY_SLOT; n++) {
        aAll.push_back(n);
    }
    FillInventory(id, aAll);
}

// Groups the display's lines: a line whose boss is its own position starts a paragraph, and lines
// with another boss join the current one. A console text "Hello" comes out as { "", "Hello" }.
// Without a display the result is empty.
std::vector<std::vector<std::string>> LuaTestWorld::Paragraphs() const
{
    std::vector<std::vector<std::string>> aParagraphs;
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld == nullptr || pWorld->m_pActiveTextDisplay == nullptr
        || pWorld->m_pActiveTextDisplay->m_plstStrings == nullptr) {
        return aParagraphs;
    }
    CTextDisplayLineList& lines = *pWorld->m_pActiveTextDisplay->m_plstStrings;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the line's own position is saved for the comparison with its
        // boss.
        const POSITION posThis = pos;
        CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(lines.GetNext(pos));
        // The second test lets the first line open a paragraph even when its boss is some other
        // position, so that back() below has an element.
        if (pLine->m_posBoss == posThis || aParagraphs.empty()) {
            // A paragraph's first entry is its speaker's name (empty for the console's texts).
            aParagraphs.emplace_back();
            aParagraphs.back().emplace_back(static_cast<const char*>(pLine->m_sName));
        }
        aParagraphs.back().emplace_back(static_cast<const char*>(pLine->m_sText));
    }
    return aParagraphs;
}

// Joins two sources: the call log has the exact texts but also calls that showed nothing, while
// the display has what was shown, but wrapped. If A, B, A were logged and only the last two
// displayed, the newest paragraph takes the third entry, the one before it takes B, and the first
// A is left out.
std::vector<std::string> LuaTestWorld::Shown() const
{
    const std::vector<std::vector<std::string>> aParagraphs = Paragraphs();
    struct SText {
        std::string sText;
        BOOL bTruncated;
    };
    std::vector<SText> aTexts;
    for (const std::string& sEntry : CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayText |")) {
        SText text;
        if (ConsoleText(sEntry, text.sText, text.bTruncated)) {
            aTexts.push_back(text);
        }
    }
    // Newest first: each new paragraph without a name takes the newest console text, before the
    // one the paragraph after it took, that it shows; paragraphs of other forms take none.
    std::vector<std::string> aShown;
    // One past the newest log entry that may still be taken.
    size_t nText = aTexts.size();
    for (size_t nParagraph = aParagraphs.size(); nParagraph > m_nParagraphsMark; nParagraph--) {
        const std::vector<std::string>& aLines = aParagraphs[nParagraph - 1];
        if (!aLines[0].empty()) {
            continue;
        }
        std::string sJoined;
        // Starts at 1 because element 0 is the speaker's name.
        for (size_t n = 1; n < aLines.size(); n++) {
            sJoined += (n > 1 ? "\n" : "") + aLines[n];
        }
        const std::string sVisible = Visible(sJoined);
        for (size_t n = nText; n > 0; n--) {
            const SText& text = aTexts[n - 1];
            const std::string sText = Visible(text.sText);
            // A cut entry has only the start of its text, so it need only match the start of the
            // paragraph; a whole one must be equal.
            if (text.bTruncated ? sVisible.compare(0, sText.size(), sText) == 0 : sVisible == sText) {
                // The walk goes from newest to oldest, so inserting at the front gives the oldest
                // first.
                aShown.insert(aShown.begin(), text.bTruncated ? sJoined : text.sText);
                // Gives up this entry and all newer ones, which keeps the order. A paragraph
                // without a match leaves nText as it was.
                nText = n - 1;
                break;
            }
        }
    }
    return aShown;
}

// Counts paragraphs of every form, named ones included, because Shown compares the mark with an
// index over all of them.
void LuaTestWorld::ClearShown()
{
    m_nParagraphsMark = Paragraphs().size();
}

// The log is flushed first, since the file is read back from disk. The mark is a byte offset; the
// size test gives an empty string when nothing was added and keeps substr from throwing if the
// file is shorter than the mark.
std::string LuaTestWorld::LogText() const
{
    LogFlush(&g_logFile);
    const std::string sText = ReadWhole(Folder() + "/program.log");
    return sText.size() > m_nLogTextMark ? sText.substr(m_nLogTextMark) : std::string();
}

void LuaTestWorld::ClearLog()
{
    LogFlush(&g_logFile);
    m_nLogTextMark = ReadWhole(Folder() + "/program.log").size();
}

// The package is opened after the reset because it has to go into the new state. Lua globals set
// by earlier calls must be made again.
void LuaTestWorld::ResetLua()
{
    CPlLua::ResetForTests();
    OpenLuaConsolePackage();
}

// The previous folder is read in the initialiser, before chdir changes it. An error from
// create_directories is not reported by itself: chdir fails if the folder cannot be entered, and
// that fails the test.
LuaTestWorld::ScopedFolder::ScopedFolder(const std::string& sFolder)
    : m_sPrevious(CurrentFolder())
{
    std::error_code ec;
    fs::create_directories(sFolder, ec);
    if (chdir(sFolder.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << sFolder;
    }
}

LuaTestWorld::ScopedFolder::~ScopedFolder()
{
    if (!m_sPrevious.empty() && chdir(m_sPrevious.c_str()) != 0) {
        ADD_FAILURE() << "cannot return to " << m_sPrevious;
    }
}
