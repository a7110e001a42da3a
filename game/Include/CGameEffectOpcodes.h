// The effect opcode classes: one class per effect opcode 0-317 (61 and 260 have none), each a
// CGameEffect with its own table of virtual operations and no data of its own. Four classes serve
// two ids each and keep their id in m_effectId: CGameEffectCharm (5, 241), CGameEffectCreateItem
// (122, 255), CGameEffectMovementRate (126, 176) and CGameEffectOp175 (175, 185). The factory
// (CGameEffect::CreateEffect) picks the class by id; CGameEffectStat198 (312) is only built
// directly or copied. This header gathers the families' headers, each holding its classes.
//
// Every class has the two constructors of the family: the default one (direct construction: the
// builder sets m_effectId and what else it needs) and the one from an item-effect record (the base
// conversion, dice in the dice fields for ids 12, 17 and 18 only, m_sourceTarget -1).
#pragma once

#include "CGameEffect.h"
#include "CGameEffectAC.h"
#include "CGameEffectAnimationChange.h"
#include "CGameEffectSparkle.h"
#include "CGameEffect_Colors.h"
#include "CGameEffectAttackNo.h"
#include "CGameEffectDamage.h"
#include "CGameEffectDeath.h"
#include "CGameEffectDispelEffects.h"
#include "CGameEffectForceVisible.h"
#include "CGameEffectGold.h"
#include "CGameEffectHeal.h"
#include "CGameEffectHitPoints.h"
#include "CGameEffectMorale.h"
#include "CGameEffectRandomSummon.h"
#include "CGameEffectRemoveSanctuary.h"
#include "CGameEffectStat143.h"
#include "CGameEffectSummon.h"
#include "CGameEffectUnsummon.h"
#include "CGameEffect_Overlays.h"
#include "CGameEffect_Petrification.h"
#include "CGameEffect_Slay.h"
#include "CGameEffect_SpellHits.h"
#include "CGameEffectResurrect.h"
#include "CGameEffect_Protections.h"
#include "CGameEffect_Removal.h"
#include "CGameEffect_Screen.h"
#include "CGameEffectCharm.h"
#include "CGameEffect_Alignment.h"
#include "CGameEffect_Invisibility.h"
#include "CGameEffect_MentalStates.h"
#include "CGameEffect_NonCumulative.h"
#include "CGameEffect_Poison.h"
#include "CGameEffect_Portrait.h"
#include "CGameEffect_SpellCasting.h"
#include "CGameEffect_SpellLists.h"
#include "CGameEffect_GameLevel.h"
#include "CGameEffect_TimeStop.h"
#include "CGameEffect_Senses.h"
#include "CGameEffect_LiveStats.h"
#include "CGameEffect_ObjectType.h"
#include "CGameEffect_StatModifiers.h"
#include "CGameEffect_Familiar.h"
#include "CGameEffectCreateImage.h"
#include "CGameEffectLevelDrain.h"
#include "CGameEffect_Contingency.h"
#include "CGameEffect_EffectFiles.h"
#include "CGameEffectPolymorph.h"
#include "CGameEffectSexChange.h"
#include "CGameEffect_Replace.h"
#include "CGameEffect_Items.h"
