#include "CPlKeyState.h"

#include "win32/VirtualKeys.h"

namespace {

bool IsLockKey(UINT nVirtKey)
{
    return nVirtKey == VK_CAPITAL || nVirtKey == VK_NUMLOCK || nVirtKey == VK_SCROLL;
}

// The shared code of a left or right modifier and the code of the other side; 0 for others.
UINT SharedCode(UINT nVirtKey, UINT* pnOther)
{
    switch (nVirtKey) {
    case VK_LSHIFT:
        *pnOther = VK_RSHIFT;
        return VK_SHIFT;
    case VK_RSHIFT:
        *pnOther = VK_LSHIFT;
        return VK_SHIFT;
    case VK_LCONTROL:
        *pnOther = VK_RCONTROL;
        return VK_CONTROL;
    case VK_RCONTROL:
        *pnOther = VK_LCONTROL;
        return VK_CONTROL;
    case VK_LMENU:
        *pnOther = VK_RMENU;
        return VK_MENU;
    case VK_RMENU:
        *pnOther = VK_LMENU;
        return VK_MENU;
    default:
        *pnOther = 0;
        return 0;
    }
}

} // namespace

CPlKeyState& CPlKeyState::Get()
{
    static CPlKeyState* s_pState = new CPlKeyState;
    return *s_pState;
}

CPlKeyState::CPlKeyState()
{
    for (auto& state : m_aState) {
        state.store(0, std::memory_order_relaxed);
    }
}

void CPlKeyState::Press(UINT nVirtKey)
{
    uint8_t nOld = m_aState[nVirtKey].fetch_or(HELD | PRESSED, std::memory_order_acq_rel);
    // Other keys flip their toggle at each press, as the system's keyboard state does; the
    // lock keys' toggles come from the system (SetToggle).
    if ((nOld & HELD) == 0 && !IsLockKey(nVirtKey)) {
        m_aState[nVirtKey].fetch_xor(TOGGLED, std::memory_order_acq_rel);
    }
}

void CPlKeyState::Release(UINT nVirtKey)
{
    m_aState[nVirtKey].fetch_and(static_cast<uint8_t>(~HELD), std::memory_order_acq_rel);
}

void CPlKeyState::KeyDown(UINT nVirtKey)
{
    if (nVirtKey == 0 || nVirtKey > 0xFF) {
        return;
    }
    Press(nVirtKey);
    UINT nOther;
    if (UINT nShared = SharedCode(nVirtKey, &nOther)) {
        Press(nShared);
    }
}

void CPlKeyState::KeyUp(UINT nVirtKey)
{
    if (nVirtKey == 0 || nVirtKey > 0xFF) {
        return;
    }
    Release(nVirtKey);
    UINT nOther;
    if (UINT nShared = SharedCode(nVirtKey, &nOther)) {
        if (!IsHeld(nOther)) {
            Release(nShared);
        }
    }
}

void CPlKeyState::SetToggle(UINT nVirtKey, bool bOn)
{
    if (nVirtKey == 0 || nVirtKey > 0xFF) {
        return;
    }
    if (bOn) {
        m_aState[nVirtKey].fetch_or(TOGGLED, std::memory_order_acq_rel);
    } else {
        m_aState[nVirtKey].fetch_and(static_cast<uint8_t>(~TOGGLED), std::memory_order_acq_rel);
    }
}

bool CPlKeyState::IsHeld(UINT nVirtKey) const
{
    return nVirtKey <= 0xFF && (m_aState[nVirtKey].load(std::memory_order_acquire) & HELD) != 0;
}

bool CPlKeyState::IsToggled(UINT nVirtKey) const
{
    return nVirtKey <= 0xFF && (m_aState[nVirtKey].load(std::memory_order_acquire) & TOGGLED) != 0;
}

SHORT CPlKeyState::ReadAsync(UINT nVirtKey)
{
    if (nVirtKey > 0xFF) {
        return 0;
    }
    uint8_t nOld = m_aState[nVirtKey].fetch_and(static_cast<uint8_t>(~PRESSED), std::memory_order_acq_rel);
    unsigned nResult = ((nOld & HELD) ? 0x8000u : 0u) | ((nOld & PRESSED) ? 0x0001u : 0u);
    return static_cast<SHORT>(static_cast<uint16_t>(nResult));
}

SHORT CPlKeyState::ReadSync(UINT nVirtKey) const
{
    if (nVirtKey > 0xFF) {
        return 0;
    }
    uint8_t nState = m_aState[nVirtKey].load(std::memory_order_acquire);
    unsigned nResult = ((nState & HELD) ? 0x8000u : 0u) | ((nState & TOGGLED) ? 0x0001u : 0u);
    return static_cast<SHORT>(static_cast<uint16_t>(nResult));
}

void CPlKeyState::Reset()
{
    for (auto& state : m_aState) {
        state.store(0, std::memory_order_release);
    }
}
