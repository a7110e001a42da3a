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

bool IsValidKey(UINT nVirtKey)
{
    return nVirtKey != 0 && nVirtKey <= 0xFF;
}

bool IsMouseButton(UINT nVirtKey)
{
    return nVirtKey == VK_LBUTTON || nVirtKey == VK_RBUTTON || nVirtKey == VK_MBUTTON
        || nVirtKey == VK_XBUTTON1 || nVirtKey == VK_XBUTTON2;
}

bool IsPointerMove(UINT nVirtKey)
{
    return nVirtKey == 0;
}

} // namespace

CPlKeyState& CPlKeyState::Get()
{
    static CPlKeyState* s_pState = new CPlKeyState;
    return *s_pState;
}

CPlKeyState::CPlKeyState()
{
    for (auto& state : m_aLive) {
        state.store(0, std::memory_order_relaxed);
    }
    for (auto& state : m_aPolled) {
        state.store(0, std::memory_order_relaxed);
    }
}

void CPlKeyState::PressLive(UINT nVirtKey)
{
    uint8_t nOld = m_aLive[nVirtKey].fetch_or(HELD, std::memory_order_acq_rel);
    // Other keys flip their toggle at each press, as the system's keyboard state does; the
    // lock keys' toggles come from the system (SetToggle).
    if ((nOld & HELD) == 0 && !IsLockKey(nVirtKey)) {
        m_aLive[nVirtKey].fetch_xor(TOGGLED, std::memory_order_acq_rel);
    }
    UINT nOther;
    if (UINT nShared = SharedCode(nVirtKey, &nOther)) {
        m_aLive[nShared].fetch_or(HELD, std::memory_order_acq_rel);
    }
}

void CPlKeyState::ReleaseLive(UINT nVirtKey)
{
    m_aLive[nVirtKey].fetch_and(static_cast<uint8_t>(~HELD), std::memory_order_acq_rel);
    UINT nOther;
    if (UINT nShared = SharedCode(nVirtKey, &nOther)) {
        if ((m_aLive[nOther].load(std::memory_order_acquire) & HELD) == 0) {
            m_aLive[nShared].fetch_and(static_cast<uint8_t>(~HELD), std::memory_order_acq_rel);
        }
    }
}

void CPlKeyState::ApplyPolledLocked(const Transition& t)
{
    if (IsPointerMove(t.m_nVirtKey)) {
        if (t.m_pt.x == m_ptPolled.x && t.m_pt.y == m_ptPolled.y) {
            return;
        }
        m_ptPolled = t.m_pt;
        if (m_bPointerPolled) {
            m_bPointerUnseen = true;
            m_nPointerFirstReadAfter = 0;
        }
        return;
    }
    UINT nOther;
    const UINT nShared = SharedCode(t.m_nVirtKey, &nOther);
    if (t.m_bDown) {
        // What a reader sees as new: the shared code of a modifier (the other side may hold it
        // already), the key itself otherwise. A key already held (a repeat) is nothing new.
        const UINT nSeen = nShared != 0 ? nShared : t.m_nVirtKey;
        const bool bNew = (m_aPolled[nSeen].load(std::memory_order_acquire) & HELD) == 0;
        m_aPolled[t.m_nVirtKey].fetch_or(HELD | PRESSED, std::memory_order_acq_rel);
        if (nShared != 0) {
            m_aPolled[nShared].fetch_or(HELD | PRESSED, std::memory_order_acq_rel);
        }
        if (bNew && m_bPolled) {
            m_nUnseenKey = t.m_nVirtKey;
            m_nUnseenShared = nShared;
            m_nFirstReadAfter = 0;
        }
        return;
    }
    m_aPolled[t.m_nVirtKey].fetch_and(static_cast<uint8_t>(~HELD), std::memory_order_acq_rel);
    if (nShared == 0 && m_bPolled) {
        m_aReleaseUnseen[t.m_nVirtKey] = true;
    }
    if (nShared != 0 && (m_aPolled[nOther].load(std::memory_order_acquire) & HELD) == 0) {
        m_aPolled[nShared].fetch_and(static_cast<uint8_t>(~HELD), std::memory_order_acq_rel);
        // A modifier let go changes what the keys after it mean: the reader reads its modifiers
        // before its keys, so those wait until it has read this one as up.
        if (m_bPolled) {
            m_nUnseenKey = t.m_nVirtKey;
            m_nUnseenShared = nShared;
            m_nFirstReadAfter = 0;
        }
    }
}

bool CPlKeyState::IsPolledHeld(UINT nVirtKey) const
{
    return (m_aPolled[nVirtKey].load(std::memory_order_acquire) & HELD) != 0;
}

void CPlKeyState::AdvanceLocked(bool bFlush)
{
    while (!m_pending.empty()) {
        const Transition t = m_pending.front();
        if (bFlush || m_pending.size() > MAX_PENDING) {
            m_nUnseenKey = 0;
            m_bPointerUnseen = false;
        } else if (m_bPointerUnseen && IsMouseButton(t.m_nVirtKey)) {
            // The button changed where the pointer had moved to: it waits until the reader has
            // read that place, so that the reader takes it there.
            return;
        } else if (m_nUnseenKey != 0) {
            // Only the unseen press's own release may pass it: a tap between two polls.
            if (t.m_bDown || t.m_nVirtKey != m_nUnseenKey || !IsPolledHeld(t.m_nVirtKey)) {
                return;
            }
        } else if (t.m_bDown && m_aReleaseUnseen[t.m_nVirtKey]) {
            // Struck again before the reader saw it up: the press waits for that read.
            m_nUnseenKey = t.m_nVirtKey;
            m_nUnseenShared = 0;
            m_nFirstReadAfter = 0;
            return;
        }
        m_pending.pop_front();
        ApplyPolledLocked(t);
    }
}

void CPlKeyState::NoteReadLocked(UINT nVirtKey)
{
    m_bPolled = true;
    m_bKeyReadSincePointer = true;
    m_aReleaseUnseen[nVirtKey] = false;
    if (m_bPointerUnseen) {
        if (m_nPointerFirstReadAfter == 0) {
            m_nPointerFirstReadAfter = nVirtKey;
        } else if (nVirtKey == m_nPointerFirstReadAfter) {
            // A whole round of the reader's keys without a read of the pointer: it does not read
            // the pointer.
            m_bPointerUnseen = false;
        }
    }
    if (m_nUnseenKey == 0) {
        return;
    }
    if (nVirtKey == m_nUnseenKey || (m_nUnseenShared != 0 && nVirtKey == m_nUnseenShared)) {
        m_nUnseenKey = 0;
    } else if (m_nFirstReadAfter == 0) {
        m_nFirstReadAfter = nVirtKey;
    } else if (nVirtKey == m_nFirstReadAfter) {
        // A whole round of the reader's keys without this one: it does not poll it.
        m_aReleaseUnseen[m_nUnseenKey] = false;
        m_nUnseenKey = 0;
    }
}

void CPlKeyState::KeyDown(UINT nVirtKey)
{
    if (!IsValidKey(nVirtKey)) {
        return;
    }
    PressLive(nVirtKey);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back({ nVirtKey, true, { 0, 0 } });
    AdvanceLocked(false);
}

void CPlKeyState::KeyUp(UINT nVirtKey)
{
    if (!IsValidKey(nVirtKey)) {
        return;
    }
    ReleaseLive(nVirtKey);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back({ nVirtKey, false, { 0, 0 } });
    AdvanceLocked(false);
}

void CPlKeyState::KeyDownNow(UINT nVirtKey)
{
    if (!IsValidKey(nVirtKey)) {
        return;
    }
    PressLive(nVirtKey);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back({ nVirtKey, true, { 0, 0 } });
    AdvanceLocked(true);
    m_nUnseenKey = 0;
}

void CPlKeyState::KeyUpNow(UINT nVirtKey)
{
    if (!IsValidKey(nVirtKey)) {
        return;
    }
    ReleaseLive(nVirtKey);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back({ nVirtKey, false, { 0, 0 } });
    AdvanceLocked(true);
}

void CPlKeyState::SetToggle(UINT nVirtKey, bool bOn)
{
    if (!IsValidKey(nVirtKey)) {
        return;
    }
    if (bOn) {
        m_aLive[nVirtKey].fetch_or(TOGGLED, std::memory_order_acq_rel);
    } else {
        m_aLive[nVirtKey].fetch_and(static_cast<uint8_t>(~TOGGLED), std::memory_order_acq_rel);
    }
}

void CPlKeyState::PointerMoved(POINT pt)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A report of the place already reported (a button's own place) is no move: it must not
    // stand between a press and its release.
    if (pt.x == m_ptReported.x && pt.y == m_ptReported.y) {
        return;
    }
    m_ptReported = pt;
    if (!m_pending.empty() && IsPointerMove(m_pending.back().m_nVirtKey)) {
        // Moves with nothing between them are one move to the last place.
        m_pending.back().m_pt = pt;
    } else {
        m_pending.push_back({ 0, false, pt });
    }
    AdvanceLocked(false);
}

void CPlKeyState::PointerWarped(POINT pt)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        it = IsPointerMove(it->m_nVirtKey) ? m_pending.erase(it) : it + 1;
    }
    m_ptPolled = pt;
    m_ptReported = pt;
    AdvanceLocked(false);
}

POINT CPlKeyState::ReadPointer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Two reads of the pointer without a key read between: the reader polls no keys now, and
    // nothing waits for it (a press it never reads must not keep the pointer where it was).
    const bool bKeysUnread = m_bPointerPolled && !m_bKeyReadSincePointer;
    m_bPointerPolled = true;
    m_bKeyReadSincePointer = false;
    m_bPointerUnseen = false;
    // The buttons that waited for this read follow it; a move after them waits for their read.
    AdvanceLocked(bKeysUnread);
    return m_ptPolled;
}

bool CPlKeyState::IsHeld(UINT nVirtKey) const
{
    return nVirtKey <= 0xFF && (m_aLive[nVirtKey].load(std::memory_order_acquire) & HELD) != 0;
}

bool CPlKeyState::IsToggled(UINT nVirtKey) const
{
    return nVirtKey <= 0xFF && (m_aLive[nVirtKey].load(std::memory_order_acquire) & TOGGLED) != 0;
}

SHORT CPlKeyState::ReadAsync(UINT nVirtKey)
{
    if (nVirtKey > 0xFF) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    uint8_t nOld = m_aPolled[nVirtKey].fetch_and(static_cast<uint8_t>(~PRESSED), std::memory_order_acq_rel);
    NoteReadLocked(nVirtKey);
    AdvanceLocked(false);
    unsigned nResult = ((nOld & HELD) ? 0x8000u : 0u) | ((nOld & PRESSED) ? 0x0001u : 0u);
    return static_cast<SHORT>(static_cast<uint16_t>(nResult));
}

SHORT CPlKeyState::ReadSync(UINT nVirtKey) const
{
    if (nVirtKey > 0xFF) {
        return 0;
    }
    uint8_t nState = m_aLive[nVirtKey].load(std::memory_order_acquire);
    unsigned nResult = ((nState & HELD) ? 0x8000u : 0u) | ((nState & TOGGLED) ? 0x0001u : 0u);
    return static_cast<SHORT>(static_cast<uint16_t>(nResult));
}

void CPlKeyState::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.clear();
    m_nUnseenKey = 0;
    m_nUnseenShared = 0;
    m_nFirstReadAfter = 0;
    m_ptPolled = { 0, 0 };
    m_ptReported = { 0, 0 };
    m_bPointerPolled = false;
    m_bKeyReadSincePointer = false;
    m_bPointerUnseen = false;
    m_nPointerFirstReadAfter = 0;
    for (bool& bUnseen : m_aReleaseUnseen) {
        bUnseen = false;
    }
    for (auto& state : m_aLive) {
        state.store(0, std::memory_order_release);
    }
    for (auto& state : m_aPolled) {
        state.store(0, std::memory_order_release);
    }
}
