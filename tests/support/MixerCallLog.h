// The sound mixer's entry points that the application object calls, written into CTestCallLog
// ("CSoundMixer::StartSong(5, 1, 0)" ...) through the mixer's test recorder
// (SoundMixerTestHooks.h), so that tests can order them against the engines' and the stand-ins'
// calls. CTestTessel::ResetProcessState removes the recorder.
#pragma once

#include "PlTypes.h"

// Installs the recorder; UpdateMusic, which runs every update, is written only with
// bUpdateMusic.
void LogMixerCalls(BOOL bUpdateMusic = FALSE);
// Removes it.
void StopLoggingMixerCalls();
