// CVoiceChatLauncher: the voice-chat launcher, the member cVoiceChat of the application object.
//
// TEMPORARY stand-in: a later issue replaces it with the launcher. It looks nothing up.
#pragma once

class CVoiceChatLauncher {
public:
    CVoiceChatLauncher();
    ~CVoiceChatLauncher();
};
