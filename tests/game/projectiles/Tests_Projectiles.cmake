# Projectiles: delivery, the factory and the PRO records, the travelling BAM projectile, beams,
# the built-in family, the area-of-effect projectile, the 3D fireball, visual-effect cells; particles,
# fireballs, armed area projectiles and cells ticked and drawn on two threads (also run under the
# thread checker).
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  projectiles/AreaProjectileThreadTest.cpp
  projectiles/CGameFireball3dTest.cpp
  projectiles/CParticleCloudTest.cpp
  projectiles/CParticleEffectTest.cpp
  projectiles/CProjectileAnimationsTest.cpp
  projectiles/CProjectileAreaTest.cpp
  projectiles/CProjectileBAMRenderTest.cpp
  projectiles/CProjectileBAMTest.cpp
  projectiles/CProjectileConeTest.cpp
  projectiles/CProjectileConeThreadTest.cpp
  projectiles/CProjectileFallingTest.cpp
  projectiles/CProjectileFamilyTest.cpp
  projectiles/CProjectileLightningTest.cpp
  projectiles/CProjectileTest.cpp
  projectiles/CProjectileVolleyTest.cpp
  projectiles/CVEFVidCellRenderTest.cpp
  projectiles/CVEFVidCellTest.cpp
  projectiles/CVEFVidCellThreadTest.cpp
  projectiles/CVEFVidCellWallTest.cpp
  projectiles/CVVCHashTest.cpp
  projectiles/FireballThreadTest.cpp
  projectiles/ParticleDrawingTest.cpp
  projectiles/ParticleThreadTest.cpp
)
