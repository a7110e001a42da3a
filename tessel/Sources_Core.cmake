# Sources of the application object, engines, virtual operations and stand-ins.
target_sources(tessel PRIVATE
  CTessel.cpp
  CTessel_CommandLine.cpp
  CTessel_Arguments.cpp
  CTessel_Virtuals.cpp
  CGameLoopBody.cpp
  CResourceLoopBody.cpp
  CEngine.cpp
  CEngineTimer.cpp
  CKeyInfo.cpp
  CStandInLog.cpp
  TsPlatformPending.cpp # TEMPORARY (a later issue): platform services not offered yet
  CProgressBar.cpp
  CVidSoftBlt.cpp
  CVidFont.cpp
  CImeUI.cpp
  # TEMPORARY stand-ins of subsystems that a later issue builds: CNetwork, CGameSpy and
  # CVoiceChatLauncher.
  CNetwork.cpp
  CGameSpy.cpp
  CVoiceChatLauncher.cpp)
