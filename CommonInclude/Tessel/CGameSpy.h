// CGameSpy: the matchmaking reporter, the member cGameSpy of the application object.
//
// TEMPORARY stand-in: a later issue replaces it with the reporter. It keeps the flag that the
// window procedure sets when the master server's host-name look-up has answered.
#pragma once

#include "PlTypes.h"

class CGameSpy {
public:
    CGameSpy();
    ~CGameSpy();

    BYTE m_bLookupDone; // the host-name look-up has answered
};
