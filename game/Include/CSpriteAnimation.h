// CSpriteAnimation: the member through which a creature owns its animation object.
//
// m_animation points to the creature's CAnimationBase-derived family object (made by the
// factory) and is deleted with the holder or when another animation takes its place. Every
// forwarder asserts "m_animation != NULL" and calls the animation's operation of the same name.
//
// Threads: those of the creature that holds it.
#pragma once

#include "CAnimationBase.h"
#include "PlTypes.h"
#include "TsAssert.h"
#include "afx/CString.h"

// Gives a creature one fixed object to call while the animation family behind it can be swapped.
// SetAnimation puts an object in, the forwarders reach it through the private Animation(), and the
// destructor deletes whatever is held last. A holder starts empty, so SetAnimation has to supply
// an object before any forwarder is called. Arguments and results pass through unchanged: range
// checks, defaults and the meaning of each value belong to the family object. Frame, colour and
// equipment state lives there too, not in the holder.
class CSpriteAnimation {
public:
    // NULL is a valid state here: the destructor and SetAnimation can both run on it, because
    // deleting a null pointer does nothing. The forwarders cannot.
    CSpriteAnimation()
        : m_animation(NULL)
        , m_nValue(0)
    {
    }
    // The object is deleted through a base pointer, which relies on CAnimationBase's destructor
    // being virtual so that the family's own cells and palettes are destroyed as well.
    ~CSpriteAnimation() { delete m_animation; }
    // Copying is ruled out because two holders with the same pointer would each delete it.
    CSpriteAnimation(const CSpriteAnimation&) = delete;
    CSpriteAnimation& operator=(const CSpriteAnimation&) = delete;

    // Takes pAnimation (may be NULL) in place of the animation held, which is deleted.
    void SetAnimation(CAnimationBase* pAnimation)
    {
        // The test keeps a repeated call harmless: passing the object already held would otherwise
        // delete it and then store the dangling pointer. With A held, SetAnimation(A) does
        // nothing, SetAnimation(B) deletes A and stores B, and SetAnimation(NULL) deletes A and
        // leaves the holder empty.
        if (pAnimation != m_animation) {
            // Nothing is carried over from the old object, so sequence, direction, colours and
            // equipment must be applied again to the new one. m_nValue keeps its value across the
            // change.
            delete m_animation;
            m_animation = pAnimation;
        }
    }

    // ---- forwarders ------------------------------------------------------------------------------
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset)
    {
        Animation()->GetCurrentCenter(frameRect, center, zOffset);
    }
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
    {
        Animation()->CalculateBoundsRect(out, pos, center, zOffset, width, height);
    }
    // Whether the figure turns is up to the family: CSimpleCharacterAnimation, for one, keeps the
    // direction it was built with and ignores this.
    void ChangeDirection(SHORT direction) { Animation()->ChangeDirection(direction); }
    void EquipArmor(CHAR armorLevel, const BYTE* colorRangeValues)
    {
        Animation()->EquipArmor(armorLevel, colorRangeValues);
    }
    void EquipHelmet(const CString& resref, const BYTE* colorRangeValues)
    {
        Animation()->EquipHelmet(resref, colorRangeValues);
    }
    void EquipShield(const CString& resref, const BYTE* colorRangeValues)
    {
        Animation()->EquipShield(resref, colorRangeValues);
    }
    void EquipWeapon(
        const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags, const WORD* pAttackProb)
    {
        Animation()->EquipWeapon(resref, colorRangeValues, itemFlags, pAttackProb);
    }
    // The animation's own pointer is handed on without a copy, so do not keep it across
    // SetAnimation, which may delete the object behind it. The same goes for GetBoundingRect and
    // the sound-name getters.
    CVidPalette* GetPartPalette(BYTE part) { return Animation()->GetPartPalette(part); }
    CString GetPartResRef(BYTE part) { return Animation()->GetPartResRef(part); }
    BYTE CanLieDown() { return Animation()->CanLieDown(); }
    BYTE DetectedByInfravision() { return Animation()->DetectedByInfravision(); }
    WORD GetCastingOffset() { return Animation()->GetCastingOffset(); }
    BYTE GetColorBlood() { return Animation()->GetColorBlood(); }
    BYTE GetColorChunks() { return Animation()->GetColorChunks(); }
    BYTE GetListType() { return Animation()->GetListType(); }
    BYTE GetPersonalSpace() { return Animation()->GetPersonalSpace(); }
    void SetPersonalSpace(BYTE personalSpace) { Animation()->SetPersonalSpace(personalSpace); }
    void ResetPersonalSpace() { Animation()->ResetPersonalSpace(); }
    BYTE GetDefaultPersonalSpace() { return Animation()->GetDefaultPersonalSpace(); }
    void GetDirectionTableEntry(DWORD& out, SHORT direction)
    {
        Animation()->GetDirectionTableEntry(out, direction);
    }
    RECT* GetBoundingRect() { return Animation()->GetBoundingRect(); }
    int GetMoveType() { return Animation()->GetMoveType(); }
    BYTE GetSize() { return Animation()->GetSize(); }
    const char* GetArmorSound() { return Animation()->GetArmorSound(); }
    const char* GetFallingSound() { return Animation()->GetFallingSound(); }
    char* GetMovingSound() { return Animation()->GetMovingSound(); }
    char* GetWalkingSound(SHORT terrain) { return Animation()->GetWalkingSound(terrain); }
    DWORD GetWalkingSoundFreq() { return Animation()->GetWalkingSoundFreq(); }
    int IsFalseColor() { return Animation()->IsFalseColor(); }
    int IsInvulnerable() { return Animation()->IsInvulnerable(); }
    int IsMirroring() { return Animation()->IsMirroring(); }
    int IsBeginningOfSequence() { return Animation()->IsBeginningOfSequence(); }
    int IsEndOfSequence() { return Animation()->IsEndOfSequence(); }
    int IsFrameInSequence() { return Animation()->IsFrameInSequence(); }
    void IncrementFrame() { Animation()->IncrementFrame(); }
    void DecrementFrame() { Animation()->DecrementFrame(); }
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
    {
        // rFx is passed by non-const reference, so a change the animation makes to it reaches the
        // caller's rectangle.
        Animation()->Render(pViewport, pVidMode, nSurface, rFx, ptPos, ptCenter, dwRenderFlags, rgbTint,
            rClip, nFillMode, bUnlockWithRect, zOffset, nTransparency);
    }
    void ClearColorEffects(BYTE range) { Animation()->ClearColorEffects(range); }
    void ClearColorEffectsAll() { Animation()->ClearColorEffectsAll(); }
    // Nothing is returned, so the caller cannot see a refused range byte. In the single-body
    // families 0x07 (range 7) and 0x46 (part 0x40) are logged and change nothing, while 0x12 names
    // an equipment part and is ignored silently.
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
    {
        Animation()->SetColorEffect(effectType, range, tint, periodLength);
    }
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
    {
        Animation()->SetColorEffectAll(effectType, tint, periodLength);
    }
    void SetColorRange(BYTE range, BYTE colour) { Animation()->SetColorRange(range, colour); }
    void SetColorRangeAll(BYTE colour) { Animation()->SetColorRangeAll(colour); }
    WORD SetSequence(WORD sequence) { return Animation()->SetSequence(sequence); }
    void GetNominalCenter(RECT& frameRect, POINT& center, LONG zOffset)
    {
        Animation()->GetNominalCenter(frameRect, center, zOffset);
    }
    void CalculateBoundingRect() { Animation()->CalculateBoundingRect(); }
    BYTE GetRandomBaseValue(BYTE image, BYTE row, BYTE column)
    {
        return Animation()->GetRandomBaseValue(image, row, column);
    }
    int CanMove() { return Animation()->CanMove(); }
    SHORT GetAwakeInReverse() { return Animation()->GetAwakeInReverse(); }
    void SetBrightest(BYTE bBrightest) { Animation()->SetBrightest(bBrightest); }
    void SetRenderFlag2000(BYTE bFlag) { Animation()->SetRenderFlag2000(bFlag); }
    SHORT GetCreatureHeight() { return Animation()->GetCreatureHeight(); }
    void GetLaunchOffset(POINT& out) { Animation()->GetLaunchOffset(out); }
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
    {
        return Animation()->GetCurrentSequenceAndFrame(sequence, frame);
    }
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
    {
        return Animation()->GetCurrentResRefs(body, part2, part3, part4);
    }
    BOOL IsEmerged() { return Animation()->IsEmerged(); }
    void PickSequenceSound(SHORT nList) { Animation()->PickSequenceSound(nList); }
    void PlaySequenceSounds(CGameSprite* pSprite) { Animation()->PlaySequenceSounds(pSprite); }

    // Owned; NULL without an animation.
    CAnimationBase* m_animation;
    // A 16-bit value kept beside the animation (0).
    WORD m_nValue;

private:
    // Single access point of the forwarders, so the precondition is stated once. No forwarder has
    // a default answer for an empty holder; code that may meet one has to test m_animation first.
    CAnimationBase* Animation()
    {
        TESSEL_ASSERT(m_animation != NULL);
        return m_animation;
    }
};
