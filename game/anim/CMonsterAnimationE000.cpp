// CMonsterAnimationE000: the id table, construction and the cells by suffix (see the header).
#include "CMonsterAnimationE000.h"

#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// One row of the id table. A kind's rows are read by the variant digit; the kind 0x0 variant 0xF
// also by the low digit; the kind 0xF has one row for every variant. Zero or NULL keeps the
// base's default (size 3, falling sound "FAL_02B"); -1 keeps blood 47 and chunks 0.
struct SE000Row {
    // Bits 8 to 11 of the animation id. A row matches only when this and the variant digit both
    // agree.
    BYTE nKind;
    BYTE nVariant;
    // A signed SHORT so that -1 can mean a wildcard beside the real digits 0 to 15.
    SHORT nLow; // -1: not read
    const char* szResRef;
    // Has no "keep the default" value: the constructor copies it as it stands, so each row must
    // give a real number.
    BYTE nPersonalSpace;
    BYTE nSize;
    const char* szFallingSound;
    // Wider than the BYTE it ends up in, so that -1 stays distinct from the index 255, which the
    // 0x2 rows use for chunks.
    SHORT nBlood;
    SHORT nChunks;
    // Copied without a test, so 0 is a real answer here and not "keep the default".
    BYTE nInfravision;
    // A short or empty initialiser leaves the remaining slots NULL, so a row lists only the images
    // it replaces, counted from slot 0.
    const char* aRndBase[CAnimationBase::RNDBASE_COUNT]; // NULL: the base's image stays
};

// Searched from the top, first match wins, so a row with nLow -1 would hide a later one of the
// same kind and variant. The gaps are meaningful: kind 0x1 and variant 0x3 of kind 0x0 have no
// row, and such ids count as unsupported.
const SE000Row E000_ROWS[] = {
    { 0x0, 0x0, -1, "MCyc", 4, 7, "FAL_03B", -1, -1, 1, {} },
    { 0x0, 0x1, -1, "MEtn", 4, 7, "FAL_03B", -1, -1, 1, {} },
    { 0x0, 0x2, -1, "MTan", 4, 7, "FAL_03B", -1, -1, 1, {} },
    { 0x0, 0x4, -1, "MHis", 4, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0x5, -1, "MLer", 4, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0x6, -1, "MLic", 4, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0x7, -1, "MMin", 4, 3, "FAL_03B", -1, -1, 1, {} },
    { 0x0, 0x8, -1, "MMum", 4, 0, NULL, 37, -1, 0, {} },
    { 0x0, 0x9, -1, "MTan", 4, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0xA, -1, "MTic", 4, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0xB, -1, "MTro", 4, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0xC, -1, "MTsn", 4, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0xD, -1, "MUmb", 4, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0xE, -1, "MCor", 9, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0xF, 0, "MGIC", 9, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0xF, 1, "MGLA", 9, 3, NULL, -1, -1, 1, {} },
    { 0x0, 0xF, 2, "MWAV", 9, 3, NULL, -1, -1, 1, {} },
    { 0x2, 0x0, -1, "MBet", 6, 0, "FAL_01B", -1, 255, 1, {} },
    { 0x2, 0x1, -1, "MBfi", 6, 0, "FAL_01B", -1, 255, 1, {} },
    { 0x2, 0x2, -1, "MBbm", 6, 0, "FAL_01B", -1, 255, 1, {} },
    { 0x2, 0x3, -1, "MBrh", 10, 7, "FAL_01B", -1, 255, 1, {} },
    { 0x3, 0x0, -1, "MGho", 6, 0, NULL, 66, -1, 0, {} },
    { 0x3, 0x1, -1, "MGh2", 6, 0, NULL, 66, -1, 0, {} },
    { 0x3, 0x2, -1, "MGh3", 6, 0, NULL, 66, -1, 0, {} },
    { 0x4, 0x0, -1, "MGo1", 6, 0, "FAL_01B", -1, -1, 1, {} },
    { 0x4, 0x1, -1, "MGo2", 6, 0, "FAL_01B", -1, -1, 1,
        { "rbF18_1", "rbF18_2", "rbF18_3", "rbF18_4", "rbF18_5" } },
    { 0x4, 0x2, -1, "MGo3", 6, 0, "FAL_01B", -1, -1, 1, {} },
    { 0x4, 0x3, -1, "MGo4", 6, 0, "FAL_01B", -1, -1, 1,
        { "rbFr13_1", "rbFr13_2", "rbFr13_3", "rbFr13_4", "rbFr13_5" } },
    { 0x5, 0x0, -1, "MLiz", 4, 0, NULL, -1, -1, 1, {} },
    { 0x5, 0x1, -1, "MLi2", 4, 0, NULL, -1, -1, 1, {} },
    { 0x5, 0x2, -1, "MLi3", 4, 0, NULL, -1, -1, 1, {} },
    { 0x6, 0x0, -1, "MMyc", 6, 0, NULL, -1, -1, 1, {} },
    { 0x6, 0x1, -1, "MMy2", 6, 0, NULL, -1, -1, 1, {} },
    { 0x7, 0x0, -1, "MNo1", 6, 0, NULL, -1, -1, 1, {} },
    { 0x7, 0x1, -1, "MNo2", 6, 0, NULL, -1, -1, 1, {} },
    { 0x7, 0x2, -1, "MNo3", 6, 0, NULL, -1, -1, 1, {} },
    { 0x8, 0x0, -1, "MOr1", 6, 0, NULL, -1, -1, 1, {} },
    { 0x8, 0x1, -1, "MOr2", 6, 0, NULL, -1, -1, 1, { "rbF22_1", "rbF22_2" } },
    { 0x8, 0x2, -1, "MOr3", 6, 0, NULL, -1, -1, 1, {} },
    { 0x8, 0x3, -1, "MOr4", 6, 0, NULL, -1, -1, 1, { "rbF22_1", "rbF22_2" } },
    { 0x8, 0x4, -1, "MOr5", 6, 0, NULL, -1, -1, 1, {} },
    { 0x9, 0x0, -1, "MSal", 6, 0, NULL, -1, -1, 1, {} },
    { 0x9, 0x1, -1, "MSa2", 6, 0, NULL, -1, -1, 1, {} },
    { 0xA, 0x0, -1, "MShr", 6, 0, NULL, -1, -1, 1, {} },
    { 0xA, 0x1, -1, "MSh1", 6, 0, NULL, -1, -1, 1, {} },
    { 0xA, 0x2, -1, "MSh2", 6, 0, NULL, -1, -1, 1, {} },
    { 0xB, 0x0, -1, "MSkt", 6, 0, NULL, -1, -1, 1, {} },
    { 0xB, 0x1, -1, "MSka", 6, 0, NULL, -1, -1, 1, {} },
    { 0xB, 0x2, -1, "MSkb", 6, 0, NULL, -1, -1, 1, {} },
    { 0xC, 0x0, -1, "MWig", 6, 0, NULL, -1, -1, 1, {} },
    { 0xC, 0x1, -1, "MWi2", 6, 0, NULL, -1, -1, 1, {} },
    { 0xC, 0x2, -1, "MWi3", 6, 0, NULL, -1, -1, 1, {} },
    { 0xD, 0x0, -1, "MYu1", 6, 0, NULL, -1, -1, 1, {} },
    { 0xD, 0x1, -1, "MYu2", 6, 0, NULL, -1, -1, 1, {} },
    { 0xD, 0x2, -1, "MYu3", 6, 0, NULL, -1, -1, 1, {} },
    { 0xE, 0x0, -1, "MZo2", 6, 0, NULL, -1, -1, 1, {} },
    { 0xE, 0x1, -1, "MZo3", 6, 0, NULL, -1, -1, 1, {} },
};

// The kind 0xF: one row for every variant and low digit.
const SE000Row E000_KIND_F = { 0xF, 0x0, -1, "MWWe", 6, 0, NULL, 56, -1, 1, {} };

// The row of an id of the family, or NULL.
const SE000Row* E000FindRow(WORD animationID)
{
    if ((animationID & 0xF000) != 0xE000) {
        return NULL;
    }
    // The id splits into hex digits: 0xE431 gives kind 4, variant 3 and low 1, which finds "MGo4"
    // because that row ignores the low digit. 0xE0F1 finds "MGLA", while 0xE0F3 finds nothing.
    const BYTE nKind = static_cast<BYTE>((animationID >> 8) & 0xF);
    const BYTE nVariant = static_cast<BYTE>((animationID >> 4) & 0xF);
    const BYTE nLow = static_cast<BYTE>(animationID & 0xF);
    // Answered before the search because the table holds no 0xF row; every id from 0xEF00 to
    // 0xEFFF ends here.
    if (nKind == 0xF) {
        return &E000_KIND_F;
    }
    for (const SE000Row& row : E000_ROWS) {
        if (row.nKind == nKind && row.nVariant == nVariant && (row.nLow < 0 || row.nLow == nLow)) {
            return &row;
        }
    }
    return NULL;
}

// The cells of each suffix, in the order of the suffixes; the weapon cells NULL for "De", "Tw".
struct SE000Cells {
    const char* szSuffix;
    BOOL bOptional;
    // Pointers to members rather than addresses, so one constant table serves every object; the
    // accessors below apply them to their own object.
    CVidCell CMonsterAnimationE000::*pBase;
    CVidCell CMonsterAnimationE000::*pExtend;
    CVidCell CMonsterAnimationE000::*pWeaponBase;
    CVidCell CMonsterAnimationE000::*pWeaponExtend;
};

using E000 = CMonsterAnimationE000;

// The position in this table is the suffix number that every accessor takes, so reordering rows
// renumbers the suffixes. Each row needs both body cells, which are used without a NULL test, and
// either both weapon cells or neither.
const SE000Cells E000_CELLS[E000::SUFFIX_COUNT] = {
    { "A1", FALSE, &E000::m_a1VidCellBase, &E000::m_a1VidCellExtend, &E000::m_a1VidCellWeaponBase,
        &E000::m_a1VidCellWeaponExtend },
    { "A2", TRUE, &E000::m_a2VidCellBase, &E000::m_a2VidCellExtend, &E000::m_a2VidCellWeaponBase,
        &E000::m_a2VidCellWeaponExtend },
    { "A3", TRUE, &E000::m_a3VidCellBase, &E000::m_a3VidCellExtend, &E000::m_a3VidCellWeaponBase,
        &E000::m_a3VidCellWeaponExtend },
    { "A4", TRUE, &E000::m_a4VidCellBase, &E000::m_a4VidCellExtend, &E000::m_a4VidCellWeaponBase,
        &E000::m_a4VidCellWeaponExtend },
    { "Gu", FALSE, &E000::m_guVidCellBase, &E000::m_guVidCellExtend, &E000::m_guVidCellWeaponBase,
        &E000::m_guVidCellWeaponExtend },
    { "Sl", FALSE, &E000::m_slVidCellBase, &E000::m_slVidCellExtend, &E000::m_slVidCellWeaponBase,
        &E000::m_slVidCellWeaponExtend },
    { "De", FALSE, &E000::m_deVidCellBase, &E000::m_deVidCellExtend, NULL, NULL },
    { "GH", FALSE, &E000::m_ghVidCellBase, &E000::m_ghVidCellExtend, &E000::m_ghVidCellWeaponBase,
        &E000::m_ghVidCellWeaponExtend },
    { "Sd", FALSE, &E000::m_sdVidCellBase, &E000::m_sdVidCellExtend, &E000::m_sdVidCellWeaponBase,
        &E000::m_sdVidCellWeaponExtend },
    { "Sc", FALSE, &E000::m_scVidCellBase, &E000::m_scVidCellExtend, &E000::m_scVidCellWeaponBase,
        &E000::m_scVidCellWeaponExtend },
    { "Sp", TRUE, &E000::m_spVidCellBase, &E000::m_spVidCellExtend, &E000::m_spVidCellWeaponBase,
        &E000::m_spVidCellWeaponExtend },
    { "Ca", TRUE, &E000::m_caVidCellBase, &E000::m_caVidCellExtend, &E000::m_caVidCellWeaponBase,
        &E000::m_caVidCellWeaponExtend },
    { "Tw", FALSE, &E000::m_twVidCellBase, &E000::m_twVidCellExtend, NULL, NULL },
    { "Wk", FALSE, &E000::m_wkVidCellBase, &E000::m_wkVidCellExtend, &E000::m_wkVidCellWeaponBase,
        &E000::m_wkVidCellWeaponExtend },
};

} // namespace

// Uses the same lookup as the constructor, so TRUE means exactly that construction will find a row
// and bind cells.
BOOL CMonsterAnimationE000::IsSupportedId(WORD animationID)
{
    return E000FindRow(animationID) != NULL;
}

// Construction does not fail on an unknown id: the object keeps the base's values, its current
// cell still points at a real but unbound "Sc" cell, and the walking stem stays NULL, which
// GetWalkingSound tests for.
CMonsterAnimationE000::CMonsterAnimationE000(WORD animationID, const BYTE* /*colorRangeValues*/, WORD facing)
    : m_currentVidCell(&m_scVidCellBase)
    , m_currentVidCellBase(&m_scVidCellBase)
    , m_currentVidCellExtend(&m_scVidCellExtend)
    , m_currentVidCellWeapon(NULL)
    , m_currentVidCellWeaponBase(NULL)
    , m_currentVidCellWeaponExtend(NULL)
    , m_currentBamDirection(0)
    , m_renderWeapons(TRUE)
    , m_weaponInFront(FALSE)
    , m_detectedByInfravision(1)
    , m_extendDirectionTest(9)
    , m_walkingStem(NULL)
    , m_walkingVariants(0)
{
    m_animationID = animationID;
    m_walkingSoundFreq = 0xFFFFFFFF;
    // Taken in pairs, the numbers are eight steps around a square, from (0, 10) through (-10, 0)
    // and (0, -10) to (10, 10).
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);

    const SE000Row* pRow = E000FindRow(animationID);
    if (pRow == NULL) {
        // Data names an id no monster of the family exists for: nothing is bound.
        LogDataFault("unsupported animation id", animationID);
    } else {
        // Must be set before the binding loops below, which build every resource name from it.
        m_resRef = pRow->szResRef;
        m_defaultPersonalSpace = pRow->nPersonalSpace;
        m_personalSpace = pRow->nPersonalSpace;
        m_walkingSoundFreq = 8;
        if (pRow->nSize != 0) {
            m_size = pRow->nSize;
        }
        if (pRow->szFallingSound != NULL) {
            m_fallingSound = pRow->szFallingSound;
        }
        // Tests for >= 0 and not for non-zero, since 0 is a usable colour index.
        if (pRow->nBlood >= 0) {
            m_colorBlood = static_cast<BYTE>(pRow->nBlood);
        }
        if (pRow->nChunks >= 0) {
            m_colorChunks = static_cast<BYTE>(pRow->nChunks);
        }
        m_detectedByInfravision = pRow->nInfravision;
        for (INT i = 0; i < RNDBASE_COUNT; i++) {
            if (pRow->aRndBase[i] != NULL) {
                // Only the named slots change: "MOr2" replaces slots 0 and 1 and leaves the others
                // with the base's images.
                m_rndBase[i].m_resBitmap.SetResRef(CResRef(pRow->aRndBase[i]), TRUE, TRUE);
            }
        }
        // The kind 0xF has no footsteps of its own.
        if (pRow->nKind == 0x4) {
            // The stem and the variant count belong together: GetWalkingSound passes both on to
            // choose a sound name.
            m_walkingStem = "WAL_26";
            m_walkingVariants = 2;
        } else if (pRow->nKind != 0xF) {
            m_walkingStem = "WAL_09";
            m_walkingVariants = 4;
        }
    }
    // The qualified name is the base's own field; it is filled only while empty, so a value
    // already there wins.
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    // The body BAMs; the optional ones are looked up without the missing-resource line.
    const BOOL bMirror = g_bSpriteMirror != 0;
    if (pRow != NULL) {
        for (INT s = 0; s < SUFFIX_COUNT; s++) {
            // The name is the row's prefix plus the suffix: "MOr1" and "A1" give "MOr1A1", and the
            // extension cell below gets "MOr1A1E".
            BindCell(*BodyBase(s), m_resRef + SuffixName(s), !IsOptionalSuffix(s));
        }
        // With mirroring on, Render flips the cell for directions above 9 instead of using
        // separate extension images, so those cells stay unbound.
        if (!bMirror) {
            for (INT s = 0; s < SUFFIX_COUNT; s++) {
                BindCell(*BodyExtend(s), m_resRef + SuffixName(s) + "E", !IsOptionalSuffix(s));
            }
        }
    }
    // The current pointers refer to cells inside this object and own nothing; they must never
    // outlive it or be copied into another one.
    m_currentVidCellBase = &m_scVidCellBase;
    m_currentVidCellExtend = &m_scVidCellExtend;
    m_currentVidCell = m_currentVidCellBase;
    // While the current weapon cell is NULL, Render draws the body alone and colour effects on the
    // weapon part are ignored.
    m_currentVidCellWeaponBase = NULL;
    m_currentVidCellWeaponExtend = NULL;
    m_currentVidCellWeapon = NULL;

    // With "Sprite Mirror" no shadow shows.
    if (bMirror) {
        // Extension cells are passed over because none were bound in this mode. The weapon test is
        // needed for "De" and "Tw".
        for (INT s = 0; s < SUFFIX_COUNT; s++) {
            BodyBase(s)->m_bShadowOn = FALSE;
            if (WeaponBase(s) != NULL) {
                WeaponBase(s)->m_bShadowOn = FALSE;
            }
        }
    }
    m_extendDirectionTest = 9;
    // The mask keeps the facing within 0 to 15, so 16 wraps to 0 and 17 to 1.
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CMonsterAnimationE000::~CMonsterAnimationE000() = default;

// ---- the cells by suffix ------------------------------------------------------------------------

CVidCell* CMonsterAnimationE000::BodyBase(INT nSuffix)
{
    // The index is not checked: callers must stay within 0 to SUFFIX_COUNT - 1. The result is
    // never NULL.
    return &(this->*E000_CELLS[nSuffix].pBase);
}

CVidCell* CMonsterAnimationE000::BodyExtend(INT nSuffix)
{
    return &(this->*E000_CELLS[nSuffix].pExtend);
}

CVidCell* CMonsterAnimationE000::WeaponBase(INT nSuffix)
{
    const SE000Cells& cells = E000_CELLS[nSuffix];
    // Callers must expect NULL here. The test comes first because applying a null member pointer
    // is undefined behaviour.
    return (cells.pWeaponBase != NULL) ? &(this->*cells.pWeaponBase) : NULL;
}

CVidCell* CMonsterAnimationE000::WeaponExtend(INT nSuffix)
{
    const SE000Cells& cells = E000_CELLS[nSuffix];
    return (cells.pWeaponExtend != NULL) ? &(this->*cells.pWeaponExtend) : NULL;
}

// Compares addresses, not contents, so it recognises only this object's own cells; a cell of
// another animation gives -1.
INT CMonsterAnimationE000::SuffixOf(const CVidCell* pCell)
{
    // Must come before the loop: WeaponBase returns NULL for "De", so a NULL cell would otherwise
    // be reported as that suffix.
    if (pCell == NULL) {
        return -1;
    }
    for (INT s = 0; s < SUFFIX_COUNT; s++) {
        if (pCell == BodyBase(s) || pCell == BodyExtend(s) || pCell == WeaponBase(s)
            || pCell == WeaponExtend(s)) {
            return s;
        }
    }
    return -1;
}

const char* CMonsterAnimationE000::SuffixName(INT nSuffix)
{
    return E000_CELLS[nSuffix].szSuffix;
}

BOOL CMonsterAnimationE000::IsOptionalSuffix(INT nSuffix)
{
    return E000_CELLS[nSuffix].bOptional;
}

BOOL CMonsterAnimationE000::IsLoaded(INT nSuffix)
{
    // Judges by the body's base cell alone; a missing extension or weapon image does not show
    // here.
    return BodyBase(nSuffix)->m_cResCell.GetRes() != NULL;
}

// Fills the caller's array without a bound and returns the count. The array needs 2 * SUFFIX_COUNT
// places: with fourteen suffixes the body takes 28, the weapon 24 as two suffixes have none, and
// mirroring halves both. An unknown part gives 0, so callers' loops do nothing.
INT CMonsterAnimationE000::PartCells(BYTE part, CVidCell** apCells)
{
    INT n = 0;
    // Read again at each call, so the list matches the cells the constructor bound as long as the
    // setting has not changed since.
    const BOOL bExtension = !g_bSpriteMirror;
    for (INT s = 0; s < SUFFIX_COUNT; s++) {
        if (part == PART_BODY) {
            apCells[n++] = BodyBase(s);
            if (bExtension) {
                apCells[n++] = BodyExtend(s);
            }
        } else if (part == PART_WEAPON && WeaponBase(s) != NULL) {
            apCells[n++] = WeaponBase(s);
            if (bExtension) {
                // Needs no NULL test of its own, because a table row with a weapon base cell also
                // has the extension cell.
                apCells[n++] = WeaponExtend(s);
            }
        }
    }
    return n;
}
