// CKeyInfo: one key that an engine polls. An engine keeps an array of them and answers it
// through GetVirtualKeys; the application's input polling counts how many updates each key has
// been held and reports new presses and auto-repeats (game-loop thread only).
#pragma once

#include "PlTypes.h"

class CKeyInfo {
public:
    // A key with no code and the application's default repeat delay and period.
    CKeyInfo();
    // m_nKey = nKey, then SetRepeat(nRepeatDelay, nRepeatRate).
    CKeyInfo(BYTE nKey, BYTE nRepeatDelay, BYTE nRepeatRate);

    // m_nRepeatDelay = nRepeatDelay, or the application's m_nKeyRepeatDelay when 0;
    // m_nRepeatRate = nRepeatRate, or the application's m_nKeyRepeatRate when 0;
    // m_nPressedFrames = 0.
    void SetRepeat(BYTE nRepeatDelay, BYTE nRepeatRate);

    DWORD m_nPressedFrames; // updates the key has been held; 0 = up
    BYTE m_nKey; // virtual-key code
    BYTE m_nRepeatDelay; // updates before auto-repeat starts
    BYTE m_nRepeatRate; // updates between two repeats
};
