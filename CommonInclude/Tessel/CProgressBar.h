// CProgressBar: the application's record of loading progress (member m_cProgressBar).
//
// TEMPORARY stand-in: the progress-record issue (with the resource manager) replaces it with the
// full record and its per-player accessors. It keeps the fields that the frame update reads.
#pragma once

#include "PlTypes.h"

class CProgressBar {
public:
    CProgressBar();

    // m_nWaitNumber 255; progress, target, the status bytes and values (except m_nStatusA and
    // m_nStatusB) and m_bShowing 0.
    void Initialize();

    LONG m_nWaitNumber;
    LONG m_nStatusA;
    LONG m_nStatusB;
    LONG m_nActionProgress;
    LONG m_nActionTarget;
    BYTE m_bStatusA;
    BYTE m_bStatusB;
    LONG m_nStatusC;
    BYTE m_bNoWait;
    BYTE m_bStatusC;
    BYTE m_bShowing;
};
