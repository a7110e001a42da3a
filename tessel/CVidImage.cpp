// The image base: colour record defaults, the live-image count and the translucency table.
#include "CVidImage.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace {

// Guards building and freeing the translucency table together with the count changes that
// decide them.
std::mutex& TransTableLock()
{
    static std::mutex lock;
    return lock;
}

// Builds the table under the lock; the pointer as it is afterwards.
BYTE* BuildTransTableLocked()
{
    BYTE* pTable = CVidImage::m_pTransTable.load();
    if (pTable != nullptr) {
        return pTable;
    }
    pTable = new (std::nothrow) BYTE[CVidImage::TRANS_TABLE_SIZE];
    if (pTable == nullptr) {
        return nullptr;
    }
    for (DWORD a = 0; a < 64; a++) {
        for (DWORD b = 0; b < 64; b++) {
            for (DWORD i = 0; i < 32; i++) {
                pTable[(a << 11) + (b << 5) + i] = static_cast<BYTE>((a * 2 * i + b * (64 - 2 * i)) >> 6);
            }
        }
    }
    CVidImage::m_pTransTable.store(pTable);
    return pTable;
}

} // namespace

CVidImage::CVidImage()
    : m_cPalette(CVidPalette::TYPE_RESOURCE)
    , m_rgbTint(0xFFFFFF)
    , m_rgbLighten(0)
    , m_rgbAdd(0x080808)
    , m_pRangeTint {}
    , m_nRangeTintPeriod {}
    , m_pRangeLighten {}
    , m_nRangeLightenPeriod {}
    , m_pRangeAdd {}
    , m_nRangeAddPeriod {}
    , m_nLuminousRanges(0)
{
    std::lock_guard<std::mutex> guard(TransTableLock());
    if (m_nInstances.fetch_add(1) == 0) {
        BuildTransTableLocked(); // a failure is ignored: the writers retry
    }
}

CVidImage::~CVidImage()
{
    std::lock_guard<std::mutex> guard(TransTableLock());
    if (m_nInstances.fetch_sub(1) == 1) {
        delete[] m_pTransTable.exchange(nullptr);
    }
}

BOOL CVidImage::InitTransTable()
{
    std::lock_guard<std::mutex> guard(TransTableLock());
    return BuildTransTableLocked() != nullptr;
}

void CVidImage::AdjustLightenColor(SHORT dRed, SHORT dGreen, SHORT dBlue)
{
    const auto adjust = [](INT nChannel, INT nDelta) {
        return static_cast<BYTE>(std::clamp(nChannel + nDelta, 0, 255));
    };
    m_rgbLighten = RGB(adjust(GetRValue(m_rgbLighten), dRed), adjust(GetGValue(m_rgbLighten), dGreen),
        adjust(GetBValue(m_rgbLighten), dBlue));
}

void CVidImage::SetAddColor(INT nRed, INT nGreen, INT nBlue)
{
    m_rgbAdd = RGB(static_cast<BYTE>(nRed), static_cast<BYTE>(nGreen), static_cast<BYTE>(nBlue));
}
