// Test controls of the movie player (TsMve.h). Production code never calls these.
//
// The movie clock counts microseconds in 64 bits. By default it is the steady clock: a wait
// sleeps until about 1 ms before its target, then spins. A test puts in a clock of its own,
// usually CMveTestClock, whose waits jump straight to their target and which the test (or a
// callback) advances by hand.
#pragma once

#include "PlTypes.h"

// The clock the player reads and waits on.
class CMveClock {
public:
    virtual ~CMveClock() = default;
    // Microseconds from an arbitrary start.
    virtual ULONGLONG Now() = 0;
    // Returns when Now() has reached nTarget.
    virtual void WaitUntil(ULONGLONG nTarget) = 0;
    // Called in every round of a busy wait on something outside the clock (the sound buffer's
    // play cursor): lets time pass.
    virtual void Spin() = 0;
};

// A clock that moves only when told. Waits jump to their target; each spin of a busy wait
// moves it on by the spin step. Every move goes through OnAdvance, so a test can move other
// clocks along (a fake sound device's play cursors).
class CMveTestClock : public CMveClock {
public:
    explicit CMveTestClock(ULONGLONG nStart = 1000000u, ULONGLONG nSpinStep = 1000u)
        : m_nNow(nStart)
        , m_nSpinStep(nSpinStep)
    {
    }
    ULONGLONG Now() override { return m_nNow; }
    void WaitUntil(ULONGLONG nTarget) override
    {
        if (nTarget > m_nNow) {
            Advance(nTarget - m_nNow);
        }
    }
    void Spin() override { Advance(m_nSpinStep); }
    void Advance(ULONGLONG nMicroseconds)
    {
        m_nNow += nMicroseconds;
        m_nWaited += nMicroseconds;
        OnAdvance(nMicroseconds);
    }
    // All the time the clock was moved on, by waits, spins and Advance.
    ULONGLONG Moved() const { return m_nWaited; }

protected:
    virtual void OnAdvance(ULONGLONG) { }

private:
    ULONGLONG m_nNow;
    ULONGLONG m_nSpinStep;
    ULONGLONG m_nWaited = 0;
};

// The player reads this clock from now on (NULL: the steady clock). The caller keeps it alive
// while the player may use it.
void MveTestSetClock(CMveClock* pClock);
CMveClock* MveTestGetClock();

// Returns the player to its start state: what it owns is released (sound buffer, I/O and frame
// buffers), then every setting is forgotten (callbacks, screen, options, memory mode, the clock
// back to the steady clock).
void MveTestReset();

// The period and the next deadline of the movie clock (0 when it does not run).
ULONGLONG MveTestClockPeriod();
ULONGLONG MveTestClockDeadline();
// The player's palette (768 bytes) and its sound buffer (NULL when none).
const BYTE* MveTestPalette();
void* MveTestSoundBuffer();
