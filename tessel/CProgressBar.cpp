// CProgressBar: the loading-progress record (see the header).
#include "CProgressBar.h"

#include <climits>

#include "TsAssert.h"

namespace {

// Truncation of a single-precision value toward zero; a value outside the 32-bit range gives
// 0x80000000, as the processor's own conversion does.
LONG TruncateToLong(float f)
{
    // The test is negated so that NaN, which fails every comparison, also takes this exit.
    // 2147483648.0f is the first float above the LONG range; casting it would be undefined.
    if (!(f > static_cast<float>(INT_MIN) - 1.0f && f < 2147483648.0f)) {
        return INT_MIN;
    }
    return static_cast<LONG>(f);
}

} // namespace

CProgressBar::CProgressBar()
    : m_nWaitNumber(255)
    , m_nStatusA(0)
    , m_nStatusB(0)
    , m_nActionProgress(0)
    , m_nActionTarget(0)
    , m_bStatusA(0)
    , m_bStatusB(0)
    , m_nStatusC(0)
    , m_bNoWait(0)
    , m_bStatusC(0)
    , m_bShowing(0)
    , m_bRemoteStatus {}
    , m_nRemoteProgress {}
    , m_nRemoteTarget {}
    , m_nRemoteValue {}
{
    // Initialize leaves m_nStatusA and m_nStatusB untouched, so their first values come from the
    // list above.
    Initialize();
}

void CProgressBar::Initialize()
{
    m_nWaitNumber = 255;
    m_nActionProgress = 0;
    m_nActionTarget = 0;
    m_bStatusA = 0;
    m_bStatusB = 0;
    m_nStatusC = 0;
    m_bNoWait = 0;
    m_bStatusC = 0;
    m_bShowing = 0;
    for (int i = 0; i < CPROGRESSBAR_MAX_PLAYERS; i++) {
        m_bRemoteStatus[i] = 0;
        m_nRemoteProgress[i] = 0;
        m_nRemoteTarget[i] = 0;
        m_nRemoteValue[i] = 0;
    }
}

// Adds n units of work without making the bar jump back. The target must already be above 0. With
// progress 50 of 100 and n = 50, the remaining 50 become 100, the factor is 2 and the record
// becomes 100 of 200: still half, with 100 left to do. The target thus may grow by more than n.
void CProgressBar::AddActionTarget(int n)
{
    // Progress and target compare as unsigned values; n is added with 32-bit wrap-around.
    const DWORD oldActionTarget = static_cast<DWORD>(m_nActionTarget);
    TESSEL_ASSERT(oldActionTarget > 0);
    const DWORD p = static_cast<DWORD>(m_nActionProgress);
    const DWORD t = oldActionTarget;
    const DWORD nNewTarget = static_cast<DWORD>(n) + t;
    // p < t keeps the divisor below from being 0. The second test covers a negative n: 50 of 100
    // with n = -25 scales by 0.5 to 25 of 50, but n = -60 would put the target below the progress
    // and goes to the other branch.
    if (p < t && p < nNewTarget) {
        // The remaining part grows by n: both scale so that the visible fraction stays.
        const DWORD nRemaining = t - p;
        const float f
            = static_cast<float>(nRemaining + static_cast<DWORD>(n)) / static_cast<float>(nRemaining);
        m_nActionTarget = TruncateToLong(static_cast<float>(t) * f);
        m_nActionProgress = TruncateToLong(static_cast<float>(p) * f);
    } else {
        // A bar that is already full, or would be overtaken, stays full at the new target: 100 of
        // 100 with n = 20 becomes 120 of 120.
        m_nActionTarget = static_cast<LONG>(nNewTarget);
        m_nActionProgress = static_cast<LONG>(nNewTarget);
    }
    TESSEL_ASSERT(m_nActionTarget > 0);
}

// The remote accessors share one precondition: nPlayerNum indexes the arrays directly and must lie
// from 0 to CPROGRESSBAR_MAX_PLAYERS - 1.
LONG CProgressBar::GetRemoteProgress(SHORT nPlayerNum) const
{
    TESSEL_ASSERT(nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS);
    return m_nRemoteProgress[nPlayerNum];
}

void CProgressBar::SetRemoteProgress(SHORT nPlayerNum, LONG nProgress)
{
    TESSEL_ASSERT(nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS);
    m_nRemoteProgress[nPlayerNum] = nProgress;
}

LONG CProgressBar::GetRemoteTarget(SHORT nPlayerNum) const
{
    TESSEL_ASSERT(nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS);
    return m_nRemoteTarget[nPlayerNum];
}

void CProgressBar::SetRemoteTarget(SHORT nPlayerNum, LONG nTarget)
{
    TESSEL_ASSERT(nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS);
    m_nRemoteTarget[nPlayerNum] = nTarget;
}

BYTE CProgressBar::GetRemoteStatus(SHORT nPlayerNum) const
{
    TESSEL_ASSERT(nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS);
    return m_bRemoteStatus[nPlayerNum];
}

void CProgressBar::SetRemoteStatus(SHORT nPlayerNum, BYTE bStatus)
{
    TESSEL_ASSERT(nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS);
    m_bRemoteStatus[nPlayerNum] = bStatus;
}

LONG CProgressBar::GetRemoteValue(SHORT nPlayerNum) const
{
    TESSEL_ASSERT(nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS);
    return m_nRemoteValue[nPlayerNum];
}

void CProgressBar::SetRemoteValue(SHORT nPlayerNum, LONG nValue)
{
    TESSEL_ASSERT(nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS);
    m_nRemoteValue[nPlayerNum] = nValue;
}
