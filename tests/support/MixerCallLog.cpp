// The mixer's recorder into CTestCallLog.
#include "MixerCallLog.h"

#include <atomic>
#include <cstring>

#include "CTestCallLog.h"
#include "SoundMixerTestHooks.h"

namespace {

std::atomic<BOOL> s_bUpdateMusic { FALSE };

void RecordIntoCallLog(const char* szCall)
{
    if (!s_bUpdateMusic && strcmp(szCall, "CSoundMixer::UpdateMusic") == 0) {
        return;
    }
    // Passed through "%s" so that a percent sign in the call text is not read as a format.
    CTestCallLog::Add("%s", szCall);
}

} // namespace

void LogMixerCalls(BOOL bUpdateMusic)
{
    // Set before the recorder goes in, so the first call recorded already meets the right filter.
    s_bUpdateMusic = bUpdateMusic;
    SoundMixerTestSetRecorder(RecordIntoCallLog);
}

void StopLoggingMixerCalls()
{
    SoundMixerTestSetRecorder(nullptr);
}
