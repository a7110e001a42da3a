# Sources of the application object, engines, virtual operations and stand-ins.
target_sources(tessel PRIVATE
  CTessel.cpp
  CTessel_CommandLine.cpp
  CTessel_Virtuals.cpp
  CEngine.cpp
  CEngineTimer.cpp
  CKeyInfo.cpp
  CStandInLog.cpp
  TsPlatformPending.cpp # TEMPORARY: platform services the platform layer does not offer yet
  # Stand-ins of subsystems that later changes build (TEMPORARY, each replaced by its issue).
  CSoundMixer.cpp
  CProgressBar.cpp
  CVidSoftBlt.cpp
  CVidMosaic.cpp
  CVidFont.cpp
  CImeUI.cpp
  CNetwork.cpp
  CGameSpy.cpp
  CVoiceChatLauncher.cpp)
