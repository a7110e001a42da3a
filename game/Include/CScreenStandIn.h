// CScreenStandIn: the common ground of the screens that are still stand-ins (area map, journal,
// character record, spell books, options, movies, chapter).
//
// TEMPORARY (each subclass names the screen's own later issue; this class goes with the last of
// them). A player who reaches one of these screens must never be stuck there: the screen draws
// its layout when it has loaded one (the options screen) and a plain background otherwise, lets
// the pointer work the layout's buttons, and answers Escape by leaving (LeaveStandIn: the world
// screen by default). The game goes on under it as under the real screens: the world screen's
// tick without its interface work. The screen selects no display mode itself: each subclass does
// in its constructor (the record screen does not, see its header).
#pragma once

#include "CKeyInfo.h"
#include "CTavrelEngine.h"

class CScreenStandIn : public CTavrelEngine {
public:
    CScreenStandIn();
    ~CScreenStandIn() override;

    BOOL CheckMouseMove() override { return TRUE; }
    BOOL CheckMouseLButton() override { return TRUE; }
    void OnMouseMove(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    // Escape leaves the screen (LeaveStandIn).
    void OnKeyDown(SHORT nKeys) override;
    // The world screen's tick without its interface work, then the layout's timers.
    void TimerAsynchronousUpdate() override;
    // The game's synchronous part, then the layout (or the plain background) and the flip.
    void TimerSynchronousUpdate() override;

    // Where Escape takes the player: the world screen (as its side-bar button does).
    virtual void LeaveStandIn();

    // The keys the screen polls: Escape alone.
    static constexpr SHORT NUM_VIRTUAL_KEYS = 1;
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
};
