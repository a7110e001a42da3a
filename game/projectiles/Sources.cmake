# Projectiles: the projectile base and its factory, the travelling and beam projectiles, the
# built-in classes. Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  projectiles/CGameFireball3d.cpp
  projectiles/CParticleCloud.cpp
  projectiles/CParticleEffect.cpp
  projectiles/CProjectile.cpp
  projectiles/CProjectileAnimations.cpp
  projectiles/CProjectileArea.cpp
  projectiles/CProjectileBAM.cpp
  projectiles/CProjectileBAM_Render.cpp
  projectiles/CProjectileBeam.cpp
  projectiles/CProjectileCone.cpp
  projectiles/CProjectileFalling.cpp
  projectiles/CProjectileFamily.cpp
  projectiles/CProjectileInstant.cpp
  projectiles/CProjectileLightning.cpp
  projectiles/CProjectileVolley.cpp
  projectiles/CProjectile_Factory.cpp
  projectiles/CVEFVidCell.cpp
  projectiles/CVEFVidCell_Render.cpp
  projectiles/CVVCHash.cpp
)
