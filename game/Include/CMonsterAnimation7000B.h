// CMonsterAnimation7000B: the monsters of the 0x7000 ids drawn from one body in two groups with
// rows of eight cycles, the second layout of the family digit 7 (the ids IsMonsterAnimation7000A
// refuses; the others are CMonsterAnimation7000A's).
//
// Group 1 ("G1": walking, standing, idling, damage, dying, twitching, lying) and group 2 ("G2":
// the attacks and shooting) each lie in a base BAM, holding the directions 0 (south) to 9
// (north-north-east), and an extension BAM ("G1E", "G2E"), holding the eastern directions 10 to
// 15. Inside a group the BAM cycles form rows of eight, one cycle per pair of directions: the
// cycle shown is row * 8 + direction / 2. With "Sprite Mirror" on (settled at start-up) the
// extension BAMs are never loaded: the eastern directions are drawn from the base BAM's mirrored
// columns ((17 - direction) mod 16) / 2, and the body has no shadow.
//
// Some kinds are coloured from the creature's seven colour ranges (false colour); others take the
// colours of a palette image named per variant, laid over the body while it is drawn; the slimes
// are always translucent; the zombies read their first two random-lookup images from "RBZOMB1"
// and "RBZOMB2". The id reads as k = (id >> 8) & 0xF (kind) and v = id & 0xF (variant); bits 4 to
// 7 are not looked at. Every (k, v) that reaches this family has a row.
//
// Other names of the members and slots: m_resRef (the BAM prefix) hides the base's m_resRef, the
// sound-table name (m_resRefSounds); ClearColorEffects(All) is ResetColorEffect(All);
// DetectedByInfravision is IsDetectedByInfravision; GetCurrentResRefs is GetCurrentResRef;
// GetAwakeInReverse is IsAwakeReversed; GetCastingOffset is GetCastFrames; SetDirectionTable is
// SetDirectionOffsets; m_walkingSoundFreq is m_walkingSoundFrequency; m_fallingSound is
// m_pFallingSound; m_rndBase is m_rndBaseImages.
//
// Values from data never stop the game: a sequence outside 1 to 16 acts as 7, a range byte with a
// part above 0x30, a range above 6 or an effect kind the cells lack changes nothing, and
// GetPartPalette / GetPartResRef answer NULL / "" for another part byte; each is logged
// (LogDataFault). A palette image that is missing or has not 256 colours is not applied (logged
// once).
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it.
#pragma once

#include "CAnimationBase.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CString.h"

// The factory's split of the 0x7000 ids: TRUE for CMonsterAnimation7000A, FALSE for
// CMonsterAnimation7000B. Reads the kind digit (id >> 8) & 0xF and the variant digit id & 0xF.
BOOL IsMonsterAnimation7000A(WORD animationID);

class CMonsterAnimation7000B : public CAnimationBase {
public:
    // Abstract sequences (SetSequence).
    static constexpr WORD SEQ_ATTACK = 0;
    static constexpr WORD SEQ_AWAKE = 1;
    static constexpr WORD SEQ_CAST = 2;
    static constexpr WORD SEQ_CONJURE = 3;
    static constexpr WORD SEQ_DAMAGE = 4;
    static constexpr WORD SEQ_DIE = 5;
    static constexpr WORD SEQ_PAUSE = 6;
    static constexpr WORD SEQ_READY = 7;
    static constexpr WORD SEQ_SHOOT = 8;
    static constexpr WORD SEQ_TWITCH = 9;
    static constexpr WORD SEQ_WALK = 10;
    static constexpr WORD SEQ_SLASH = 11;
    static constexpr WORD SEQ_BACKSLASH = 12;
    static constexpr WORD SEQ_JAB = 13;
    static constexpr WORD SEQ_EMERGE = 14;
    static constexpr WORD SEQ_HIDE = 15;
    static constexpr WORD SEQ_SLEEP = 16;

    // Cycles per row (one per pair of directions).
    static constexpr SHORT ROW_CYCLES = 8;

    // Render flags this family adds (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;

    // TRUE for the 0x7000 ids of this family (IsMonsterAnimation7000A FALSE).
    static BOOL IsSupportedId(WORD animationID);

    // Builds the creature of the id with its seven colour values (read only with false colour)
    // and the facing (0 to 15).
    CMonsterAnimation7000B(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimation7000B() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    CVidPalette* GetPartPalette(BYTE part) override;
    CString GetPartResRef(BYTE part) override;
    BYTE DetectedByInfravision() override;
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    int IsMirroring() override;
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    void IncrementFrame() override;
    void DecrementFrame() override;
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    void ClearColorEffects(BYTE range) override;
    void ClearColorEffectsAll() override;
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override;
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength) override;
    void SetColorRange(BYTE range, BYTE colour) override;
    void SetColorRangeAll(BYTE colour) override;
    WORD SetSequence(WORD sequence) override;
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // ---- helpers ---------------------------------------------------------------------------------

    // "Sprite Mirror" is on (the global option settled at start-up).
    static BOOL SpriteMirror();
    // The column of a direction in a row: direction / 2, or with "Sprite Mirror" on and a
    // direction above m_extendDirectionTest the mirrored column ((17 - d) mod 16) / 2.
    SHORT ColumnFor(SHORT direction) const;
    // The translucency handed to the FX drawing for the translucency byte t: with m_bTranslucent
    // 128 + t * 128 / 255 (128 for 0; 256 at 255), else t.
    INT TranslucencyValue(BYTE t) const;

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // four-letter BAM prefix ("MOGH" ...); hides the base's sound-table name
    CVidCell* m_currentVidCell; // the cell drawn now: the base or the extension cell of the group
    CVidCell* m_currentVidCellBase; // base cell of the current group
    CVidCell* m_currentVidCellExtend; // extension cell of the current group
    CVidCell m_g1VidCellBase;
    CVidCell m_g1VidCellExtend; // not loaded with "Sprite Mirror" on
    CVidCell m_g2VidCellBase;
    CVidCell m_g2VidCellExtend; // not loaded with "Sprite Mirror" on
    CVidPalette m_charPalette; // the body's ranges (false colour)
    SHORT m_currentBamSequence; // row of eight cycles, 0 to 5
    SHORT m_currentBamDirection; // facing 0 to 15
    BOOL m_falseColor;
    BOOL m_bTranslucent; // always drawn translucent
    BOOL m_bNewPalette; // m_newPalette's colours replace the cell's while drawing
    CVidBitmap m_newPalette; // the variant's palette image
    BYTE m_detectedByInfravision;
    BYTE m_extendDirectionTest; // 9: the highest direction drawn from the base cells
    BOOL m_bSpriteMirror; // "Sprite Mirror" as it was at construction (the layout built)
    BOOL m_bPaletteFaultLogged; // the palette image's fault was logged once
};
