// Test control of the sound mixer: a recorder of the entry points the application object calls
// (construction, destruction, Initialize, CleanUp, UpdateMusic, StartSong, StopMusic,
// SetEnvironment, UpdateListener, and the area's SetPreset and ApplyAreaReverb), so that tests can check the order of those calls against
// the application's other calls where their effect cannot be seen. Not used by the engine.
#pragma once

// Receives each call as text, with its arguments: "CSoundMixer::CSoundMixer",
// "CSoundMixer::Initialize(8, 16)", "CSoundMixer::StartSong(5, 1, 0)",
// "CSoundMixer::StopMusic(1)", "CSoundMixer::SetEnvironment(1, 2, 3, 4)",
// "CSoundMixer::UpdateMusic", "CSoundMixer::SetPreset(6)", "CSoundMixer::ApplyAreaReverb(AR01)" ...
// Called on the calling thread.
typedef void (*SOUNDMIXER_RECORDER)(const char* szCall);

// Installs the recorder (null: none, the default).
void SoundMixerTestSetRecorder(SOUNDMIXER_RECORDER pfnRecorder);
