// The live statistic modifiers and setters: effect opcodes that shape one statistic of the
// creature's live statistics (m_derivedStats, or the bonus record m_bonusStats for increments)
// at every effect pass while they last, without touching its creature record. Some take the three
// modes of the statistic modifiers (m_param2 0 increment, 1 set, 2 percentage) on the live side;
// most store a parameter into a statistic that other code reads as a flag or a value. None of them
// ends by itself or asks for another pass: a permanent one stays in its list for good. One table
// (CGameEffect_LiveStats.cpp) and one routine, ApplyLiveStat, serve every class here.
//
// A mode outside those a three-mode member handles ends the effect with one line in the error log.
//
// Game-loop thread, inside the creature's effect pass, with the creature under exclusive access.
#pragma once

#include "CGameEffect.h"

// What the effect's id (one of the classes below) does to the creature's live statistics; TRUE.
BOOL ApplyLiveStat(CGameEffect& effect, CGameSprite* pSprite);

// Effect 31.
class CGameEffectResistMagic : public CGameEffect {
public:
    // An effect made without a record still needs its id in place before ApplyEffect, because
    // ApplyLiveStat chooses what to do by that id and not by the class.
    CGameEffectResistMagic() = default;
    // The record is const, so construction cannot write to it through this pointer. What varies
    // between two effects of this class has to be held in the base's fields, as the class has
    // none.
    CGameEffectResistMagic(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    // The id and the parameters must survive the copy. The type alone is not enough in this
    // header, because the shared routine takes a CGameEffect reference and looks at the id.
    CGameEffect* Copy() override;
    // The work is shared: ApplyLiveStat serves this class and the others in the header from one
    // table. A new opcode of this kind therefore needs its entry in that table as well as a class,
    // and a change to the routine can reach them all.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 73.
class CGameEffectDamageMod : public CGameEffect {
public:
    CGameEffectDamageMod() = default;
    CGameEffectDamageMod(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The pass calls this again and again while the effect lasts, so it must shape the live
    // statistics and leave the creature record alone. Writing the record here would pile the
    // change up, pass after pass.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 99.
class CGameEffectDurationMod : public CGameEffect {
public:
    CGameEffectDurationMod() = default;
    CGameEffectDurationMod(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Relies on the caller holding the creature exclusively on the game-loop thread; nothing in
    // this signature takes a lock or reports that one is missing.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 165.
class CGameEffectStat70 : public CGameEffect {
public:
    CGameEffectStat70() = default;
    // The number in a Stat class's name is not its opcode: effect 165 builds CGameEffectStat70.
    // Match the factory's case to the effect number above the class, never to the name.
    CGameEffectStat70(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 166.
class CGameEffectStat18 : public CGameEffect {
public:
    CGameEffectStat18() = default;
    // Easy to confuse: effect 166 builds this class, while CGameEffectStat166 is effect 284.
    CGameEffectStat18(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 167.
class CGameEffectStat72 : public CGameEffect {
public:
    CGameEffectStat72() = default;
    // The same trap as with 166: effect 167 is this class, and CGameEffectStat167 is effect 285.
    CGameEffectStat72(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // For the members that take three modes, m_param2 decides the target record as well as the
    // arithmetic: 0 adds through m_bonusStats, while 1 works on m_derivedStats.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 173.
class CGameEffectStat74 : public CGameEffect {
public:
    CGameEffectStat74() = default;
    // Effect 173 gives Stat74, a difference of 99, where 165 and 167 differ from their names by
    // 95. No fixed offset turns an opcode into the number in the name.
    CGameEffectStat74(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 184.
class CGameEffectStat75 : public CGameEffect {
public:
    CGameEffectStat75() = default;
    // Effect 184 builds this class; the similarly numbered CGameEffectStat184 is effect 294.
    CGameEffectStat75(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 188.
class CGameEffectStat76 : public CGameEffect {
public:
    CGameEffectStat76() = default;
    // Effects 188, 190 and 191 go with Stat76, Stat78 and Stat79, each 112 below its opcode, but
    // 189 between them is named by its opcode instead.
    CGameEffectStat76(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 189.
class CGameEffectOp189 : public CGameEffect {
public:
    CGameEffectOp189() = default;
    // Op in the name marks the opcode, so this is effect 189. CGameEffectStat189 is a different
    // class, built for effect 299.
    CGameEffectOp189(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 190.
class CGameEffectStat78 : public CGameEffect {
public:
    CGameEffectStat78() = default;
    // Effect 190 is this class, and CGameEffectStat190 is effect 300.
    CGameEffectStat78(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 191.
class CGameEffectStat79 : public CGameEffect {
public:
    CGameEffectStat79() = default;
    // Effect 191 is this class, and CGameEffectStat191 is effect 302.
    CGameEffectStat79(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // No request for another pass is made from here, so a change shows when the creature's next
    // pass runs for some other reason.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 193.
class CGameEffectSeeInvisible : public CGameEffect {
public:
    CGameEffectSeeInvisible() = default;
    CGameEffectSeeInvisible(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Effect 193 belongs to the creature that sees. The opcodes that hide a creature are in
    // CGameEffect_Invisibility.h and share no class with this one beyond CGameEffect.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 194.
class CGameEffectStat82 : public CGameEffect {
public:
    CGameEffectStat82() = default;
    CGameEffectStat82(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Most classes here store a parameter for other code to read, so the visible result appears
    // where the statistic is read and not in this call.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 208.
class CGameEffectStat83 : public CGameEffect {
public:
    CGameEffectStat83() = default;
    CGameEffectStat83(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Several effects of one opcode can sit in the lists together. For a plain store, the effect
    // applied last in the pass decides the value; increments add up instead.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 233.
class CGameEffectProficiency : public CGameEffect {
public:
    CGameEffectProficiency() = default;
    CGameEffectProficiency(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Stays in force only through repeated passes: once the effect has left the list, nothing
    // applies it again, and the creature record was never changed.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 245.
class CGameEffectStat142 : public CGameEffect {
public:
    CGameEffectStat142() = default;
    // Effect 245 goes with Stat142 and effect 247 with Stat144, both 103 below the opcode.
    CGameEffectStat142(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 247.
class CGameEffectStat144 : public CGameEffect {
public:
    CGameEffectStat144() = default;
    // Effect 246 has no class in this header; the ids here are not contiguous, so the factory
    // cannot treat them as one range.
    CGameEffectStat144(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 250.
class CGameEffectOp250 : public CGameEffect {
public:
    CGameEffectOp250() = default;
    // An Op name again: 250 is the opcode.
    CGameEffectOp250(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 251.
class CGameEffectOp251 : public CGameEffect {
public:
    CGameEffectOp251() = default;
    // The next two opcodes with a class in these headers, 253 and 254, are the area notes of
    // CGameEffect_GameLevel.h, not live statistics.
    CGameEffectOp251(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 262.
class CGameEffectStat147 : public CGameEffect {
public:
    CGameEffectStat147() = default;
    // Effect 262 goes with Stat147, a difference of 115.
    CGameEffectStat147(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 263.
class CGameEffectStat56 : public CGameEffect {
public:
    CGameEffectStat56() = default;
    // Effect 263 goes with Stat56, far from the 147 of its neighbour 262: the order of the classes
    // follows the opcodes, not the numbers in the names.
    CGameEffectStat56(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The next opcodes, 264 and 265, are applied by the item and game-level classes and do not go
    // through ApplyLiveStat's table.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 268.
class CGameEffectStat148 : public CGameEffect {
public:
    CGameEffectStat148() = default;
    // Effect 268 goes with Stat148.
    CGameEffectStat148(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 271.
class CGameEffectStat150 : public CGameEffect {
public:
    CGameEffectStat150() = default;
    // Effect 271 is this class. Opcode 150, which the name may suggest, is CGameEffectDetectTraps.
    CGameEffectStat150(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 275.
class CGameEffectStat135 : public CGameEffect {
public:
    CGameEffectStat135() = default;
    // Effects 275, 276 and 277 go with Stat135, Stat136 and Stat137, in step at a difference of
    // 140.
    CGameEffectStat135(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 276.
class CGameEffectStat136 : public CGameEffect {
public:
    CGameEffectStat136() = default;
    // Effect 276 is this class; opcode 136 is the one in CGameEffectForceVisible.h.
    CGameEffectStat136(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 277.
class CGameEffectStat137 : public CGameEffect {
public:
    CGameEffectStat137() = default;
    // The difference of 140 ends here: effect 278 goes with Stat151, not Stat138.
    CGameEffectStat137(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 278.
class CGameEffectStat151 : public CGameEffect {
public:
    CGameEffectStat151() = default;
    // Effects 278, 280 and 281 are each 127 above the number in their class names.
    CGameEffectStat151(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 280.
class CGameEffectStat153 : public CGameEffect {
public:
    CGameEffectStat153() = default;
    // Effect 280 is this class, while opcode 153 is CGameEffectSanctuary.
    CGameEffectStat153(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 281.
class CGameEffectStat154 : public CGameEffect {
public:
    CGameEffectStat154() = default;
    // Effect 281 goes with Stat154.
    CGameEffectStat154(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 282.
class CGameEffectStat156 : public CGameEffect {
public:
    CGameEffectStat156() = default;
    // Effect 282 goes with Stat156, one step off the 127 of effect 281, as no class here is called
    // Stat155.
    CGameEffectStat156(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 284.
class CGameEffectStat166 : public CGameEffect {
public:
    CGameEffectStat166() = default;
    // Effects 284 to 290 run in step with Stat166 to Stat172, each 118 above the number in the
    // name. Opcode 166 itself builds CGameEffectStat18.
    CGameEffectStat166(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 285.
class CGameEffectStat167 : public CGameEffect {
public:
    CGameEffectStat167() = default;
    // Effect 285 is this class; opcode 167 builds CGameEffectStat72.
    CGameEffectStat167(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 286.
class CGameEffectStat168 : public CGameEffect {
public:
    CGameEffectStat168() = default;
    CGameEffectStat168(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // An unknown mode given to a three-mode member ends that effect and logs one line, so bad data
    // is reported once and not at each pass.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 287.
class CGameEffectStat169 : public CGameEffect {
public:
    CGameEffectStat169() = default;
    CGameEffectStat169(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Besides that case, a TRUE from the shared routine does not mean the statistic changed: it is
    // the result declared for ApplyLiveStat whatever the id.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 288.
class CGameEffectStat170 : public CGameEffect {
public:
    CGameEffectStat170() = default;
    CGameEffectStat170(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // A permanent effect is not consumed by being applied. It stays in its list and must be
    // applied at each pass to keep its statistic.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 289.
class CGameEffectStat171 : public CGameEffect {
public:
    CGameEffectStat171() = default;
    CGameEffectStat171(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Nothing is cached in the class between passes, so each call works from the effect's base
    // fields and the creature it is given.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 290.
class CGameEffectStat172 : public CGameEffect {
public:
    CGameEffectStat172() = default;
    // Last of the run that began at effect 284: 290 less 118 is 172.
    CGameEffectStat172(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 291.
class CGameEffectStat174 : public CGameEffect {
public:
    CGameEffectStat174() = default;
    // Effect 291 breaks the run, with Stat174 where 118 would give 173.
    CGameEffectStat174(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 292.
class CGameEffectStat175 : public CGameEffect {
public:
    CGameEffectStat175() = default;
    // Effect 292 is this class. Opcode 175 is CGameEffectOp175, one of the holds in
    // CGameEffect_MentalStates.h.
    CGameEffectStat175(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 293.
class CGameEffectStat183 : public CGameEffect {
public:
    CGameEffectStat183() = default;
    // Effect 293 goes with Stat183, a difference of 110 that also holds for 294, 297, 299 and 300.
    CGameEffectStat183(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 294.
class CGameEffectStat184 : public CGameEffect {
public:
    CGameEffectStat184() = default;
    // Effect 294 is this class; opcode 184 builds CGameEffectStat75.
    CGameEffectStat184(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 295.
class CGameEffectStat186 : public CGameEffect {
public:
    CGameEffectStat186() = default;
    // Effect 295 goes with Stat186, so the 110 of its neighbours does not hold here.
    CGameEffectStat186(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 297.
class CGameEffectStat187 : public CGameEffect {
public:
    CGameEffectStat187() = default;
    // Effect 297 is this class, while opcode 187 is CGameEffectSetLocalVariable.
    CGameEffectStat187(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 299.
class CGameEffectStat189 : public CGameEffect {
public:
    CGameEffectStat189() = default;
    // Effect 299 is this class; CGameEffectOp189 is the one for opcode 189.
    CGameEffectStat189(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 300.
class CGameEffectStat190 : public CGameEffect {
public:
    CGameEffectStat190() = default;
    // Effect 300 is this class; opcode 190 builds CGameEffectStat78.
    CGameEffectStat190(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 301.
class CGameEffectStat146 : public CGameEffect {
public:
    CGameEffectStat146() = default;
    // Effect 301 goes with Stat146, although 300 and 302 go with Stat190 and Stat191.
    CGameEffectStat146(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 302.
class CGameEffectStat191 : public CGameEffect {
public:
    CGameEffectStat191() = default;
    // Effect 302 is this class; opcode 191 builds CGameEffectStat79.
    CGameEffectStat191(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 303.
class CGameEffectStat192 : public CGameEffect {
public:
    CGameEffectStat192() = default;
    // Effect 303 goes with Stat192, 111 below the opcode like effect 302.
    CGameEffectStat192(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 305.
class CGameEffectStat85 : public CGameEffect {
public:
    CGameEffectStat85() = default;
    // Effects 305 and 306 run against their names: 305 is Stat85 and 306 is Stat84. Putting them
    // in name order in the factory would swap the two.
    CGameEffectStat85(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 306.
class CGameEffectStat84 : public CGameEffect {
public:
    CGameEffectStat84() = default;
    // The other half of the reversed pair: the higher opcode, 306, has the lower number in its
    // name.
    CGameEffectStat84(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 308.
class CGameEffectStat195 : public CGameEffect {
public:
    CGameEffectStat195() = default;
    // Effect 308 goes with Stat195 and effect 310 with Stat197, both 113 below the opcode; 309
    // between them is a game-level effect.
    CGameEffectStat195(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 310.
class CGameEffectStat197 : public CGameEffect {
public:
    CGameEffectStat197() = default;
    // Effect 310 goes with Stat197.
    CGameEffectStat197(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 312.
class CGameEffectStat198 : public CGameEffect {
public:
    CGameEffectStat198() = default;
    // Effect 312 goes with Stat198, and effect 315 with Stat201, both 114 below the opcode.
    CGameEffectStat198(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 315.
class CGameEffectStat201 : public CGameEffect {
public:
    CGameEffectStat201() = default;
    CGameEffectStat201(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Covers the time while the effect lasts. What has to happen when it goes is left to OnRemove.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // No other class in this header overrides OnRemove; the rest rely on the base's. A Copy that
    // returned another type would lose this step as well as ApplyEffect.
    void OnRemove(CGameSprite* pSprite) override;
};
