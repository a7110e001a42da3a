# Sources of the application object, engines, virtual operations and stand-ins.
target_sources(tessel PRIVATE
  CTessel.cpp
  CTessel_CommandLine.cpp
  CTessel_Virtuals.cpp
  CEngine.cpp
  CEngineTimer.cpp
  CKeyInfo.cpp
  CStandInLog.cpp
  TsPlatformPending.cpp # TEMPORARY (a later issue): platform services not offered yet
  # TEMPORARY stand-ins of subsystems that later issues build, each replaced by the issue its header
  # names: CVidFont and CImeUI by issue 16; CNetwork, CGameSpy and CVoiceChatLauncher
  # by a later issue. CProgressBar and CVidSoftBlt among them are real.
  CProgressBar.cpp
  CVidSoftBlt.cpp
  CVidFont.cpp
  CImeUI.cpp
  CNetwork.cpp
  CGameSpy.cpp
  CVoiceChatLauncher.cpp)
