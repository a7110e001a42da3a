// CMonsterAnimation7000A: the id table, construction, the simple slots, the footstep and moving
// sounds and the part names (see the header).
#include "CMonsterAnimation7000A.h"

#include <cstring>

#include "CGameOptions.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CVideo.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// The empty answer of the sound getters (never freed by the caller).
char g_szNoSound7000A[1] = { 0 };

// Row flags.
enum : DWORD {
    ROW_SEQUENCE_FILES = 0x1, // S: sequences bind their own group files
    ROW_TRANSLUCENT = 0x2, // T: always drawn translucent
    ROW_NO_INFRAVISION = 0x4, // I: not seen by infravision
    ROW_BRIGHTEST = 0x8, // B: drawn brightest
    ROW_UNTINTED = 0x10, // U: not tinted by the area light
    ROW_SECOND_LAYER = 0x20, // L: a second layer over the body
    ROW_SMALL_ELLIPSE = 0x40, // E: selection ellipse 12 x 9 whatever the size
    ROW_FALSE_COLOR = 0x80, // the body takes the creature's colour ranges
    ROW_MOVE_TYPE = 0x100, // move type 1
};

// Falling sounds of a row.
enum : BYTE { FALL_DEFAULT = 0, FALL_01B = 1, FALL_03B = 3, FALL_NONE = 0xFF };

// One row of the id table. walk 0 keeps the base's 0xFFFFFFFF (a step sound only on the first
// step); palette names the palette image, g1Palette / g2Palette the group palettes (NULL: none).
struct SRow {
    const char* szPrefix;
    BYTE nSpace;
    BYTE nSize;
    DWORD nWalk;
    BYTE nBlood;
    BYTE nChunks;
    BYTE nFall;
    DWORD dwFlags;
    const char* szPalette;
    const char* szG1Palette;
    const char* szG2Palette;
};

// The prefixes of the 0x7F00 block by low byte: body and second layer. Rows given without a name
// carry ours ("MX" / "MY" + the low byte in hexadecimal); real names replace them here.
struct SBlockPrefix {
    const char* szPrefix;
    const char* szSecond;
};
const SBlockPrefix BLOCK_PREFIXES[0x40] = {
    { "MTRO", "" }, // 0x00
    { "MX01", "" }, // 0x01
    { "MX02", "" }, // 0x02
    { "MX03", "" }, // 0x03
    { "MX04", "" }, // 0x04
    { "MX05", "" }, // 0x05
    { "MX06", "" }, // 0x06
    { "MX07", "" }, // 0x07
    { "MX08", "" }, // 0x08
    { "MX09", "" }, // 0x09
    { "MX0A", "" }, // 0x0A
    { "MX0B", "" }, // 0x0B
    { "MX0C", "" }, // 0x0C
    { "MX0D", "" }, // 0x0D
    { "MX0E", "" }, // 0x0E
    { "MTRS", "" }, // 0x0F
    { "MX10", "" }, // 0x10
    { "MX11", "" }, // 0x11
    { "MX12", "" }, // 0x12
    { "MX13", "" }, // 0x13
    { "MX14", "" }, // 0x14
    { "MX15", "" }, // 0x15
    { "MX16", "" }, // 0x16
    { "MX17", "" }, // 0x17
    { "MX18", "" }, // 0x18
    { "MX19", "" }, // 0x19
    { "", "" }, // 0x1A: no row
    { "", "" }, // 0x1B: no row
    { "", "" }, // 0x1C: no row
    { "", "" }, // 0x1D: no row
    { "", "" }, // 0x1E: no row
    { "", "" }, // 0x1F: no row
    { "MX20", "" }, // 0x20
    { "MX21", "" }, // 0x21
    { "MX22", "" }, // 0x22
    { "MX23", "" }, // 0x23
    { "MX24", "" }, // 0x24
    { "", "" }, // 0x25: no row
    { "", "" }, // 0x26: no row
    { "MX27", "" }, // 0x27
    { "MX28", "" }, // 0x28
    { "MX29", "" }, // 0x29
    { "MX2A", "" }, // 0x2A
    { "MX2B", "" }, // 0x2B
    { "MX2C", "" }, // 0x2C
    { "MX2D", "" }, // 0x2D
    { "MX2E", "" }, // 0x2E
    { "MX2F", "" }, // 0x2F
    { "MX30", "" }, // 0x30
    { "MX31", "" }, // 0x31
    { "MX32", "" }, // 0x32
    { "MX33", "" }, // 0x33
    { "MX34", "" }, // 0x34
    { "MX35", "" }, // 0x35
    { "MX36", "" }, // 0x36
    { "MX37", "" }, // 0x37
    { "MX38", "" }, // 0x38
    { "MX39", "" }, // 0x39
    { "MX3A", "" }, // 0x3A
    { "MX3B", "MY3B" }, // 0x3B
    { "MX3C", "MY3C" }, // 0x3C
    { "MX3D", "" }, // 0x3D
    { "MFIG", "" }, // 0x3E
    { "MFIG", "" }, // 0x3F
};

constexpr DWORD S = ROW_SEQUENCE_FILES;
constexpr DWORD T = ROW_TRANSLUCENT;
constexpr DWORD I = ROW_NO_INFRAVISION;
constexpr DWORD B = ROW_BRIGHTEST;
constexpr DWORD U = ROW_UNTINTED;
constexpr DWORD L = ROW_SECOND_LAYER;
constexpr DWORD E = ROW_SMALL_ELLIPSE;
constexpr DWORD M = ROW_MOVE_TYPE;

// The 0x7F00 block's values by low byte (prefixes in BLOCK_PREFIXES). bPresent FALSE: no row.
struct SBlockRow {
    BOOL bPresent;
    BYTE nSpace;
    BYTE nSize;
    DWORD nWalk;
    BYTE nBlood;
    BYTE nChunks;
    BYTE nFall;
    DWORD dwFlags;
    const char* szPalette;
};
const SBlockRow BLOCK_ROWS[0x40] = {
    { TRUE, 10, 3, 8, 50, 255, FALL_03B, S, NULL }, // 0x00
    { TRUE, 8, 3, 6, 61, 0, FALL_DEFAULT, S, NULL }, // 0x01
    { TRUE, 8, 5, 0, 61, 255, FALL_03B, S, NULL }, // 0x02
    { TRUE, 11, 3, 0, 61, 255, FALL_01B, S, NULL }, // 0x03
    { TRUE, 13, 7, 6, 26, 255, FALL_03B, S | I, NULL }, // 0x04
    { TRUE, 11, 3, 0, 47, 255, FALL_DEFAULT, S, NULL }, // 0x05
    { TRUE, 11, 3, 9, 47, 255, FALL_DEFAULT, S, NULL }, // 0x06
    { TRUE, 13, 3, 6, 93, 255, FALL_03B, S | I, NULL }, // 0x07
    { TRUE, 4, 7, 2, 47, 255, FALL_03B, S, NULL }, // 0x08
    { TRUE, 11, 3, 9, 47, 0, FALL_DEFAULT, S, NULL }, // 0x09
    { TRUE, 12, 3, 150, 47, 0, FALL_DEFAULT, S, NULL }, // 0x0A
    { TRUE, 12, 3, 150, 47, 0, FALL_DEFAULT, S, NULL }, // 0x0B
    { TRUE, 12, 3, 9, 47, 0, FALL_DEFAULT, S, NULL }, // 0x0C
    { TRUE, 2, 3, 9, 47, 0, FALL_DEFAULT, S | I, NULL }, // 0x0D
    { TRUE, 12, 3, 9, 47, 0, FALL_01B, S | I, NULL }, // 0x0E
    { TRUE, 10, 3, 8, 50, 255, FALL_DEFAULT, S, NULL }, // 0x0F
    { TRUE, 10, 3, 8, 47, 0, FALL_DEFAULT, S, NULL }, // 0x10
    { TRUE, 13, 3, 4, 47, 255, FALL_03B, S, NULL }, // 0x11
    { TRUE, 13, 3, 4, 47, 0, FALL_DEFAULT, S | I, NULL }, // 0x12
    { TRUE, 13, 3, 4, 47, 255, FALL_03B, S, NULL }, // 0x13
    { TRUE, 9, 3, 4, 47, 0, FALL_DEFAULT, S, NULL }, // 0x14
    { TRUE, 8, 3, 0, 61, 255, FALL_DEFAULT, S, NULL }, // 0x15
    { TRUE, 12, 5, 0, 47, 255, FALL_DEFAULT, S, NULL }, // 0x16
    { TRUE, 9, 3, 0, 47, 255, FALL_01B, S | E, NULL }, // 0x17
    { TRUE, 12, 3, 0, 47, 255, FALL_DEFAULT, S, NULL }, // 0x18
    { TRUE, 9, 3, 0, 47, 255, FALL_01B, S, NULL }, // 0x19
    { FALSE, 0, 0, 0, 0, 0, 0, 0, NULL }, // 0x1A
    { FALSE, 0, 0, 0, 0, 0, 0, 0, NULL }, // 0x1B
    { FALSE, 0, 0, 0, 0, 0, 0, 0, NULL }, // 0x1C
    { FALSE, 0, 0, 0, 0, 0, 0, 0, NULL }, // 0x1D
    { FALSE, 0, 0, 0, 0, 0, 0, 0, NULL }, // 0x1E
    { FALSE, 0, 0, 0, 0, 0, 0, 0, NULL }, // 0x1F
    { TRUE, 9, 3, 0, 47, 255, FALL_01B, S | E, NULL }, // 0x20
    { TRUE, 9, 3, 0, 47, 255, FALL_01B, S | E, NULL }, // 0x21
    { TRUE, 13, 3, 4, 47, 0, FALL_DEFAULT, S | I, NULL }, // 0x22
    { TRUE, 14, 3, 7, 47, 0, FALL_03B, S, NULL }, // 0x23
    { TRUE, 9, 3, 4, 47, 0, FALL_DEFAULT, S, NULL }, // 0x24
    { FALSE, 0, 0, 0, 0, 0, 0, 0, NULL }, // 0x25
    { FALSE, 0, 0, 0, 0, 0, 0, 0, NULL }, // 0x26
    { TRUE, 9, 3, 4, 47, 0, FALL_DEFAULT, S, NULL }, // 0x27
    { TRUE, 14, 3, 7, 47, 0, FALL_03B, S, NULL }, // 0x28
    { TRUE, 9, 3, 4, 47, 0, FALL_DEFAULT, S, NULL }, // 0x29
    { TRUE, 5, 3, 6, 47, 0, FALL_DEFAULT, S, NULL }, // 0x2A
    { TRUE, 12, 3, 6, 47, 0, FALL_DEFAULT, 0, NULL }, // 0x2B
    { TRUE, 9, 3, 6, 47, 0, FALL_DEFAULT, S, NULL }, // 0x2C
    { TRUE, 9, 3, 0, 47, 255, FALL_01B, S, NULL }, // 0x2D
    { TRUE, 9, 5, 0, 47, 255, FALL_03B, S, NULL }, // 0x2E
    { TRUE, 9, 3, 0, 47, 255, FALL_01B, S, NULL }, // 0x2F
    { TRUE, 9, 3, 0, 47, 0, FALL_DEFAULT, S | I, NULL }, // 0x30
    { TRUE, 7, 3, 0, 47, 0, FALL_DEFAULT, S, NULL }, // 0x31
    { TRUE, 9, 3, 0, 47, 0, FALL_DEFAULT, S, NULL }, // 0x32
    { TRUE, 12, 3, 6, 47, 0, FALL_DEFAULT, 0, NULL }, // 0x33
    { TRUE, 12, 3, 6, 47, 0, FALL_DEFAULT, 0, NULL }, // 0x34
    { TRUE, 9, 3, 6, 47, 0, FALL_DEFAULT, S | T, NULL }, // 0x35
    { TRUE, 12, 3, 6, 47, 0, FALL_DEFAULT, S, NULL }, // 0x36
    { TRUE, 9, 3, 6, 47, 0, FALL_DEFAULT, S, NULL }, // 0x37
    { TRUE, 12, 3, 0, 47, 255, FALL_01B, 0, NULL }, // 0x38
    { TRUE, 9, 3, 0, 47, 255, FALL_01B, B | I, NULL }, // 0x39
    { TRUE, 9, 3, 6, 47, 0, FALL_DEFAULT, S, NULL }, // 0x3A
    { TRUE, 9, 3, 6, 47, 0, FALL_DEFAULT, S | U | L, NULL }, // 0x3B
    { TRUE, 9, 3, 6, 47, 0, FALL_DEFAULT, S | U | L, NULL }, // 0x3C
    { TRUE, 9, 6, 6, 47, 0, FALL_DEFAULT, 0, NULL }, // 0x3D: no sequence files
    { TRUE, 9, 5, 6, 47, 0, FALL_DEFAULT, S, NULL }, // 0x3E
    { TRUE, 9, 5, 6, 47, 0, FALL_DEFAULT, S, "MFIGG1B" }, // 0x3F
};

// The elementals (second digit 3) by low byte: earth 0x00 to 0x02, fire 0x10 to 0x14, air 0x20
// and 0x21. All: chunks 255, blood 50, sequence files; fire untinted, air translucent.
struct SElementalRow {
    BYTE nLowByte;
    SRow row;
};
const SElementalRow ELEMENTAL_ROWS[] = {
    { 0x00, { "MEAE", 10, 5, 8, 50, 255, FALL_03B, S, NULL, NULL, NULL } },
    { 0x01, { "MEAS", 7, 3, 8, 50, 255, FALL_DEFAULT, S, NULL, NULL, NULL } },
    { 0x02, { "MEAE", 10, 5, 8, 50, 255, FALL_03B, S, "MEAE_SH", NULL, NULL } },
    { 0x10, { "MFIE", 10, 3, 8, 50, 255, FALL_03B, S | U, NULL, NULL, NULL } },
    { 0x11, { "MFIS", 7, 3, 8, 50, 255, FALL_DEFAULT, S | U, NULL, NULL, NULL } },
    { 0x12, { "MFIE", 10, 3, 8, 50, 255, FALL_03B, S | U, "MFIEG1B", "MFIEG1B", "MFIEG2B" } },
    { 0x13, { "MFIS", 7, 3, 8, 50, 255, FALL_DEFAULT, S | U, "MFIEG1B", "MFIEG1B", "MFIEG2B" } },
    { 0x14, { "MFIE", 10, 3, 8, 50, 255, FALL_03B, S | U, "MFIEG3B", "MFIEG31", "MFIEG3B" } },
    { 0x20, { "MAIR", 10, 5, 8, 50, 255, FALL_03B, S | T, NULL, NULL, NULL } },
    { 0x21, { "MAIS", 7, 3, 8, 50, 255, FALL_DEFAULT, S | T, NULL, NULL, NULL } },
};

// 0x7703 (low digit 3 of the second digit 7).
const SRow SHADOW_ROW = { "MSHD", 9, 3, 8, 66, 0, FALL_DEFAULT, S | T | I, NULL, NULL, NULL };

// The rows shared with the sibling family, by second digit, for the variant digits from
// nFirstVariant up: only their common part (no per-variant palette images or sound keys), move
// type 0 and no sequence files.
struct SSharedRow {
    INT nKind;
    INT nFirstVariant;
    SRow row;
};
constexpr DWORD FC = ROW_FALSE_COLOR;
const SSharedRow SHARED_ROWS[] = {
    { 0x1, 2, { "MBAS", 6, 5, 70, 47, 255, FALL_03B, 0, NULL, NULL, NULL } },
    { 0x2, 4, { "MBER", 4, 3, 60, 47, 255, FALL_03B, 0, NULL, NULL, NULL } },
    { 0x4, 3, { "MDOG", 6, 3, 150, 47, 255, FALL_01B, 0, NULL, NULL, NULL } },
    { 0x5, 2, { "MDOP", 6, 3, 5, 60, 0, FALL_DEFAULT, 0, NULL, NULL, NULL } },
    { 0x7, 4, { "", 0, 3, 0, 66, 0, FALL_DEFAULT, I, NULL, NULL, NULL } },
    { 0x9, 5, { "MSLI", 2, 5, 24, 47, 255, FALL_NONE, T | I, NULL, NULL, NULL } },
    { 0xA, 5, { "MSPI", 5, 3, 20, 51, 255, FALL_DEFAULT, 0, NULL, NULL, NULL } },
    { 0xB, 7, { "MWLF", 8, 3, 150, 47, 255, FALL_01B, 0, NULL, NULL, NULL } },
    { 0xC, 2, { "", 6, 3, 4, 47, 0, FALL_01B, FC, NULL, NULL, NULL } },
    { 0xE, 2, { "", 10, 3, 5, 47, 0, FALL_DEFAULT, 0, NULL, NULL, NULL } },
};

// The row of an id (a copy, with the block's prefixes filled in), FALSE when the table has none.
BOOL FindRow(WORD animationID, SRow& row, CString& sPrefix, CString& sSecond)
{
    if ((animationID & 0xF000) != 0x7000) {
        return FALSE;
    }
    const INT nKind = (animationID >> 8) & 0xF;
    const INT nVariant = animationID & 0xF;
    const BYTE nLowByte = static_cast<BYTE>(animationID & 0xFF);
    switch (nKind) {
    case 0x3:
        for (const SElementalRow& e : ELEMENTAL_ROWS) {
            if (e.nLowByte == nLowByte) {
                row = e.row;
                sPrefix = row.szPrefix;
                sSecond = "";
                // Every row of the family's own table is drawn from its own colours and moves
                // as move type 1.
                row.dwFlags |= M;
                return TRUE;
            }
        }
        return FALSE;
    case 0xF: {
        if (nLowByte >= 0x40 || !BLOCK_ROWS[nLowByte].bPresent) {
            return FALSE;
        }
        const SBlockRow& b = BLOCK_ROWS[nLowByte];
        row = SRow { "", b.nSpace, b.nSize, b.nWalk, b.nBlood, b.nChunks, b.nFall, b.dwFlags | M, b.szPalette,
            NULL, NULL };
        sPrefix = BLOCK_PREFIXES[nLowByte].szPrefix;
        sSecond = BLOCK_PREFIXES[nLowByte].szSecond;
        return TRUE;
    }
    case 0x7:
        if (nVariant == 3) {
            row = SHADOW_ROW;
            row.dwFlags |= M;
            sPrefix = row.szPrefix;
            sSecond = "";
            return TRUE;
        }
        break;
    default:
        break;
    }
    for (const SSharedRow& r : SHARED_ROWS) {
        if (r.nKind == nKind && nVariant >= r.nFirstVariant) {
            row = r.row;
            sPrefix = row.szPrefix;
            sSecond = "";
            return TRUE;
        }
    }
    return FALSE;
}

// A name of prefix + suffix (+ one digit when digit is not 0).
CString Name(const CString& sPrefix, const char* szSuffix, CHAR digit = 0)
{
    CString s(sPrefix);
    s += szSuffix;
    if (digit != 0) {
        s += digit;
    }
    return s;
}

} // namespace

BOOL CMonsterAnimation7000A::IsSupportedId(WORD animationID)
{
    if ((animationID & 0xF000) != 0x7000 || !IsMonsterAnimation7000A(animationID)) {
        return FALSE;
    }
    SRow row;
    CString sPrefix, sSecond;
    return FindRow(animationID, row, sPrefix, sSecond);
}

CString CMonsterAnimation7000A::BlockPrefix(BYTE lowByte)
{
    return lowByte < 0x40 ? CString(BLOCK_PREFIXES[lowByte].szPrefix) : CString("");
}

CString CMonsterAnimation7000A::BlockSecondPrefix(BYTE lowByte)
{
    return lowByte < 0x40 ? CString(BLOCK_PREFIXES[lowByte].szSecond) : CString("");
}

CMonsterAnimation7000A::CMonsterAnimation7000A(
    WORD animationID, const BYTE* colorRangeValues, SHORT direction)
    : m_currentVidCell(NULL)
    , m_currentVidCellBase(NULL)
    , m_palette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellWeapon(NULL)
    , m_currentVidCellWeaponBase(NULL)
    , m_weaponPalette(CVidPalette::TYPE_RANGE)
    , m_currentBamSequence(1)
    , m_currentDirection(0)
    , m_attackBamSequence(3)
    , m_falseColor(TRUE)
    , m_bTranslucent(FALSE)
    , m_bNewPalette(FALSE)
    , m_bGroupPalettes(FALSE)
    , m_bRenderWeapon(TRUE)
    , m_detectedByInfravision(1)
    , m_lastDrawnDirection(8)
    , m_bCanLieDown(1)
    , m_moveType(0)
    , m_bSequenceFiles(FALSE)
    , m_sequenceFileDigit(0)
    , m_attackFileDigit('3')
    , m_bSecondPrefix(FALSE)
    , m_currentVidCellSecond(NULL)
    , m_currentVidCellSecondBase(NULL)
    , m_bPaletteFaultLogged(FALSE)
{
    // 2. The id and the defaults; the direction table of the even directions from south.
    m_animationID = animationID;
    m_walkingSoundFreq = 0xFFFFFFFF;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);
    m_currentVidCellBase = &m_g1VidCell;
    m_currentVidCell = &m_g1VidCell;

    // 3. The row of the id.
    SRow row;
    CString sPrefix, sSecond;
    const BOOL bSupported = IsSupportedId(animationID) && FindRow(animationID, row, sPrefix, sSecond);
    if (!bSupported) {
        // Data names an id no row exists for: the creature keeps the defaults and binds nothing.
        LogDataFault("unsupported animation id", animationID);
        CalculateBoundingRect();
        m_currentDirection = static_cast<SHORT>(direction & 0xF);
        return;
    }
    m_animationPrefix = sPrefix;
    m_defaultPersonalSpace = row.nSpace;
    m_personalSpace = row.nSpace;
    m_size = row.nSize;
    if (row.nWalk != 0) {
        m_walkingSoundFreq = row.nWalk;
    }
    m_colorBlood = row.nBlood;
    m_colorChunks = row.nChunks;
    switch (row.nFall) {
    case FALL_01B:
        m_fallingSound = "FAL_01B";
        break;
    case FALL_03B:
        m_fallingSound = "FAL_03B";
        break;
    case FALL_NONE:
        m_fallingSound = "";
        break;
    default:
        break;
    }
    m_falseColor = (row.dwFlags & ROW_FALSE_COLOR) ? TRUE : FALSE;
    m_moveType = (row.dwFlags & ROW_MOVE_TYPE) ? 1 : 0;
    m_bSequenceFiles = (row.dwFlags & ROW_SEQUENCE_FILES) ? TRUE : FALSE;
    m_bTranslucent = (row.dwFlags & ROW_TRANSLUCENT) ? TRUE : FALSE;
    if (row.dwFlags & ROW_NO_INFRAVISION) {
        m_detectedByInfravision = 0;
    }
    if (row.dwFlags & ROW_BRIGHTEST) {
        m_bBrightest = 1;
    }
    if (row.dwFlags & ROW_UNTINTED) {
        m_bUntinted = 1;
    }
    if (row.dwFlags & ROW_SMALL_ELLIPSE) {
        m_boundingRect.right = 12;
    }
    if ((row.dwFlags & ROW_SECOND_LAYER) && !sSecond.IsEmpty()) {
        m_bSecondPrefix = TRUE;
        m_secondPrefix = sSecond;
    }
    if (row.szPalette != NULL) {
        m_bNewPalette = TRUE;
        m_newPalette.m_resBitmap.SetResRef(CResRef(row.szPalette), TRUE, FALSE);
    }
    if (row.szG1Palette != NULL && row.szG2Palette != NULL) {
        m_bGroupPalettes = TRUE;
        m_g1PaletteResRef = CResRef(row.szG1Palette);
        m_g2PaletteResRef = CResRef(row.szG2Palette);
    }

    // 4. The sound table takes the prefix's name.
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = CResRef(m_animationPrefix);
    }

    // 5. A second layer is blended over the body only where the display can show it: always on
    // the OpenGL path; on a 2D display only with overlay blending on and brightening allowed.
    // Otherwise the second prefix's images become the only body.
    if (m_bSecondPrefix && !Is3dDisplay()) {
        if (!OverlayBlendingOn() || g_bDisableBrighten) {
            m_bSecondPrefix = FALSE;
            m_animationPrefix = m_secondPrefix;
        }
    }

    // 6. The selection ellipse.
    CalculateBoundingRect();

    // 7 - 9. The group files (a missing one leaves its cell without a BAM, silently) and the
    // second layer's.
    BindCell(m_g1VidCell, Name(m_animationPrefix, "G1"), FALSE);
    BindCell(m_g2VidCell, Name(m_animationPrefix, "G2"), FALSE);
    m_currentVidCellBase = &m_g1VidCell;
    m_currentVidCell = &m_g1VidCell;
    if (m_bSecondPrefix) {
        BindCell(m_g1VidCellSecond, Name(m_secondPrefix, "G1"), FALSE);
        BindCell(m_g2VidCellSecond, Name(m_secondPrefix, "G2"), FALSE);
        m_currentVidCellSecondBase = &m_g1VidCellSecond;
        m_currentVidCellSecond = &m_g1VidCellSecond;
    }

    // 10. The creature's colours on the body's palette, shared by both groups; the weapon cells
    // share the weapon's palette.
    if (m_falseColor) {
        TESSEL_ASSERT(colorRangeValues != NULL);
        if (colorRangeValues != NULL) {
            ApplyColorRanges(m_palette, colorRangeValues);
        }
        m_g1VidCell.SetPalette(m_palette);
        m_g2VidCell.SetPalette(m_palette);
        m_g1VidCellWeapon.SetPalette(m_weaponPalette);
        m_g2VidCellWeapon.SetPalette(m_weaponPalette);
    }

    // 11. No weapon; block 1 in the direction asked for.
    m_currentVidCellWeapon = NULL;
    m_currentVidCellWeaponBase = NULL;
    m_currentBamSequence = 1;
    m_lastDrawnDirection = 8;
    ChangeDirection(static_cast<SHORT>(direction & 0xF));
}

CMonsterAnimation7000A::~CMonsterAnimation7000A() = default;

BOOL CMonsterAnimation7000A::Is3dDisplay()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

BOOL CMonsterAnimation7000A::OverlayBlendingOn()
{
    if (g_pTavrelTessel == NULL) {
        return FALSE;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    return pGame != NULL && pGame->m_cOptions.IsOverlayBlendingOn();
}

// ---- simple slots ----------------------------------------------------------------------------------

BYTE CMonsterAnimation7000A::CanLieDown()
{
    return m_bCanLieDown;
}

BYTE CMonsterAnimation7000A::DetectedByInfravision()
{
    return m_detectedByInfravision;
}

int CMonsterAnimation7000A::GetMoveType()
{
    return m_moveType;
}

int CMonsterAnimation7000A::IsFalseColor()
{
    return m_falseColor;
}

int CMonsterAnimation7000A::IsMirroring()
{
    return m_currentDirection > m_lastDrawnDirection;
}

void CMonsterAnimation7000A::GetNominalCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    frameRect.left = 0;
    frameRect.top = 0;
    frameRect.right = 512;
    frameRect.bottom = 512;
    center.x = 256;
    center.y = 256;
}

SHORT CMonsterAnimation7000A::GetAwakeInReverse()
{
    return m_animationID != ID_FINAL_FIGHT;
}

void CMonsterAnimation7000A::SetAttackBamSequence(SHORT block)
{
    m_attackBamSequence = block;
}

void CMonsterAnimation7000A::SetAttackFileDigit(CHAR digit)
{
    m_attackFileDigit = digit;
}

// ---- part names ------------------------------------------------------------------------------------

CString CMonsterAnimation7000A::GetPartResRef(BYTE part)
{
    if (part == PART_WEAPON || part == 0x20 || part == 0x30) {
        return CString("");
    }
    if (part != PART_BODY) {
        LogDataFault("part byte", part);
        return CString("");
    }
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const INT nKind = (m_animationID >> 8) & 0xF;
    const INT nThird = (m_animationID >> 4) & 0xF;
    const INT nVariant = m_animationID & 0xF;
    CString sName;
    if (nKind == 0x2 && (nVariant == 0 || nVariant == 1)) {
        sName = Name(m_animationPrefix, nVariant == 0 ? "0" : "1");
    } else if (nKind == 0x3 && nThird == 0 && nVariant == 2) {
        // The earth elemental with the palette image has no part name of its own.
        return CString("");
    } else if (nKind == 0x3 && nThird == 0) {
        sName = "MEAE";
    } else if (nKind == 0x3 && nThird == 1) {
        sName = "MFIE";
    } else if (nKind == 0x9 && nVariant == 2) {
        sName = Name(m_animationPrefix, "2");
    } else if (nKind == 0xA && nVariant == 3) {
        sName = Name(m_animationPrefix, "3");
    } else if (nKind == 0xB && nVariant == 0) {
        sName = Name(m_animationPrefix, "0");
    } else if (nKind == 0xE) {
        sName = "MGWE";
    } else if (m_animationID == 0x7F0F) {
        sName = "MTRO";
    }
    if (sName.IsEmpty()) {
        sName = m_animationPrefix;
    }
    return sName;
}

// ---- sounds ----------------------------------------------------------------------------------------

char* CMonsterAnimation7000A::GetWalkingSound(SHORT terrain)
{
    const INT nKind = (m_animationID >> 8) & 0xF;
    const INT nVariant = m_animationID & 0xF;
    const BYTE nLowByte = static_cast<BYTE>(m_animationID & 0xFF);
    const char* szStem = NULL;
    INT nVariants = 0;
    BOOL bByTerrain = FALSE;
    BOOL bSilent = FALSE;
    switch (nKind) {
    case 0x0:
        szStem = "WAL_30";
        nVariants = 4;
        break;
    case 0x1:
        szStem = "WAL_16";
        nVariants = 1;
        break;
    case 0x2:
        szStem = "WAL_12";
        nVariants = 1;
        break;
    case 0x3:
        // Earth, fire and air: the small variants step lighter.
        switch (nLowByte) {
        case 0x00:
        case 0x02:
        case 0x10:
        case 0x12:
        case 0x20:
            szStem = "WAL_30";
            nVariants = 4;
            break;
        case 0x01:
        case 0x11:
        case 0x13:
        case 0x14:
        case 0x21:
            szStem = "WAL_24";
            nVariants = 4;
            break;
        default:
            break;
        }
        break;
    case 0x4:
        szStem = "WAL_31";
        nVariants = 1;
        break;
    case 0x5:
        bByTerrain = TRUE;
        break;
    case 0x6:
        szStem = "WAL_24";
        nVariants = 4;
        break;
    case 0x7:
        if (nVariant <= 2) {
            szStem = "WAL_18";
            nVariants = 5;
        } else if (nVariant == 3) {
            szStem = "WAL_24";
            nVariants = 4;
        }
        break;
    case 0x8:
        szStem = "WAL_25";
        nVariants = 2;
        break;
    case 0x9:
        szStem = "WAL_15";
        nVariants = 5;
        break;
    case 0xA:
        szStem = "WAL_14";
        nVariants = 5;
        break;
    case 0xB:
        szStem = "WAL_31";
        nVariants = 1;
        break;
    case 0xC:
        szStem = "WAL_26";
        nVariants = 2;
        break;
    case 0xD:
        szStem = "WAL_10";
        nVariants = 4;
        break;
    case 0xE:
        szStem = "WAL_24";
        nVariants = 4;
        break;
    default: // 0xF: the block, by low byte
        switch (nLowByte) {
        case 0x00:
        case 0x08:
        case 0x0F:
            szStem = "WAL_30";
            nVariants = 4;
            break;
        case 0x03:
        case 0x2D:
            szStem = "WAL_PS";
            nVariants = 1;
            break;
        case 0x04:
        case 0x07:
            szStem = "WAL_MT";
            nVariants = 4;
            break;
        case 0x0A:
        case 0x0B:
            szStem = "WAL_31";
            nVariants = 1;
            break;
        case 0x09:
        case 0x0C:
        case 0x0D:
        case 0x11:
        case 0x14:
        case 0x23:
        case 0x28:
        case 0x2E:
        case 0x2F:
        case 0x32:
        case 0x35:
            szStem = "WAL_24";
            nVariants = 4;
            break;
        case 0x02:
        case 0x05:
        case 0x0E:
        case 0x13:
        case 0x15:
        case 0x16:
        case 0x17:
        case 0x18:
        case 0x19:
        case 0x20:
        case 0x21:
        case 0x38:
        case 0x39:
            bSilent = TRUE;
            break;
        case 0x01:
        case 0x06:
        case 0x10:
        case 0x12:
        case 0x22:
        case 0x24:
        case 0x27:
        case 0x29:
        case 0x2A:
        case 0x2B:
        case 0x2C:
        case 0x30:
        case 0x31:
        case 0x33:
        case 0x34:
        case 0x36:
        case 0x37:
        case 0x3A:
        case 0x3B:
        case 0x3C:
        case 0x3D:
        case 0x3E:
        case 0x3F:
            bByTerrain = TRUE;
            break;
        default:
            break;
        }
        break;
    }
    if (bSilent) {
        return g_szNoSound7000A;
    }
    if (bByTerrain) {
        // The ground under the step (the search map's terrain code).
        szStem = TerrainFootstepStem(terrain);
        if (szStem == NULL) {
            // Water, walls and the like make no footstep; a code outside the search map's 16 is
            // no footstep either.
            return NULL;
        }
        nVariants = 4;
    }
    if (szStem == NULL) {
        LogDataFault("no footstep row for the id", m_animationID);
        return g_szNoSound7000A;
    }
    return NewVariantSoundName(szStem, nVariants);
}

char* CMonsterAnimation7000A::GetMovingSound()
{
    if (m_animationID == 0x7F03 || m_animationID == 0x7F2D) {
        return NewVariantSoundName("WAL_PS", 1);
    }
    return g_szNoSound7000A;
}
