// CProgressBar: the application's record of loading progress (member m_cProgressBar).
//
// The game's loading code sets it, the frame update hands it to the loading-status drawing
// (CTessel::UpdateProgressBar), and during a multiplayer load it keeps the progress that each
// other player last sent. AddActionTarget raises the target of the current action while keeping
// the fraction of the bar already shown.
//
// Threads: written by the loading code and the message handlers on the game-loop thread and read
// by the main thread's frame update; every field that the frame reads is an atomic: the
// game-loop thread moves the progress and changes the captions and the waiting state (a
// multiplayer start among them) while the frame draws them.
#pragma once

#include <atomic>

#include "PlTypes.h"

// The other players whose progress is kept.
constexpr int CPROGRESSBAR_MAX_PLAYERS = 6;

class CProgressBar {
public:
    // Every field 0, then Initialize.
    CProgressBar();

    // m_nWaitNumber 255; progress, target, the status bytes and values (except m_nStatusA and
    // m_nStatusB, which are left as they are), m_bShowing and every per-player slot 0.
    void Initialize();

    // Raises the target by n (which may be negative). While the progress is below the old target
    // t and below n + t, target and progress are both scaled by f = (t - p + n) / (t - p) in
    // single precision, so the bar keeps its visible fraction; otherwise both become n + t. An old
    // target of 0 is the assertion "oldActionTarget > 0", a new target of 0 or below the assertion
    // "m_nActionTarget > 0". A product outside the 32-bit range truncates to 0x80000000.
    void AddActionTarget(int n);

    // Per other player (0 .. CPROGRESSBAR_MAX_PLAYERS - 1; any other number is the assertion
    // "nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS"): progress, target, the status
    // byte (that player's m_bStatusB) and value (that player's m_nStatusC) as last sent.
    LONG GetRemoteProgress(SHORT nPlayerNum) const;
    void SetRemoteProgress(SHORT nPlayerNum, LONG nProgress);
    LONG GetRemoteTarget(SHORT nPlayerNum) const;
    void SetRemoteTarget(SHORT nPlayerNum, LONG nTarget);
    BYTE GetRemoteStatus(SHORT nPlayerNum) const;
    void SetRemoteStatus(SHORT nPlayerNum, BYTE bStatus);
    LONG GetRemoteValue(SHORT nPlayerNum) const;
    void SetRemoteValue(SHORT nPlayerNum, LONG nValue);

    // A number the drawing prints while a multiplayer load waits; sent with the progress.
    std::atomic<LONG> m_nWaitNumber;
    // Values passed to the drawing; not touched here.
    std::atomic<LONG> m_nStatusA;
    std::atomic<LONG> m_nStatusB;
    // Work units done of the current action, and its total.
    std::atomic<LONG> m_nActionProgress;
    std::atomic<LONG> m_nActionTarget;
    // Passed to the drawing (B, C and m_nStatusC are also sent to the other players).
    std::atomic<BYTE> m_bStatusA;
    std::atomic<BYTE> m_bStatusB;
    std::atomic<LONG> m_nStatusC;
    // Nonzero keeps the drawing from showing the waiting state at the target.
    std::atomic<BYTE> m_bNoWait;
    std::atomic<BYTE> m_bStatusC;
    // The loading-status screen is up: set by the game loop's loads, read by the frames.
    std::atomic<BYTE> m_bShowing;
    // Per other player, as last sent.
    BYTE m_bRemoteStatus[CPROGRESSBAR_MAX_PLAYERS];
    LONG m_nRemoteProgress[CPROGRESSBAR_MAX_PLAYERS];
    LONG m_nRemoteTarget[CPROGRESSBAR_MAX_PLAYERS];
    LONG m_nRemoteValue[CPROGRESSBAR_MAX_PLAYERS];
};
