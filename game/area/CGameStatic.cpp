// CGameStatic: a static animation's record, schedule, start and frame advance.
#include "CGameStatic.h"

#include <cstdlib>
#include <cstring>

#include "AnimationObjectSupport.h"
#include "AreaRecordFields.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSpawning.h"
#include "COmnGame.h"
#include "CResBitmap.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// Positions of the automatic performance states in the options' automated states.
constexpr INT STATIC_AUTOMATED_VERY_LOW = 1;
constexpr INT STATIC_AUTOMATED_LOW = 2;

// Gives null while the engine object is absent, so callers test the result before they read
// options or the clock.
COmnGame* StaticGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

DWORD StaticGameTime()
{
    COmnGame* pGame = StaticGame();
    return pGame != nullptr ? pGame->m_worldTime.m_gameTime.load() : 0;
}

// rand() scaled to 0 .. n - 1 (n may be 0).
LONG StaticRandBelow(LONG n)
{
    // The product is widened to 64 bits before the division, so a large n cannot overflow it. A
    // rand() of 16384 with n 100 gives 50, and n 0 gives 0.
    return static_cast<LONG>((static_cast<LONGLONG>(rand()) * n) / 32768);
}

CString StaticRecordName(const CAreaFileStatic& r)
{
    const char* p = reinterpret_cast<const char*>(r.m_scriptName);
    // The 32-byte name may fill its field with no terminator, so the length is bounded by the
    // field's size.
    return CString(p, static_cast<int>(strnlen(p, sizeof(r.m_scriptName))));
}

// One field list serves both directions: Read passes a reader and Write a writer, so the offsets
// used for loading and saving cannot drift apart. Record is deduced as const when Write calls it.
template <class Record, class IO> void StaticFields(Record& r, const IO& io)
{
    io.Bytes(0x00, r.m_scriptName, 32);
    io.Word(0x20, r.m_posX);
    io.Word(0x22, r.m_posY);
    io.Dword(0x24, r.m_schedule);
    io.Bytes(0x28, r.m_animation, 8);
    io.Word(0x30, r.m_sequence);
    io.Word(0x32, r.m_stored32);
    io.Dword(0x34, r.m_dwFlags);
    io.Word(0x38, r.m_height);
    io.Word(0x3A, r.m_translucency);
    io.Word(0x3C, r.m_startRange);
    io.Bytes(0x3E, &r.m_chance, 1);
    io.Bytes(0x3F, &r.m_period, 1);
    io.Bytes(0x40, r.m_palette, 8);
    io.Dword(0x48, r.m_stored48);
}

} // namespace

void CAreaFileStatic::Read(const BYTE* p)
{
    StaticFields(*this, CAreaFieldReader { p });
}

void CAreaFileStatic::Write(BYTE* p) const
{
    // Clearing first means that any byte of the record that StaticFields does not cover goes out
    // as zero.
    memset(p, 0, AREA_FILE_STATIC_SIZE);
    StaticFields(*this, CAreaFieldWriter { p });
}

// Copies the record, registers the object, places it in the area and only then loads its image and
// publishes its name. A failed registration leaves it outside the area with an invalid id.
CGameStatic::CGameStatic(CGameArea* pArea, const CAreaFileStatic* pStaticObject)
    : m_staticObject()
    , m_bAnimating(FALSE)
    , m_bPalette(FALSE)
{
    m_objectType = TYPE_STATIC;
    if (pArea == nullptr || pStaticObject == nullptr) {
        TESSEL_ASSERT_MSG(FALSE, "pArea != NULL && pStaticObject != NULL");
        return;
    }
    m_staticObject = *pStaticObject;
    // The held Y includes the height, and Marshal takes it off again: a file Y of 200 with height
    // 50 is held as 250 and saved as 200. Code that reads m_staticObject must expect the raised
    // value.
    m_staticObject.m_posY = static_cast<WORD>(m_staticObject.m_posY + m_staticObject.m_height);
    // A chance of 0 counts as certain: draws run from 0 to 99, so 100 lets each one pass. Marshal
    // then writes 100, not the 0 that was read.
    if (m_staticObject.m_chance == 0) {
        m_staticObject.m_chance = 100;
    }
    COmnGame* pGame = StaticGame();
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        m_id = CGameObjectArray::INVALID_INDEX;
        return;
    }
    // The height is stored unsigned but means a signed number: 0xFFF6 becomes -10.
    const LONG nHeight = static_cast<SHORT>(m_staticObject.m_height);
    AddToArea(pArea, CPoint(m_staticObject.m_posX, m_staticObject.m_posY), nHeight,
        (m_staticObject.m_dwFlags & FLAG_BACK_LIST) != 0 ? LIST_BACK : LIST_FRONT);
    // This has to follow registration, because the start test takes its phase from m_id.
    if (ChanceToStart()) {
        m_bAnimating = TRUE;
    }
    // A static skipped here stays in the area, but with no image and no entry among the named
    // objects. FLAG_ALWAYS lets a low-performance static load anyway, so Render can show it once
    // the option is off.
    if ((IsHiddenForLowPerformance() && (m_staticObject.m_dwFlags & FLAG_ALWAYS) == 0)
        || IsLeftOutForVeryLowPerformance()) {
        return;
    }
    LoadImage();
    m_typeAI.m_name = StaticRecordName(m_staticObject);
    CVariable named;
    memcpy(named.m_name, m_staticObject.m_scriptName, sizeof(m_staticObject.m_scriptName));
    named.m_nValue = m_id;
    pArea->m_namedObjects.AddKey(named);
}

// Prepares the main cell, the optional palette and, with FLAG_ALL_SEQUENCES, one further cell for
// each sequence from 1 up. Every cell takes the same start frame where its length allows, so the
// sequences run in step.
void CGameStatic::LoadImage()
{
    const CResRef animation(m_staticObject.m_animation);
    m_vidCell.SetResRef(animation, FALSE);
    m_vidCell.SetSequence(m_staticObject.m_sequence);
    const DWORD dwFlags = m_staticObject.m_dwFlags;
    const CResRef palette(m_staticObject.m_palette);
    if ((dwFlags & FLAG_PALETTE) != 0 && !palette.IsEmpty()) {
        m_bPalette = TRUE;
        m_paletteBitmap.m_resBitmap.SetResRef(palette, TRUE, TRUE);
    }
    if (m_staticObject.m_translucency != 0 && (dwFlags & FLAG_BLENDED) != 0) {
        LogLineEndedWhenOn(&g_errFile,
            CString("Static ") + StaticRecordName(m_staticObject)
                + ": blended and translucent, drawn blended");
    }
    LONG nFrame = 0;
    // Without FLAG_FIRST_FRAME the start frame is random, so copies of one animation need not move
    // together. A start range of 5 draws frames 0 to 4, and a range of 0 draws over the whole
    // sequence.
    if ((dwFlags & FLAG_FIRST_FRAME) == 0) {
        nFrame = m_staticObject.m_startRange != 0
            ? StaticRandBelow(m_staticObject.m_startRange)
            : StaticRandBelow(m_vidCell.GetSequenceLength(m_staticObject.m_sequence, FALSE));
    }
    m_vidCell.SetFrame(static_cast<SHORT>(nFrame));
    if ((dwFlags & FLAG_ALL_SEQUENCES) == 0) {
        return;
    }
    BOOL bShortened = FALSE;
    const WORD nSequences = m_vidCell.GetNumberSequences(FALSE);
    for (WORD i = 1; i < nSequences; i++) {
        // The list owns these cells, and the destructor deletes them.
        CVidCell* pCell = new CVidCell();
        pCell->SetResRef(animation, FALSE);
        pCell->SetSequence(i);
        // A sequence shorter than the start frame starts at its own last frame.
        const LONG nLength = pCell->GetSequenceLength(i, FALSE);
        LONG nCellFrame = nFrame;
        if (nCellFrame >= nLength) {
            // Start frame 9 in a sequence of 6 frames becomes 5, and an empty sequence gets frame
            // 0.
            nCellFrame = nLength > 0 ? nLength - 1 : 0;
            bShortened = TRUE;
        }
        pCell->SetFrame(static_cast<SHORT>(nCellFrame));
        m_lExtraCells.push_back(pCell);
    }
    if (bShortened) {
        LogLineEndedWhenOn(&g_errFile,
            CString("Static ") + StaticRecordName(m_staticObject)
                + ": a sequence shorter than the start frame starts at its last frame");
    }
}

CGameStatic::~CGameStatic()
{
    for (CVidCell* pCell : m_lExtraCells) {
        delete pCell;
    }
    m_lExtraCells.clear();
}

BOOL CGameStatic::IsHiddenForLowPerformance() const
{
    if ((m_staticObject.m_dwFlags & FLAG_LOW_PERF_HIDE) == 0) {
        return FALSE;
    }
    COmnGame* pGame = StaticGame();
    return pGame != nullptr
        && (pGame->m_cOptions.m_aAutomatedState[STATIC_AUTOMATED_LOW] != 0
            || pGame->m_cOptions.m_bLowPerformance != 0);
}

BOOL CGameStatic::IsHiddenWithoutBrightening() const
{
    // Comparing with the full mask demands both flags; a plain non-zero test would pass on either
    // one.
    const DWORD dwBoth = FLAG_LOW_PERF_HIDE | FLAG_BLENDED;
    return (m_staticObject.m_dwFlags & dwBoth) == dwBoth && g_bDisableBrighten;
}

BOOL CGameStatic::IsLeftOutForVeryLowPerformance() const
{
    if ((m_staticObject.m_dwFlags & FLAG_ALWAYS) != 0) {
        return FALSE;
    }
    COmnGame* pGame = StaticGame();
    return pGame != nullptr
        && (pGame->m_cOptions.m_aAutomatedState[STATIC_AUTOMATED_VERY_LOW] != 0
            || pGame->m_cOptions.m_bVeryLowPerformance != 0);
}

BOOL CGameStatic::IsScheduled(DWORD nSchedule, DWORD nGameTime)
{
    // Hour index h takes bit h - 1 (bit 23 for hour 0): the spawn points' rule.
    return CGameSpawning::ScheduleAdmits(nSchedule, nGameTime);
}

// Spreads start chances over time, using the id as a phase so that statics with equal periods do
// not all try on the same tick. Period 2 gives a span of 30, and id 47 leaves 17, so its
// opportunities fall at times 17, 47, 77 and so on. Period 0 makes every tick an opportunity and
// also avoids a division by zero.
BOOL CGameStatic::IsOpportunity(BYTE nPeriod, DWORD nGameTime, LONG id)
{
    if (nPeriod == 0) {
        return TRUE;
    }
    const DWORD nSpan = static_cast<DWORD>(nPeriod) * 15;
    return nGameTime % nSpan == static_cast<DWORD>(id) % nSpan;
}

// The random draw is made only at an opportunity. A chance of 25 passes on draws 0 to 24.
BOOL CGameStatic::ChanceToStart() const
{
    return IsOpportunity(m_staticObject.m_period, StaticGameTime(), m_id)
        && StaticRandBelow(100) < m_staticObject.m_chance;
}

// Decides whether AIUpdate is due. The options are read on each call, so a change to them takes
// effect without reloading the area. Outside its scheduled hours a static's frame stands still.
BOOL CGameStatic::IsProcessed(BOOL bActive, DWORD nFrameCount)
{
    if (IsHiddenForLowPerformance() || IsHiddenWithoutBrightening() || IsLeftOutForVeryLowPerformance()) {
        return FALSE;
    }
    if (!CGameObject::IsProcessed(bActive, nFrameCount) || (m_staticObject.m_dwFlags & FLAG_SHOWN) == 0) {
        return FALSE;
    }
    return IsScheduled(m_staticObject.m_schedule, StaticGameTime());
}

void CGameStatic::AIUpdate()
{
    if (AnimationObjectSupport::HeldByTimeStop(m_id) || (m_staticObject.m_dwFlags & FLAG_FROZEN) != 0) {
        return;
    }
    const BOOL bAll = (m_staticObject.m_dwFlags & FLAG_ALL_SEQUENCES) != 0;
    // The main cell alone decides when the run is over; the extra cells advance with it and stop
    // when it stops. m_bAnimating stays set at the end, so Render goes on drawing the last frame
    // until a new start.
    if (m_bAnimating && !m_vidCell.IsEndOfSequence(FALSE)) {
        m_vidCell.FrameAdvance();
        if (bAll) {
            for (CVidCell* pCell : m_lExtraCells) {
                pCell->FrameAdvance();
            }
        }
        return;
    }
    // Not running, or held at its last frame: a new start at an opportunity.
    if (ChanceToStart()) {
        // A restart begins at frame 0 in all cells, unlike the first start, which uses the frame
        // chosen by LoadImage. A static that failed its draw in the constructor becomes visible
        // here.
        m_bAnimating = TRUE;
        m_vidCell.SetFrame(0);
        for (CVidCell* pCell : m_lExtraCells) {
            pCell->SetFrame(0);
        }
    }
}

BOOL CGameStatic::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    if (pStrError != nullptr) {
        *pStrError = static_cast<STRREF>(-1);
    }
    return TRUE;
}

BOOL CGameStatic::CompressTime(DWORD /*deltaTime*/)
{
    return TRUE;
}

void CGameStatic::RemoveFromArea()
{
    AnimationObjectSupport::RemoveAndDelete(this);
}

// Hands out a new heap copy that this object does not keep, so the caller must delete it. The
// height added by the constructor is removed from the copy only.
void CGameStatic::Marshal(CAreaFileStatic** pStaticObject) const
{
    TESSEL_ASSERT_MSG(pStaticObject != nullptr, "pStaticObject != NULL");
    if (pStaticObject == nullptr) {
        return;
    }
    *pStaticObject = new CAreaFileStatic(m_staticObject);
    (*pStaticObject)->m_posY = static_cast<WORD>((*pStaticObject)->m_posY - m_staticObject.m_height);
}

// Changes the live bitmap and the held record together, so that Marshal saves what is shown. An
// empty name only clears the flag; the old name stays in the record, where LoadImage ignores it
// without the flag.
void CGameStatic::SetPalette(const CResRef& palette)
{
    if (palette.IsEmpty()) {
        m_staticObject.m_dwFlags &= ~FLAG_PALETTE;
        m_bPalette = FALSE;
        return;
    }
    m_staticObject.m_dwFlags |= FLAG_PALETTE;
    m_bPalette = TRUE;
    m_paletteBitmap.m_resBitmap.SetResRef(palette, TRUE, TRUE);
    palette.CopyToBytes(m_staticObject.m_palette);
}

// Only the main cell and the record change: the extra cells keep their sequences, and no frame is
// set here.
void CGameStatic::SetSequence(SHORT nSequence)
{
    m_staticObject.m_sequence = static_cast<WORD>(nSequence);
    m_staticObject.m_stored32 = 0;
    m_vidCell.SetSequence(static_cast<WORD>(nSequence));
}
