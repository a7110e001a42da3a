// CVoiceChatLauncher: TEMPORARY stand-in of the voice-chat launcher (a later issue: matchmaking and
// voice chat; see the header).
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

void CVoiceChatLauncher::StartHost()
{
    CStandInLog::Add("CVoiceChatLauncher::StartHost");
}

void CVoiceChatLauncher::SetHostAddress(const CString& sAddress)
{
    CStandInLog::Add("CVoiceChatLauncher::SetHostAddress %s", static_cast<const char*>(sAddress));
}

void CVoiceChatLauncher::StartClient()
{
    CStandInLog::Add("CVoiceChatLauncher::StartClient");
}

void CVoiceChatLauncher::Terminate()
{
    CStandInLog::Add("CVoiceChatLauncher::Terminate");
}
