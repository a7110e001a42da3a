// CGameEffect: the factory that turns an item-effect record or a saved block into an effect of
// the class of its effect id.
#include "CGameEffect.h"

#include "CGameEffectOpcodes.h"
#include "TsLog.h"

namespace {

// The highest effect id with a class.
constexpr DWORD EFFECT_ID_LAST = 317;
// The id whose class only direct construction builds (and a saved game rebuilds).
constexpr DWORD EFFECT_ID_DIRECT_ONLY = 312;

// Keeps the factory's log output behind one function, so the log file object and the logging call
// are named in one place. CreateEffect reaches it when it refuses an effect id; a null record is
// turned away earlier and leaves no line.
void FactoryLogLine(const CString& sLine)
{
    // The global log is passed by address and the text goes over whole, so the caller has to
    // finish formatting the line before it gets here.
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// Gives every case of MakeOfId one common shape. T must derive from CGameEffect and offer the
// constructor with these five arguments in this order, otherwise the instantiation for that class
// does not compile. The object comes back as a CGameEffect pointer, so from here on only the
// virtual methods of T set its behaviour apart from that of other effects.
template <class T>
CGameEffect* Make(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
{
    // Plain new throws when memory runs out and does not return null, so a null from MakeOfId
    // means only that the id has no class. The new object belongs to whoever receives the pointer,
    // through each of the functions that pass it up.
    return new T(pEffect, source, sourceId, targetX, targetY);
}

// The class constructor of the id (312 included), or NULL for an id without a class.
CGameEffect* MakeOfId(
    DWORD effectId, const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
{
    // The id comes in as its own argument beside the record, and nothing here compares the two.
    // Both callers pass the id that the record itself holds, and a new caller has to keep them
    // equal, or the class and the record would describe different effects. The record is not
    // checked for null here either; the callers see to that.
    switch (effectId) {
    // Id 0 is a real effect and not a marker for "none". A record left entirely zero therefore
    // passes HasClass and builds this class, so a caller that wants to express "no effect" has to
    // pass a null record instead.
    case 0:
        return Make<CGameEffectAC>(pEffect, source, sourceId, targetX, targetY);
    case 1:
        return Make<CGameEffectAttackNo>(pEffect, source, sourceId, targetX, targetY);
    case 2:
        return Make<CGameEffectAwaken>(pEffect, source, sourceId, targetX, targetY);
    case 3:
        return Make<CGameEffectBerserk>(pEffect, source, sourceId, targetX, targetY);
    case 4:
        return Make<CGameEffectCalm>(pEffect, source, sourceId, targetX, targetY);
    // This class also serves id 241. Four classes are used for two ids each: this one, and those
    // of the pairs 122 and 255, 126 and 176, and 175 and 185. The C++ type of an effect alone
    // therefore does not tell which id created it, and a type test for one id of a pair also
    // catches the other.
    case 5:
        return Make<CGameEffectCharm>(pEffect, source, sourceId, targetX, targetY);
    case 6:
        return Make<CGameEffectCHR>(pEffect, source, sourceId, targetX, targetY);
    case 7:
        return Make<CGameEffectColorChange>(pEffect, source, sourceId, targetX, targetY);
    case 8:
        return Make<CGameEffectColorGlowSolid>(pEffect, source, sourceId, targetX, targetY);
    case 9:
        return Make<CGameEffectColorGlowPulse>(pEffect, source, sourceId, targetX, targetY);
    case 10:
        return Make<CGameEffectCON>(pEffect, source, sourceId, targetX, targetY);
    case 11:
        return Make<CGameEffectCurePoison>(pEffect, source, sourceId, targetX, targetY);
    case 12:
        return Make<CGameEffectDamage>(pEffect, source, sourceId, targetX, targetY);
    case 13:
        return Make<CGameEffectDeath>(pEffect, source, sourceId, targetX, targetY);
    case 14:
        return Make<CGameEffectDefrost>(pEffect, source, sourceId, targetX, targetY);
    case 15:
        return Make<CGameEffectDEX>(pEffect, source, sourceId, targetX, targetY);
    case 16:
        return Make<CGameEffectHaste>(pEffect, source, sourceId, targetX, targetY);
    case 17:
        return Make<CGameEffectHeal>(pEffect, source, sourceId, targetX, targetY);
    case 18:
        return Make<CGameEffectHitPoints>(pEffect, source, sourceId, targetX, targetY);
    case 19:
        return Make<CGameEffectINT>(pEffect, source, sourceId, targetX, targetY);
    case 20:
        return Make<CGameEffectInvisible>(pEffect, source, sourceId, targetX, targetY);
    case 21:
        return Make<CGameEffectLore>(pEffect, source, sourceId, targetX, targetY);
    case 22:
        return Make<CGameEffectLuck>(pEffect, source, sourceId, targetX, targetY);
    case 23:
        return Make<CGameEffectMorale>(pEffect, source, sourceId, targetX, targetY);
    case 24:
        return Make<CGameEffectPanic>(pEffect, source, sourceId, targetX, targetY);
    case 25:
        return Make<CGameEffectPoison>(pEffect, source, sourceId, targetX, targetY);
    case 26:
        return Make<CGameEffectRemoveCurse>(pEffect, source, sourceId, targetX, targetY);
    case 27:
        return Make<CGameEffectResistAcid>(pEffect, source, sourceId, targetX, targetY);
    case 28:
        return Make<CGameEffectResistCold>(pEffect, source, sourceId, targetX, targetY);
    case 29:
        return Make<CGameEffectResistElectricity>(pEffect, source, sourceId, targetX, targetY);
    case 30:
        return Make<CGameEffectResistFire>(pEffect, source, sourceId, targetX, targetY);
    case 31:
        return Make<CGameEffectResistMagic>(pEffect, source, sourceId, targetX, targetY);
    case 32:
        return Make<CGameEffectResurrect>(pEffect, source, sourceId, targetX, targetY);
    case 33:
        return Make<CGameEffectSaveVsDeath>(pEffect, source, sourceId, targetX, targetY);
    case 34:
        return Make<CGameEffectSaveVsWands>(pEffect, source, sourceId, targetX, targetY);
    case 35:
        return Make<CGameEffectSaveVsPoly>(pEffect, source, sourceId, targetX, targetY);
    case 36:
        return Make<CGameEffectSaveVsBreath>(pEffect, source, sourceId, targetX, targetY);
    case 37:
        return Make<CGameEffectSaveVsSpell>(pEffect, source, sourceId, targetX, targetY);
    case 38:
        return Make<CGameEffectSilence>(pEffect, source, sourceId, targetX, targetY);
    case 39:
        return Make<CGameEffectSleep>(pEffect, source, sourceId, targetX, targetY);
    case 40:
        return Make<CGameEffectSlow>(pEffect, source, sourceId, targetX, targetY);
    case 41:
        return Make<CGameEffectSparkle>(pEffect, source, sourceId, targetX, targetY);
    case 42:
        return Make<CGameEffectSpellMemorizationMage>(pEffect, source, sourceId, targetX, targetY);
    case 43:
        return Make<CGameEffectStoneToFlesh>(pEffect, source, sourceId, targetX, targetY);
    case 44:
        return Make<CGameEffectSTR>(pEffect, source, sourceId, targetX, targetY);
    case 45:
        return Make<CGameEffectStun>(pEffect, source, sourceId, targetX, targetY);
    case 46:
        return Make<CGameEffectUnstun>(pEffect, source, sourceId, targetX, targetY);
    case 47:
        return Make<CGameEffectVisible>(pEffect, source, sourceId, targetX, targetY);
    case 48:
        return Make<CGameEffectVocalize>(pEffect, source, sourceId, targetX, targetY);
    case 49:
        return Make<CGameEffectWIS>(pEffect, source, sourceId, targetX, targetY);
    case 50:
        return Make<CGameEffectSingleColorPulseAll>(pEffect, source, sourceId, targetX, targetY);
    case 51:
        return Make<CGameEffectColorTintSolid>(pEffect, source, sourceId, targetX, targetY);
    case 52:
        return Make<CGameEffectColorLightSolid>(pEffect, source, sourceId, targetX, targetY);
    case 53:
        return Make<CGameEffectAnimationChange>(pEffect, source, sourceId, targetX, targetY);
    case 54:
        return Make<CGameEffectTHAC0>(pEffect, source, sourceId, targetX, targetY);
    case 55:
        return Make<CGameEffectSlay>(pEffect, source, sourceId, targetX, targetY);
    case 56:
        return Make<CGameEffectAlignmentReversal>(pEffect, source, sourceId, targetX, targetY);
    case 57:
        return Make<CGameEffectAlignmentChange>(pEffect, source, sourceId, targetX, targetY);
    case 58:
        return Make<CGameEffectDispelEffects>(pEffect, source, sourceId, targetX, targetY);
    case 59:
        return Make<CGameEffectSkillStealth>(pEffect, source, sourceId, targetX, targetY);
    case 60:
        return Make<CGameEffectCastingFailure>(pEffect, source, sourceId, targetX, targetY);
    // The numbering skips 61, which has no case and so reaches the default. HasClass names 61
    // explicitly for the same reason. If 61 is ever given a class, the case here, the exclusion in
    // HasClass and the case in NewOfId have to change together.
    case 62:
        return Make<CGameEffectSpellMemorizationCleric>(pEffect, source, sourceId, targetX, targetY);
    case 63:
        return Make<CGameEffectInfravision>(pEffect, source, sourceId, targetX, targetY);
    case 64:
        return Make<CGameEffectInfravisionOff>(pEffect, source, sourceId, targetX, targetY);
    case 65:
        return Make<CGameEffectBlur>(pEffect, source, sourceId, targetX, targetY);
    case 66:
        return Make<CGameEffectTranslucent>(pEffect, source, sourceId, targetX, targetY);
    case 67:
        return Make<CGameEffectSummon>(pEffect, source, sourceId, targetX, targetY);
    case 68:
        return Make<CGameEffectUnsummon>(pEffect, source, sourceId, targetX, targetY);
    case 69:
        return Make<CGameEffectNonDetection>(pEffect, source, sourceId, targetX, targetY);
    case 70:
        return Make<CGameEffectEndNonDetection>(pEffect, source, sourceId, targetX, targetY);
    case 71:
        return Make<CGameEffectSexChange>(pEffect, source, sourceId, targetX, targetY);
    case 72:
        return Make<CGameEffectAIChange>(pEffect, source, sourceId, targetX, targetY);
    case 73:
        return Make<CGameEffectDamageMod>(pEffect, source, sourceId, targetX, targetY);
    case 74:
        return Make<CGameEffectBlindness>(pEffect, source, sourceId, targetX, targetY);
    case 75:
        return Make<CGameEffectCureBlindness>(pEffect, source, sourceId, targetX, targetY);
    case 76:
        return Make<CGameEffectFeeblemindedness>(pEffect, source, sourceId, targetX, targetY);
    case 77:
        return Make<CGameEffectCureFeeblemindedness>(pEffect, source, sourceId, targetX, targetY);
    case 78:
        return Make<CGameEffectDisease>(pEffect, source, sourceId, targetX, targetY);
    case 79:
        return Make<CGameEffectCureDisease>(pEffect, source, sourceId, targetX, targetY);
    case 80:
        return Make<CGameEffectDeafness>(pEffect, source, sourceId, targetX, targetY);
    case 81:
        return Make<CGameEffectCureDeafness>(pEffect, source, sourceId, targetX, targetY);
    case 82:
        return Make<CGameEffectSetAIScript>(pEffect, source, sourceId, targetX, targetY);
    case 83:
        return Make<CGameEffectImmunityToProjectile>(pEffect, source, sourceId, targetX, targetY);
    case 84:
        return Make<CGameEffectResistMagicFire>(pEffect, source, sourceId, targetX, targetY);
    case 85:
        return Make<CGameEffectResistMagicCold>(pEffect, source, sourceId, targetX, targetY);
    case 86:
        return Make<CGameEffectResistSlashing>(pEffect, source, sourceId, targetX, targetY);
    case 87:
        return Make<CGameEffectResistCrushing>(pEffect, source, sourceId, targetX, targetY);
    case 88:
        return Make<CGameEffectResistPiercing>(pEffect, source, sourceId, targetX, targetY);
    case 89:
        return Make<CGameEffectResistMissile>(pEffect, source, sourceId, targetX, targetY);
    case 90:
        return Make<CGameEffectSkillLockPicking>(pEffect, source, sourceId, targetX, targetY);
    case 91:
        return Make<CGameEffectSkillTraps>(pEffect, source, sourceId, targetX, targetY);
    case 92:
        return Make<CGameEffectSkillPickPocket>(pEffect, source, sourceId, targetX, targetY);
    case 93:
        return Make<CGameEffectFatigue>(pEffect, source, sourceId, targetX, targetY);
    case 94:
        return Make<CGameEffectIntoxication>(pEffect, source, sourceId, targetX, targetY);
    case 95:
        return Make<CGameEffectSkillTracking>(pEffect, source, sourceId, targetX, targetY);
    case 96:
        return Make<CGameEffectLevel>(pEffect, source, sourceId, targetX, targetY);
    case 97:
        return Make<CGameEffectSTRExtra>(pEffect, source, sourceId, targetX, targetY);
    case 98:
        return Make<CGameEffectRegeneration>(pEffect, source, sourceId, targetX, targetY);
    case 99:
        return Make<CGameEffectDurationMod>(pEffect, source, sourceId, targetX, targetY);
    case 100:
        return Make<CGameEffectProtectionFromCreature>(pEffect, source, sourceId, targetX, targetY);
    case 101:
        return Make<CGameEffectImmunityToEffect>(pEffect, source, sourceId, targetX, targetY);
    case 102:
        return Make<CGameEffectImmunityToSpellLevel>(pEffect, source, sourceId, targetX, targetY);
    case 103:
        return Make<CGameEffectName>(pEffect, source, sourceId, targetX, targetY);
    case 104:
        return Make<CGameEffectXP>(pEffect, source, sourceId, targetX, targetY);
    case 105:
        return Make<CGameEffectGold>(pEffect, source, sourceId, targetX, targetY);
    case 106:
        return Make<CGameEffectMoraleBreak>(pEffect, source, sourceId, targetX, targetY);
    case 107:
        return Make<CGameEffectPortrait>(pEffect, source, sourceId, targetX, targetY);
    case 108:
        return Make<CGameEffectReputation>(pEffect, source, sourceId, targetX, targetY);
    case 109:
        return Make<CGameEffectHoldCreature>(pEffect, source, sourceId, targetX, targetY);
    case 110:
        return Make<CGameEffectRetreatFrom>(pEffect, source, sourceId, targetX, targetY);
    case 111:
        return Make<CGameEffectCreateWeapon>(pEffect, source, sourceId, targetX, targetY);
    case 112:
        return Make<CGameEffectDestroyWeapon>(pEffect, source, sourceId, targetX, targetY);
    case 113:
        return Make<CGameEffectEquipWeapon>(pEffect, source, sourceId, targetX, targetY);
    case 114:
        return Make<CGameEffectDither>(pEffect, source, sourceId, targetX, targetY);
    case 115:
        return Make<CGameEffectDetectAlignment>(pEffect, source, sourceId, targetX, targetY);
    case 116:
        return Make<CGameEffectDispelInvisible>(pEffect, source, sourceId, targetX, targetY);
    case 117:
        return Make<CGameEffectShowArea>(pEffect, source, sourceId, targetX, targetY);
    case 118:
        return Make<CGameEffectShowCreatures>(pEffect, source, sourceId, targetX, targetY);
    case 119:
        return Make<CGameEffectMirrorImage>(pEffect, source, sourceId, targetX, targetY);
    case 120:
        return Make<CGameEffectImmunityToWeapon>(pEffect, source, sourceId, targetX, targetY);
    case 121:
        return Make<CGameEffectVisualAnimationEffect>(pEffect, source, sourceId, targetX, targetY);
    // Shared with id 255 further down. A change to this class changes both ids.
    case 122:
        return Make<CGameEffectCreateItem>(pEffect, source, sourceId, targetX, targetY);
    case 123:
        return Make<CGameEffectDestroyItem>(pEffect, source, sourceId, targetX, targetY);
    case 124:
        return Make<CGameEffectTeleport>(pEffect, source, sourceId, targetX, targetY);
    case 125:
        return Make<CGameEffectKnock>(pEffect, source, sourceId, targetX, targetY);
    // Shared with id 176. Both ids run the same code, so any difference between the two has to
    // come from the data of the record and not from the type.
    case 126:
        return Make<CGameEffectMovementRate>(pEffect, source, sourceId, targetX, targetY);
    case 127:
        return Make<CGameEffectRandomSummon>(pEffect, source, sourceId, targetX, targetY);
    case 128:
        return Make<CGameEffectConfusion>(pEffect, source, sourceId, targetX, targetY);
    case 129:
        return Make<CGameEffectNonCumulativeAid>(pEffect, source, sourceId, targetX, targetY);
    case 130:
        return Make<CGameEffectNonCumulativeBless>(pEffect, source, sourceId, targetX, targetY);
    case 131:
        return Make<CGameEffectNonCumulativeChant>(pEffect, source, sourceId, targetX, targetY);
    case 132:
        return Make<CGameEffectNonCumulativeDrawUponHolyMight>(pEffect, source, sourceId, targetX, targetY);
    case 133:
        return Make<CGameEffectNonCumulativeLuck>(pEffect, source, sourceId, targetX, targetY);
    case 134:
        return Make<CGameEffectPetrification>(pEffect, source, sourceId, targetX, targetY);
    case 135:
        return Make<CGameEffectPolymorph>(pEffect, source, sourceId, targetX, targetY);
    case 136:
        return Make<CGameEffectForceVisible>(pEffect, source, sourceId, targetX, targetY);
    case 137:
        return Make<CGameEffectNonCumulativeChantBad>(pEffect, source, sourceId, targetX, targetY);
    case 138:
        return Make<CGameEffectSetSequence>(pEffect, source, sourceId, targetX, targetY);
    case 139:
        return Make<CGameEffectDisplayString>(pEffect, source, sourceId, targetX, targetY);
    case 140:
        return Make<CGameEffectCastingGlow>(pEffect, source, sourceId, targetX, targetY);
    case 141:
        return Make<CGameEffectVisualSpellHit>(pEffect, source, sourceId, targetX, targetY);
    case 142:
        return Make<CGameEffectPortraitIcon>(pEffect, source, sourceId, targetX, targetY);
    case 143:
        return Make<CGameEffectReplaceItem>(pEffect, source, sourceId, targetX, targetY);
    case 144:
        return Make<CGameEffectDisableButton>(pEffect, source, sourceId, targetX, targetY);
    case 145:
        return Make<CGameEffectDisableSpellType>(pEffect, source, sourceId, targetX, targetY);
    case 146:
        return Make<CGameEffectCastSpell>(pEffect, source, sourceId, targetX, targetY);
    case 147:
        return Make<CGameEffectLearnSpell>(pEffect, source, sourceId, targetX, targetY);
    case 148:
        return Make<CGameEffectCastSpellPoint>(pEffect, source, sourceId, targetX, targetY);
    case 149:
        return Make<CGameEffectIdentify>(pEffect, source, sourceId, targetX, targetY);
    case 150:
        return Make<CGameEffectDetectTraps>(pEffect, source, sourceId, targetX, targetY);
    case 151:
        return Make<CGameEffectReplaceSelf>(pEffect, source, sourceId, targetX, targetY);
    case 152:
        return Make<CGameEffectPlayMovie>(pEffect, source, sourceId, targetX, targetY);
    case 153:
        return Make<CGameEffectSanctuary>(pEffect, source, sourceId, targetX, targetY);
    // From here on many class names carry a number that is not the effect id: 154 builds the class
    // numbered 62 and 155 the one numbered 64. The names with Op in them do carry an id, as in
    // 159. When looking for the code of an effect, start from the id in this table and not from
    // the number in a class name.
    case 154:
        return Make<CGameEffectStat62>(pEffect, source, sourceId, targetX, targetY);
    case 155:
        return Make<CGameEffectStat64>(pEffect, source, sourceId, targetX, targetY);
    case 156:
        return Make<CGameEffectStat65>(pEffect, source, sourceId, targetX, targetY);
    // Ids 157 and 158 map to the classes numbered 67 and 66, in that crossed order. NewOfId has
    // the same crossing, so sorting the names in one of the two tables would make the same id give
    // different classes depending on how the effect was created.
    case 157:
        return Make<CGameEffectStat67>(pEffect, source, sourceId, targetX, targetY);
    case 158:
        return Make<CGameEffectStat66>(pEffect, source, sourceId, targetX, targetY);
    case 159:
        return Make<CGameEffectOp159>(pEffect, source, sourceId, targetX, targetY);
    case 160:
        return Make<CGameEffectRemoveSanctuary>(pEffect, source, sourceId, targetX, targetY);
    case 161:
        return Make<CGameEffectRemovePanic>(pEffect, source, sourceId, targetX, targetY);
    case 162:
        return Make<CGameEffectRemoveHold>(pEffect, source, sourceId, targetX, targetY);
    case 163:
        return Make<CGameEffectRemoveMovementRate>(pEffect, source, sourceId, targetX, targetY);
    case 164:
        return Make<CGameEffectClearStat31>(pEffect, source, sourceId, targetX, targetY);
    case 165:
        return Make<CGameEffectStat70>(pEffect, source, sourceId, targetX, targetY);
    case 166:
        return Make<CGameEffectStat18>(pEffect, source, sourceId, targetX, targetY);
    case 167:
        return Make<CGameEffectStat72>(pEffect, source, sourceId, targetX, targetY);
    case 168:
        return Make<CGameEffectDestroySelf>(pEffect, source, sourceId, targetX, targetY);
    case 169:
        return Make<CGameEffectOp169>(pEffect, source, sourceId, targetX, targetY);
    case 170:
        return Make<CGameEffectStartSpriteEffect>(pEffect, source, sourceId, targetX, targetY);
    case 171:
        return Make<CGameEffectAddSpell>(pEffect, source, sourceId, targetX, targetY);
    case 172:
        return Make<CGameEffectRemoveSpell>(pEffect, source, sourceId, targetX, targetY);
    case 173:
        return Make<CGameEffectStat74>(pEffect, source, sourceId, targetX, targetY);
    case 174:
        return Make<CGameEffectPlaySound>(pEffect, source, sourceId, targetX, targetY);
    case 175:
        return Make<CGameEffectOp175>(pEffect, source, sourceId, targetX, targetY);
    case 176:
        return Make<CGameEffectMovementRate>(pEffect, source, sourceId, targetX, targetY);
    // The class built here holds no pointer to the effect it wraps. Its ApplyEffect builds the
    // stored effect anew from m_resource on each pass, applies it and deletes it, and OnRemove
    // builds it once more for the removal. What must last between passes sits in the wrapper's own
    // fields: m_param3 becomes 1 once the stored effect has passed its immunity check, so the
    // check is not rolled again, and m_firstCall is handed to the stored effect and taken back
    // afterwards.
    case 177:
        return Make<CGameEffectApplyEffectFile>(pEffect, source, sourceId, targetX, targetY);
    case 178:
        return Make<CGameEffectOp178>(pEffect, source, sourceId, targetX, targetY);
    case 179:
        return Make<CGameEffectOp179>(pEffect, source, sourceId, targetX, targetY);
    case 180:
        return Make<CGameEffectOp180>(pEffect, source, sourceId, targetX, targetY);
    case 181:
        return Make<CGameEffectOp181>(pEffect, source, sourceId, targetX, targetY);
    case 182:
        return Make<CGameEffectOp182>(pEffect, source, sourceId, targetX, targetY);
    case 183:
        return Make<CGameEffectOp183>(pEffect, source, sourceId, targetX, targetY);
    case 184:
        return Make<CGameEffectStat75>(pEffect, source, sourceId, targetX, targetY);
    // Builds the class named after 175, the only place in this table where a class with Op in its
    // name serves an id other than the one it carries. There is no class named after 185.
    case 185:
        return Make<CGameEffectOp175>(pEffect, source, sourceId, targetX, targetY);
    case 186:
        return Make<CGameEffectMoveToArea>(pEffect, source, sourceId, targetX, targetY);
    case 187:
        return Make<CGameEffectSetLocalVariable>(pEffect, source, sourceId, targetX, targetY);
    case 188:
        return Make<CGameEffectStat76>(pEffect, source, sourceId, targetX, targetY);
    case 189:
        return Make<CGameEffectOp189>(pEffect, source, sourceId, targetX, targetY);
    case 190:
        return Make<CGameEffectStat78>(pEffect, source, sourceId, targetX, targetY);
    case 191:
        return Make<CGameEffectStat79>(pEffect, source, sourceId, targetX, targetY);
    case 192:
        return Make<CGameEffectOp192>(pEffect, source, sourceId, targetX, targetY);
    case 193:
        return Make<CGameEffectSeeInvisible>(pEffect, source, sourceId, targetX, targetY);
    case 194:
        return Make<CGameEffectStat82>(pEffect, source, sourceId, targetX, targetY);
    case 195:
        return Make<CGameEffectOp195>(pEffect, source, sourceId, targetX, targetY);
    case 196:
        return Make<CGameEffectOp196>(pEffect, source, sourceId, targetX, targetY);
    case 197:
        return Make<CGameEffectOp197>(pEffect, source, sourceId, targetX, targetY);
    case 198:
        return Make<CGameEffectOp198>(pEffect, source, sourceId, targetX, targetY);
    case 199:
        return Make<CGameEffectOp199>(pEffect, source, sourceId, targetX, targetY);
    case 200:
        return Make<CGameEffectOp200>(pEffect, source, sourceId, targetX, targetY);
    case 201:
        return Make<CGameEffectOp201>(pEffect, source, sourceId, targetX, targetY);
    case 202:
        return Make<CGameEffectOp202>(pEffect, source, sourceId, targetX, targetY);
    case 203:
        return Make<CGameEffectOp203>(pEffect, source, sourceId, targetX, targetY);
    case 204:
        return Make<CGameEffectOp204>(pEffect, source, sourceId, targetX, targetY);
    case 205:
        return Make<CGameEffectOp205>(pEffect, source, sourceId, targetX, targetY);
    case 206:
        return Make<CGameEffectOp206>(pEffect, source, sourceId, targetX, targetY);
    case 207:
        return Make<CGameEffectOp207>(pEffect, source, sourceId, targetX, targetY);
    case 208:
        return Make<CGameEffectStat83>(pEffect, source, sourceId, targetX, targetY);
    case 209:
        return Make<CGameEffectDeathBelow60>(pEffect, source, sourceId, targetX, targetY);
    case 210:
        return Make<CGameEffectStunByHitPoints>(pEffect, source, sourceId, targetX, targetY);
    case 211:
        return Make<CGameEffectOp211>(pEffect, source, sourceId, targetX, targetY);
    case 212:
        return Make<CGameEffectOp212>(pEffect, source, sourceId, targetX, targetY);
    case 213:
        return Make<CGameEffectOp213>(pEffect, source, sourceId, targetX, targetY);
    case 214:
        return Make<CGameEffectSelectSpell>(pEffect, source, sourceId, targetX, targetY);
    case 215:
        return Make<CGameEffectPlayVisualEffect>(pEffect, source, sourceId, targetX, targetY);
    case 216:
        return Make<CGameEffectLevelDrain>(pEffect, source, sourceId, targetX, targetY);
    case 217:
        return Make<CGameEffectSleepBelow20>(pEffect, source, sourceId, targetX, targetY);
    case 218:
        return Make<CGameEffectStat88>(pEffect, source, sourceId, targetX, targetY);
    case 219:
        return Make<CGameEffectOp219>(pEffect, source, sourceId, targetX, targetY);
    case 220:
        return Make<CGameEffectOp220>(pEffect, source, sourceId, targetX, targetY);
    case 221:
        return Make<CGameEffectOp221>(pEffect, source, sourceId, targetX, targetY);
    case 222:
        return Make<CGameEffectOp222>(pEffect, source, sourceId, targetX, targetY);
    case 223:
        return Make<CGameEffectOp223>(pEffect, source, sourceId, targetX, targetY);
    case 224:
        return Make<CGameEffectRemoveLevelDrain>(pEffect, source, sourceId, targetX, targetY);
    case 225:
        return Make<CGameEffectOp225>(pEffect, source, sourceId, targetX, targetY);
    case 226:
        return Make<CGameEffectOp226>(pEffect, source, sourceId, targetX, targetY);
    case 227:
        return Make<CGameEffectOp227>(pEffect, source, sourceId, targetX, targetY);
    case 228:
        return Make<CGameEffectOp228>(pEffect, source, sourceId, targetX, targetY);
    case 229:
        return Make<CGameEffectOp229>(pEffect, source, sourceId, targetX, targetY);
    case 230:
        return Make<CGameEffectOp230>(pEffect, source, sourceId, targetX, targetY);
    case 231:
        return Make<CGameEffectOp231>(pEffect, source, sourceId, targetX, targetY);
    // For this effect m_param1 picks the target, m_param2 the condition, and a nonzero m_param3
    // marks the stored record as one-shot. With m_param1 at 1 and m_param2 at 3, for example, the
    // record gets object function 15 as its target and trigger 0x402D with parameter 25 on object
    // function 1. A condition such as 10, which has no row in the condition table, still stores a
    // record, but with the empty trigger.
    case 232:
        return Make<CGameEffectContingency>(pEffect, source, sourceId, targetX, targetY);
    case 233:
        return Make<CGameEffectProficiency>(pEffect, source, sourceId, targetX, targetY);
    case 234:
        return Make<CGameEffectOp234>(pEffect, source, sourceId, targetX, targetY);
    // Each application appends a new movement object to the creature's derived statistics. An
    // m_param2 of 1 or 3 works from the target point and 2 or 4 from the source point, while 3 and
    // 4 also set the direction to toward. Another value logs a warning and still adds the object,
    // using the target point. The class overrides CheckSave as well, which turns the effect away
    // for certain animations when the creature is not a party member.
    case 235:
        return Make<CGameEffectOp235>(pEffect, source, sourceId, targetX, targetY);
    case 236:
        return Make<CGameEffectCreateImage>(pEffect, source, sourceId, targetX, targetY);
    case 237:
        return Make<CGameEffectOp237>(pEffect, source, sourceId, targetX, targetY);
    case 238:
        return Make<CGameEffectDeathByType>(pEffect, source, sourceId, targetX, targetY);
    case 239:
        return Make<CGameEffectOp239>(pEffect, source, sourceId, targetX, targetY);
    case 240:
        return Make<CGameEffectOp240>(pEffect, source, sourceId, targetX, targetY);
    // The second id of the class already used for 5. The table needs a case for it all the same,
    // because the lookup goes by id alone.
    case 241:
        return Make<CGameEffectCharm>(pEffect, source, sourceId, targetX, targetY);
    case 242:
        return Make<CGameEffectRemoveConfusion>(pEffect, source, sourceId, targetX, targetY);
    case 243:
        return Make<CGameEffectOp243>(pEffect, source, sourceId, targetX, targetY);
    case 244:
        return Make<CGameEffectRemoveMemorizedSpells>(pEffect, source, sourceId, targetX, targetY);
    // Ids 245 to 247 map to the classes numbered 142 to 144, a steady difference of 103, but such
    // runs are short and each has its own difference. The number in a class name cannot be worked
    // out from the id by a formula.
    case 245:
        return Make<CGameEffectStat142>(pEffect, source, sourceId, targetX, targetY);
    case 246:
        return Make<CGameEffectStat143>(pEffect, source, sourceId, targetX, targetY);
    case 247:
        return Make<CGameEffectStat144>(pEffect, source, sourceId, targetX, targetY);
    case 248:
        return Make<CGameEffectOp248>(pEffect, source, sourceId, targetX, targetY);
    case 249:
        return Make<CGameEffectOp249>(pEffect, source, sourceId, targetX, targetY);
    case 250:
        return Make<CGameEffectOp250>(pEffect, source, sourceId, targetX, targetY);
    case 251:
        return Make<CGameEffectOp251>(pEffect, source, sourceId, targetX, targetY);
    case 252:
        return Make<CGameEffectOp252>(pEffect, source, sourceId, targetX, targetY);
    case 253:
        return Make<CGameEffectAddAreaNote>(pEffect, source, sourceId, targetX, targetY);
    case 254:
        return Make<CGameEffectRemoveAreaNote>(pEffect, source, sourceId, targetX, targetY);
    // The second id of the class used for 122. Only the record that is passed along, with its own
    // effect id, keeps the two apart.
    case 255:
        return Make<CGameEffectCreateItem>(pEffect, source, sourceId, targetX, targetY);
    // Builds its stored record with the same helper as 232 but sets neither condition nor target,
    // and appends it to m_sequencers instead of m_contingencies. Nothing in the effect itself
    // fires the stored spells; that is the work of effect 258.
    case 256:
        return Make<CGameEffectOp256>(pEffect, source, sourceId, targetX, targetY);
    case 257:
        return Make<CGameEffectOp257>(pEffect, source, sourceId, targetX, targetY);
    // The counterpart of 256. It looks up the object whose id is in m_sourceTarget, the field that
    // CreateEffect fills in after construction, and fires the creature's stored sequencers at it.
    // It sets m_done on its first pass whether or not the object was found, so it does not try a
    // second time.
    case 258:
        return Make<CGameEffectOp258>(pEffect, source, sourceId, targetX, targetY);
    case 259:
        return Make<CGameEffectOp259>(pEffect, source, sourceId, targetX, targetY);
    // The numbering skips 260 just as it skips 61: no case here, none in NewOfId, and an explicit
    // exclusion in HasClass.
    case 261:
        return Make<CGameEffectOp261>(pEffect, source, sourceId, targetX, targetY);
    case 262:
        return Make<CGameEffectStat147>(pEffect, source, sourceId, targetX, targetY);
    // Ids 262 and 263 show how loose the numbering is: the first gives the class numbered 147, the
    // next one the class numbered 56.
    case 263:
        return Make<CGameEffectStat56>(pEffect, source, sourceId, targetX, targetY);
    case 264:
        return Make<CGameEffectOp264>(pEffect, source, sourceId, targetX, targetY);
    case 265:
        return Make<CGameEffectSetGlobalVariable>(pEffect, source, sourceId, targetX, targetY);
    case 266:
        return Make<CGameEffectRemoveEffect206>(pEffect, source, sourceId, targetX, targetY);
    case 267:
        return Make<CGameEffectOp267>(pEffect, source, sourceId, targetX, targetY);
    case 268:
        return Make<CGameEffectStat148>(pEffect, source, sourceId, targetX, targetY);
    case 269:
        return Make<CGameEffectOp269>(pEffect, source, sourceId, targetX, targetY);
    case 270:
        return Make<CGameEffectOp270>(pEffect, source, sourceId, targetX, targetY);
    case 271:
        return Make<CGameEffectStat150>(pEffect, source, sourceId, targetX, targetY);
    // Takes its schedule from the low 16 bits of m_param2. The values 0, 2, 3 and 4 are accepted;
    // 1 and anything above 4 are logged and end the effect without adding anything. With m_param2
    // at 3 and m_param1 at 6 it adds a repeating object in interval mode with interval 6, while
    // its amount and its count per step stay at 1.
    case 272:
        return Make<CGameEffectOp272>(pEffect, source, sourceId, targetX, targetY);
    case 273:
        return Make<CGameEffectOp273>(pEffect, source, sourceId, targetX, targetY);
    case 274:
        return Make<CGameEffectOp274>(pEffect, source, sourceId, targetX, targetY);
    case 275:
        return Make<CGameEffectStat135>(pEffect, source, sourceId, targetX, targetY);
    case 276:
        return Make<CGameEffectStat136>(pEffect, source, sourceId, targetX, targetY);
    case 277:
        return Make<CGameEffectStat137>(pEffect, source, sourceId, targetX, targetY);
    case 278:
        return Make<CGameEffectStat151>(pEffect, source, sourceId, targetX, targetY);
    case 279:
        return Make<CGameEffectOp279>(pEffect, source, sourceId, targetX, targetY);
    case 280:
        return Make<CGameEffectStat153>(pEffect, source, sourceId, targetX, targetY);
    case 281:
        return Make<CGameEffectStat154>(pEffect, source, sourceId, targetX, targetY);
    case 282:
        return Make<CGameEffectStat156>(pEffect, source, sourceId, targetX, targetY);
    // Runs through the same helper as 177 but with the immunity check switched off, so the stored
    // effect is applied without CheckImmunity and m_param3 plays no part. The type test, the
    // nesting limit and the removal are the same for both, so a change to that helper affects the
    // two ids alike.
    case 283:
        return Make<CGameEffectOp283>(pEffect, source, sourceId, targetX, targetY);
    // From 284 to 290 the number in the class name is the id less 118, giving 166 to 172. The run
    // breaks at 291, which gives 174, so a new entry has to be looked up and not counted on from
    // its neighbour.
    case 284:
        return Make<CGameEffectStat166>(pEffect, source, sourceId, targetX, targetY);
    case 285:
        return Make<CGameEffectStat167>(pEffect, source, sourceId, targetX, targetY);
    case 286:
        return Make<CGameEffectStat168>(pEffect, source, sourceId, targetX, targetY);
    case 287:
        return Make<CGameEffectStat169>(pEffect, source, sourceId, targetX, targetY);
    case 288:
        return Make<CGameEffectStat170>(pEffect, source, sourceId, targetX, targetY);
    case 289:
        return Make<CGameEffectStat171>(pEffect, source, sourceId, targetX, targetY);
    case 290:
        return Make<CGameEffectStat172>(pEffect, source, sourceId, targetX, targetY);
    case 291:
        return Make<CGameEffectStat174>(pEffect, source, sourceId, targetX, targetY);
    case 292:
        return Make<CGameEffectStat175>(pEffect, source, sourceId, targetX, targetY);
    case 293:
        return Make<CGameEffectStat183>(pEffect, source, sourceId, targetX, targetY);
    case 294:
        return Make<CGameEffectStat184>(pEffect, source, sourceId, targetX, targetY);
    case 295:
        return Make<CGameEffectStat186>(pEffect, source, sourceId, targetX, targetY);
    case 296:
        return Make<CGameEffectOp296>(pEffect, source, sourceId, targetX, targetY);
    case 297:
        return Make<CGameEffectStat187>(pEffect, source, sourceId, targetX, targetY);
    case 298:
        return Make<CGameEffectOp298>(pEffect, source, sourceId, targetX, targetY);
    case 299:
        return Make<CGameEffectStat189>(pEffect, source, sourceId, targetX, targetY);
    case 300:
        return Make<CGameEffectStat190>(pEffect, source, sourceId, targetX, targetY);
    // Steps out of the rising run around it: 300 gives 190 and 302 gives 191, while 301 gives 146.
    // NewOfId has the same order.
    case 301:
        return Make<CGameEffectStat146>(pEffect, source, sourceId, targetX, targetY);
    case 302:
        return Make<CGameEffectStat191>(pEffect, source, sourceId, targetX, targetY);
    case 303:
        return Make<CGameEffectStat192>(pEffect, source, sourceId, targetX, targetY);
    case 304:
        return Make<CGameEffectOp304>(pEffect, source, sourceId, targetX, targetY);
    // Ids 305 and 306 map to 85 and 84, a second crossed pair after 157 and 158.
    case 305:
        return Make<CGameEffectStat85>(pEffect, source, sourceId, targetX, targetY);
    case 306:
        return Make<CGameEffectStat84>(pEffect, source, sourceId, targetX, targetY);
    case 307:
        return Make<CGameEffectOp307>(pEffect, source, sourceId, targetX, targetY);
    case 308:
        return Make<CGameEffectStat195>(pEffect, source, sourceId, targetX, targetY);
    case 309:
        return Make<CGameEffectOp309>(pEffect, source, sourceId, targetX, targetY);
    case 310:
        return Make<CGameEffectStat197>(pEffect, source, sourceId, targetX, targetY);
    case 311:
        return Make<CGameEffectCastWishSpell>(pEffect, source, sourceId, targetX, targetY);
    // The case for 312 is not at its place in the order. It follows 317 and uses the named
    // constant, so writing a literal case 312 here would be a duplicate label and would not
    // compile.
    case 313:
        return Make<CGameEffectOp313>(pEffect, source, sourceId, targetX, targetY);
    case 314:
        return Make<CGameEffectOp314>(pEffect, source, sourceId, targetX, targetY);
    case 315:
        return Make<CGameEffectStat201>(pEffect, source, sourceId, targetX, targetY);
    case 316:
        return Make<CGameEffectOp316>(pEffect, source, sourceId, targetX, targetY);
    // The last id of the table and also the upper bound that HasClass tests against. A class added
    // for 318 needs a case here and in NewOfId and a raised EFFECT_ID_LAST; with the bound left at
    // 317, CreateEffect would refuse the new id before it ever came to this switch.
    case 317:
        return Make<CGameEffectOp317>(pEffect, source, sourceId, targetX, targetY);
    // HasClass says no to this id although the case exists, so the only path that gets here is the
    // branch in CreateFromRecord that calls MakeOfId directly. An item or spell record that
    // carries 312 is refused by CreateEffect.
    case EFFECT_ID_DIRECT_ONLY:
        return Make<CGameEffectStat198>(pEffect, source, sourceId, targetX, targetY);
    // Reached for 61, for 260 and for ids above 317. CreateEffect filters these out beforehand
    // with HasClass and does not test the pointer it gets back, so the two have to agree on which
    // ids exist.
    default:
        return nullptr;
    }
}

} // namespace

// Tells whether CreateEffect may build an effect of this id. It is narrower than the question
// whether a class exists: MakeOfId and NewOfId both know 312, but the answer here is FALSE for it.
// Of the 318 ids from 0 to 317 it accepts 315, leaving out 61, 260 and 312.
BOOL CGameEffect::HasClass(DWORD effectId)
{
    // The id is unsigned, so the upper bound is enough and no test for negative values is needed;
    // a -1 converted to DWORD becomes 4294967295 and fails the first comparison. Each id accepted
    // here must have a case in MakeOfId. Raising the bound without adding the case would have
    // CreateEffect write through a null pointer.
    return effectId <= EFFECT_ID_LAST && effectId != 61 && effectId != 260 && effectId != EFFECT_ID_DIRECT_ONLY;
}

// The general way to build an effect from an item-effect record. It tidies the record, checks the
// id, lets MakeOfId pick the class, and then adds the one value that the constructors do not take.
// It returns NULL for a missing record and for an id that HasClass refuses, so callers have to
// test the result; otherwise they own the new effect. The record is not const because the function
// may write to it.
CGameEffect* CGameEffect::CreateEffect(
    ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, const CPoint& target, LONG sourceTarget)
{
    // A missing record gives no effect and no log line, unlike an id without a class, which is
    // logged. The test has to come first because the next steps both read and write the record.
    if (pEffect == nullptr) {
        return nullptr;
    }
    // -1 at offset 32 (no minimum level, no dice sides) is 0, in the caller's record too.
    if (pEffect->diceSidesMinLevel == -1) {
        // This must happen before MakeOfId, since the constructor is given the same record and
        // would otherwise see the -1. It also happens before the id is checked, so even a record
        // that is refused below comes back to the caller with the 0 in it. A second call with the
        // same record finds 0 and changes nothing.
        pEffect->diceSidesMinLevel = 0;
    }
    // The id is copied into a DWORD, the type that HasClass and MakeOfId take, and the same value
    // goes to the check, the log line and the table, so the three cannot disagree.
    const DWORD effectId = pEffect->effectId;
    // Guards the dereference after MakeOfId. It also keeps 312 out of this path: MakeOfId would
    // build that class without complaint, so leaving out this test would let ordinary records
    // create it.
    if (!HasClass(effectId)) {
        CString sLine;
        // DWORD is an unsigned long on Windows while %u expects an unsigned int. Arguments of a
        // variadic call are not converted to fit the format, so the cast makes the type match
        // exactly.
        sLine.Format("CGameEffect: no effect class for effect id %u", static_cast<unsigned>(effectId));
        FactoryLogLine(sLine);
        // The caller sees the same NULL as for a missing record; only the log line tells the two
        // cases apart. Nothing has been allocated at this point, so there is nothing to free.
        return nullptr;
    }
    // The target point is split into its two coordinates here because the effect constructors take
    // the source as a point but the target as two numbers.
    CGameEffect* pNew = MakeOfId(effectId, pEffect, source, sourceId, target.x, target.y);
    // The target object's id is not among the five constructor arguments, so it is set afterwards,
    // and code inside a constructor cannot rely on it. Effects do use it later: 258 looks up the
    // object it fires at by this field, and the wrappers 177 and 283 pass it on to the effect they
    // apply. The pointer needs no test because HasClass accepted the id.
    pNew->m_sourceTarget = sourceTarget;
    return pNew;
}

// Rebuilds an effect from its saved block in two stages. A nearly empty item record, holding
// nothing but the id, is enough to get an object of the right class; ReadRecord then fills that
// object from the block. It returns NULL for a null block and for an id without a class, so a
// loader has to be ready to leave such an entry out. The block is only read, and the new effect
// belongs to the caller.
CGameEffect* CGameEffect::CreateFromRecord(const CGameEffectBase* pBlock)
{
    // Tested before the id is read from the block; like a null record in CreateEffect, it ends
    // quietly without a log line.
    if (pBlock == nullptr) {
        return nullptr;
    }
    // The empty braces set all fields to zero, so the constructor reads defined values and not
    // leftovers from the stack. The record lives only until this function returns, and its address
    // goes to the constructors, so no effect class may keep the pointer it is given; it has to
    // copy what it needs.
    ITEM_EFFECT effect {};
    // Only the low 16 bits of the saved id choose the class. A saved 177 stays 177, while a value
    // such as 65541 (0x10005) is reduced to 5 and builds the class of id 5. The checks that follow
    // work on this reduced id and not on the one in the block.
    effect.effectId = static_cast<WORD>(pBlock->m_effectId & 0xFFFF);
    // A placeholder for both the source and the target point, since the block is not consulted for
    // positions until ReadRecord runs. Together with the -1 passed as the source id it gives the
    // constructors arguments that are plainly not a place on a map or an object.
    const CPoint none(-1, -1);
    CGameEffect* pNew = nullptr;
    // Without this branch 312 would go to CreateEffect, be refused by HasClass and drop out of the
    // loaded creature with a log line. Calling MakeOfId directly also passes over the step that
    // sets m_sourceTarget, so for this id the field stays as the constructor left it until
    // ReadRecord.
    if (effect.effectId == EFFECT_ID_DIRECT_ONLY) {
        // Built directly by the game and saved with the creature: a saved game holding one loads.
        pNew = MakeOfId(EFFECT_ID_DIRECT_ONLY, &effect, none, -1, none.x, none.y);
    } else {
        // Uses the ordinary path, so an unknown id in a saved block is logged in the same way as
        // one in an item record. The zeroed record has no -1 in its dice field, so the tidying
        // step there has nothing to do.
        pNew = CreateEffect(&effect, none, -1, none, -1);
    }
    // Only the CreateEffect branch can end up here, because 312 has a case in MakeOfId. The test
    // has to stand before ReadRecord, which is called on the new object.
    if (pNew == nullptr) {
        return nullptr;
    }
    // Runs after construction so that the saved values replace what the constructor took from the
    // nearly empty record and the -1 placeholders. It also has to come before the timing test
    // below, which looks at the timing of the new effect and not at the block.
    pNew->ReadRecord(pBlock);
    // The test is a range over the timing constants, so it depends on their numeric order: the
    // delayed and waiting timings must stay next to each other, with these two as the first and
    // last. A constant inserted between them is included automatically, while one added outside is
    // not and would lose its saved duration on loading. For other timings the reserved word is
    // ignored and m_durationAfterDelay is left as it stands.
    if (pNew->m_timing >= TIMING_DELAY_DURATION && pNew->m_timing <= TIMING_WAIT_EQUIPPED) {
        // This program keeps what a delayed effect lasts after its delay in the block's reserved
        // word at 72 (zero in blocks written elsewhere).
        pNew->m_durationAfterDelay = static_cast<LONG>(pBlock->m_reserved1);
    }
    // Both branches join here, so the caller cannot tell whether the effect came through
    // CreateEffect or was built directly, and owns it either way.
    return pNew;
}

// Builds an effect from an id alone, with the default constructor of its class and no record,
// source or target. It differs from the other two ways in that it does not return NULL: an id
// without a class gives a plain CGameEffect. The id only selects the class and is not passed to
// the object, so the caller has to fill in the fields, the effect id included if the constructor
// does not set it. The caller owns the result.
CGameEffect* CGameEffect::NewOfId(DWORD effectId)
{
    // This table repeats the mapping of MakeOfId line by line and has to stay the same as it for
    // each id. The compiler does not compare the two: if one were changed alone, an effect would
    // have a different class depending on which function created it. Each class listed needs a
    // default constructor beside the one with five arguments.
    switch (effectId) {
    case 0:
        return new CGameEffectAC();
    case 1:
        return new CGameEffectAttackNo();
    case 2:
        return new CGameEffectAwaken();
    case 3:
        return new CGameEffectBerserk();
    case 4:
        return new CGameEffectCalm();
    // The classes that serve two ids do so here as well. With no record passed in, nothing at all
    // in the new object's construction tells 5 from 241, so the id has to come from the caller.
    case 5:
        return new CGameEffectCharm();
    case 6:
        return new CGameEffectCHR();
    case 7:
        return new CGameEffectColorChange();
    case 8:
        return new CGameEffectColorGlowSolid();
    case 9:
        return new CGameEffectColorGlowPulse();
    case 10:
        return new CGameEffectCON();
    case 11:
        return new CGameEffectCurePoison();
    case 12:
        return new CGameEffectDamage();
    case 13:
        return new CGameEffectDeath();
    case 14:
        return new CGameEffectDefrost();
    case 15:
        return new CGameEffectDEX();
    case 16:
        return new CGameEffectHaste();
    case 17:
        return new CGameEffectHeal();
    case 18:
        return new CGameEffectHitPoints();
    case 19:
        return new CGameEffectINT();
    case 20:
        return new CGameEffectInvisible();
    case 21:
        return new CGameEffectLore();
    case 22:
        return new CGameEffectLuck();
    case 23:
        return new CGameEffectMorale();
    case 24:
        return new CGameEffectPanic();
    case 25:
        return new CGameEffectPoison();
    case 26:
        return new CGameEffectRemoveCurse();
    case 27:
        return new CGameEffectResistAcid();
    case 28:
        return new CGameEffectResistCold();
    case 29:
        return new CGameEffectResistElectricity();
    case 30:
        return new CGameEffectResistFire();
    case 31:
        return new CGameEffectResistMagic();
    case 32:
        return new CGameEffectResurrect();
    case 33:
        return new CGameEffectSaveVsDeath();
    case 34:
        return new CGameEffectSaveVsWands();
    case 35:
        return new CGameEffectSaveVsPoly();
    case 36:
        return new CGameEffectSaveVsBreath();
    case 37:
        return new CGameEffectSaveVsSpell();
    case 38:
        return new CGameEffectSilence();
    case 39:
        return new CGameEffectSleep();
    case 40:
        return new CGameEffectSlow();
    case 41:
        return new CGameEffectSparkle();
    case 42:
        return new CGameEffectSpellMemorizationMage();
    case 43:
        return new CGameEffectStoneToFlesh();
    case 44:
        return new CGameEffectSTR();
    case 45:
        return new CGameEffectStun();
    case 46:
        return new CGameEffectUnstun();
    case 47:
        return new CGameEffectVisible();
    case 48:
        return new CGameEffectVocalize();
    case 49:
        return new CGameEffectWIS();
    case 50:
        return new CGameEffectSingleColorPulseAll();
    case 51:
        return new CGameEffectColorTintSolid();
    case 52:
        return new CGameEffectColorLightSolid();
    case 53:
        return new CGameEffectAnimationChange();
    case 54:
        return new CGameEffectTHAC0();
    case 55:
        return new CGameEffectSlay();
    case 56:
        return new CGameEffectAlignmentReversal();
    case 57:
        return new CGameEffectAlignmentChange();
    case 58:
        return new CGameEffectDispelEffects();
    case 59:
        return new CGameEffectSkillStealth();
    case 60:
        return new CGameEffectCastingFailure();
    // With 61 absent, a request for it ends in the default and gives a plain CGameEffect, where
    // MakeOfId would return NULL for the same id.
    case 62:
        return new CGameEffectSpellMemorizationCleric();
    case 63:
        return new CGameEffectInfravision();
    case 64:
        return new CGameEffectInfravisionOff();
    case 65:
        return new CGameEffectBlur();
    case 66:
        return new CGameEffectTranslucent();
    case 67:
        return new CGameEffectSummon();
    case 68:
        return new CGameEffectUnsummon();
    case 69:
        return new CGameEffectNonDetection();
    case 70:
        return new CGameEffectEndNonDetection();
    case 71:
        return new CGameEffectSexChange();
    case 72:
        return new CGameEffectAIChange();
    case 73:
        return new CGameEffectDamageMod();
    case 74:
        return new CGameEffectBlindness();
    case 75:
        return new CGameEffectCureBlindness();
    case 76:
        return new CGameEffectFeeblemindedness();
    case 77:
        return new CGameEffectCureFeeblemindedness();
    case 78:
        return new CGameEffectDisease();
    case 79:
        return new CGameEffectCureDisease();
    case 80:
        return new CGameEffectDeafness();
    case 81:
        return new CGameEffectCureDeafness();
    case 82:
        return new CGameEffectSetAIScript();
    case 83:
        return new CGameEffectImmunityToProjectile();
    case 84:
        return new CGameEffectResistMagicFire();
    case 85:
        return new CGameEffectResistMagicCold();
    case 86:
        return new CGameEffectResistSlashing();
    case 87:
        return new CGameEffectResistCrushing();
    case 88:
        return new CGameEffectResistPiercing();
    case 89:
        return new CGameEffectResistMissile();
    case 90:
        return new CGameEffectSkillLockPicking();
    case 91:
        return new CGameEffectSkillTraps();
    case 92:
        return new CGameEffectSkillPickPocket();
    case 93:
        return new CGameEffectFatigue();
    case 94:
        return new CGameEffectIntoxication();
    case 95:
        return new CGameEffectSkillTracking();
    case 96:
        return new CGameEffectLevel();
    case 97:
        return new CGameEffectSTRExtra();
    case 98:
        return new CGameEffectRegeneration();
    case 99:
        return new CGameEffectDurationMod();
    case 100:
        return new CGameEffectProtectionFromCreature();
    case 101:
        return new CGameEffectImmunityToEffect();
    case 102:
        return new CGameEffectImmunityToSpellLevel();
    case 103:
        return new CGameEffectName();
    case 104:
        return new CGameEffectXP();
    case 105:
        return new CGameEffectGold();
    case 106:
        return new CGameEffectMoraleBreak();
    case 107:
        return new CGameEffectPortrait();
    case 108:
        return new CGameEffectReputation();
    case 109:
        return new CGameEffectHoldCreature();
    case 110:
        return new CGameEffectRetreatFrom();
    case 111:
        return new CGameEffectCreateWeapon();
    case 112:
        return new CGameEffectDestroyWeapon();
    case 113:
        return new CGameEffectEquipWeapon();
    case 114:
        return new CGameEffectDither();
    case 115:
        return new CGameEffectDetectAlignment();
    case 116:
        return new CGameEffectDispelInvisible();
    case 117:
        return new CGameEffectShowArea();
    case 118:
        return new CGameEffectShowCreatures();
    case 119:
        return new CGameEffectMirrorImage();
    case 120:
        return new CGameEffectImmunityToWeapon();
    case 121:
        return new CGameEffectVisualAnimationEffect();
    // The same class as for id 255, as in MakeOfId.
    case 122:
        return new CGameEffectCreateItem();
    case 123:
        return new CGameEffectDestroyItem();
    case 124:
        return new CGameEffectTeleport();
    case 125:
        return new CGameEffectKnock();
    case 126:
        return new CGameEffectMovementRate();
    case 127:
        return new CGameEffectRandomSummon();
    case 128:
        return new CGameEffectConfusion();
    case 129:
        return new CGameEffectNonCumulativeAid();
    case 130:
        return new CGameEffectNonCumulativeBless();
    case 131:
        return new CGameEffectNonCumulativeChant();
    case 132:
        return new CGameEffectNonCumulativeDrawUponHolyMight();
    case 133:
        return new CGameEffectNonCumulativeLuck();
    case 134:
        return new CGameEffectPetrification();
    case 135:
        return new CGameEffectPolymorph();
    case 136:
        return new CGameEffectForceVisible();
    case 137:
        return new CGameEffectNonCumulativeChantBad();
    case 138:
        return new CGameEffectSetSequence();
    case 139:
        return new CGameEffectDisplayString();
    case 140:
        return new CGameEffectCastingGlow();
    case 141:
        return new CGameEffectVisualSpellHit();
    case 142:
        return new CGameEffectPortraitIcon();
    case 143:
        return new CGameEffectReplaceItem();
    case 144:
        return new CGameEffectDisableButton();
    case 145:
        return new CGameEffectDisableSpellType();
    case 146:
        return new CGameEffectCastSpell();
    case 147:
        return new CGameEffectLearnSpell();
    case 148:
        return new CGameEffectCastSpellPoint();
    case 149:
        return new CGameEffectIdentify();
    case 150:
        return new CGameEffectDetectTraps();
    case 151:
        return new CGameEffectReplaceSelf();
    case 152:
        return new CGameEffectPlayMovie();
    case 153:
        return new CGameEffectSanctuary();
    // The classes with Stat in their names follow the same irregular numbering as in MakeOfId,
    // crossed pairs included, so compare the two tables by id when editing either of them.
    case 154:
        return new CGameEffectStat62();
    case 155:
        return new CGameEffectStat64();
    case 156:
        return new CGameEffectStat65();
    case 157:
        return new CGameEffectStat67();
    case 158:
        return new CGameEffectStat66();
    case 159:
        return new CGameEffectOp159();
    case 160:
        return new CGameEffectRemoveSanctuary();
    case 161:
        return new CGameEffectRemovePanic();
    case 162:
        return new CGameEffectRemoveHold();
    case 163:
        return new CGameEffectRemoveMovementRate();
    case 164:
        return new CGameEffectClearStat31();
    case 165:
        return new CGameEffectStat70();
    case 166:
        return new CGameEffectStat18();
    case 167:
        return new CGameEffectStat72();
    case 168:
        return new CGameEffectDestroySelf();
    case 169:
        return new CGameEffectOp169();
    case 170:
        return new CGameEffectStartSpriteEffect();
    case 171:
        return new CGameEffectAddSpell();
    case 172:
        return new CGameEffectRemoveSpell();
    case 173:
        return new CGameEffectStat74();
    case 174:
        return new CGameEffectPlaySound();
    case 175:
        return new CGameEffectOp175();
    // The same class as for 126; 185 below likewise repeats the class of 175. Dropping one of
    // these seemingly doubled cases would still compile, but the id would then fall to the default
    // and give an effect without the behaviour of its class.
    case 176:
        return new CGameEffectMovementRate();
    // A wrapper made this way has no resource name taken from a record. Its ApplyEffect and
    // OnRemove both find the effect to run through m_resource, so that field has to be filled in
    // before either is called.
    case 177:
        return new CGameEffectApplyEffectFile();
    case 178:
        return new CGameEffectOp178();
    case 179:
        return new CGameEffectOp179();
    case 180:
        return new CGameEffectOp180();
    case 181:
        return new CGameEffectOp181();
    case 182:
        return new CGameEffectOp182();
    case 183:
        return new CGameEffectOp183();
    case 184:
        return new CGameEffectStat75();
    case 185:
        return new CGameEffectOp175();
    case 186:
        return new CGameEffectMoveToArea();
    case 187:
        return new CGameEffectSetLocalVariable();
    case 188:
        return new CGameEffectStat76();
    case 189:
        return new CGameEffectOp189();
    case 190:
        return new CGameEffectStat78();
    case 191:
        return new CGameEffectStat79();
    case 192:
        return new CGameEffectOp192();
    case 193:
        return new CGameEffectSeeInvisible();
    case 194:
        return new CGameEffectStat82();
    case 195:
        return new CGameEffectOp195();
    case 196:
        return new CGameEffectOp196();
    case 197:
        return new CGameEffectOp197();
    case 198:
        return new CGameEffectOp198();
    case 199:
        return new CGameEffectOp199();
    case 200:
        return new CGameEffectOp200();
    case 201:
        return new CGameEffectOp201();
    case 202:
        return new CGameEffectOp202();
    case 203:
        return new CGameEffectOp203();
    case 204:
        return new CGameEffectOp204();
    case 205:
        return new CGameEffectOp205();
    case 206:
        return new CGameEffectOp206();
    case 207:
        return new CGameEffectOp207();
    case 208:
        return new CGameEffectStat83();
    case 209:
        return new CGameEffectDeathBelow60();
    case 210:
        return new CGameEffectStunByHitPoints();
    case 211:
        return new CGameEffectOp211();
    case 212:
        return new CGameEffectOp212();
    case 213:
        return new CGameEffectOp213();
    case 214:
        return new CGameEffectSelectSpell();
    case 215:
        return new CGameEffectPlayVisualEffect();
    case 216:
        return new CGameEffectLevelDrain();
    case 217:
        return new CGameEffectSleepBelow20();
    case 218:
        return new CGameEffectStat88();
    case 219:
        return new CGameEffectOp219();
    case 220:
        return new CGameEffectOp220();
    case 221:
        return new CGameEffectOp221();
    case 222:
        return new CGameEffectOp222();
    case 223:
        return new CGameEffectOp223();
    case 224:
        return new CGameEffectRemoveLevelDrain();
    case 225:
        return new CGameEffectOp225();
    case 226:
        return new CGameEffectOp226();
    case 227:
        return new CGameEffectOp227();
    case 228:
        return new CGameEffectOp228();
    case 229:
        return new CGameEffectOp229();
    case 230:
        return new CGameEffectOp230();
    case 231:
        return new CGameEffectOp231();
    case 232:
        return new CGameEffectContingency();
    case 233:
        return new CGameEffectProficiency();
    case 234:
        return new CGameEffectOp234();
    case 235:
        return new CGameEffectOp235();
    case 236:
        return new CGameEffectCreateImage();
    case 237:
        return new CGameEffectOp237();
    case 238:
        return new CGameEffectDeathByType();
    case 239:
        return new CGameEffectOp239();
    case 240:
        return new CGameEffectOp240();
    // Repeats the class of 5, matching the other table.
    case 241:
        return new CGameEffectCharm();
    case 242:
        return new CGameEffectRemoveConfusion();
    case 243:
        return new CGameEffectOp243();
    case 244:
        return new CGameEffectRemoveMemorizedSpells();
    case 245:
        return new CGameEffectStat142();
    case 246:
        return new CGameEffectStat143();
    case 247:
        return new CGameEffectStat144();
    case 248:
        return new CGameEffectOp248();
    case 249:
        return new CGameEffectOp249();
    case 250:
        return new CGameEffectOp250();
    case 251:
        return new CGameEffectOp251();
    case 252:
        return new CGameEffectOp252();
    case 253:
        return new CGameEffectAddAreaNote();
    case 254:
        return new CGameEffectRemoveAreaNote();
    case 255:
        return new CGameEffectCreateItem();
    case 256:
        return new CGameEffectOp256();
    case 257:
        return new CGameEffectOp257();
    case 258:
        return new CGameEffectOp258();
    case 259:
        return new CGameEffectOp259();
    // 260 is the second gap and gets the same plain CGameEffect as 61.
    case 261:
        return new CGameEffectOp261();
    case 262:
        return new CGameEffectStat147();
    case 263:
        return new CGameEffectStat56();
    case 264:
        return new CGameEffectOp264();
    case 265:
        return new CGameEffectSetGlobalVariable();
    case 266:
        return new CGameEffectRemoveEffect206();
    case 267:
        return new CGameEffectOp267();
    case 268:
        return new CGameEffectStat148();
    case 269:
        return new CGameEffectOp269();
    case 270:
        return new CGameEffectOp270();
    case 271:
        return new CGameEffectStat150();
    case 272:
        return new CGameEffectOp272();
    case 273:
        return new CGameEffectOp273();
    case 274:
        return new CGameEffectOp274();
    case 275:
        return new CGameEffectStat135();
    case 276:
        return new CGameEffectStat136();
    case 277:
        return new CGameEffectStat137();
    case 278:
        return new CGameEffectStat151();
    case 279:
        return new CGameEffectOp279();
    case 280:
        return new CGameEffectStat153();
    case 281:
        return new CGameEffectStat154();
    case 282:
        return new CGameEffectStat156();
    case 283:
        return new CGameEffectOp283();
    case 284:
        return new CGameEffectStat166();
    case 285:
        return new CGameEffectStat167();
    case 286:
        return new CGameEffectStat168();
    case 287:
        return new CGameEffectStat169();
    case 288:
        return new CGameEffectStat170();
    case 289:
        return new CGameEffectStat171();
    case 290:
        return new CGameEffectStat172();
    case 291:
        return new CGameEffectStat174();
    case 292:
        return new CGameEffectStat175();
    case 293:
        return new CGameEffectStat183();
    case 294:
        return new CGameEffectStat184();
    case 295:
        return new CGameEffectStat186();
    case 296:
        return new CGameEffectOp296();
    case 297:
        return new CGameEffectStat187();
    case 298:
        return new CGameEffectOp298();
    case 299:
        return new CGameEffectStat189();
    case 300:
        return new CGameEffectStat190();
    case 301:
        return new CGameEffectStat146();
    case 302:
        return new CGameEffectStat191();
    case 303:
        return new CGameEffectStat192();
    case 304:
        return new CGameEffectOp304();
    // The crossed pair 305 and 306 again, with 85 before 84, as in MakeOfId.
    case 305:
        return new CGameEffectStat85();
    case 306:
        return new CGameEffectStat84();
    case 307:
        return new CGameEffectOp307();
    case 308:
        return new CGameEffectStat195();
    case 309:
        return new CGameEffectOp309();
    case 310:
        return new CGameEffectStat197();
    case 311:
        return new CGameEffectCastWishSpell();
    // Here 312 stands in its numeric place and needs no special path, because this function does
    // not ask HasClass. CreateEffect would refuse the same id.
    case 312:
        return new CGameEffectStat198();
    case 313:
        return new CGameEffectOp313();
    case 314:
        return new CGameEffectOp314();
    case 315:
        return new CGameEffectStat201();
    case 316:
        return new CGameEffectOp316();
    // A class for a new id needs its case here too. Forgetting it brings no compile error and no
    // null pointer, only an object of the base class, which makes the omission harder to notice
    // than the same one in MakeOfId.
    case 317:
        return new CGameEffectOp317();
    // Takes 61, 260 and ids above 317, such as 400. The object can be used through a CGameEffect
    // pointer like the others but has only the behaviour of the base class. Callers therefore
    // cannot use the result to find out whether an id has a class, and nothing is logged here for
    // an unknown one.
    default:
        return new CGameEffect();
    }
}
