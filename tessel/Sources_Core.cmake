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
  TsPlatformPending.cpp # TEMPORARY (a later issue: platform window and resources): services not offered yet
  CProgressBar.cpp
  CVidSoftBlt.cpp
  CVidFont.cpp
  CImeUI.cpp
  # TEMPORARY stand-ins: CNetwork (the messages-and-network issue), CGameSpy and
  # CVoiceChatLauncher (a later issue: matchmaking and voice chat).
  CNetwork.cpp
  CGameSpy.cpp
  CVoiceChatLauncher.cpp)
