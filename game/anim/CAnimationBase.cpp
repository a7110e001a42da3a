// CAnimationBase: construction, the default slots, the selection ellipse and the random-lookup
// bitmaps (see the header).
#include "CAnimationBase.h"

namespace {

// What the sound-name getters answer when there is no sound (callers tell it apart from a new
// buffer by its address).
char g_szNoSound[1] = { 0 };

} // namespace

// The empty bounding rectangle is a signal as well as a default: CalculateBoundingRect takes a
// right edge of 0 as "not set" and derives one from m_size. The id stays 0 here, because Create
// stores the real one only after the whole object has been built.
CAnimationBase::CAnimationBase()
    : m_animationID(0)
    , m_defaultPersonalSpace(0)
    , m_personalSpace(0)
    , m_boundingRect { 0, 0, 0, 0 }
    , m_colorBlood(47)
    , m_colorChunks(0)
    , m_walkingSoundFreq(0xFFFFFFFF)
    , m_fallingSound("FAL_02B")
    , m_directionTable {}
    , m_size(3)
    , m_castingOffset(4)
    , m_bBrightest(0)
    , m_bRenderFlag2000(0)
    , m_bUntinted(0)
{
    // The random-lookup bitmaps load in the background; a name the resource manager does not
    // know leaves that bitmap empty.
    for (char c = '1'; c <= '5'; c++) {
        // The digit in the name and the slot differ by one: '3' gives RNDBASE3 in m_rndBase[2],
        // the slot GetRandomBaseValue reads for image 3.
        CString sName("RNDBASE");
        sName += c;
        m_rndBase[c - '1'].m_resBitmap.SetResRef(CResRef(sName), TRUE, FALSE);
    }
    m_resRef = "";
}

CAnimationBase::~CAnimationBase() = default;

// Leaves both outputs as the caller passed them, so a caller that reads them afterwards needs to
// have set them first.
void CAnimationBase::GetCurrentCenter(RECT& /*frameRect*/, POINT& /*center*/, LONG /*zOffset*/) { }

void CAnimationBase::CalculateBoundsRect(RECT& /*out*/, const POINT& /*pos*/, const POINT& /*center*/,
    LONG /*zOffset*/, LONG /*width*/, LONG /*height*/)
{
}

void CAnimationBase::ChangeDirection(SHORT /*direction*/) { }

void CAnimationBase::EquipArmor(CHAR /*armorLevel*/, const BYTE* /*colorRangeValues*/) { }

void CAnimationBase::EquipHelmet(const CString& /*resref*/, const BYTE* /*colorRangeValues*/) { }

void CAnimationBase::EquipShield(const CString& /*resref*/, const BYTE* /*colorRangeValues*/) { }

void CAnimationBase::EquipWeapon(const CString& /*resref*/, const BYTE* /*colorRangeValues*/,
    DWORD /*itemFlags*/, const WORD* /*pAttackProb*/)
{
}

CVidPalette* CAnimationBase::GetPartPalette(BYTE /*part*/)
{
    return NULL;
}

CString CAnimationBase::GetPartResRef(BYTE /*part*/)
{
    return CString("");
}

BYTE CAnimationBase::CanLieDown()
{
    return TRUE;
}

BYTE CAnimationBase::DetectedByInfravision()
{
    return TRUE;
}

WORD CAnimationBase::GetCastingOffset()
{
    return m_castingOffset;
}

BYTE CAnimationBase::GetColorBlood()
{
    return m_colorBlood;
}

BYTE CAnimationBase::GetColorChunks()
{
    return m_colorChunks;
}

BYTE CAnimationBase::GetListType()
{
    return LIST_FRONT;
}

BYTE CAnimationBase::GetPersonalSpace()
{
    return m_personalSpace;
}

// Changes only the current value. The default is left alone so that ResetPersonalSpace can bring
// it back.
void CAnimationBase::SetPersonalSpace(BYTE personalSpace)
{
    m_personalSpace = personalSpace;
}

void CAnimationBase::ResetPersonalSpace()
{
    m_personalSpace = m_defaultPersonalSpace;
}

BYTE CAnimationBase::GetDefaultPersonalSpace()
{
    return m_defaultPersonalSpace;
}

// Answers a pair of table values in one DWORD, the even entry in the low word and the odd one in
// the high word. Neighbouring directions share a pair: 4 and 5 both read entries 4 and 5. A
// direction outside 0 to 15 gives 0.
void CAnimationBase::GetDirectionTableEntry(DWORD& out, SHORT direction)
{
    if (direction < 0 || direction > 15) {
        out = 0;
        return;
    }
    const INT nIndex = (direction / 2) * 2;
    // The cast through WORD stops sign extension: without it a low value of -1 would fill the high
    // word with ones and spoil the second value.
    out = static_cast<DWORD>(static_cast<WORD>(m_directionTable[nIndex]))
        | (static_cast<DWORD>(static_cast<WORD>(m_directionTable[nIndex + 1])) << 16);
}

// Hands out the member itself, so a write through the pointer changes this animation, and the
// pointer is good only while the object lives.
RECT* CAnimationBase::GetBoundingRect()
{
    return &m_boundingRect;
}

int CAnimationBase::GetMoveType()
{
    return 0;
}

BYTE CAnimationBase::GetSize()
{
    return m_size;
}

const char* CAnimationBase::GetArmorSound()
{
    return "";
}

const char* CAnimationBase::GetFallingSound()
{
    return m_fallingSound;
}

// The answer is a shared static buffer and must not be deleted, unlike the new[] buffer that
// NewVariantSoundName makes.
char* CAnimationBase::GetMovingSound()
{
    return g_szNoSound;
}

char* CAnimationBase::GetWalkingSound(SHORT /*terrain*/)
{
    return g_szNoSound;
}

DWORD CAnimationBase::GetWalkingSoundFreq()
{
    return m_walkingSoundFreq;
}

int CAnimationBase::IsFalseColor()
{
    return TRUE;
}

int CAnimationBase::IsInvulnerable()
{
    return FALSE;
}

int CAnimationBase::IsMirroring()
{
    return FALSE;
}

int CAnimationBase::IsBeginningOfSequence()
{
    return TRUE;
}

// With no frames to play, a sequence counts as being at its beginning and its end at once, so code
// waiting for the end does not wait forever.
int CAnimationBase::IsEndOfSequence()
{
    return TRUE;
}

int CAnimationBase::IsFrameInSequence()
{
    return TRUE;
}

void CAnimationBase::IncrementFrame() { }

void CAnimationBase::DecrementFrame() { }

void CAnimationBase::Render(COmnara* /*pViewport*/, CVidMode* /*pVidMode*/, INT /*nSurface*/, RECT& /*rFx*/,
    const POINT& /*ptPos*/, const POINT& /*ptCenter*/, DWORD /*dwRenderFlags*/, COLORREF /*rgbTint*/,
    const RECT& /*rClip*/, BYTE /*nFillMode*/, BOOL /*bUnlockWithRect*/, LONG /*zOffset*/,
    BYTE /*nTransparency*/)
{
}

void CAnimationBase::ClearColorEffects(BYTE /*range*/) { }

void CAnimationBase::ClearColorEffectsAll() { }

void CAnimationBase::SetColorEffect(
    BYTE /*effectType*/, BYTE /*range*/, COLORREF /*tint*/, BYTE /*periodLength*/)
{
}

void CAnimationBase::SetColorEffectAll(BYTE /*effectType*/, COLORREF /*tint*/, BYTE /*periodLength*/) { }

void CAnimationBase::SetColorRange(BYTE /*range*/, BYTE /*colour*/) { }

void CAnimationBase::SetColorRangeAll(BYTE /*colour*/) { }

// Echoes the request without storing it.
WORD CAnimationBase::SetSequence(WORD sequence)
{
    return sequence;
}

void CAnimationBase::GetNominalCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    frameRect = { 0, 0, 256, 256 };
    center = { 128, 128 };
}

// Builds a box centred on the origin from its right edge alone. With m_size 3 the right edge is 3
// * 8 - 8 = 16, so the box runs from -16 to 16 across and from -12 to 12 down.
void CAnimationBase::CalculateBoundingRect()
{
    // A right edge that is already set wins over the size. It also means that a later change of
    // m_size has no effect on the box until right is put back to 0.
    if (m_boundingRect.right == 0) {
        m_boundingRect.right = static_cast<LONG>(m_size) * 8 - 8;
    }
    m_boundingRect.left = -m_boundingRect.right;
    m_boundingRect.bottom = m_boundingRect.right * 3 / 4;
    m_boundingRect.top = -m_boundingRect.bottom;
}

// The sixteen values are eight pairs in order, d0 with d1 up to d14 with d15, as
// GetDirectionTableEntry reads them.
void CAnimationBase::SetDirectionTable(SHORT d0, SHORT d1, SHORT d2, SHORT d3, SHORT d4, SHORT d5, SHORT d6,
    SHORT d7, SHORT d8, SHORT d9, SHORT d10, SHORT d11, SHORT d12, SHORT d13, SHORT d14, SHORT d15)
{
    const SHORT aValues[16] = { d0, d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15 };
    for (INT i = 0; i < 16; i++) {
        m_directionTable[i] = aValues[i];
    }
}

// Looks up one pixel, with column as x and row as y. Images count from 1 and rows run from 0 to
// 10; anything else gives 0.
BYTE CAnimationBase::GetRandomBaseValue(BYTE image, BYTE row, BYTE column)
{
    if (image < 1 || image > RNDBASE_COUNT || row > 10) {
        return 0;
    }
    // Tested before the bitmap is touched, so a column above 100 gives 15 even when the image is
    // absent. Column 100 itself is still read from the picture.
    if (column > 100) {
        return 15;
    }
    CVidBitmap& bitmap = m_rndBase[image - 1];
    if (bitmap.m_resBitmap.GetRes() == NULL) {
        return 0;
    }
    // A pixel the bitmap does not have reads as 0.
    return bitmap.GetPixelValue(static_cast<int>(column), static_cast<int>(row), FALSE);
}

int CAnimationBase::CanMove()
{
    return TRUE;
}

SHORT CAnimationBase::GetAwakeInReverse()
{
    return TRUE;
}

void CAnimationBase::SetBrightest(BYTE bBrightest)
{
    m_bBrightest = bBrightest;
}

void CAnimationBase::SetRenderFlag2000(BYTE bFlag)
{
    m_bRenderFlag2000 = bFlag;
}

SHORT CAnimationBase::GetCreatureHeight()
{
    return 35;
}

void CAnimationBase::GetLaunchOffset(POINT& out)
{
    out = { 0, 0 };
}

// FALSE tells the caller that sequence and frame were not filled in.
BYTE CAnimationBase::GetCurrentSequenceAndFrame(SHORT& /*sequence*/, SHORT& /*frame*/)
{
    return FALSE;
}

BYTE CAnimationBase::GetCurrentResRefs(
    CString& /*body*/, CString& /*part2*/, CString& /*part3*/, CString& /*part4*/)
{
    return FALSE;
}

BOOL CAnimationBase::IsEmerged()
{
    return TRUE;
}
