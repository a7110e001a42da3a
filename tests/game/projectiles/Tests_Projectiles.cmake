# Projectiles: delivery, the factory and the PRO records, the travelling BAM projectile, beams;
# particles moved and drawn on two threads (also run under the thread checker).
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  projectiles/CParticleCloudTest.cpp
  projectiles/CParticleEffectTest.cpp
  projectiles/CProjectileBAMRenderTest.cpp
  projectiles/CProjectileBAMTest.cpp
  projectiles/CProjectileTest.cpp
  projectiles/ParticleDrawingTest.cpp
  projectiles/ParticleThreadTest.cpp
)

# Under the thread checker, the particle test also runs in a process of its own, bounded in time:
# a process that passes and then fails to exit (a thread left waiting, a destructor at exit
# blocked) fails this entry by its timeout instead of holding up the shard.
if(TAVREL_TSAN)
  add_test(NAME ParticleThreadTest.alone.tsan
    COMMAND $<TARGET_FILE:game_tests_threaded>
      --gtest_filter=ParticleThreadTest.SparksAndSpraysMoveWhileFramesAreDrawn)
  set_tests_properties(ParticleThreadTest.alone.tsan PROPERTIES LABELS "game;projectiles;tsan" TIMEOUT 120
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;${TAVREL_TSAN_OPTIONS}")
endif()
