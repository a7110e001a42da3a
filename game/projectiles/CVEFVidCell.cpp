// CVEFVidCell: building, placing, moving and updating a visual-effect cell, and the VVC
// resource kind with its holder's cell builder (see the headers).
#include "CVEFVidCell.h"

#include <cstring>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResVVC.h"
#include "CTavrelTessel.h"
#include "GameResParse.h"
#include "TsAssert.h"
#include "stream/ByteOrder.h"

namespace {

COmnGame* CellGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Positions of the automatic speed adjustment's switches.
constexpr INT AUTOMATED_VEF_CELLS_OFF = 6;

// The rounded thousandths of cos and sin of d x 22.5 degrees.
const LONG DIRECTION_COS[16]
    = { 1000, 924, 707, 383, 0, -383, -707, -924, -1000, -924, -707, -383, 0, 383, 707, 924 };

// sin(a) equals cos(a - 90 degrees), and 90 degrees are four steps. Adding 12 is the same as
// taking 4 away modulo 16 and keeps the index from going negative: d = 4 reads entry 0, which is
// 1000.
LONG DirectionSin(LONG d)
{
    return DIRECTION_COS[(d + 12) & 15];
}

// The limits are 64-bit so that ClampToLong compares without overflow; the lowest is built by
// subtraction because its positive counterpart does not fit a 32-bit LONG.
constexpr LONGLONG LONG_HIGHEST = 0x7FFFFFFF;
constexpr LONGLONG LONG_LOWEST = -LONG_HIGHEST - 1;

LONG ClampToLong(LONGLONG v)
{
    return static_cast<LONG>(v > LONG_HIGHEST ? LONG_HIGHEST : (v < LONG_LOWEST ? LONG_LOWEST : v));
}

// Offsets here and in LongAt are counted from the start of the file, while pBody points just
// behind the header, hence the subtraction. Neither checks a bound; SetResource tests the size
// before the first call.
CResRef NameAt(const BYTE* pBody, DWORD nFileOffset)
{
    return CResRef(pBody + nFileOffset - CResVVC::HEADER_SIZE);
}

LONG LongAt(const BYTE* pBody, DWORD nFileOffset)
{
    return ReadInt32LE(pBody + nFileOffset - CResVVC::HEADER_SIZE);
}

} // namespace

// ---- the resource kind ----------------------------------------------------------------------

CResVVC::CResVVC()
    : m_bParsed(FALSE)
    , m_pBody(nullptr)
{
}

CResVVC::~CResVVC() = default;

// The shared helper gets the parse step and the step that forgets m_pBody, so the pointer and
// m_bParsed are handled together. Release passes the same forgetting step.
void* CResVVC::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { m_pBody = nullptr; });
}

LONG CResVVC::Release()
{
    return ReleaseParsed(m_bParsed, [this] { m_pBody = nullptr; });
}

// m_pBody points into the loaded bytes and is no copy, so it is valid only as long as they stay
// loaded. A file below FILE_SIZE is logged and refused with m_pBody null; a longer one is accepted
// and its extra bytes are ignored.
BOOL CResVVC::Parse(BYTE* pData)
{
    const DWORD nSize = GameResLoadedSize(this);
    if (nSize < FILE_SIZE) {
        GameResLogRefusal(this, "VVC", nSize, "shorter than its record");
        m_pBody = nullptr;
        return FALSE;
    }
    m_pBody = pData + HEADER_SIZE;
    return TRUE;
}

// Returns null when there is no resource, no name or no loadable data; otherwise the caller owns
// the new cell until it hands it to AddToArea.
template <>
CVEFVidCell* CResHelper<CResVVC, CResVVC::RES_TYPE>::CreateVidCell()
{
    if (m_pRes == nullptr || m_resRef.IsEmpty()) {
        return nullptr;
    }
    CVEFVidCell* pCell = nullptr;
    if (m_pRes->Demand() != nullptr) {
        pCell = new CVEFVidCell();
        pCell->m_nSourceKind = CVEFVidCell::SOURCE_VVC;
        // CResRef keeps names upper case: the body's names arrive upper-cased.
        pCell->SetResource(m_pRes->GetBody(), CResVVC::BODY_SIZE);
        // SetHashFlags looks the cell up by this name, so the name must be set first.
        pCell->m_body.m_name = m_resRef;
        pCell->SetHashFlags();
    }
    // Allowed here because SetResource has already copied every field out of the body; nothing
    // below reads the resource's bytes.
    m_pRes->Release();
    if (pCell != nullptr && !pCell->m_body.m_palette.IsEmpty()) {
        pCell->m_body.m_dwSequenceFlags |= CVEFVidCell::SEQ_CUSTOM_PALETTE;
    }
    return pCell;
}

// ---- the cell -------------------------------------------------------------------------------

void TurnByDirection(LONGLONG& x, LONGLONG& y, LONG d)
{
    // Thousandths keep the turn in whole numbers, and the division drops the fraction towards
    // zero: (100, 0) with d = 2 becomes (70, 70), and (10, 0) with d = 4 becomes (0, 10). The mask
    // lets d be any number, negative ones included.
    const LONGLONG c = DIRECTION_COS[d & 15];
    const LONGLONG s = DirectionSin(d & 15);
    // x is overwritten before y is worked out, so its old value is kept for the second formula.
    const LONGLONG x0 = x;
    x = (c * x0 - s * y) / 1000;
    y = (s * x0 + c * y) / 1000;
}

// Two equal points have no direction between them, so the current one is kept; this is what stops
// an effect from turning when its owner stands still.
SHORT GetOrientationTo(const CPoint& from, const CPoint& to, SHORT nCurrent)
{
    if (from == to) {
        return nCurrent;
    }
    // Vertical distances are stretched by 4/3 before the direction is taken: y = 300 counts as
    // 400. The product is 64-bit and clamped, so extreme coordinates cannot wrap round.
    const CPoint a(from.x, ClampToLong(static_cast<LONGLONG>(from.y) * 4 / 3));
    const CPoint b(to.x, ClampToLong(static_cast<LONGLONG>(to.y) * 4 / 3));
    return ComputeDirection(a, b);
}

CVEFVidCell::CVEFVidCell()
    : m_palette(CVidPalette::TYPE_RANGE)
    , m_bDone(FALSE)
    , m_nComputedOrientation(0)
    , m_nSourceKind(SOURCE_BAM)
    , m_nSoundState(0)
    , m_dwOwnerFlags(0)
    , m_dwHashFlags1(0)
    , m_dwHashFlags2(0)
    , m_nLevel(0)
{
    m_objectType = TYPE_NONE;
    m_body.m_dwSequenceFlags = SEQ_DRAW;
    m_body.m_nFrameRate = DEFAULT_FRAME_RATE;
    // Update ends a cell by time only when the duration is above 0, so -1 means no time limit.
    m_body.m_nDuration = -1;
    // Every terrain entry gets 5, and entries 0, 10 and 13 are then set to 0xFF; the fill has to
    // come first.
    memset(m_terrainTable, 5, sizeof(m_terrainTable));
    m_terrainTable[0] = 0xFF;
    m_terrainTable[10] = 0xFF;
    m_terrainTable[13] = 0xFF;
}

// The sound and the area are let go before the entry in the object table. A cell that was never
// added, or whose adding failed, has INVALID_INDEX and skips the table. Without a game the result
// is BAD_INDEX, which the assertion accepts.
CVEFVidCell::~CVEFVidCell()
{
    m_sound.Stop();
    RemoveFromArea();
    if (m_id != CGameObjectArray::INVALID_INDEX) {
        COmnGame* pGame = CellGame();
        CGameObject* pObject = nullptr;
        const BYTE r = pGame != nullptr
            ? pGame->m_cObjectArray.Delete(m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
            : CGameObjectArray::BAD_INDEX;
        // An entry the table has already emptied (the table's own clean-up deletes the objects
        // after it) is no fault; one still held by another thread is.
        TESSEL_ASSERT_MSG(r == CGameObjectArray::SUCCESS || r == CGameObjectArray::BAD_INDEX
                || r == CGameObjectArray::DELETED,
            "CVEFVidCell still referenced in destructor");
    }
}

BOOL CVEFVidCell::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    if (pStrError != nullptr) {
        *pStrError = STRREF_SAVE;
    }
    return TRUE;
}

BOOL CVEFVidCell::CompressTime(DWORD /*deltaTime*/)
{
    return TRUE;
}

// Both bits are needed: the flip bit without the mirror bit changes nothing.
BOOL CVEFVidCell::IsFlipped() const
{
    return (m_body.m_dwDisplayFlags & DISPLAY_FLIP) != 0 && (m_body.m_dwDisplayFlags & DISPLAY_MIRROR) != 0;
}

// Mirrored directions have no sequences of their own. With 16 orientations a group has 16
// sequences, 9 when mirrored (0 to 8) and 5 when flipped as well (0 to 4). SetOrientation folds
// the facing in the same way, so the two must change together.
LONG CVEFVidCell::SequencesPerGroup() const
{
    LONGLONG n = m_body.m_nOrientations;
    if ((m_body.m_dwDisplayFlags & DISPLAY_MIRROR) != 0) {
        n = n / 2 + 1;
        if (IsFlipped()) {
            n = n / 2 + 1;
        }
    }
    return static_cast<LONG>(n);
}

// StepSequence uses m_pMain without a test of its own and relies on Update having asked this
// first.
BOOL CVEFVidCell::HasAnimation() const
{
    return m_pMain != nullptr && m_pMain->m_cResCell.GetRes() != nullptr && m_pMain->GetNumberSequences(FALSE) > 0;
}

// Each layer is checked against its own number of sequences, so a shadow or overlay with fewer
// keeps the one it has. The check also comes before the cast to WORD, which would otherwise cut a
// large or negative number into a valid-looking one.
void CVEFVidCell::SelectSequence(LONGLONG nSequence)
{
    for (CVidCell* pCell : { m_pMain.get(), m_pShadow.get(), m_pOverlay.get() }) {
        if (pCell != nullptr && nSequence >= 0 && nSequence < pCell->GetNumberSequences(FALSE)) {
            pCell->SetSequence(static_cast<WORD>(nSequence));
        }
    }
}

void CVEFVidCell::BuildCell(std::unique_ptr<CVidCell>& pCell, const CResRef& name, BOOL bSetsCurrent)
{
    pCell = std::make_unique<CVidCell>(name, FALSE);
    if (m_body.m_nFirstSequence > 0 && m_body.m_nCurrentSequence < 1) {
        // Sequence numbers in the body count groups from 1, while the cell counts single sequences
        // from 0. First sequence 2 with 9 sequences a group starts at (2 - 1) * 9 = 9.
        const LONGLONG nSequence = (static_cast<LONGLONG>(m_body.m_nFirstSequence) - 1) * SequencesPerGroup();
        if (nSequence >= 0 && nSequence < pCell->GetNumberSequences(FALSE)) {
            pCell->SetSequence(static_cast<WORD>(nSequence));
        }
        if (bSetsCurrent) {
            m_body.m_nCurrentSequence = m_body.m_nFirstSequence;
        }
    }
}

// A null or short body is refused before any field is touched, so the cell keeps its former state.
// The one size test covers all the fixed offsets read below.
BOOL CVEFVidCell::SetResource(const BYTE* pBody, DWORD nSize)
{
    if (pBody == nullptr || nSize < CResVVC::BODY_SIZE) {
        return FALSE;
    }
    SVVCBody& b = m_body;
    b.m_animation = NameAt(pBody, 0x08);
    b.m_shadow = NameAt(pBody, 0x10);
    b.m_dwDisplayFlags = static_cast<DWORD>(LongAt(pBody, 0x18));
    b.m_dwKept1C = static_cast<DWORD>(LongAt(pBody, 0x1C));
    b.m_dwSequenceFlags = static_cast<DWORD>(LongAt(pBody, 0x20));
    b.m_dwKept24 = static_cast<DWORD>(LongAt(pBody, 0x24));
    b.m_nXOffset = LongAt(pBody, 0x28);
    b.m_nYOffset = LongAt(pBody, 0x2C);
    b.m_dwOffsetFlags = static_cast<DWORD>(LongAt(pBody, 0x30));
    b.m_nFrameRate = LongAt(pBody, 0x34);
    b.m_nOrientations = LongAt(pBody, 0x38);
    b.m_nOrientation = LongAt(pBody, 0x3C);
    b.m_dwOrientationMode = static_cast<DWORD>(LongAt(pBody, 0x40));
    b.m_palette = NameAt(pBody, 0x44);
    b.m_nHeight = LongAt(pBody, 0x4C);
    b.m_nSpotWidth = LongAt(pBody, 0x50);
    b.m_nSpotHeight = LongAt(pBody, 0x54);
    b.m_nSpotIntensity = LongAt(pBody, 0x58);
    b.m_nDuration = LongAt(pBody, 0x5C);
    b.m_nFirstSequence = LongAt(pBody, 0x68);
    b.m_nSecondSequence = LongAt(pBody, 0x6C);
    b.m_nCurrentSequence = LongAt(pBody, 0x70);
    b.m_startSound = NameAt(pBody, 0x78);
    b.m_durationSound = NameAt(pBody, 0x80);
    b.m_overlay = NameAt(pBody, 0x88);
    b.m_nEndingSequence = LongAt(pBody, 0x90);
    b.m_endingSound = NameAt(pBody, 0x94);
    // The layers are built after all the numbers are read, because BuildCell needs the first and
    // current sequence, the orientations and the display flags.
    if (!b.m_animation.IsEmpty()) {
        BuildCell(m_pMain, b.m_animation, TRUE);
    }
    if (!b.m_shadow.IsEmpty()) {
        BuildCell(m_pShadow, b.m_shadow, FALSE);
    }
    // A palette bitmap that already has this name is not set again.
    if (!b.m_palette.IsEmpty() && b.m_palette != m_paletteBitmap.m_resBitmap.GetResRef()) {
        m_paletteBitmap.m_resBitmap.SetResRef(b.m_palette, TRUE, TRUE);
    }
    if (!b.m_overlay.IsEmpty()) {
        BuildCell(m_pOverlay, b.m_overlay, FALSE);
    }
    return TRUE;
}

// The cell is made directly and not through BuildCell, so no starting sequence is applied and the
// rest of the body stays as it was.
void CVEFVidCell::SetBareAnimation(const CResRef& animation)
{
    m_nSourceKind = SOURCE_BAM;
    m_body.m_animation = animation;
    m_pMain = std::make_unique<CVidCell>(animation, FALSE);
}

// An unknown name, or no game yet, sets all three values to 0, so nothing is left from an earlier
// name.
void CVEFVidCell::SetHashFlags()
{
    COmnGame* pGame = CellGame();
    const CVVCHashEntry* pEntry = pGame != nullptr ? pGame->m_cVVCHash.Find(m_body.m_name) : nullptr;
    m_nLevel = pEntry != nullptr ? pEntry->m_nLevel : 0;
    m_dwHashFlags1 = pEntry != nullptr ? pEntry->m_dwFlags1 : 0;
    m_dwHashFlags2 = pEntry != nullptr ? pEntry->m_dwFlags2 : 0;
}

// On failure the cell deletes itself, so after FALSE the caller must not touch the pointer again.
// This also means the cell must have been made with new.
BOOL CVEFVidCell::AddToArea(CGameArea* pArea, const CPoint& pos, LONG nHeight, BYTE listType, LONG nTickBase)
{
    if (m_body.m_nDuration > 0) {
        // The duration turns from a length into the tick at which it ends: 90 added at tick 1000
        // becomes 1090. A second call would add the base again. Values of 0 and below stay as they
        // are and mean no limit.
        m_body.m_nDuration = ClampToLong(static_cast<LONGLONG>(m_body.m_nDuration) + nTickBase);
    }
    COmnGame* pGame = CellGame();
    if (pArea == nullptr || pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        // With the index invalid, the destructor run by the next line leaves the object table
        // alone.
        m_id = CGameObjectArray::INVALID_INDEX;
        delete this;
        return FALSE;
    }
    CGameObject::AddToArea(pArea, pos, nHeight, listType);
    if (!m_body.m_startSound.IsEmpty()) {
        m_nSoundState = 0;
        const BOOL bNoDurationSound = m_body.m_durationSound.IsEmpty();
        // The start sound loops only when no duration sound follows. Update waits for silence
        // before it starts the duration sound, so a looping start sound would hold it back for
        // good.
        PlaySound(m_body.m_startSound, (m_body.m_dwSequenceFlags & SEQ_LOOP) != 0 && bNoDurationSound,
            bNoDurationSound);
    }
    return TRUE;
}

BOOL CVEFVidCell::AdvancesAt(LONG nTick) const
{
    LONG r = m_body.m_nFrameRate;
    if (r < 1 || r > 29) {
        // Rates outside 1 to 29 use the default. This also protects the divisions below: 0 would
        // divide by zero in the first and 30 in the second.
        r = DEFAULT_FRAME_RATE;
    }
    // The remainder is taken unsigned, so a negative tick gives no negative remainder.
    const DWORD t = static_cast<DWORD>(nTick);
    if (r < 16) {
        // Slow rates move on one tick in every 30 / r: rate 10 on every third. The division is
        // whole, so rate 7 moves on every fourth tick.
        return t % static_cast<DWORD>(30 / r) == 0;
    }
    // Fast rates move on every tick but one in 30 / (30 - r): rate 20 skips every third and rate
    // 29 one in thirty.
    return t % static_cast<DWORD>(30 / (30 - r)) != 0;
}

void CVEFVidCell::AdvanceFrames()
{
    for (CVidCell* pCell : { m_pMain.get(), m_pShadow.get(), m_pOverlay.get() }) {
        if (pCell == nullptr) {
            continue;
        }
        pCell->FrameAdvance();
        const INT nFrames = pCell->GetSequenceLength(pCell->m_nCurrentSequence, FALSE);
        // Each layer wraps at its own length, so layers of different lengths run on independently:
        // in a sequence of 5 frames, frame 5 becomes 0. The test for more than 0 frames prevents a
        // remainder by zero.
        if (nFrames > 0 && pCell->m_nCurrentFrame >= nFrames) {
            pCell->SetFrame(static_cast<SHORT>(pCell->m_nCurrentFrame % nFrames));
        }
    }
}

void CVEFVidCell::RestartFrames()
{
    for (CVidCell* pCell : { m_pMain.get(), m_pShadow.get(), m_pOverlay.get() }) {
        if (pCell != nullptr) {
            // Update calls AdvanceFrames right after StepSequence, so -1 moves on to frame 0;
            // starting at 0 would skip the first frame.
            pCell->SetFrame(-1);
        }
    }
}

// Returns TRUE when the effect is over. The order of the branches matters: stepping through all
// sequences comes first, then first to second, then second to ending, and the finish is tested
// last. With the loop flag set, the second sequence repeats and the ending one is not entered.
BOOL CVEFVidCell::StepSequence()
{
    SVVCBody& b = m_body;
    const BOOL bAtEnd = m_pMain->IsEndOfSequence(FALSE);
    if ((b.m_dwContinuous & 0x1) != 0 && bAtEnd && b.m_nCurrentSequence < m_pMain->GetNumberSequences(FALSE)) {
        b.m_nCurrentSequence++;
        // The facing is unchanged; the call is made because it works out the sequence of the new
        // group and selects it in all layers.
        SetOrientation(b.m_nOrientation);
        RestartFrames();
    } else if (b.m_nSecondSequence > 0 && b.m_nCurrentSequence == b.m_nFirstSequence && bAtEnd) {
        b.m_nCurrentSequence = b.m_nSecondSequence;
        SetOrientation(b.m_nOrientation);
        RestartFrames();
    } else if (b.m_nEndingSequence > 0 && b.m_nCurrentSequence == b.m_nSecondSequence && bAtEnd
        && (b.m_dwSequenceFlags & SEQ_LOOP) == 0) {
        b.m_nCurrentSequence = b.m_nEndingSequence;
        SetOrientation(b.m_nOrientation);
        RestartFrames();
        if (!b.m_endingSound.IsEmpty()) {
            // State 2 keeps Update from starting the duration sound once the ending sound falls
            // silent, since it does so in state 0 only.
            m_nSoundState = 2;
            PlaySound(b.m_endingSound, FALSE, FALSE);
        }
    } else if ((b.m_dwSequenceFlags & SEQ_LOOP) == 0 && bAtEnd) {
        return TRUE;
    }
    return FALSE;
}

void CVEFVidCell::Update(LONG nTick)
{
    COmnGame* pGame = CellGame();
    if (pGame == nullptr || pGame->m_cOptions.m_bDisableVEFVidCells != 0
        || pGame->m_cOptions.m_aAutomatedState[AUTOMATED_VEF_CELLS_OFF] != 0) {
        // Ending a cell here means setting m_bDone; nothing is deleted or taken out of the area by
        // this method.
        m_bDone = TRUE;
        return;
    }
    if (!HasAnimation()) {
        // Nothing to play: an empty or missing animation ends at once.
        m_bDone = TRUE;
        return;
    }
    if (m_nSoundState == 0 && !m_body.m_durationSound.IsEmpty() && !m_sound.IsSoundPlaying(FALSE)) {
        // The state changes even if PlaySound then declines to play, so a sound that is switched
        // off or missing is not tried again on every tick.
        m_nSoundState = 1;
        PlaySound(m_body.m_durationSound, (m_body.m_dwSequenceFlags & SEQ_LOOP) != 0, FALSE);
    }
    if (AdvancesAt(nTick)) {
        // The end is tested before the frames move, because AdvanceFrames wraps the last frame to
        // 0 and the end of the sequence would go unseen.
        if (StepSequence()) {
            m_bDone = TRUE;
        }
        AdvanceFrames();
    }
    // AddToArea has made the duration an absolute tick. The comparison is strict: a cell with 1090
    // is still alive at tick 1090 and done at 1091.
    if (m_body.m_nDuration > 0 && m_body.m_nDuration < nTick) {
        m_bDone = TRUE;
    }
}

void CVEFVidCell::SetOrientation(LONG nOrientation)
{
    SVVCBody& b = m_body;
    // A current sequence below 1 means none is chosen yet; it becomes the first one, or 1 if that
    // is unset too, so that the group below never gets negative.
    if (b.m_nCurrentSequence < 1) {
        b.m_nCurrentSequence = b.m_nFirstSequence;
        if (b.m_nCurrentSequence < 1) {
            b.m_nCurrentSequence = 1;
        }
    }
    const LONGLONG nGroup = static_cast<LONGLONG>(b.m_nCurrentSequence) - 1;
    // Orientation counts other than 0, 1, 8 and 16 select no sequence; the facing is still stored
    // at the end.
    if (b.m_nOrientations == 0 || b.m_nOrientations == 1) {
        if (m_pMain != nullptr && m_pMain->m_nCurrentSequence != nGroup) {
            SelectSequence(nGroup);
        }
    } else if (b.m_nOrientations == 8 || b.m_nOrientations == 16) {
        LONG s = nOrientation & 15;
        if (b.m_nOrientations == 8) {
            // With 8 orientations an odd facing goes down to the even one below it: 5 becomes 4.
            s = (s / 2) * 2;
        }
        if ((b.m_dwDisplayFlags & DISPLAY_MIRROR) != 0 && s > 8) {
            // Mirroring must come before flipping, since together they fold the 16 facings down to
            // 0 to 4. Facing 10 becomes 6 and then 2; in the second group of five that is sequence
            // 5 * 1 + 2 = 7.
            s = 16 - s;
        }
        if (IsFlipped() && s > 4 && s < 12) {
            s = 8 - s;
        }
        const LONGLONG nSequence = s + static_cast<LONGLONG>(SequencesPerGroup()) * nGroup;
        // The sequence is compared as well as the facing, because StepSequence calls with the same
        // facing after it has changed the group.
        if (nOrientation != b.m_nOrientation || (m_pMain != nullptr && m_pMain->m_nCurrentSequence != nSequence)) {
            SelectSequence(nSequence);
        }
    }
    b.m_nOrientation = nOrientation;
}

// The mode bits rank in the order tested: towards the target, the owner's facing, unchanged, and
// without any of them the direction of the owner's last move. The result goes to
// m_nComputedOrientation alone; showing it takes a call to SetOrientation.
void CVEFVidCell::UpdateOrientation(
    const CPoint& ptOwner, const CPoint& ptOwnerPrevious, const CPoint& ptTarget, LONG nOwnerFacing)
{
    const DWORD dwMode = m_body.m_dwOrientationMode;
    const SHORT nStored = static_cast<SHORT>(m_nComputedOrientation);
    if ((dwMode & 0x1) != 0) {
        m_nComputedOrientation = GetOrientationTo(m_pos, ptTarget, nStored);
    } else if ((dwMode & 0x2) != 0) {
        m_nComputedOrientation = nOwnerFacing & 15;
    } else if ((dwMode & 0x8) != 0) {
        return;
    } else {
        m_nComputedOrientation = GetOrientationTo(ptOwnerPrevious, ptOwner, nStored);
    }
}

// A turned offset uses m_nComputedOrientation, so UpdateOrientation has to run first for the
// newest facing to count. An offset of (20, 0) at facing 4 puts the cell 20 below its owner. The
// sums are 64-bit and clamped.
void CVEFVidCell::SetPosition(const CPoint& ptOwner)
{
    LONGLONG dx = m_body.m_nXOffset;
    LONGLONG dy = m_body.m_nYOffset;
    if ((m_body.m_dwOffsetFlags & 0x1) != 0) {
        TurnByDirection(dx, dy, m_nComputedOrientation);
    }
    m_pos = CPoint(ClampToLong(ptOwner.x + dx), ClampToLong(ptOwner.y + dy));
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

void CVEFVidCell::PlaySound(const CResRef& sound, BOOL bLooping, BOOL bFireForget)
{
    COmnGame* pGame = CellGame();
    if (pGame == nullptr || pGame->m_cOptions.m_bDisableVVCSounds != 0
        || pGame->m_cOptions.GetAutomatedState(CGameOptions::AUTOMATED_VVC_SOUNDS_OFF) != 0) {
        return;
    }
    // The start, duration and ending sounds share this one sound object, so the earlier one is
    // stopped before the name is replaced. When sounds are switched off, the return above leaves
    // the object as it was.
    m_sound.Stop();
    m_sound.m_cResRef.SetResRef(sound, TRUE, FALSE);
    if (sound.IsEmpty() || m_sound.m_cResRef.GetRes() == nullptr) {
        return;
    }
    // Both settings are made for every sound: a looping duration sound must not leave the ending
    // sound looping after it.
    m_sound.SetFireForget(FALSE);
    m_sound.SetLoopingFlag(bLooping ? TRUE : FALSE);
    if (bFireForget) {
        m_sound.SetFireForget(TRUE);
    }
    m_sound.SetChannel(15, m_pArea);
    m_sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
}
