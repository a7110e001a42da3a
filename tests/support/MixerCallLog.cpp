// The mixer's recorder into CStandInLog.
#include "MixerCallLog.h"

#include <atomic>
#include <cstring>

#include "CStandInLog.h"
#include "SoundMixerTestHooks.h"

namespace {

std::atomic<BOOL> s_bUpdateMusic { FALSE };

void RecordIntoStandInLog(const char* szCall)
{
    if (!s_bUpdateMusic && strcmp(szCall, "CSoundMixer::UpdateMusic") == 0) {
        return;
    }
    CStandInLog::Add("%s", szCall);
}

} // namespace

void LogMixerCalls(BOOL bUpdateMusic)
{
    s_bUpdateMusic = bUpdateMusic;
    SoundMixerTestSetRecorder(RecordIntoStandInLog);
}

void StopLoggingMixerCalls()
{
    SoundMixerTestSetRecorder(nullptr);
}
