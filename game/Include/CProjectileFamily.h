// The built-in projectile family: what its classes share, and CProjectileFireball.
//
// The built-in classes are the projectiles the factory builds in code for a fixed set of types
// (each with its sprite, sounds and constants). They share:
//   - the update guard: while the game's freeze countdown runs, an area projectile updates only
//     when its own id is the one object exempt from the freeze;
//   - the strike of one object, the way an area-striking projectile hands copies of its carried
//     effects to each object it reaches (the carried effects stay in the projectile).
//
// CProjectileFireball flies as an unseen BAM projectile; what the player sees of it is its
// travelling visual effect, which the factory names from the game's visual-effect projectile list.
//
// Threads: the game-loop thread only; every object access names THREAD_ASYNCH.
#pragma once

#include "CProjectileBAM.h"

namespace ProjectileFamily {

// The rule by which a strike pass clears its first-object flag (the flag that lets the effects
// aimed at the source go once per pass).
enum EFirstObjectRule {
    // Cleared after every object that could be accessed, struck or skipped.
    FIRST_CLEARED_BY_ANY = 1,
    // Cleared only after a scripted object.
    FIRST_CLEARED_BY_SCRIPTED = 2,
};

// TRUE while the game's freeze countdown holds every object but the exempt one and id is not
// that one: the update must then do nothing at all.
BOOL IsUpdateHeld(LONG id);

// Strikes the object: skipped when it cannot be accessed, is not scripted (object type bit 0) or
// is a creature immune to the projectile's type. For each carried effect a copy travels in a
// CMessageAddEffect: those aimed at the source (target type 9) to the source, and only while
// *pbFirstObject is still set; the others to the object. *pbFirstObject is cleared as the rule
// says. With bSkipImmune FALSE an immune creature is struck too; dwStruckEffectFlags is added to
// the effect flags of every copy that goes to the object (not those aimed at the source).
void StrikeObject(CProjectile& projectile, LONG id, BOOL* pbFirstObject, EFirstObjectRule eRule,
    BOOL bSkipImmune = TRUE, DWORD dwStruckEffectFlags = 0);

} // namespace ProjectileFamily

class CProjectileFireball : public CProjectileBAM {
public:
    static constexpr const char* SPRITE = "SPFIREBL";
    // Colour range 0 takes this colour of the game's gradient table.
    static constexpr WORD COLOUR = 67;

    CProjectileFireball();
    ~CProjectileFireball() override;
};
