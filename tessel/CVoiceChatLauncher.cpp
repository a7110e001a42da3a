// CVoiceChatLauncher: TEMPORARY stand-in of the voice-chat launcher, replaced by a later issue (see
// the header).
#include "CVoiceChatLauncher.h"

#include "CStandInLog.h"

CVoiceChatLauncher::CVoiceChatLauncher()
{
    CStandInLog::Add("CVoiceChatLauncher::CVoiceChatLauncher");
}

CVoiceChatLauncher::~CVoiceChatLauncher()
{
    CStandInLog::Add("CVoiceChatLauncher::~CVoiceChatLauncher");
}
