// The sprite cell: construction, resources, queries, frame rules, palette and colour effects.
//
// Holds are balanced: every demand made here is given back here, except the one a successful
// GetFrame leaves for the draw that uses m_pFrame. A demand that fails (CRes::Demand counts it
// all the same) is given back at once.
#include "CVidCell.h"

#include <cstddef>
#include <new>

#include "CTessel.h"
#include "CVideo.h"
#include "TsAssert.h"

namespace {

// The sequence count of a header: its byte, 256 for 0.
DWORD SequenceCount(const BAMHEADER* pHeader)
{
    return (pHeader->nSequences == 0) ? 256 : pHeader->nSequences;
}

// The effect words and periods of one kind (nKind 0..2), or null pointers for any other kind.
struct SEffectArrays {
    COLORREF** ppWords;
    BYTE* pPeriods;
};

SEffectArrays EffectArrays(CVidImage& image, WORD nKind)
{
    switch (nKind) {
    case CVIDIMG_EFFECT_TINT:
        return { image.m_pRangeTint, image.m_nRangeTintPeriod };
    case CVIDIMG_EFFECT_LIGHTEN:
        return { image.m_pRangeLighten, image.m_nRangeLightenPeriod };
    case CVIDIMG_EFFECT_ADD:
        return { image.m_pRangeAdd, image.m_nRangeAddPeriod };
    default:
        return { nullptr, nullptr };
    }
}

// Stores rgb and nPeriod as the effect of entry nEntry, allocating its word once. An allocation
// failure leaves the entry without the effect.
void StoreEffect(const SEffectArrays& arrays, WORD nEntry, COLORREF rgb, BYTE nPeriod)
{
    if (arrays.ppWords[nEntry] == nullptr) {
        arrays.ppWords[nEntry] = new (std::nothrow) COLORREF;
        if (arrays.ppWords[nEntry] == nullptr) {
            return;
        }
    }
    *arrays.ppWords[nEntry] = rgb;
    arrays.pPeriods[nEntry] = nPeriod;
}

void FreeWord(COLORREF*& pWord)
{
    delete pWord;
    pWord = nullptr;
}

} // namespace

// ---- construction ----------------------------------------------------------------------------------

CVidCell::CVidCell()
    : m_nCurrentFrame(0)
    , m_nCurrentSequence(0)
    , m_bLoop(TRUE)
    , m_bPaletteSet(FALSE)
    , m_pFrame(nullptr)
    , m_bShadowOn(TRUE)
    , m_bDoubleSize(FALSE)
{
}

CVidCell::CVidCell(CResRef cResRef, BOOL bDoubleSize)
    : CVidCell()
{
    SetResRef(cResRef, bDoubleSize);
}

CVidCell::~CVidCell()
{
    // The holders (BAH first, then BAM) and the image base are destroyed after this body.
    FreeEffectWords();
}

void CVidCell::SetResRef(const CResRef& cResRef, BOOL bDoubleSize)
{
    m_cResCell.SetResRef(cResRef, TRUE, TRUE);
    m_cResBAH.SetResRef(cResRef, TRUE, FALSE);
    CResCell* pRes = m_cResCell.GetRes();
    if (pRes != nullptr) {
        // Without a BAH the queries read the BAM's tables, which must then outlive the demands.
        // Under the object's lock: its parse and its last release read the flag.
        pRes->m_critSect.Lock();
        pRes->m_bCopyTables = m_cResBAH.m_resRef.IsEmpty() ? TRUE : FALSE;
        pRes->m_critSect.Unlock();
    }
    m_bDoubleSize = bDoubleSize;
    m_nCurrentFrame = 0;
    m_nCurrentSequence = 0;
    m_pFrame = nullptr;
}

// ---- frame and sequence ----------------------------------------------------------------------------

BOOL CVidCell::FrameAdvance()
{
    m_nCurrentFrame = static_cast<SHORT>(m_nCurrentFrame + 1);
    return TRUE;
}

BOOL CVidCell::SetFrame(SHORT nFrame)
{
    m_nCurrentFrame = nFrame;
    return TRUE;
}

BOOL CVidCell::SetSequence(WORD nSequence)
{
    m_nCurrentSequence = nSequence;
    return TRUE;
}

void CVidCell::SetLoop(BOOL bLoop)
{
    m_bLoop = (bLoop != 0) ? TRUE : FALSE;
}

void CVidCell::ClampFrame(
    WORD& nSequence, SHORT& nFrame, DWORD nSequences, const BAMSEQUENCE* pSequences) const
{
    if (nSequence >= nSequences) {
        nSequence = 0;
    }
    // The count is a signed 16-bit value: a count of 32768 or more stands for no frames.
    const INT nFrames = static_cast<SHORT>(pSequences[nSequence].nFrames);
    INT nResult = nFrame;
    if (nResult >= nFrames) {
        if (m_bLoop) {
            nResult = (nFrames <= 0) ? 0 : nResult % nFrames;
        } else {
            nResult = nFrames - 1;
        }
    }
    if (nResult < 0) {
        if (!m_bLoop || nFrames < 1) {
            nResult = 0;
        } else {
            nResult = nFrames + nResult % nFrames; // the remainder takes the dividend's sign
            if (nResult == nFrames) {
                nResult = 0;
            }
        }
    }
    nFrame = static_cast<SHORT>(nResult);
}

BOOL CVidCell::GetFrame(BOOL bDemanded)
{
    CResCell* pRes = m_cResCell.GetRes();
    if (pRes == nullptr) {
        return FALSE;
    }
    const BOOL bDemand = (bDemanded & 0xFF) == 0;
    if (bDemand && pRes->Demand() == nullptr) {
        pRes->Release();
        return FALSE;
    }
    const BAMSEQUENCE* pSequences = pRes->GetSequences();
    const DWORD nSequences = pRes->GetSequenceCount();
    m_pFrame = nullptr;
    if (pSequences != nullptr && nSequences > 0) {
        ClampFrame(m_nCurrentSequence, m_nCurrentFrame, nSequences, pSequences);
        m_pFrame = pRes->GetFrame(m_nCurrentSequence, static_cast<WORD>(m_nCurrentFrame), m_bDoubleSize);
    }
    if (m_pFrame == nullptr) {
        // No frame to draw: the draw ends here, so the demand made for it is given back.
        if (bDemand) {
            pRes->Release();
        }
        return FALSE;
    }
    return TRUE;
}

// ---- header access ---------------------------------------------------------------------------------

const BAMHEADER* CVidCell::GetResBamHeader() const
{
    if (!m_cResBAH.m_resRef.IsEmpty() && m_cResBAH.GetRes() != nullptr) {
        return m_cResBAH.GetRes()->GetBamHeader();
    }
    const CResCell* pRes = m_cResCell.GetRes();
    return (pRes != nullptr) ? pRes->GetBamHeader() : nullptr;
}

const BAMSEQUENCE* CVidCell::GetResSequences() const
{
    if (!m_cResBAH.m_resRef.IsEmpty() && m_cResBAH.GetRes() != nullptr) {
        return m_cResBAH.GetRes()->GetSequences();
    }
    const CResCell* pRes = m_cResCell.GetRes();
    return (pRes != nullptr) ? pRes->GetSequences() : nullptr;
}

BOOL CVidCell::DemandHeader(BYTE* pbDemanded)
{
    if (*pbDemanded) {
        return TRUE;
    }
    CResBAH* pBah = m_cResBAH.m_resRef.IsEmpty() ? nullptr : m_cResBAH.GetRes();
    if (pBah != nullptr) {
        // The BAH's copied tables outlive its demands. Their place is read under the object's
        // lock, which the parse that stores it holds (see below).
        pBah->m_critSect.Lock();
        const BOOL bCopied = pBah->GetBamHeader() != nullptr;
        pBah->m_critSect.Unlock();
        if (bCopied) {
            *pbDemanded = TRUE;
            return TRUE;
        }
        if (pBah->Demand() == nullptr) {
            pBah->Release();
            return FALSE;
        }
        return TRUE;
    }
    CResCell* pRes = m_cResCell.GetRes();
    if (pRes == nullptr) {
        return FALSE;
    }
    // So do the BAM's while it keeps copies. The flag and the copies' places are read under the
    // object's lock: another cell of the same image sets the flag while it is bound (on the game
    // loop while this one draws), and another thread's demand may be parsing the image, which
    // stores the copies' places under that lock. Read after it, the tables they point at are
    // whole.
    pRes->m_critSect.Lock();
    const BOOL bCopiesKept
        = pRes->m_bCopyTables && pRes->GetBamHeader() != nullptr && pRes->GetSequences() != nullptr;
    pRes->m_critSect.Unlock();
    if (bCopiesKept) {
        *pbDemanded = TRUE;
        return TRUE;
    }
    if (pRes->Demand() == nullptr) {
        pRes->Release();
        return FALSE;
    }
    return TRUE;
}

void CVidCell::ReleaseHeader()
{
    CResBAH* pBah = m_cResBAH.m_resRef.IsEmpty() ? nullptr : m_cResBAH.GetRes();
    if (pBah != nullptr) {
        pBah->Release();
        return;
    }
    CResCell* pRes = m_cResCell.GetRes();
    if (pRes != nullptr) {
        pRes->Release();
    }
}

// ---- queries ---------------------------------------------------------------------------------------

namespace {

// A query's hold of the header source: demanded on entry unless the caller holds it, released
// on exit when it was demanded here.
class CHeaderHold {
public:
    CHeaderHold(CVidCell& cell, BOOL bDemanded)
        : m_cell(cell)
        , m_bDemanded(static_cast<BYTE>(bDemanded != 0))
        , m_bHeld(cell.DemandHeader(&m_bDemanded))
    {
    }
    ~CHeaderHold()
    {
        if (m_bHeld && !m_bDemanded) {
            m_cell.ReleaseHeader();
        }
    }
    CHeaderHold(const CHeaderHold&) = delete;
    CHeaderHold& operator=(const CHeaderHold&) = delete;

    // The header and sequence table, both present: the hold is usable.
    BOOL IsHeld() const
    {
        return m_bHeld && m_cell.GetResBamHeader() != nullptr && m_cell.GetResSequences() != nullptr;
    }

private:
    CVidCell& m_cell;
    BYTE m_bDemanded;
    BOOL m_bHeld;
};

} // namespace

WORD CVidCell::GetNumberSequences(BOOL bDemanded)
{
    if (m_cResCell.GetRes() == nullptr) {
        WarningFailed(
            __LINE__, __FILE__, "FALSE", "CVidCell::GetNumberSequences(): Invalid CResCell pointer.");
        return 0;
    }
    CHeaderHold hold(*this, bDemanded);
    if (!hold.IsHeld()) {
        return 0;
    }
    return static_cast<WORD>(SequenceCount(GetResBamHeader()));
}

BYTE CVidCell::GetSequenceLength(WORD nSequence, BOOL bDemanded)
{
    CHeaderHold hold(*this, bDemanded);
    if (!hold.IsHeld() || nSequence >= SequenceCount(GetResBamHeader())) {
        return 0;
    }
    return static_cast<BYTE>(GetResSequences()[nSequence].nFrames);
}

namespace {

// The frame entry of (nSequence, nFrame) from the BAH when one is attached, else the BAM.
const BAMFRAMEENTRY* LookupEntry(CVidCell& cell, WORD nSequence, SHORT nFrame)
{
    CResBAH* pBah = cell.m_cResBAH.m_resRef.IsEmpty() ? nullptr : cell.m_cResBAH.GetRes();
    if (pBah != nullptr) {
        return pBah->GetFrame(nSequence, static_cast<WORD>(nFrame), cell.m_bDoubleSize);
    }
    CResCell* pRes = cell.m_cResCell.GetRes();
    return (pRes != nullptr) ? pRes->GetFrame(nSequence, static_cast<WORD>(nFrame), cell.m_bDoubleSize)
                             : nullptr;
}

} // namespace

BOOL CVidCell::GetCurrentFrameSize(CSize& size, BOOL bDemanded)
{
    if (m_cResCell.GetRes() == nullptr) {
        WarningFailed(
            __LINE__, __FILE__, "FALSE", "GetCurrentFrameSize: VidCell has no res associated with it.");
        size = CSize(0, 0);
        return FALSE;
    }
    CHeaderHold hold(*this, bDemanded);
    if (!hold.IsHeld()) {
        return FALSE;
    }
    WORD nSequence = m_nCurrentSequence;
    SHORT nFrame = m_nCurrentFrame;
    ClampFrame(nSequence, nFrame, SequenceCount(GetResBamHeader()), GetResSequences());
    const BAMFRAMEENTRY* pEntry = LookupEntry(*this, nSequence, nFrame);
    if (pEntry == nullptr) {
        return FALSE;
    }
    size = CSize(pEntry->nWidth, pEntry->nHeight);
    return TRUE;
}

BOOL CVidCell::GetCurrentCenterPoint(CPoint& point, BOOL bDemanded)
{
    if (m_cResCell.GetRes() == nullptr) {
        WarningFailed(
            __LINE__, __FILE__, "FALSE", "GetCurrentCenterPoint: VidCell has no res associated with it.");
        point = CPoint(0, 0);
        return FALSE;
    }
    CHeaderHold hold(*this, bDemanded);
    if (!hold.IsHeld()) {
        return FALSE;
    }
    WORD nSequence = m_nCurrentSequence;
    SHORT nFrame = m_nCurrentFrame;
    ClampFrame(nSequence, nFrame, SequenceCount(GetResBamHeader()), GetResSequences());
    const BAMFRAMEENTRY* pEntry = LookupEntry(*this, nSequence, nFrame);
    if (pEntry == nullptr) {
        return FALSE;
    }
    point = CPoint(pEntry->nCenterX, pEntry->nCenterY);
    return TRUE;
}

namespace {

// The entry of GetFrameSize / GetFrameCenterPoint: -1 picks the current sequence, a frame of -1
// the current frame of the current sequence; out-of-range numbers are assertions. The entry is
// copied into entry while the header is held; FALSE when the header is unavailable or the entry
// missing.
BOOL LookupNamedEntry(CVidCell& cell, SHORT nSequenceArg, SHORT nFrameArg, BOOL bDemanded, BAMFRAMEENTRY& entry)
{
    WORD nSequence = (nSequenceArg == -1) ? cell.m_nCurrentSequence : static_cast<WORD>(nSequenceArg);
    SHORT nFrame = nFrameArg;
    if (nFrameArg == -1) {
        nFrame = cell.m_nCurrentFrame;
        nSequence = cell.m_nCurrentSequence;
    }
    const CResCell* pRes = cell.m_cResCell.GetRes();
    TESSEL_ASSERT(pRes != NULL);
    CHeaderHold hold(cell, bDemanded);
    if (!hold.IsHeld()) {
        return FALSE;
    }
    if (nSequence >= SequenceCount(cell.GetResBamHeader())) {
        AssertionFailed(__LINE__, __FILE__,
            "nSequence < ((GetResBamHeader()->nSequences==0) ? 256 : GetResBamHeader()->nSequences)",
            nullptr);
    }
    // The count compared as the signed 16-bit value it is; the entry lookup refuses a negative
    // frame (a lookup index past the table).
    if (nFrame >= static_cast<SHORT>(cell.GetResSequences()[nSequence].nFrames)) {
        AssertionFailed(__LINE__, __FILE__, "nFrame < GetResSequences()[nSequence].nFrames", nullptr);
    }
    // Copied while the hold lasts: the last release may free the tables.
    const BAMFRAMEENTRY* pEntry = LookupEntry(cell, nSequence, nFrame);
    if (pEntry == nullptr) {
        return FALSE;
    }
    entry = *pEntry;
    return TRUE;
}

} // namespace

BOOL CVidCell::GetFrameSize(SHORT nSequence, SHORT nFrame, CSize& size, BOOL bDemanded)
{
    BAMFRAMEENTRY entry;
    if (!LookupNamedEntry(*this, nSequence, nFrame, bDemanded, entry)) {
        return FALSE;
    }
    size = CSize(entry.nWidth, entry.nHeight);
    return TRUE;
}

BOOL CVidCell::GetFrameCenterPoint(SHORT nSequence, SHORT nFrame, CPoint& point, BOOL bDemanded)
{
    BAMFRAMEENTRY entry;
    if (!LookupNamedEntry(*this, nSequence, nFrame, bDemanded, entry)) {
        return FALSE;
    }
    point = CPoint(entry.nCenterX, entry.nCenterY);
    return TRUE;
}

BOOL CVidCell::IsEndOfSequence(BOOL bDemanded)
{
    CHeaderHold hold(*this, bDemanded);
    if (!hold.IsHeld() || m_nCurrentSequence >= SequenceCount(GetResBamHeader())) {
        return FALSE;
    }
    const INT nFrames = static_cast<SHORT>(GetResSequences()[m_nCurrentSequence].nFrames);
    return (m_nCurrentFrame == nFrames - 1 || nFrames == 0) ? TRUE : FALSE;
}

BOOL CVidCell::IsFrameInSequence(BOOL bDemanded)
{
    CHeaderHold hold(*this, bDemanded);
    if (!hold.IsHeld() || m_nCurrentSequence >= SequenceCount(GetResBamHeader())) {
        return FALSE;
    }
    const INT nFrames = static_cast<SHORT>(GetResSequences()[m_nCurrentSequence].nFrames);
    return (m_nCurrentFrame <= nFrames - 1 || nFrames == 0) ? TRUE : FALSE;
}

// ---- palette ---------------------------------------------------------------------------------------

void CVidCell::SetPalette(const CVidPalette& palette)
{
    m_cPalette.CopyFrom(palette);
    m_bPaletteSet = TRUE;
}

void CVidCell::SetPaletteData(RGBQUAD* pEntries, INT nEntries, WORD nType)
{
    if (pEntries != nullptr) {
        m_cPalette.SetPalette(pEntries, nEntries, nType);
        m_bPaletteSet = TRUE;
    } else {
        m_cPalette.SetPalette(nullptr, 0, CVidPalette::TYPE_RESOURCE);
        m_bPaletteSet = FALSE;
    }
}

void CVidCell::RealizePalette(DWORD dwFlags)
{
    if (g_pTessel == nullptr) {
        return;
    }
    CResCell* pRes = nullptr;
    BOOL bDemanded = FALSE;
    if (!m_bPaletteSet) {
        pRes = m_cResCell.GetRes();
        TESSEL_ASSERT(pRes != NULL);
        // The colours are inside the BAM's bytes: a caller that has not demanded the BAM gets it
        // demanded around the realize, which copies them into the table.
        if (pRes->GetPalette() == nullptr) {
            bDemanded = TRUE;
            if (pRes->Demand() == nullptr || pRes->GetPalette() == nullptr) {
                pRes->Release();
                return;
            }
        }
        m_cPalette.SetPalette(const_cast<RGBQUAD*>(pRes->GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
    }
    m_cPalette.Realize(
        CVidImage::m_realizedPalette, g_pTessel->cVideo.GetBitsPerPixels(), dwFlags, this, 255, FALSE);
    if (bDemanded) {
        pRes->Release();
    }
}

// ---- colour effects --------------------------------------------------------------------------------

void CVidCell::SetColorEffect(WORD nKind, WORD nRangeId, COLORREF rgb, BYTE nPeriod)
{
    TESSEL_ASSERT(nRangeId < CVidPalette::NUM_RANGES);
    const SEffectArrays arrays = EffectArrays(*this, nKind);
    if (arrays.ppWords == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    StoreEffect(arrays, nRangeId, rgb, nPeriod);
}

void CVidCell::SetColorEffectAll(WORD nKind, COLORREF rgb, BYTE nPeriod)
{
    const SEffectArrays arrays = EffectArrays(*this, nKind);
    if (arrays.ppWords == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    StoreEffect(arrays, 0, rgb, nPeriod);
}

void CVidCell::DeleteRangeAffects(WORD nRangeId)
{
    TESSEL_ASSERT(nRangeId < CVidPalette::NUM_RANGES);
    FreeWord(m_pRangeTint[nRangeId]);
    FreeWord(m_pRangeLighten[nRangeId]);
    FreeWord(m_pRangeAdd[nRangeId]);
}

void CVidCell::DeleteResPaletteAffect()
{
    FreeWord(m_pRangeTint[0]);
    FreeWord(m_pRangeLighten[0]);
    FreeWord(m_pRangeAdd[0]);
    m_nRangeTintPeriod[0] = 0;
    m_nRangeLightenPeriod[0] = 0;
    m_nRangeAddPeriod[0] = 0;
}

void CVidCell::DeleteAllRangeAffects()
{
    for (INT nRange = 0; nRange < CVidPalette::NUM_RANGES; nRange++) {
        FreeWord(m_pRangeTint[nRange]);
        FreeWord(m_pRangeLighten[nRange]);
        FreeWord(m_pRangeAdd[nRange]);
    }
}

void CVidCell::SuppressTint(BYTE nRange)
{
    // m_nLuminousRanges has bits 0..7: a larger number names no range.
    if (nRange < 8) {
        m_nLuminousRanges = static_cast<BYTE>(m_nLuminousRanges | (1u << nRange));
    }
}

void CVidCell::UnsuppressTint(BYTE nRange)
{
    if (nRange < 8) {
        m_nLuminousRanges = static_cast<BYTE>(m_nLuminousRanges & ~(1u << nRange));
    }
}

void CVidCell::FreeEffectWords()
{
    for (INT nRange = 0; nRange < CVidPalette::NUM_RANGES; nRange++) {
        delete m_pRangeTint[nRange];
        delete m_pRangeLighten[nRange];
        delete m_pRangeAdd[nRange];
    }
}
