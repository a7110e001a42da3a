/*
 * Registers the object as the current test clock and forwards each advance to the attached sound
 * devices, then to the callback.
 */
#include "MveTestClock.h"

#include "FakeDirectSound.h"

MveTestClock::MveTestClock()
{
    MveTestSetClock(this);
}

MveTestClock::~MveTestClock()
{
    // A clock installed later stays in place when this one is destroyed.
    if (MveTestGetClock() == this) {
        MveTestSetClock(nullptr);
    }
}

void MveTestClock::OnAdvance(ULONGLONG nMicroseconds)
{
    for (FakeDirectSound* p : m_apSound) {
        p->AdvanceClock(nMicroseconds);
    }
    if (m_fnMove) {
        m_fnMove(nMicroseconds);
    }
}
