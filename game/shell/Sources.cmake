# The application shell: application object, engines, projector, loading status, console and its interpreter.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  shell/CChatBuffer.cpp
  shell/CLUACheats.cpp
  shell/CLUAConsole.cpp
  shell/CLUAConsole_World.cpp
  shell/CLoadingStatus.cpp
  shell/CMovieSubtitles.cpp
  shell/CScreenSplash.cpp
  shell/CStartupEngine.cpp
  shell/CTavrelEngine.cpp
  shell/CTavrelProjector.cpp
  shell/CTavrelProjector3d.cpp
  shell/CTavrelTessel.cpp
  shell/CTavrelTessel_Layout.cpp
  shell/CTavrelTessel_Multiplayer.cpp
  shell/CTavrelTessel_Options.cpp
  shell/CTavrelTessel_ResTypes.cpp
  shell/CTavrelTessel_Sound.cpp
  shell/CTavrelTessel_Threads.cpp
  shell/LuaConsole.cpp
  shell/TavrelLUASignatures.cpp
  shell/TavrelSoundNames.cpp
)
