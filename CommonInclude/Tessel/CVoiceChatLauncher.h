// CVoiceChatLauncher: the voice-chat launcher, the member cVoiceChat of the application object.
//
// TEMPORARY stand-in of the launcher (a later issue: matchmaking and voice chat). It looks nothing up, starts
// nothing and records its calls in CStandInLog.
#pragma once

#include "afx/CString.h"

class CVoiceChatLauncher {
public:
    CVoiceChatLauncher();
    ~CVoiceChatLauncher();

    // Starts the voice-chat program for the session's host ("/create"). Recorded.
    void StartHost();
    // The host's address that a joining player's program connects to. Recorded.
    void SetHostAddress(const CString& sAddress);
    // Starts the voice-chat program for a joining player ("/join"). Recorded.
    void StartClient();
    // Ends the voice-chat program. Recorded.
    void Terminate();
};
