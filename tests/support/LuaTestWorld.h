// LuaTestWorld: the game the console's commands, cheats and bindings are tested on.
//
// On CreatureTestBed (rule tables, world screen layout, the application object and the real game
// object, on SessionFixture) it writes a game folder with the data-set writers:
//   - the area AR0100 (16 x 12 tiles, 1024 x 768, its tile map and an open search map of 64 x 64
//     cells) with one door, and a second area record AREA0008;
//   - STO STORE1; CRE CRE1 (scripting name "  GUARD"), CREDEAD (state 0x800), CREBAD (an
//     animation no figure has, which the creature code refuses), VORLAATT, VORLADEF, CHICKDEF;
//     ITM ITEM1, SCRLZZ, MISC78, SCRL2K, SCRL3F, POTN08, POTN20, SCRLPET; SPL SPELL1; WAV SND1;
//     BAM B1, B2, B3; DLG D1, D2;
//   - a talk table of 100 entries "#n", entry 5 "Hello".
// Build sets up the defaults the console tests share:
//   - AR0100 is the visible, loaded and master area; its viewport rectangle is (0, 0, 640, 400)
//     and its view position (100, 60), so a screen point (x, y) inside the rectangle is the area
//     point (100 + x, 60 + y) and the view centre is (420, 260), cell (26, 21);
//   - the pointer at the screen point (200, 150); nothing picked;
//   - four party members P1-P4 (Party(0) ... Party(3)) with empty inventories, P1 and P2 in the
//     selection group; the creature C7 and the door (Door()) in the area, to be picked;
//   - party gold 200, game time 4500, the program log open in the folder with logging on, the
//     strref display off, the game set up (m_bGameLoaded);
//   - a fresh Lua state with the console's package open (ResetLua).
//
//     LuaTestWorld w;
//     w.Build();
//     w.Pick(w.C7());
//     CLUAConsole::GetInstance()->GetGlobal("foo", "locals");
//     EXPECT_EQ(w.Shown(), (std::vector<std::string> { "Global: FOO LOCALSDoes not exist" }));
//
// Everything the game writes stays under Folder(), the working directory while the world lives.
#pragma once

#include <string>
#include <vector>

#include "CreatureTestBed.h"
#include "PlTypes.h"

class CGameArea;
class CGameObject;
class CGameSprite;
class CItem;
class COmnGame;
class CScreenWorld;

class LuaTestWorld {
public:
    static constexpr const char* AREA = "AR0100";
    static constexpr int TILES_X = 16;
    static constexpr int TILES_Y = 12;
    static constexpr int PARTY_SIZE = 4;
    // The first and last personal inventory slot.
    static constexpr int FIRST_INVENTORY_SLOT = 18;
    static constexpr int LAST_INVENTORY_SLOT = 33;
    // The talk table's entry that reads "Hello".
    static constexpr DWORD HELLO_STRREF = 5;

    LuaTestWorld();
    ~LuaTestWorld();
    LuaTestWorld(const LuaTestWorld&) = delete;
    LuaTestWorld& operator=(const LuaTestWorld&) = delete;

    // The data set, to be filled further before Build (records the test adds or replaces).
    RecordSetBuilder& Set() { return m_bed.Set(); }
    // Writes the data set, builds the game and sets up the defaults (see the header comment).
    void Build();

    CreatureTestBed& Bed() { return m_bed; }
    COmnGame& Game() { return m_bed.Game(); }
    CGameArea& Area() { return m_bed.Area(); }
    CScreenWorld& World();
    std::string Folder() const;

    // The party members P1 ... P4 (n = 0 ... 3), the creature C7 and the door.
    LONG Party(int n) const { return m_aParty[n]; }
    LONG C7() const { return m_nC7; }
    LONG Door() const { return m_nDoor; }
    // The creature of an id through the object table, NULL when gone.
    CGameSprite* Sprite(LONG id) { return m_bed.Find(id); }

    // Every object in the game's object table, in table order; the creatures whose resref is
    // szName among them.
    std::vector<CGameObject*> LiveObjects();
    std::vector<CGameSprite*> SpritesOf(const char* szName);

    // The object under the pointer (CGameObjectArray::INVALID_INDEX: none).
    void Pick(LONG id);
    // The pointer's screen position, as the application's per-frame update keeps it.
    static void SetPointer(LONG x, LONG y);

    // The visible area taken away (an empty area slot shown) and given back; the master area too.
    void HideVisibleArea();
    void ShowVisibleArea();
    void HideMasterArea();
    void ShowMasterArea();

    // The item in an equipment slot of a creature (NULL: empty or no creature).
    CItem* Slot(LONG id, int nSlot);
    // Fills a creature's personal inventory (slots 18-33) with ITEM1 except the slots listed,
    // which are emptied.
    void FillInventory(LONG id, const std::vector<int>& aFreeSlots = {});
    // Empties a creature's personal inventory.
    void EmptyInventory(LONG id);

    // The texts shown in the message window since Build or the last ClearShown, oldest first,
    // exactly as passed to CScreenWorld::DisplayText with an empty name, item data -1 and no
    // scroll (the console's form). Only texts that reached the current message display count: a
    // call that showed nothing (no game, the display-text option) is left out, and so are
    // paragraphs of other forms. A text too long for the stand-in log (about 480 bytes) comes back
    // as the display's lines joined by line breaks.
    std::vector<std::string> Shown() const;
    void ClearShown();

    // The program log's text written since Build or the last ClearLog.
    std::string LogText() const;
    void ClearLog();

    // A fresh Lua state with the console's package open.
    static void ResetLua();

    // The current folder changed for the life of the object (created when missing), and back.
    class ScopedFolder {
    public:
        explicit ScopedFolder(const std::string& sFolder);
        ~ScopedFolder();
        ScopedFolder(const ScopedFolder&) = delete;
        ScopedFolder& operator=(const ScopedFolder&) = delete;

    private:
        std::string m_sPrevious;
    };

private:
    void WriteSet();
    // The current message display's paragraphs, oldest first: each its speaker's name, then its
    // lines.
    std::vector<std::vector<std::string>> Paragraphs() const;

    CreatureTestBed m_bed;
    LONG m_aParty[PARTY_SIZE] = { -1, -1, -1, -1 };
    LONG m_nC7 = -1;
    LONG m_nDoor = -1;
    BYTE m_nVisibleArea = 0;
    CGameArea* m_pMaster = nullptr;
    // Marks of Shown and LogText: stand-in log entries, paragraphs and log bytes seen before.
    size_t m_nLogEntriesMark = 0;
    size_t m_nParagraphsMark = 0;
    size_t m_nLogTextMark = 0;
    BOOL m_bBuilt = FALSE;
};
