// CAnimationBase: the animation object of a creature, the base of every animation family.
//
// A creature (CGameSprite) draws itself through one animation object, held by its
// CSpriteAnimation member (m_animation). The base holds what every family shares: the animation
// id, the search-map footprint (personal space), the selection ellipse, blood and chunk colours,
// the falling and footstep sound settings, five random-lookup bitmaps ("RNDBASE1" to "RNDBASE5"),
// the animation key m_resRef (the BAM prefix of the family's cells, which also names the sound
// table) and the 19 per-sequence sound lists. Its virtual operations are declared in the order of
// their slots, with the defaults that families which do not override them get; a family appends
// its own members and operations after them. Objects are made only by the factory Create; the
// base can be built on its own for code that needs a silent animation.
//
// Creature sequences (SetSequence): 1 awake, 2 cast, 3 conjure, 4 damage, 5 die, 6 pause,
// 7 ready, 8 shoot, 9 a repeated idle motion, 10 walk, 11 slash, 12 backslash, 13 jab, 14 and 15
// further monster sequences, 16 sleep. Directions: 16 facings, 0 south, running clockwise.
//
// The sound table (CAnimationBase_Sounds.cpp): a 2DA resource named m_resRef whose rows go in
// pairs: row 2k the sounds of list k, row 2k + 1 their frame keys. Lists 0 to 16 belong to the
// creature sequences, 17 and 18 to two sound-set events.
//
// Cell helpers (CAnimationBase_Cells.cpp): every family binds, releases and draws its BAM cells
// through the same few operations. BindCell remembers a name no resource has, so that binding it
// again (at every sequence change of a family with per-sequence files, say) neither looks it up
// nor logs again; DrawCell skips a cell without a resource or with an empty cycle instead of
// stopping the program in the cell's FX writer; checks that data can reach log one line naming
// the animation id (LogDataFault) and go on.
//
// Who implements what:
//   game/anim/CAnimationBase.cpp          construction, the default slots, bounds, random bitmaps
//   game/anim/CAnimationBase_Sounds.cpp   the sound table, picks and plays
//   game/anim/CAnimationBase_Cells.cpp    binding, releasing and drawing cells, palettes, faults
//   game/anim/CAnimationBase_Create.cpp   the factory
//
// Threads: no lock of its own. The creature code (game-loop thread) and the world screen's
// drawing (main thread) call it; the bitmaps load on the resource thread after the request made
// in the constructor.
#pragma once

#include <vector>

#include "CResRef.h"
#include "CSequenceSoundList.h"
#include "CVidBitmap.h"
#include "PlTypes.h"
#include "afx/CString.h"

class C2DArray;
class CGameSprite;
class COmnara;
class CVidCell;
class CVidMode;
class CVidPalette;

class CAnimationBase {
public:
    // Random-lookup bitmaps and sound lists.
    static constexpr INT RNDBASE_COUNT = 5;
    static constexpr INT SOUND_LIST_COUNT = 19;
    // Rows of the sound table read (two per list).
    static constexpr INT SOUND_TABLE_ROWS = 2 * SOUND_LIST_COUNT;
    // Resource type of the sound table (2DA).
    static constexpr WORD SOUND_TABLE_TYPE = 1012;
    // Vertical lists a creature is added to (GetListType).
    static constexpr BYTE LIST_FRONT = 0;
    static constexpr BYTE LIST_TOP = 2;

    // The members as the table of defaults gives them; the five bitmaps are named "RNDBASE1" to
    // "RNDBASE5" and requested when the resource manager knows them (else they stay empty).
    CAnimationBase();
    // Frees the sound lists (with their entries) and gives the bitmaps back.
    virtual ~CAnimationBase();
    CAnimationBase(const CAnimationBase&) = delete;
    CAnimationBase& operator=(const CAnimationBase&) = delete;

    // ---- virtual operations (slot order) ---------------------------------------------------------

    // The centre of the current frame (its height above ground applied) and the frame rectangle
    // (0, 0, width, height). Nothing here.
    virtual void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset);
    // The screen rectangle of the frame at pos. Nothing here.
    virtual void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height);
    virtual void ChangeDirection(SHORT direction);
    // Equipment shown by the character families: the armour letter, the helmet's, shield's and
    // weapon's codes (empty takes it off), the creature's colour values, the weapon's item flags
    // and its attack record (six values: the percentages of overhand, backhand and thrust, then
    // the bow, crossbow and one-handed-launcher markers). Nothing here.
    virtual void EquipArmor(CHAR armorLevel, const BYTE* colorRangeValues);
    virtual void EquipHelmet(const CString& resref, const BYTE* colorRangeValues);
    virtual void EquipShield(const CString& resref, const BYTE* colorRangeValues);
    virtual void EquipWeapon(
        const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags, const WORD* pAttackProb);
    // The palette and resref of a part (0x00 body, 0x10 to 0x30 equipment): NULL and "" here.
    virtual CVidPalette* GetPartPalette(BYTE part);
    virtual CString GetPartResRef(BYTE part);
    virtual BYTE CanLieDown();
    // The creature applies its infravision tint only when TRUE.
    virtual BYTE DetectedByInfravision();
    virtual WORD GetCastingOffset();
    virtual BYTE GetColorBlood();
    // 0xFF: the creature cannot burst into chunks.
    virtual BYTE GetColorChunks();
    // The area list the creature goes to (LIST_FRONT here).
    virtual BYTE GetListType();
    virtual BYTE GetPersonalSpace();
    virtual void SetPersonalSpace(BYTE personalSpace);
    // Back to the family's default footprint.
    virtual void ResetPersonalSpace();
    virtual BYTE GetDefaultPersonalSpace();
    // The (x, y) pair of the direction table for an even direction (index direction / 2, x in
    // the low word); 0 for a direction outside 0 to 15.
    virtual void GetDirectionTableEntry(DWORD& out, SHORT direction);
    // The selection ellipse relative to the creature's position.
    virtual RECT* GetBoundingRect();
    virtual int GetMoveType();
    virtual BYTE GetSize();
    // Sound names: a static empty string here; families may return a new 8-byte buffer (new[]).
    // The caller deletes (delete[]) a result of GetArmorSound, GetMovingSound and GetWalkingSound
    // that is neither NULL nor empty, never an empty one and never GetFallingSound's, which is a
    // constant. GetWalkingSound may answer NULL (no footstep).
    virtual const char* GetArmorSound();
    virtual const char* GetFallingSound();
    virtual char* GetMovingSound();
    virtual char* GetWalkingSound(SHORT terrain);
    // A footstep sound plays every this many walking steps.
    virtual DWORD GetWalkingSoundFreq();
    virtual int IsFalseColor();
    // TRUE: the damage effect does nothing to the creature.
    virtual int IsInvulnerable();
    // TRUE while the current direction is drawn from a mirrored cycle.
    virtual int IsMirroring();
    virtual int IsBeginningOfSequence();
    virtual int IsEndOfSequence();
    virtual int IsFrameInSequence();
    virtual void IncrementFrame();
    virtual void DecrementFrame();
    // Draws the creature through the viewport's FX operations: the viewport and the mode (neither
    // NULL), the destination surface, the FX rectangle, the position and frame centre, the render
    // flags and tint, the clipping rectangle of the wall polygons, the polygons' fill mode, whether
    // the FX unlock gets the rectangle and point, the height above ground and the translucency
    // (0 opaque). Nothing here.
    virtual void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency);
    // Colour effects and ranges (range byte: part in the high nibble, range 0-6 in the low).
    virtual void ClearColorEffects(BYTE range);
    virtual void ClearColorEffectsAll();
    virtual void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength);
    virtual void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength);
    virtual void SetColorRange(BYTE range, BYTE colour);
    virtual void SetColorRangeAll(BYTE colour);
    // Shows the sequence and returns the one actually shown (the argument here).
    virtual WORD SetSequence(WORD sequence);
    // (0, 0, 256, 256) and its centre (128, 128).
    virtual void GetNominalCenter(RECT& frameRect, POINT& center, LONG zOffset);
    // The selection ellipse from m_size: a right edge of 0 becomes m_size * 8 - 8; the others
    // follow from the right edge (left = -right, bottom = right * 3 / 4, top = -bottom).
    virtual void CalculateBoundingRect();
    // Stores the 16 values in m_directionTable in order.
    virtual void SetDirectionTable(SHORT d0, SHORT d1, SHORT d2, SHORT d3, SHORT d4, SHORT d5, SHORT d6,
        SHORT d7, SHORT d8, SHORT d9, SHORT d10, SHORT d11, SHORT d12, SHORT d13, SHORT d14, SHORT d15);
    // The palette index of pixel (column, row) of RNDBASE<image>: 0 for an image outside 1 to 5,
    // a row above 10 or a pixel the bitmap does not have; 15 for a column above 100.
    virtual BYTE GetRandomBaseValue(BYTE image, BYTE row, BYTE column);
    virtual int CanMove();
    // TRUE: the awake sequence is shown by stepping the lying cycle backwards.
    virtual SHORT GetAwakeInReverse();
    virtual void SetBrightest(BYTE bBrightest);
    virtual void SetRenderFlag2000(BYTE bFlag);
    // The height above the position at which missiles strike.
    virtual SHORT GetCreatureHeight();
    // How many AI passes before the end of a casting time the release sequence starts.
    virtual WORD GetCastReleaseTicks() { return 4; }
    // The offset from the position at which missiles start: (0, 0).
    virtual void GetLaunchOffset(POINT& out);
    // The BAM cycle and frame of the body cell: FALSE here (outputs untouched).
    virtual BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame);
    // The resrefs of the cells drawn now: FALSE here (outputs untouched).
    virtual BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4);

    // After the slots of every family: FALSE only while a hole-dwelling creature is withdrawn into
    // its hole; TRUE here.
    virtual BOOL IsEmerged();

    // ---- non-virtual operations ------------------------------------------------------------------

    // The factory: a new animation object of the family of the id (the caller owns it), with the
    // id stored and its sound table loaded. colorRangeValues (seven values) must not be NULL; the
    // facing is reduced modulo 16.
    static CAnimationBase* Create(WORD animationID, const BYTE* colorRangeValues, WORD facing);

    // Fills the 19 lists from the 2DA named m_resRef; without such a table they stay empty.
    void LoadSoundTable();
    // The filling step of LoadSoundTable on a table already loaded (rows 0 to 37; the lists are
    // appended to).
    void FillSoundLists(const C2DArray& table);
    // Picks the entry of list nList that plays next; nothing for a list outside 0 to 18.
    void PickSequenceSound(SHORT nList);
    // Plays the picked entry of the list of the creature's current sequence once the animation
    // reaches its frame; nothing for a sequence outside 0 to 18.
    void PlaySequenceSounds(CGameSprite* pSprite);

    // ---- cell helpers shared by the families (CAnimationBase_Cells.cpp) ----------------------------

    // Binds cell to the BAM name: nothing when the cell holds that name already. Else the old
    // request is given back, the new name bound and requested, and the cell's sequence and frame
    // kept. A name without a resource leaves the cell empty and is remembered by this animation:
    // binding it again (to any of its cells) leaves the cell empty without a second look-up. It is
    // reported when first found missing ("Could Not Find Resource") with bLog, silently without
    // (optional images). An empty name leaves the cell without a resource.
    void BindCell(CVidCell& cell, const CString& name, BOOL bLog = TRUE);
    // Gives back the cell's request (once; the name stays bound) so the BAM may leave memory.
    static void ReleaseCell(CVidCell& cell);
    // One log line naming this animation's id, what was refused and the value.
    void LogDataFault(const char* what, DWORD value) const;
    // Applies the seven colour values to a palette through the game's colour gradient image.
    static void ApplyColorRanges(CVidPalette& palette, const BYTE* colorRangeValues);
    // Sets one range of a palette from the game's colour gradient image (without a game object
    // only the range's colour value is stored).
    static void SetPaletteRange(CVidPalette& palette, INT range, BYTE colour);
    // Whether the cell's frame index resolves, by the cell's looping rule, to frame 0 of its
    // cycle. The index is brought back in range only when the cell is drawn, so the answer reads
    // it as a draw would: a creature that is not drawn still gets there.
    static BOOL IsCellAtFirstFrame(const CVidCell& cell);
    // Whether the cell has a resource and its current frame can be fetched (FALSE for an empty
    // cycle or a BAM that cannot be loaded). Leaves no demand behind.
    static BOOL IsCellDrawable(CVidCell& cell);
    // Draws the cell into the viewport's locked FX surface at the centre (COmnara::FXRender);
    // a NULL cell or one that is not drawable is skipped (FALSE).
    static BOOL DrawCell(COmnara* pViewport, CVidCell* pCell, const POINT& center, DWORD dwFlags, INT nTransparency);
    // The number of cycles of the cell's BAM, and the frames of one cycle: 0 without a resource
    // (no warning) or for a cycle the BAM does not have.
    static WORD CellCycleCount(CVidCell& cell);
    static INT CellCycleLength(CVidCell& cell, WORD cycle);
    // A random start frame of the cell's current cycle: (r * frames) >> 15, r the C-library
    // random number (one draw, also for an empty cycle).
    static SHORT RandomCellFrame(CVidCell& cell);
    // The RGB colour of column nColumn of row nRow of the game's colour gradient image; FALSE
    // (rgb untouched) without a game object or when the image has no such pixel.
    static BOOL GetGradientColor(INT nRow, INT nColumn, COLORREF& rgb);
    // A new 8-byte sound name (the caller deletes it with delete[]): the stem (up to 6 characters,
    // ended by a blank or the terminator) with the letter 'a' + k, k one of nVariants drawn with
    // (r * nVariants) >> 15; the last variant is the bare stem.
    static char* NewVariantSoundName(const char* szStem, INT nVariants);
    // A cell's tint darkened by the area's light: each channel c of rgbCell becomes
    // max(0, c - (255 - the channel of rgbLight)).
    static COLORREF DarkenedTint(COLORREF rgbCell, COLORREF rgbLight);

protected:
    // ---- frame helpers shared by the families (CAnimationBase_Frames.cpp) -------------------------

    // The render flag of a frame drawn from a mirrored column.
    static constexpr DWORD RENDER_MIRROR = 0x10;

    // A cell's own tint darkened by the light colour for one draw: each channel c becomes
    // max(0, c - (255 - the light's channel)).
    static COLORREF TintInLight(COLORREF cellTint, COLORREF light);
    // The cell's 16-bit frame index one step back, without a lower bound.
    static void StepFrameBack(CVidCell& cell);
    // The part cells of a figure drawn from several BAMs (nCells in a row) move together: one
    // frame on, one frame back (StepFrameBack), or onto one cycle.
    static void AdvancePartCells(CVidCell* aCells, INT nCells);
    static void StepPartCellsBack(CVidCell* aCells, INT nCells);
    static void SetPartCellsCycle(CVidCell* aCells, INT nCells, WORD nCycle);
    // The cycle and frame the body cell shows (TRUE: always known).
    static BYTE CellSequenceAndFrame(const CVidCell& body, SHORT& sequence, SHORT& frame);
    // The names of a figure with a body and no other parts: the body's BAM, the others empty (TRUE).
    static BYTE BodyOnlyResRefs(const CVidCell& body, CString& sBody, CString& sPart2, CString& sPart3,
        CString& sPart4);
    // A cell's colour effects gone: a white tint, no palette effect, no luminous ranges.
    static void ClearCellEffects(CVidCell& cell);
    // The part of a colour-effect range byte (its high nibble) when it names one of the parts
    // 0x00 to nLastPart; a higher part is logged as a data fault and FALSE.
    BOOL ColourEffectPart(BYTE range, BYTE& part, BYTE nLastPart = 0x30) const;
    // A part byte of a figure whose only part is its body: TRUE for the body (0x00), FALSE for the
    // parts 0x10 to 0x30 it lacks, FALSE and a data-fault line for any other byte.
    BOOL IsBodyPartByte(BYTE part) const;
    // The name of the BAM a cell holds, empty without a cell.
    static CString BoundCellName(const CVidCell* pCell);
    // The frame box of the body cell and the other cells drawn at one centre (NULL entries are
    // left out): the centre is the largest of their centres in each axis, the rectangle
    // (0, 0, right, bottom) reaches the far edge of every cell.
    static void CombinedFrame(
        CVidCell& body, CVidCell* const* apOthers, INT nOthers, RECT& frameRect, POINT& center);
    // The screen rectangle of a width x height frame whose centre is drawn at pos, zOffset lower;
    // a mirrored frame has its centre width - center.x from its left edge.
    static void FrameBoundsAt(RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width,
        LONG height, BOOL bMirrored);
    // Stamps the walls in front of the creature out of the locked FX surface: pos is the drawing
    // position (zOffset below the creature's), rClip the walls' clipping rectangle, raised by
    // zOffset with the picture.
    static void ClipFxToWalls(COmnara* pViewport, const POINT& pos, const POINT& center, const RECT& rClip,
        BYTE nFillMode, LONG zOffset, DWORD dwFlags);
    // Unlocks the FX surface (with the frame and the outline point at pos + center when
    // bUnlockWithRect) and copies the frame to the surface at pos.
    static void FinishFxDraw(COmnara* pViewport, INT nSurface, const RECT& rFrame, const POINT& pos,
        const POINT& center, BOOL bUnlockWithRect, DWORD dwFlags);
    // The FX flags of a one-sprite draw added to dwFlags: RENDER_MIRROR for a mirrored column; a
    // translucent shadow and a copy of the back surface, or with bMirrorSprite (drawn as a
    // mirrored sprite: no shadow) a cleared FX surface when opaque; translucency with bTranslucent.
    static DWORD SpriteFxFlags(DWORD dwFlags, BOOL bMirrored, BOOL bMirrorSprite, BOOL bTranslucent);
    // Clears the colour effects of the ranges an equipment change recolours (5, 4 and 0, in that
    // order) on the part of the part byte (high nibble; 0x00 the body).
    void ClearEquipRangeEffects(BYTE part);
    // The layers of a figure with held equipment, and the order they are drawn in for the drawn
    // column (the facing as drawn, 0 to 15): facing the viewer (0 to 2) the parts over the body;
    // from the side (3 to 7) the weapon behind the body unless held in front; facing away (8)
    // shield and weapon under the body; the unmirrored extend columns (9 to 15) the shield under
    // the body and the weapon in front of it unless held in front.
    enum { DOLL_BODY, DOLL_HELMET, DOLL_SHIELD, DOLL_WEAPON, DOLL_LAYERS };
    static void LayerDrawOrder(INT nColumn, BOOL bWeaponInFront, INT* aOrder);
    // Whether a value is one of the search map's 16 terrain codes.
    static BOOL IsTerrainCode(SHORT terrain);
    // The footstep stem of a terrain code: NULL for ground without footsteps (0, 8, 10 and 12 to
    // 14) and for a value that is no terrain code.
    static const char* TerrainFootstepStem(SHORT terrain);
    // A random number 0 to n - 1: (r * n) >> 15, r the C-library random number (one draw).
    static INT RandomPick(INT n);
    // Lends the colours of a palette image to the cell for one draw when the image has all 256 of
    // them (TRUE: the image stays demanded until ReturnPaletteImage). Otherwise FALSE: the cell
    // keeps its colours and the fault is logged once (bFaultLogged).
    BOOL LendPaletteImage(CVidCell& cell, CVidBitmap& image, BOOL& bFaultLogged) const;
    // After the draw, when the image was lent: the cell back on its false-colour palette (or, NULL,
    // its BAM's colours), so it never points at colours that may leave memory; the image released.
    static void ReturnPaletteImage(
        CVidCell& cell, CVidBitmap& image, BOOL bLent, const CVidPalette* pFalseColour);

public:
    // ---- members, in declaration order -----------------------------------------------------------
    WORD m_animationID;
    BYTE m_defaultPersonalSpace;
    BYTE m_personalSpace;
    RECT m_boundingRect;
    BYTE m_colorBlood;
    BYTE m_colorChunks;
    DWORD m_walkingSoundFreq;
    const char* m_fallingSound;
    SHORT m_directionTable[16];
    CVidBitmap m_rndBase[RNDBASE_COUNT];
    BYTE m_size;
    WORD m_castingOffset;
    BYTE m_bBrightest;
    BYTE m_bRenderFlag2000;
    BYTE m_bUntinted;
    CResRef m_resRef;
    CSequenceSoundList m_soundLists[SOUND_LIST_COUNT];
    // Names BindCell found missing (bound on the animation's update thread).
    std::vector<CResRef> m_missingCellNames;
};

// The factory's split tests (CAnimationBase_Create.cpp), for the family digits that hold several
// classes. They read single digits of the id and answer for any id.
// 0x1000: FALSE for second digits 0 and 1 (the four-part monsters), TRUE for every other.
BOOL IsMonsterAnimation1000BC(WORD animationID);
// 0x1000: TRUE exactly for second digit 3 (the split-file monsters); the others of
// IsMonsterAnimation1000BC are the nine-part monsters.
BOOL IsMonsterAnimation1000B(WORD animationID);
// 0x5000 and 0x6000: FALSE for class digit 4 with race digits 0 to 6 (the older layout), TRUE
// for every other id (the paper doll, whose own table may still refuse it).
BOOL IsNewCharacterAnimation(WORD animationID);
