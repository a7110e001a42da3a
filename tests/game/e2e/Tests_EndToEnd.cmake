# The game end to end on the demo data set that tkpack builds (RunTKMain.sh), labelled e2e; the
# runs on a virtual X display also xvfb.
set(lEndToEnd ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunTKMain.sh)
set(sEndToEndEnv "TKMAIN=$<TARGET_FILE:TKMain>;TKPACK=$<TARGET_FILE:tkpack>;SOURCE=${CMAKE_SOURCE_DIR}/data/demo")
# The leak check's options for the runs on an X display (tests/CMakeLists.txt).
set(sEndToEndLeakOptions "${TAVREL_XDISPLAY_LEAK_OPTIONS}")
foreach(nResolution 800 640 1280)
  add_test(NAME TKMain.e2e.headless.${nResolution} COMMAND ${lEndToEnd} headless ${nResolution})
  set_tests_properties(TKMain.e2e.headless.${nResolution} PROPERTIES LABELS "game;e2e"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-headless-${nResolution}")
endforeach()
# +newgame: the start area loads and the path-search thread plans a walk across it.
add_test(NAME TKMainNewGameLoadsTheStartArea COMMAND ${lEndToEnd} newgame)
set_tests_properties(TKMainNewGameLoadsTheStartArea PROPERTIES LABELS "game;e2e;areas"
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-newgame")
# +newgame headless: five seconds of the new game on the start area's world screen, then SIGTERM.
add_test(NAME TKMain.e2e.world COMMAND ${lEndToEnd} world)
set_tests_properties(TKMain.e2e.world PROPERTIES LABELS "game;e2e;world"
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-world")
# +newgame headless: the courier brings a letter and gold; his line and the two feedback lines once
# each in the log, then SIGTERM.
add_test(NAME TKMain.e2e.scene COMMAND ${lEndToEnd} scene)
set_tests_properties(TKMain.e2e.scene PROPERTIES LABELS "game;e2e;scene"
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-scene")
# +newgame headless: the demo scout shoots arrows at the straw dummy until it dies (the director's
# lines in the log, in order), then SIGTERM.
add_test(NAME TKMain.e2e.effects COMMAND ${lEndToEnd} effects)
set_tests_properties(TKMain.e2e.effects PROPERTIES LABELS "game;e2e;effects"
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-effects")
# +newgame headless with the demo's spell scene: the hedge-witch's poison, sleep, charm, hold and
# invisibility and their ends (the director's lines in the log, in order), then SIGTERM.
add_test(NAME TKMain.e2e.opcodes COMMAND ${lEndToEnd} opcodes)
set_tests_properties(TKMain.e2e.opcodes PROPERTIES LABELS "game;e2e;effects"
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-opcodes")
# +newgame headless with the mage's projectile scene: her flame cone, bouncing bolt, missiles and
# chain of strikes at the two straw dummies and the spark cell after them (the director's lines in
# the log, in order), then SIGTERM.
add_test(NAME TKMain.e2e.spells COMMAND ${lEndToEnd} spells)
set_tests_properties(TKMain.e2e.spells PROPERTIES LABELS "game;e2e;projectiles"
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-spells")
# The mage's visual effects scene: the fireball's companion VEF, the falling star and its
# effects, and a VEF's components run at the straw dummy.
add_test(NAME TKMain.e2e.vef COMMAND ${lEndToEnd} vef)
set_tests_properties(TKMain.e2e.vef PROPERTIES LABELS "game;e2e;effects"
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-vef")
# The start and end scripts of the Lua console, headless.
add_test(NAME TKMain.e2e.lua.scripts COMMAND ${lEndToEnd} lua-scripts)
set_tests_properties(TKMain.e2e.lua.scripts PROPERTIES LABELS "game;e2e;lua"
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-lua-scripts")
# Two headless games on 127.0.0.1 play one multiplayer game: the host fills the lobby, the client
# joins, both enter the same area with the same party. And a join against a port where no game
# listens fails without hanging.
foreach(sCase multiplayer multiplayer-nohost)
  add_test(NAME TKMain.e2e.${sCase} COMMAND ${lEndToEnd} ${sCase})
  set_tests_properties(TKMain.e2e.${sCase} PROPERTIES LABELS "game;e2e;multiplayer" TIMEOUT 300
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-${sCase}")
endforeach()
# The session acts between host Ann and client Bob (whose set lacks an area file): walks, a
# door, an item exchange, a chapter, a rest and its dream, an exit into the next area, and Bob
# leaving.
add_test(NAME TKMain.e2e.mpservices COMMAND ${lEndToEnd} mpservices)
set_tests_properties(TKMain.e2e.mpservices PROPERTIES LABELS "game;e2e;multiplayer" TIMEOUT 900
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-mpservices")
# A client whose frame rate differs from the host's is refused with both rates named.
add_test(NAME TKMain.e2e.mpversion COMMAND ${lEndToEnd} mpversion)
set_tests_properties(TKMain.e2e.mpversion PROPERTIES LABELS "game;e2e;multiplayer" TIMEOUT 300
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-mpversion")
# Three headless games (the third player gets slot 3): the session acts 1, 2 and 6 alike in the
# three logs, the second player leaving while the others go on, the host removing the third.
# Under the address checker only (no thread checker's form: the CI budget).
add_test(NAME TKMain.e2e.mpthree COMMAND ${lEndToEnd} mpthree)
set_tests_properties(TKMain.e2e.mpthree PROPERTIES LABELS "game;e2e;multiplayer" COST 300 TIMEOUT 900
  ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-mpthree")
# The session acts of two headless games with the client reaching the host through the fault
# relay (dropped, delayed and reordered datagrams): every act's lines the same on both, each fault
# met. Under the address checker only (no thread checker's form: the CI budget). Registered only
# on demand while its faults stand: about one run in eight under load ends the session early, in
# one of three ways (the join's character slots not all received within their three tries; both
# links acknowledging nothing for the time-out during the rest; a copy stopped two cells from its
# controller in act 1). The logs name the first two ("TKMain: join: ...", "session layer: ...").
option(TAVREL_SESSION_FAULT_RUN "Register the session run through the fault relay TKMain.e2e.mpfaults" OFF)
if(TAVREL_SESSION_FAULT_RUN)
  add_test(NAME TKMain.e2e.mpfaults COMMAND ${lEndToEnd} mpfaults)
  set_tests_properties(TKMain.e2e.mpfaults PROPERTIES LABELS "game;e2e;multiplayer" COST 300 TIMEOUT 900
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-mpfaults;RELAY=$<TARGET_FILE:udp_fault_relay>")
endif()
foreach(sCase one-instance bad-start)
  add_test(NAME TKMain.e2e.${sCase} COMMAND ${lEndToEnd} ${sCase})
  set_tests_properties(TKMain.e2e.${sCase} PROPERTIES LABELS "game;e2e"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-${sCase}")
endforeach()

# The fault relay of the multiplayer runs (UdpFaultRelay.h): a program the runs start between a
# client and the host, and its schedule's tests in one process on 127.0.0.1.
add_library(udpfaultrelay STATIC e2e/UdpFaultRelay.cpp)
add_executable(udp_fault_relay e2e/UdpFaultRelayMain.cpp)
target_link_libraries(udp_fault_relay PRIVATE udpfaultrelay)
add_executable(udp_fault_relay_tests e2e/UdpFaultRelayTest.cpp)
target_link_libraries(udp_fault_relay_tests PRIVATE udpfaultrelay testmain GTest::gtest Threads::Threads)
tavrel_add_test_suites(udp_fault_relay_tests LABELS e2e multiplayer)

# The start screen's frame the window must show, composed with the engine's own drawing from the
# demo set, with the demo's pointer.
add_executable(shell_startframe e2e/StartFrameRef.cpp)
target_link_libraries(shell_startframe PRIVATE shellfixture testsupport tkpack_builder)
# A line of text drawn with the engine's own font, for the runs to compare a label with.
add_executable(shell_textstrip e2e/TextStripRef.cpp)
target_link_libraries(shell_textstrip PRIVATE shellfixture testsupport)
# A box of the character record drawn with the engine's own mosaic and font, for the record run.
add_executable(shell_recordstrip e2e/RecordStripRef.cpp)
target_link_libraries(shell_recordstrip PRIVATE shellfixture testsupport)
# The leak check's options for the X runs, on a program that ends while 200 threads hold dynamic
# TLS blocks of a loaded module: the check ends without a fault of its own, counts the blocks as
# reachable (no leak reported) and still reports a real leak.
if(TAVREL_SANITIZE)
  add_library(dynamic_tls_holder MODULE e2e/DynamicTlsHolder.cpp)
  add_executable(dynamictlsthreads e2e/DynamicTlsThreads.cpp)
  target_link_libraries(dynamictlsthreads PRIVATE Threads::Threads ${CMAKE_DL_LIBS})
  add_dependencies(dynamictlsthreads dynamic_tls_holder)
  add_test(NAME LeakCheck.dynamicTls COMMAND dynamictlsthreads $<TARGET_FILE:dynamic_tls_holder>)
  set_tests_properties(LeakCheck.dynamicTls PROPERTIES LABELS "e2e" ENVIRONMENT "${sEndToEndLeakOptions}"
    FAIL_REGULAR_EXPRESSION "Sanitizer")
  add_test(NAME LeakCheck.dynamicTls.leak COMMAND dynamictlsthreads $<TARGET_FILE:dynamic_tls_holder> leak)
  set_tests_properties(LeakCheck.dynamicTls.leak PROPERTIES LABELS "e2e" ENVIRONMENT "${sEndToEndLeakOptions}"
    PASS_REGULAR_EXPRESSION "SUMMARY: AddressSanitizer: 77 byte\\(s\\) leaked in 1 allocation\\(s\\)")
endif()

find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND TARGET xprobe)
  add_test(NAME TKMain.e2e.xvfb COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb)
  set_tests_properties(TKMain.e2e.xvfb PROPERTIES LABELS "game;e2e;xvfb"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb;XPROBE=$<TARGET_FILE:xprobe>;STARTFRAME=$<TARGET_FILE:shell_startframe>;${sEndToEndLeakOptions}")
  # Resolution 1280 on a screen that holds its 1280 x 960 window: the interface at double size.
  add_test(NAME TKMain.e2e.xvfb.1280 COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1200x24" ${lEndToEnd} xvfb-1280)
  set_tests_properties(TKMain.e2e.xvfb.1280 PROPERTIES LABELS "game;e2e;xvfb"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-1280;XPROBE=$<TARGET_FILE:xprobe>;STARTFRAME=$<TARGET_FILE:shell_startframe>;${sEndToEndLeakOptions}")
  # The game session: +newgame starts the demo party's game, Quick Save writes the save folder, a second
  # run's Quick Load brings the same game back, a third run's save replaces the first.
  add_test(NAME TKMain.e2e.session COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} session)
  set_tests_properties(TKMain.e2e.session PROPERTIES LABELS "game;e2e;xvfb;session"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-session;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
  # The rest and the character export: +newgame, Quick Save, the side bar's Rest button, Quick
  # Save one rest round later; a second start's Multiplayer page exports a new character.
  add_test(NAME TKMain.e2e.sessionComplete COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} session-complete)
  # A new game with a rest and two quick saves, then a second start through character generation:
  # the longest end-to-end run, started first (COST) so it does not end the run alone.
  set_tests_properties(TKMain.e2e.sessionComplete PROPERTIES LABELS "game;e2e;xvfb;session" COST 400 TIMEOUT 900
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-session-complete;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  # The character record (RunTKMain.sh record): the record, its statistics, a level-up cancelled
  # and one kept, two exports (the second over the first after the question) and a rest, with
  # screenshots and window strips compared against the expected pictures; SaveProbe reads the file.
  add_test(NAME TKMain.e2e.record COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} record)
  set_tests_properties(TKMain.e2e.record PROPERTIES LABELS "game;e2e;xvfb;screens" COST 200 TIMEOUT 600
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-record;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;RECORDSTRIP=$<TARGET_FILE:shell_recordstrip>;${sEndToEndLeakOptions}")
  # The Lua console on the world screen: Ctrl+Space, a line typed and run, an endless line ended by
  # SIGTERM.
  add_test(NAME TKMain.e2e.lua.console COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} lua-console)
  # Each line is typed in one burst, as a fast typist's keys come.
  set_tests_properties(TKMain.e2e.lua.console PROPERTIES LABELS "game;e2e;xvfb;lua"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-lua-console;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
  # The chapter screen: the console's CreateEngine(1) shows CHPTXT1, its title drawn and its text
  # rising between two grabs; Enter returns to the world screen.
  add_test(NAME TKMain.e2e.xvfb.chapter COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-chapter)
  set_tests_properties(TKMain.e2e.xvfb.chapter PROPERTIES LABELS "game;e2e;xvfb;screens"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-chapter;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
  # The options screen from the start screen and in a game (RunTKMain.sh xvfb-options).
  add_test(NAME TKMain.e2e.xvfb.options COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-options)
  set_tests_properties(TKMain.e2e.xvfb.options PROPERTIES LABELS "game;e2e;xvfb;screens"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-options;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
  # Host and client each on a virtual X display of its own (the run starts xvfb-run twice): the
  # client's player clicks the grass, where his two members walk, and the open door, which his
  # member closes; the host logs the arrivals and its screenshot's doorway changes.
  add_test(NAME TKMain.e2e.xvfb.mpclick COMMAND ${lEndToEnd} xvfb-mpclick)
  set_tests_properties(TKMain.e2e.xvfb.mpclick PROPERTIES LABELS "game;e2e;xvfb;multiplayer" TIMEOUT 600
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-mpclick;XPROBE=$<TARGET_FILE:xprobe>;XVFB_RUN=${XVFB_RUN};${sEndToEndLeakOptions}")
  # The lobby's popups on the host's display, the client headless: a permission withdrawn and
  # granted, the importing option, the character summary's class line, a character removed from
  # its slot and the client kicked after the question. Under the address checker only.
  add_test(NAME TKMain.e2e.mplobby COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} mplobby)
  set_tests_properties(TKMain.e2e.mplobby PROPERTIES LABELS "game;e2e;xvfb;multiplayer" TIMEOUT 600
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-mplobby;XPROBE=$<TARGET_FILE:xprobe>;TEXTSTRIP=$<TARGET_FILE:shell_textstrip>;${sEndToEndLeakOptions}")
  # The game drawn through OpenGL ("3D Acceleration=1") on Mesa's software renderer: five seconds
  # of a new game, Print Screen's screenshot, a clean end at SIGTERM.
  add_test(NAME TKMainRunsOnOpenGL COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} opengl)
  set_tests_properties(TKMainRunsOnOpenGL PROPERTIES LABELS "game;e2e;xvfb;opengl"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-opengl;XPROBE=$<TARGET_FILE:xprobe>;LIBGL_ALWAYS_SOFTWARE=1;${sEndToEndLeakOptions}")
  # The world screen on an X display: screenshots of the start area, scrolled by a held key and by
  # the pointer on the window's edge, and the window read back against them.
  find_package(X11)
  if(X11_XTest_FOUND)
    add_executable(world_shots e2e/WorldShots.cpp)
    add_executable(xkeyhold e2e/XKeyHold.cpp)
    target_link_libraries(xkeyhold PRIVATE X11::X11 X11::Xtst)
    add_test(NAME TKMain.e2e.xvfb.world COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-world)
    set_tests_properties(TKMain.e2e.xvfb.world PROPERTIES LABELS "game;e2e;xvfb;world"
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-world;XPROBE=$<TARGET_FILE:xprobe>;XKEYHOLD=$<TARGET_FILE:xkeyhold>;WORLDSHOTS=$<TARGET_FILE:world_shots>;${sEndToEndLeakOptions}")
    # The game as a new player meets it: the key map's screenshot key, the bottom bar painted
    # between the side bars, the quick save's line, the interface after Quick Load compared with
    # the frame before the save, a line typed into the console in one burst.
    add_test(NAME TKMain.e2e.xvfb.play COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-play)
    set_tests_properties(TKMain.e2e.xvfb.play PROPERTIES LABELS "game;e2e;xvfb;world"
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-play;XPROBE=$<TARGET_FILE:xprobe>;WORLDSHOTS=$<TARGET_FILE:world_shots>;${sEndToEndLeakOptions}")
  endif()
  # The demo conversation as a player holds it: the party selected with a box drag, a click on
  # Idra Fenwick, a reply by key, the end by Return, the lamp count her script raises read through
  # the console line, and the second conversation once she is back.
  add_test(NAME TKMain.e2e.xvfb.dialog COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-dialog)
  set_tests_properties(TKMain.e2e.xvfb.dialog PROPERTIES LABELS "game;e2e;xvfb"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-dialog;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
  # The demo party's creatures: once the archery scene's dummy is dead a member selected by key
  # says her selection line; Quick Save, Quick Load and Quick Save again give the same party and
  # start-area creature records (SaveProbe --compare); the console's CreateCreature refuses a
  # damaged creature file with one line. Its shorter form under the thread checker (the creatures'
  # fight, selection, speech, saving and loading on the game loop while the main thread draws them).
  # The spell scene's snare through a quick save and load, and its ring of flame on screen.
  # The mage's projectile scene on the display: the flame lattice and the strike column drawn
  # where the director says they stand.
  add_test(NAME TKMain.e2e.xvfb.spells COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-spells)
  set_tests_properties(TKMain.e2e.xvfb.spells PROPERTIES LABELS "game;e2e;xvfb;projectiles"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-spells;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
  # The mage's visual effects scene on the display: the VEF's spark cell drawn at the straw dummy.
  add_test(NAME TKMain.e2e.xvfb.vef COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-vef)
  set_tests_properties(TKMain.e2e.xvfb.vef PROPERTIES LABELS "game;e2e;xvfb;effects"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-vef;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
  add_test(NAME TKMain.e2e.xvfb.opcodes COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-opcodes)
  set_tests_properties(TKMain.e2e.xvfb.opcodes PROPERTIES LABELS "game;e2e;xvfb;effects"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-opcodes;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  add_test(NAME TKMain.e2e.xvfb.creatures COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-creatures)
  set_tests_properties(TKMain.e2e.xvfb.creatures PROPERTIES LABELS "game;e2e;xvfb;creature"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-creatures;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  if(TAVREL_TSAN)
    set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS xprobe)
    add_test(NAME TKMain.tsan.creatures COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-creatures)
    # Without SAVEPROBE the run's shorter form: the fight, the selection line, Quick Save and Quick
    # Load while frames draw; the records compared across a second load and the console's refusal
    # are the address checker's run. Started early, its own bound.
    set_tests_properties(TKMain.tsan.creatures PROPERTIES LABELS "game;e2e;tsan;creature" COST 120 TIMEOUT 600
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-creatures;XPROBE=$<TARGET_FILE:xprobe>;${TAVREL_TSAN_OPTIONS}")
  endif()
  # The demo fight as a player starts it: the party selected with a box drag and a click on Rook,
  # the hedge bandit; the members' attack lines and rolls, his answer and his spell in the log.
  add_test(NAME TKMain.e2e.xvfb.fight COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-fight)
  set_tests_properties(TKMain.e2e.xvfb.fight PROPERTIES LABELS "game;e2e;xvfb"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-fight;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
  # The start area's objects as a player meets them: the door closed and opened again by clicks, the
  # trap on the way into the room, the chest, the sign and an item dropped on the ground.
  add_test(NAME TKMain.e2e.xvfb.areaobjects COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-areaobjects)
  set_tests_properties(TKMain.e2e.xvfb.areaobjects PROPERTIES LABELS "game;e2e;xvfb;areas" TIMEOUT 900
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-areaobjects;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  # The same run under the thread checker: doors, piles and regions changed on the game loop while
  # the main thread draws them.
  if(TAVREL_TSAN)
    # The run reads the window through xprobe, which the thread checker's build must make too.
    set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS xprobe)
    add_test(NAME TKMain.tsan.areaobjects COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-areaobjects)
    # Without SAVEPROBE, which leaves out the run's Quick Save and Quick Load: the thread checker's
    # creatures and world-UI runs save and load, and this run is already its phase's longest.
    # About 200 s under the thread checker on a loaded machine: its own bound, above the test
    # script's default of 300 s.
    set_tests_properties(TKMain.tsan.areaobjects PROPERTIES LABELS "game;e2e;tsan;areas" COST 200 TIMEOUT 900
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-areaobjects;XPROBE=$<TARGET_FILE:xprobe>;${TAVREL_TSAN_OPTIONS}")
  endif()
  # The second area's people: the pedlar who runs from the party, the warden who opens his gate at
  # its word with his hound at his heels, the wanderer who joins the party and leaves it again.
  add_test(NAME TKMain.e2e.xvfb.handlers COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-handlers)
  set_tests_properties(TKMain.e2e.xvfb.handlers PROPERTIES LABELS "game;e2e;xvfb;creature" TIMEOUT 900
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-handlers;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  # The same run up to the opened gate under the thread checker: travel, conversations and the
  # creatures' actions on the game loop while the main thread draws them.
  if(TAVREL_TSAN)
    set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS xprobe)
    add_test(NAME TKMain.tsan.handlers COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-handlers)
    set_tests_properties(TKMain.tsan.handlers PROPERTIES LABELS "game;e2e;tsan;creature" COST 200 TIMEOUT 900
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-handlers;XPROBE=$<TARGET_FILE:xprobe>;${TAVREL_TSAN_OPTIONS}")
  endif()
  # The second area's thief after the start area's archery: the scout's quiver spent shot by shot,
  # the thief who picks the warden's chest's lock, takes its potion and slips away off the screen.
  add_test(NAME TKMain.e2e.xvfb.thief COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-thief)
  set_tests_properties(TKMain.e2e.xvfb.thief PROPERTIES LABELS "game;e2e;xvfb;creature" TIMEOUT 900
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-thief;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  # The thief's trick alone under the thread checker: the lock, the potion and the escape on the
  # game loop while the main thread draws them.
  if(TAVREL_TSAN)
    set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS xprobe)
    add_test(NAME TKMain.tsan.thief COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-thief)
    set_tests_properties(TKMain.tsan.thief PROPERTIES LABELS "game;e2e;tsan;creature" COST 200 TIMEOUT 900
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-thief;XPROBE=$<TARGET_FILE:xprobe>;${TAVREL_TSAN_OPTIONS}")
  endif()
  # The world screen's interface: the action bar's states, the chest's container panel and its
  # potion, Quick Save, a conversation's window and nightfall with its movie; the same run under
  # the thread checker (panels and bar switched on the game loop while the main thread draws).
  add_test(NAME TKMain.e2e.xvfb.worldui COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-worldui)
  set_tests_properties(TKMain.e2e.xvfb.worldui PROPERTIES LABELS "game;e2e;xvfb;world"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-worldui;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  if(TAVREL_TSAN)
    set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS xprobe saveprobe)
    add_test(NAME TKMain.tsan.worldui COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-worldui)
    # About 25 s under the thread checker, a minute or two on a loaded 2-core machine; every wait
    # of the script is a bound of its own.
    set_tests_properties(TKMain.tsan.worldui PROPERTIES LABELS "game;e2e;tsan;world" COST 60 TIMEOUT 600
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-worldui;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${TAVREL_TSAN_OPTIONS}")
  endif()
  # Under a window manager (scripts/install-deps installs one): the windowed game's title bar at
  # the start and after Alt+Enter, and the quit question; once with the display's core fonts, once
  # with none (the question cannot be shown and the window closes all the same).
  find_program(OPENBOX openbox)
  if(OPENBOX)
    add_test(NAME TKMain.e2e.xvfb.wm COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${lEndToEnd} xvfb-wm)
    set_tests_properties(TKMain.e2e.xvfb.wm PROPERTIES LABELS "game;e2e;xvfb"
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-wm;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
    add_test(NAME TKMain.e2e.xvfb.wm.nofonts
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24 -fp built-ins" ${lEndToEnd} xvfb-wm)
    set_tests_properties(TKMain.e2e.xvfb.wm.nofonts PROPERTIES LABELS "game;e2e;xvfb"
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-xvfb-wm-nofonts;XPROBE=$<TARGET_FILE:xprobe>;XVFB_NO_FONTS=1;${sEndToEndLeakOptions}")
  endif()
endif()

# The demo data set as the game's first screens need it, the set tkpack built once copied into a
# folder of its own.
add_executable(shell_demoset_tests e2e/ShellDemoSetTest.cpp)
target_link_libraries(shell_demoset_tests PRIVATE tkgame tesselsupport testsupport testmain
  nlohmann_json::nlohmann_json GTest::gtest)
add_test(NAME TKMain.e2e.demoSet
  COMMAND ${CMAKE_COMMAND} -DTKPACK=$<TARGET_FILE:tkpack> -DTESTS=$<TARGET_FILE:shell_demoset_tests>
    -DSOURCE=${CMAKE_SOURCE_DIR}/data/demo -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/e2e-demoset
    -DDEMOSET=${TAVREL_SHARED_DEMOSET} -P ${CMAKE_SOURCE_DIR}/tests/tools/RunDemoSetTest.cmake)
set_tests_properties(TKMain.e2e.demoSet PROPERTIES LABELS "game;e2e;demo" FIXTURES_REQUIRED e2e_demoset
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")

# The shell's game-folder fixture read back through the engine.
add_executable(shell_data_tests e2e/ShellDataSetTest.cpp)
target_link_libraries(shell_data_tests PRIVATE shelldataset tkgame tesselsupport testsupport testmain GTest::gtest)
tavrel_add_test_suites(shell_data_tests LABELS game shell)

# Under the thread checker: the game headless from start-up to SIGTERM (its network, resource and
# game-loop threads, the frame timer and the shut-down), on the same checks as the headless run.
if(TAVREL_TSAN)
  set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS TKMain tkpack)
  add_test(NAME TKMain.tsan COMMAND ${lEndToEnd} headless 800)
  set_tests_properties(TKMain.tsan PROPERTIES LABELS "game;e2e;tsan"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan;${TAVREL_TSAN_OPTIONS}")
  # The same with the console's start and end scripts (the headless Lua runs).
  add_test(NAME TKMain.tsan.lua COMMAND ${lEndToEnd} lua-scripts)
  set_tests_properties(TKMain.tsan.lua PROPERTIES LABELS "game;e2e;tsan;lua"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-lua;${TAVREL_TSAN_OPTIONS}")
  # The demo's archery scene (a new game: the world screen, a shot in flight, a hit and a death):
  # the area's lighting colour set on the game loop while the main thread draws with it, arrows
  # and sparks drawn while the tick moves them.
  add_test(NAME TKMain.tsan.effects COMMAND ${lEndToEnd} effects)
  set_tests_properties(TKMain.tsan.effects PROPERTIES LABELS "game;e2e;tsan;effects"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-effects;${TAVREL_TSAN_OPTIONS}")
  # The demo's spell scene: the effect passes on the game loop (colours, states, the sleeping
  # and held sequences, the invisible drawing) while the main thread draws the creatures.
  add_test(NAME TKMain.tsan.opcodes COMMAND ${lEndToEnd} opcodes)
  set_tests_properties(TKMain.tsan.opcodes PROPERTIES LABELS "game;e2e;tsan;effects"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-opcodes;${TAVREL_TSAN_OPTIONS}")
  # The mage's projectile scene: the projectiles, their flame pieces and strike columns and the
  # spark cell ticked on the game loop while the main thread draws them.
  add_test(NAME TKMain.tsan.spells COMMAND ${lEndToEnd} spells)
  set_tests_properties(TKMain.tsan.spells PROPERTIES LABELS "game;e2e;tsan;projectiles"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-spells;${TAVREL_TSAN_OPTIONS}")
  # The mage's visual effects scene: the fireball's companion, the star's effects and the VEF's
  # cells ticked on the game loop while the main thread draws them.
  add_test(NAME TKMain.tsan.vef COMMAND ${lEndToEnd} vef)
  set_tests_properties(TKMain.tsan.vef PROPERTIES LABELS "game;e2e;tsan;effects"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-vef;${TAVREL_TSAN_OPTIONS}")
  # The multiplayer game of two headless games, both under the thread checker: the connection
  # steps handed between the game loop and the main thread, the lobby's tick and the game start.
  add_test(NAME TKMain.tsan.multiplayer COMMAND ${lEndToEnd} multiplayer)
  set_tests_properties(TKMain.tsan.multiplayer PROPERTIES LABELS "game;e2e;tsan;multiplayer" TIMEOUT 300
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-multiplayer;${TAVREL_TSAN_OPTIONS}")
  # The session acts 1-5 of two headless games under the thread checker: the walks, the door, the
  # item exchange's blocking waits, the chapter and dream screens drawn while the game loop runs.
  add_test(NAME TKMain.tsan.mpservices COMMAND ${lEndToEnd} mpservices)
  set_tests_properties(TKMain.tsan.mpservices PROPERTIES LABELS "game;e2e;tsan;multiplayer" TIMEOUT 900
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-mpservices;MPSERVICES_LAST_ACT=5;${TAVREL_TSAN_OPTIONS}")
endif()

# The demo set's start-screen layout loaded with the control factory, in a folder of its own.
add_executable(shell_demostart_tests e2e/ShellDemoStartTest.cpp)
target_link_libraries(shell_demostart_tests PRIVATE shellfixture tkgame tesselsupport testsupport testmain GTest::gtest)
add_test(NAME TKMain.e2e.demoStart
  COMMAND ${CMAKE_COMMAND} -DTKPACK=$<TARGET_FILE:tkpack> -DTESTS=$<TARGET_FILE:shell_demostart_tests>
    -DSOURCE=${CMAKE_SOURCE_DIR}/data/demo -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/e2e-demostart
    -DDEMOSET=${TAVREL_SHARED_DEMOSET} -P ${CMAKE_SOURCE_DIR}/tests/tools/RunDemoSetTest.cmake)
set_tests_properties(TKMain.e2e.demoStart PROPERTIES LABELS "game;e2e;demo" FIXTURES_REQUIRED e2e_demoset
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")

# Making a character on an X display (RunCharGen.sh): Single Player and New Game, the eight steps,
# Accept, an item moved in the inventory, Quick Save; SaveProbe reads the save.
if(XVFB_RUN AND TARGET xprobe)
  add_test(NAME TKMain.e2e.chargen COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunCharGen.sh)
  set_tests_properties(TKMain.e2e.chargen PROPERTIES LABELS "game;e2e;xvfb;screens"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-chargen;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  # About 40 s on two cores, minutes under load: started early (COST) so it does not end the run alone.
  set_tests_properties(TKMain.e2e.chargen PROPERTIES COST 200 TIMEOUT 600)
endif()

# Three kinds of character on an X display (RunCharGenKinds.sh): a fighter with a kit, rolled,
# stored and recalled abilities, a colour and a sound set; a specialist mage made from the start
# screen's character button who learns spells and is exported; that file imported into a new game.
if(XVFB_RUN AND TARGET xprobe)
  add_test(NAME TKMain.e2e.chargenKinds COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunCharGenKinds.sh)
  set_tests_properties(TKMain.e2e.chargenKinds PROPERTIES LABELS "game;e2e;xvfb;screens"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-chargen-kinds;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  # Three starts, several minutes on a loaded machine: started early, its own bound.
  set_tests_properties(TKMain.e2e.chargenKinds PROPERTIES COST 300 TIMEOUT 900)
endif()

# Joining a session by its address on an X display (RunJoinByAddress.sh): a headless host, the
# client's connection screen driven by pointer and keys, the address typed, the player-name popup
# listing the host's player, the name typed, both games in the world.
if(XVFB_RUN AND TARGET xprobe)
  add_test(NAME TKMain.e2e.joinByAddress COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunJoinByAddress.sh)
  set_tests_properties(TKMain.e2e.joinByAddress PROPERTIES LABELS "game;e2e;xvfb;multiplayer"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-join-by-address;XPROBE=$<TARGET_FILE:xprobe>;TEXTSTRIP=$<TARGET_FILE:shell_textstrip>;${sEndToEndLeakOptions}")
  set_tests_properties(TKMain.e2e.joinByAddress PROPERTIES COST 200 TIMEOUT 600)
endif()

# The single-player road on an X display (RunMainRoad.sh): a new character, Quick Save, a purchase
# in the demo store, the walk over DMAR01's top edge and the world map's journey to DMAR02, a save
# from the options screen, and a second start's load screen bringing that save back.
if(XVFB_RUN AND TARGET xprobe AND TARGET xkeyhold)
  add_test(NAME TKMain.e2e.mainroad COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunMainRoad.sh)
  set_tests_properties(TKMain.e2e.mainroad PROPERTIES LABELS "game;e2e;xvfb;screens"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-mainroad;XPROBE=$<TARGET_FILE:xprobe>;XKEYHOLD=$<TARGET_FILE:xkeyhold>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  # A long entry (about a minute on two cores, several on a loaded machine): started early and given
  # its own bound, past scripts/test's 300 s.
  set_tests_properties(TKMain.e2e.mainroad PROPERTIES COST 300 TIMEOUT 600)
endif()

# The README's single-player road by pointer and keys (RunPlayerRoad.sh): character generation with
# choices checked on the summary, the new character's figure and walk, Idra's conversation, the
# inventory, the east edge's world map to DMAR03.
if(XVFB_RUN AND TARGET xprobe AND TARGET xkeyhold)
  add_test(NAME TKMain.e2e.playerroad COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunPlayerRoad.sh)
  set_tests_properties(TKMain.e2e.playerroad PROPERTIES LABELS "game;e2e;xvfb;screens"
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-playerroad;XPROBE=$<TARGET_FILE:xprobe>;XKEYHOLD=$<TARGET_FILE:xkeyhold>;SAVEPROBE=$<TARGET_FILE:saveprobe>;TEXTSTRIP=$<TARGET_FILE:shell_textstrip>;${sEndToEndLeakOptions}")
  # About two minutes on a loaded machine: started early, its own bound.
  set_tests_properties(TKMain.e2e.playerroad PROPERTIES COST 300 TIMEOUT 600)
endif()

# The party screens on an X display (RunParty.sh): the journal's chapters, views, first task line
# and sort, the area map's portrait key and the way back to the world, the inventory's description
# of an unidentified ring, a level-up's proficiency slot and skill points spent on the record, the
# quick save read by SaveProbe; the steps that need controls still to come are switched off there.
if(XVFB_RUN AND TARGET xprobe)
  add_test(NAME TKMain.e2e.party COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunParty.sh)
  set_tests_properties(TKMain.e2e.party PROPERTIES LABELS "game;e2e;xvfb;screens" COST 200 TIMEOUT 600
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-party;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;TEXTSTRIP=$<TARGET_FILE:shell_textstrip>;${sEndToEndLeakOptions}")
endif()

# The screens a player opens from the world screen (RunScreens.sh): every side-bar button and every
# page key of the key map opens its screen and Escape brings the world back drawn whole; the
# console line keeps the keys typed after Enter; doubled letters typed fast and a held key reach
# the console line and the save screen's name field.
if(XVFB_RUN AND TARGET xprobe)
  add_test(NAME TKMain.e2e.screens COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunScreens.sh)
  set_tests_properties(TKMain.e2e.screens PROPERTIES LABELS "game;e2e;xvfb;screens" COST 200 TIMEOUT 600
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-screens;XPROBE=$<TARGET_FILE:xprobe>;${sEndToEndLeakOptions}")
endif()

# The spell book, the area map's notes, the shopkeeper's store and the save screen's pictures
# (RunBooks.sh), each step checked on Print Screen's screenshots; SaveProbe reads the quick save.
if(XVFB_RUN AND TARGET xprobe)
  add_test(NAME TKMain.e2e.books COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunBooks.sh)
  set_tests_properties(TKMain.e2e.books PROPERTIES LABELS "game;e2e;xvfb;screens" COST 200 TIMEOUT 600
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-books;XPROBE=$<TARGET_FILE:xprobe>;SAVEPROBE=$<TARGET_FILE:saveprobe>;RECORDSTRIP=$<TARGET_FILE:shell_recordstrip>;${sEndToEndLeakOptions}")
endif()

# The runs on an X display present the game's frames through SDL's software renderer straight into
# the window (no OpenGL window surface either): on the virtual display OpenGL runs on Mesa's
# software rasteriser, whose worker threads took as much CPU time as the game's own drawing. The
# game's presenting code is the same and so are the pictures. The OpenGL run keeps the defaults.
get_property(lEndToEndTests DIRECTORY PROPERTY TESTS)
foreach(sTest IN LISTS lEndToEndTests)
  get_test_property(${sTest} LABELS lLabels)
  if("xvfb" IN_LIST lLabels AND NOT sTest STREQUAL "TKMainRunsOnOpenGL")
    set_property(TEST ${sTest} APPEND PROPERTY ENVIRONMENT "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0")
  endif()
endforeach()

# The start area's own life and the debug keys on an X display (RunPeriphery1.sh): the torch and
# the fountain by day, the fountain gone at night, the red flash and the trigger outlines, the
# position, sequence, armour-level and surge lines, a forced chat of the hero and the mage, the
# mage's dump, her death with its grey portrait and the hero's reaction, the area map, the quick
# save's sounds, statics and merged note read by SaveProbe, the disc-swap overlay while DMAR03's
# archive is missing from disc 2; SIGTERM. Under the thread checker the short form (steps 1 to 5
# and 7: the statics drawn while the game loop advances them, the debug keys, the banter and the
# death reaction on the game loop against the main thread's frames and portraits).
if(XVFB_RUN AND TARGET xprobe AND TARGET xkeyhold)
  add_test(NAME TKMain.e2e.xvfb.periphery1 COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunPeriphery1.sh)
  set_tests_properties(TKMain.e2e.xvfb.periphery1 PROPERTIES LABELS "game;e2e;xvfb;areas" COST 200 TIMEOUT 900
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-periphery1;XPROBE=$<TARGET_FILE:xprobe>;XKEYHOLD=$<TARGET_FILE:xkeyhold>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  if(TAVREL_TSAN)
    set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS xprobe xkeyhold saveprobe)
    add_test(NAME TKMain.tsan.periphery1 COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
      ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunPeriphery1.sh)
    set_tests_properties(TKMain.tsan.periphery1 PROPERTIES LABELS "game;e2e;tsan;areas" COST 200 TIMEOUT 900
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-periphery1;XPROBE=$<TARGET_FILE:xprobe>;XKEYHOLD=$<TARGET_FILE:xkeyhold>;SAVEPROBE=$<TARGET_FILE:saveprobe>;STEPS=1 2 3 4 5 7;${TAVREL_TSAN_OPTIONS}")
  endif()
endif()

# The weather of the menagerie field on an X display (RunPeriphery2.sh): +newgame, the console's
# MoveToArea("DMAR03"), rain darkening the view and falling over it (also one screen right), snow
# drifting, the clear sky's full tint, the mage's time stop greying and holding the field, the area
# script's seven demo steps, the mage's tracking text, a quick save in the rain read by SaveProbe
# and the rain falling again after the quick load; SIGTERM. The same run under the thread checker
# up to the time stop (STEPS=4: the storms built, updated and drawn on their two threads, time
# stopped and going on again), then the save and load.
if(XVFB_RUN AND TARGET xprobe AND TARGET xkeyhold)
  add_test(NAME TKMain.e2e.xvfb.periphery2 COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunPeriphery2.sh)
  set_tests_properties(TKMain.e2e.xvfb.periphery2 PROPERTIES LABELS "game;e2e;xvfb;areas" COST 200 TIMEOUT 600
    ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-periphery2;XPROBE=$<TARGET_FILE:xprobe>;XKEYHOLD=$<TARGET_FILE:xkeyhold>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${sEndToEndLeakOptions}")
  if(TAVREL_TSAN)
    set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS xprobe xkeyhold saveprobe)
    add_test(NAME TKMain.tsan.periphery2 COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
      ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunPeriphery2.sh)
    set_tests_properties(TKMain.tsan.periphery2 PROPERTIES LABELS "game;e2e;tsan;areas" COST 200 TIMEOUT 900
      ENVIRONMENT "${sEndToEndEnv};WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e-tsan-periphery2;STEPS=4;XPROBE=$<TARGET_FILE:xprobe>;XKEYHOLD=$<TARGET_FILE:xkeyhold>;SAVEPROBE=$<TARGET_FILE:saveprobe>;${TAVREL_TSAN_OPTIONS}")
  endif()
endif()
