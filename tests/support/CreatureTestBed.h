// CreatureTestBed: an area, a game and a display for the creature tests.
//
// On CWorldFixture (rule tables, talk table, the world screen's art and layout, the application
// object and the real game object) it writes:
//   - the area AREA: 10 x 8 tiles of 64 pixels (640 x 512), whose search map "<AREA>SR" is drawn
//     from text rows (SearchMapBuilder, 4 bits: one hex digit a cell); 40 rows of 40 cells of
//     code 1 unless the test gives its own rows (the map then covers the first 480 pixel rows);
//   - "MPALETTE": 12 columns by PALETTE_ROWS rows, row c a ramp of a colour of its own
//     (PaletteColour);
//   - every record a test adds through Set() before Build.
// Build loads the area, makes it the visible one and the game's master area, explores every tile
// and marks it seen, clears the area's start delay and lets the world clock run.
//
//     CreatureTestBed bed;
//     bed.Set().Record("CHMB1G1", "BAM", bam);   // optional, before Build
//     bed.Build();
//     CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 90));
//     bed.Tick(5);                              // five game-loop updates
//     bed.StartDisplay(EVidFormat::RGB565);     // memory surfaces; then bed.Frame()
//
// Creatures are built from creature files (CCreWriter) as the game builds them: constructed with
// the area-entry values of a script's creation, registered in the game's object table (which owns
// them from then on) and entered into the area (CGameSprite::AddToArea), whose lists take them at
// once. A "seeded draw" (SeededDraw) seeds the process generator, reads the values the next calls
// of rand() give, seeds it again with the same seed and hands the values back; the test then makes
// the call that draws them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "CCreWriter.h"
#include "CWorldFixture.h"
#include "PlTypes.h"
#include "VidPixelFormat.h"
#include "VidRef.h"
#include "afx/CPoint.h"

class CGameArea;
class CGameSprite;
class COmnGame;
class CVidMode;
class RecordSetBuilder;

class CreatureTestBed {
public:
    // An animation whose sequences have a given number of frames (8 unless set), for the tests of
    // the code that steps frames and changes sequences. Frames loop forwards and backwards;
    // IsEndOfSequence answers at the last frame, IsBeginningOfSequence at frame 0, IsFrameInSequence
    // (the cycle boundary) from m_bCycleBoundary; SetSequence answers the sequence asked for and
    // starts it at frame 0 (counted in m_nSetSequenceCalls); GetMovingSound hands out m_sAmbient
    // (a new buffer the caller frees, or the base's empty name when m_sAmbient is empty).
    class StepAnimation : public CAnimationBase {
    public:
        StepAnimation();
        WORD SetSequence(WORD sequence) override;
        void IncrementFrame() override;
        void DecrementFrame() override;
        int IsBeginningOfSequence() override { return m_nFrame == 0; }
        int IsEndOfSequence() override { return m_nFrame == Length() - 1; }
        int IsFrameInSequence() override { return m_bCycleBoundary; }
        SHORT GetAwakeInReverse() override { return m_bAwakeInReverse; }
        char* GetMovingSound() override;
        BYTE GetSize() override { return m_nTestSize; }
        INT Length() const;

        // Frames of a sequence (default 8).
        INT m_aLengths[32];
        WORD m_nSequence = 0;
        INT m_nFrame = 0;
        INT m_nSetSequenceCalls = 0;
        BOOL m_bCycleBoundary = TRUE;
        SHORT m_bAwakeInReverse = TRUE;
        BYTE m_nTestSize = 3;
        std::string m_sAmbient;
    };

    static constexpr const char* AREA = "ZZCRTB";
    static constexpr int TILES_X = 10;
    static constexpr int TILES_Y = 8;
    static constexpr int CELLS_X = 40;
    static constexpr int CELLS_Y = 40;
    static constexpr int PALETTE_ROWS = 128;
    static constexpr int PALETTE_COLUMNS = 12;

    // aSearchRows: the search map, top row first (empty: CELLS_Y rows of CELLS_X cells of code 1).
    explicit CreatureTestBed(const std::vector<std::string>& aSearchRows = {});
    // The same over an area of another name and size (nTilesX x nTilesY tiles of 64 pixels); an
    // empty aSearchRows gives CELLS_Y rows of CELLS_X open cells here too.
    CreatureTestBed(const std::string& sArea, int nTilesX, int nTilesY, const std::vector<std::string>& aSearchRows);
    ~CreatureTestBed();
    CreatureTestBed(const CreatureTestBed&) = delete;
    CreatureTestBed& operator=(const CreatureTestBed&) = delete;

    // The data set, to be filled before Build.
    RecordSetBuilder& Set();
    // Writes the data set, builds the application and the game, loads the area (see above).
    void Build();

    COmnGame& Game();
    CGameArea& Area() { return *m_pArea; }
    CWorldFixture& World() { return m_world; }

    // The colour of column x of MPALETTE's row c.
    static RGBQUAD PaletteColour(int nRow, int nColumn);
    // MPALETTE's bytes (a 24-bit bitmap of nRows rows).
    static std::vector<BYTE> PaletteBitmap(int nRows = PALETTE_ROWS);

    // A living creature of the animation id: 10 of 10 hit points, EA 128, human (race 1) fighter
    // (class 2), male, colours 10 to 16, nothing carried.
    static CCreWriter::SCreature Creature(WORD nAnimationId);
    // The creature file of the record (fails the test when the writer refuses it).
    static std::vector<BYTE> CreatureFile(const CCreWriter::SCreature& cre);

    // A creature built from the file as a script creates one (spawned 0, never expiring, present
    // at every hour), with position and facing; registered, in no area. NULL when it was refused
    // (nothing is left in the table then).
    CGameSprite* NewCreature(const CCreWriter::SCreature& cre, const CPoint& pos, WORD nFacing = 0);
    // The same, entered into the area at pos on the list and joined to its list at once.
    CGameSprite* AddCreature(
        const CCreWriter::SCreature& cre, const CPoint& pos, WORD nFacing = 0, BYTE nListType = 0 /* LIST_FRONT */);
    // A party member: built as above with EA 2, joined to the party at the next portrait place
    // (global), then entered into the area.
    CGameSprite* AddPartyMember(const CCreWriter::SCreature& cre, const CPoint& pos, WORD nFacing = 0);
    // The creature of an id through the object table (game-loop thread), NULL when gone.
    CGameSprite* Find(LONG id);

    // n game-loop updates: each raises the application's update and frame counters, runs the
    // queued messages, moves the world clock (on every second update while it runs) and runs the
    // area's update.
    void Tick(int n = 1);
    // Lets the world clock run or holds it.
    void SetClock(BOOL bRunning);
    // Every tile explored; with bSeen also seen now (bit 0 of each visibility word).
    void ExploreAll(BOOL bSeen);

    // The display on memory surfaces in the format (RGB565 or BPP32), with the fog pieces and the
    // game's tile pool; the viewport shows the area from its top-left corner.
    BOOL StartDisplay(EVidFormat eFormat);
    void StopDisplay();
    CVidMode* Mode() const { return m_world.Mode(); }
    // One frame of the area (ground, objects, markers) into the back surface, as the render pass
    // draws it on the main thread.
    void Frame();
    VidRef::Image BackSurface() const { return m_world.BackSurface(); }

    // See the header comment.
    static std::vector<int> SeededDraw(unsigned nSeed, int nCount);
    // A short silent wave file (8-bit mono, 22050 Hz), for sounds that must exist.
    static std::vector<BYTE> SilentWave();
    // The CMessagePlaySound of the name handed to the message handler for the target since its
    // list was last cleared (played, sent, or both).
    static int SoundsSent(LONG target, const char* szSound);

private:
    std::string m_sArea;
    CWorldFixture m_world;
    std::vector<std::string> m_aSearchRows;
    CGameArea* m_pArea = nullptr;
    BOOL m_bDisplay = FALSE;
};
