# Projectiles: delivery, the factory and the PRO records, the travelling BAM projectile, beams;
# particles and visual-effect cells moved and drawn on two threads (also run under the thread
# checker).
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  projectiles/CParticleCloudTest.cpp
  projectiles/CParticleEffectTest.cpp
  projectiles/CProjectileBAMRenderTest.cpp
  projectiles/CProjectileBAMTest.cpp
  projectiles/CProjectileTest.cpp
  projectiles/CVEFVidCellRenderTest.cpp
  projectiles/CVEFVidCellTest.cpp
  projectiles/CVEFVidCellThreadTest.cpp
  projectiles/CVEFVidCellWallTest.cpp
  projectiles/CVVCHashTest.cpp
  projectiles/ParticleDrawingTest.cpp
  projectiles/ParticleThreadTest.cpp
)

