// The movie player's test clock (TsMveTestHooks.h), put in for the lifetime of the object.
// Fake sound devices attached to it have their clocks moved along with it, so their play
// cursors follow the movie clock at each buffer's byte rate.
#pragma once

#include <functional>
#include <vector>

#include "TsMveTestHooks.h"

class FakeDirectSound;

class MveTestClock : public CMveTestClock {
public:
    MveTestClock();
    ~MveTestClock() override;
    MveTestClock(const MveTestClock&) = delete;
    MveTestClock& operator=(const MveTestClock&) = delete;

    void Attach(FakeDirectSound* pSound) { m_apSound.push_back(pSound); }
    // Called with each move (after the attached devices moved).
    void OnMove(std::function<void(ULONGLONG)> fn) { m_fnMove = std::move(fn); }

protected:
    void OnAdvance(ULONGLONG nMicroseconds) override;

private:
    std::vector<FakeDirectSound*> m_apSound;
    std::function<void(ULONGLONG)> m_fnMove;
};
