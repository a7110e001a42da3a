// COmnGame: the debug animation keys, which change the look of the group leader in place so that
// every creature animation and every armour look can be viewed in the running game.
#include "COmnGame.h"

#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

namespace {

// The animations the keys step through, by display name and animation id. Rows 2 to 49 are the
// character animations (0x6000 + class x 0x100 + gender x 0x10 + race).
const COmnGame::SDebugAnimation DEBUG_ANIMATIONS[] = {
    { "HALVORDEN", 0x6401 }, // 0
    { "VORLAN", 0x6400 }, // 1
    { "CLERIC MALE HUMAN", 0x6000 }, // 2
    { "FIGHTER MALE HUMAN", 0x6100 }, // 3
    { "MAGE MALE HUMAN", 0x6200 }, // 4
    { "THIEF MALE HUMAN", 0x6300 }, // 5
    { "MONK MALE HUMAN", 0x6500 }, // 6
    { "CLERIC FEMALE HUMAN", 0x6010 }, // 7
    { "FIGHTER FEMALE HUMAN", 0x6110 }, // 8
    { "MAGE FEMALE HUMAN", 0x6210 }, // 9
    { "THIEF FEMALE HUMAN", 0x6310 }, // 10
    { "MONK FEMALE HUMAN", 0x6510 }, // 11
    { "CLERIC MALE ELF", 0x6001 }, // 12
    { "FIGHTER MALE ELF", 0x6101 }, // 13
    { "MAGE MALE ELF", 0x6201 }, // 14
    { "THIEF MALE ELF", 0x6301 }, // 15
    { "CLERIC FEMALE ELF", 0x6011 }, // 16
    { "FIGHTER FEMALE ELF", 0x6111 }, // 17
    { "MAGE FEMALE ELF", 0x6211 }, // 18
    { "THIEF FEMALE ELF", 0x6311 }, // 19
    { "CLERIC MALE DWARF", 0x6002 }, // 20
    { "FIGHTER MALE DWARF", 0x6102 }, // 21
    { "MAGE MALE DWARF", 0x6202 }, // 22
    { "THIEF MALE DWARF", 0x6302 }, // 23
    { "CLERIC FEMALE DWARF", 0x6012 }, // 24
    { "FIGHTER FEMALE DWARF", 0x6112 }, // 25
    { "MAGE FEMALE DWARF", 0x6212 }, // 26
    { "THIEF FEMALE DWARF", 0x6312 }, // 27
    { "CLERIC MALE HALFLING", 0x6003 }, // 28
    { "FIGHTER MALE HALFLING", 0x6103 }, // 29
    { "THIEF MALE HALFLING", 0x6303 }, // 30
    { "CLERIC FEMALE HALFLING", 0x6013 }, // 31
    { "FIGHTER FEMALE HALFLING", 0x6113 }, // 32
    { "THIEF FEMALE HALFLING", 0x6313 }, // 33
    { "CLERIC MALE GNOME", 0x6004 }, // 34
    { "FIGHTER MALE GNOME", 0x6104 }, // 35
    { "MAGE MALE GNOME", 0x6204 }, // 36
    { "THIEF MALE GNOME", 0x6304 }, // 37
    { "CLERIC FEMALE GNOME", 0x6014 }, // 38
    { "FIGHTER FEMALE GNOME", 0x6114 }, // 39
    { "MAGE FEMALE GNOME", 0x6214 }, // 40
    { "THIEF FEMALE GNOME", 0x6314 }, // 41
    { "CLERIC MALE HALFORC", 0x6005 }, // 42
    { "FIGHTER MALE HALFORC", 0x6105 }, // 43
    { "MAGE MALE HALFORC", 0x6205 }, // 44
    { "THIEF MALE HALFORC", 0x6305 }, // 45
    { "CLERIC FEMALE HALFORC", 0x6015 }, // 46
    { "FIGHTER FEMALE HALFORC", 0x6115 }, // 47
    { "MAGE FEMALE HALFORC", 0x6215 }, // 48
    { "THIEF FEMALE HALFORC", 0x6315 }, // 49
    { "MONK", 0x6402 }, // 50
    { "SKELETON", 0x6403 }, // 51
    { "MORDALE", 0x6404 }, // 52
    { "DOOM GUARD", 0x6405 }, // 53
    { "DOOM GUARD LARGER", 0x6406 }, // 54
    { "HALF OGRE", 0x7000 }, // 55
    { "OGRILLON", 0x7001 }, // 56
    { "BEAR BLACK", 0x7200 }, // 57
    { "BEAR BROWN", 0x7201 }, // 58
    { "BEAR CAVE", 0x7202 }, // 59
    { "BEAR POLAR", 0x7203 }, // 60
    { "DOG WILD", 0x7400 }, // 61
    { "DOG WAR", 0x7401 }, // 62
    { "DOG MOON", 0x7402 }, // 63
    { "DOPPLEGANGER", 0x7500 }, // 64
    { "DOPPLEGANGER GREATER", 0x7501 }, // 65
    { "ETTERCAP", 0x7600 }, // 66
    { "GHOUL", 0x7700 }, // 67
    { "GHAST", 0x7702 }, // 68
    { "REVEANT", 0x7701 }, // 69
    { "GIBBERLING", 0x7800 }, // 70
    { "SLIME GREEN", 0x7900 }, // 71
    { "SLIME OLIVE", 0x7901 }, // 72
    { "SLIME MUSTARD", 0x7902 }, // 73
    { "SLIME OCHRE", 0x7903 }, // 74
    { "GRAY OOZE", 0x7904 }, // 75
    { "SPIDER GIANT", 0x7A00 }, // 76
    { "SPIDER HUGE", 0x7A01 }, // 77
    { "SPIDER PHASE", 0x7A02 }, // 78
    { "SPIDER SWORD", 0x7A03 }, // 79
    { "SPIDER WRAITH", 0x7A04 }, // 80
    { "WOLF", 0x7B00 }, // 81
    { "WOLF WORG", 0x7B01 }, // 82
    { "WOLF DIRE", 0x7B02 }, // 83
    { "WOLF WINTER", 0x7B03 }, // 84
    { "WOLF VAMPIRE", 0x7B04 }, // 85
    { "WOLF DREAD", 0x7B05 }, // 86
    { "WOLF SHADOW", 0x7B06 }, // 87
    { "KOBOLD XVART", 0x7C00 }, // 88
    { "ZOMBIE", 0x7D00 }, // 89
    { "WEREWOLF", 0x7E00 }, // 90
    { "WEREWOLF GREATER", 0x7E01 }, // 91
    { "GNOLL", 0x8000 }, // 92
    { "HOBGOBLIN", 0x8100 }, // 93
    { "KOBOLD", 0x8200 }, // 94
    { "SIRINE", 0x2000 }, // 95
    { "PERO", 0x2100 }, // 96
    { "OGRE MAGE", 0x2200 }, // 97
    { "DEATH KNIGHT", 0x2300 }, // 98
    { "MUDGRUB", 0x3000 }, // 99
    { "OGRE", 0x9000 }, // 100
    { "COW", 0xB000 }, // 101
    { "HORSE", 0xB100 }, // 102
    { "STATIC BEGGAR MAN", 0xB200 }, // 103
    { "STATIC HARLOT WOMAN", 0xB210 }, // 104
    { "STATIC BOY", 0xB300 }, // 105
    { "STATIC GIRL", 0xB310 }, // 106
    { "STATIC FAT MAN", 0xB400 }, // 107
    { "STATIC FAT WOMAN", 0xB410 }, // 108
    { "STATIC PEASANT MAN", 0xB500 }, // 109
    { "STATIC PEASANT WOMAN", 0xB510 }, // 110
    { "STATIC NOBLE MAN", 0xB600 }, // 111
    { "STATIC NOBLE WOMAN", 0xB610 }, // 112
    { "STATIC SLAVE", 0xB700 }, // 113
    { "BAT INSIDE", 0xC000 }, // 114
    { "CAT", 0xC100 }, // 115
    { "CHICKEN", 0xC200 }, // 116
    { "RAT", 0xC300 }, // 117
    { "SQUIRREL", 0xC400 }, // 118
    { "BEGGAR_MAN", 0xC600 }, // 119
    { "HARLOT_WOMAN", 0xC610 }, // 120
    { "BOY", 0xC700 }, // 121
    { "GIRL", 0xC710 }, // 122
    { "FAT_MAN", 0xC800 }, // 123
    { "FAT_WOMAN", 0xC810 }, // 124
    { "PEASANT_MAN", 0xC900 }, // 125
    { "PEASANT_WOMAN", 0xC910 }, // 126
    { "NOBLE_MAN", 0xCA00 }, // 127
    { "NOBLE_WOMAN", 0xCA10 }, // 128
    { "SLAVE", 0xCB00 }, // 129
    { "EAGLE", 0xD000 }, // 130
    { "SEAGULL", 0xD100 }, // 131
    { "VULTURE", 0xD200 }, // 132
    { "BIRD", 0xD300 }, // 133
    { "STATIC NOBLE MAN CHAIR", 0x4000 }, // 134
    { "STATIC NOBLE MAN MATTE", 0x4002 }, // 135
    { "STATIC NOBLE WOMAN CHAIR", 0x4010 }, // 136
    { "STATIC NOBLE WOMAN MATTE", 0x4012 }, // 137
    { "STATIC PEASANT MAN CHAIR", 0x4100 }, // 138
    { "STATIC PEASANT MAN STOOL", 0x4101 }, // 139
    { "STATIC PEASANT MAN MATTE", 0x4102 }, // 140
    { "STATIC PEASANT WOMAN CHAIR", 0x4110 }, // 141
    { "STATIC PEASANT WOMAN MATTE", 0x4112 }, // 142
    { "STATIC HUMANCLERIC MAN CHAIR", 0x4200 }, // 143
    { "STATIC SPIDER WOMAN", 0x4300 }, // 144
    { "SLEEPING MAN HUMAN", 0x4400 }, // 145
    { "SLEEPING WOMAN HUMAN", 0x4410 }, // 146
    { "SLEEPING FAT MAN HUMAN", 0x4500 }, // 147
    { "SLEEPING DWARF", 0x4600 }, // 148
    { "SLEEPING MAN ELF", 0x4700 }, // 149
    { "SLEEPING WOMAN ELF", 0x4710 }, // 150
    { "SLEEPING MAN HALFLING", 0x4800 }, // 151
    { "WYVERN BIG", 0x1000 }, // 152
    { "MONSTER 1100", 0x1100 }, // 153
    { "WYVERN", 0xA000 }, // 154
    { "MONSTER A100", 0xA100 }, // 155
    { "ETTIN", 0xE010 }, // 156
    { "LICH BLACH", 0xE050 }, // 157
    { "MINOTAUR", 0xE070 }, // 158
    { "MUMMY", 0xE080 }, // 159
    { "TROLL 1", 0xE0B0 }, // 160
    { "GOBLIN AXE", 0xE400 }, // 161
    { "GOBLIN BOW", 0xE410 }, // 162
    { "GOBLIN ELITE AXE", 0xE420 }, // 163
    { "GOBLIN ELITE BOW", 0xE430 }, // 164
    { "LIZARDCASTER 1", 0xE500 }, // 165
    { "MYCONID", 0xE600 }, // 166
    { "MYCONID2", 0xE610 }, // 167
    { "OROG 1", 0xE700 }, // 168
    { "OROG 2", 0xE710 }, // 169
    { "OROG 3", 0xE720 }, // 170
    { "ORC MELEE 1", 0xE800 }, // 171
    { "ORC RANGE 2", 0xE810 }, // 172
    { "ORC MELEE 3", 0xE820 }, // 173
    { "ORC RANGE 4", 0xE830 }, // 174
    { "ORC SHAMAN", 0xE840 }, // 175
    { "SALAMANDER", 0xE900 }, // 176
    { "SALAMANDER 2", 0xE910 }, // 177
    { "SHROOM", 0xEA00 }, // 178
    { "SKELETON 0", 0xEB00 }, // 179
    { "SKELETON A", 0xEB10 }, // 180
    { "SKELETON B", 0xEB20 }, // 181
    { "MONSTER ED00", 0xED00 }, // 182
    { "MONSTER ED10", 0xED10 }, // 183
    { "MONSTER ED20", 0xED20 }, // 184
    { "MONSTER E090", 0xE090 }, // 185
    { "MONSTER E0E0", 0xE0E0 }, // 186
    { "ICE GOLEM", 0xE0F0 }, // 187
    { "GLAB", 0xE0F1 }, // 188
    { "WAILING VIRGIN", 0xE0F2 }, // 189
    { "Water weird", 0xEF10 }, // 190
    { "DRAGON", 0x1200 }, // 191
    { "DRAGON BLACK", 0x1201 }, // 192
    { "DRAGON SILVER", 0x1202 }, // 193
    { "DRAGON GREEN", 0x1203 }, // 194
    { "DRAGON AQUA", 0x1204 }, // 195
    { "DRAGON BLUE", 0x1205 }, // 196
    { "DRAGON BROWN", 0x1206 }, // 197
    { "DRAGON MULTICOLOR", 0x1207 }, // 198
    { "DRAGON PURPLE", 0x1208 }, // 199
    { "DEMIGORGON", 0x1300 }, // 200
    { "ELEMENTAL EARTH", 0x7300 }, // 201
    { "ELEMENTAL EARTH SMALL", 0x7301 }, // 202
    { "SHAMBLING MOUND", 0x7302 }, // 203
    { "ELEMENTAL FIRE", 0x7310 }, // 204
    { "ELEMENTAL FIRE SMALL", 0x7311 }, // 205
    { "ELEMENTAL FIRE PURPLE", 0x7312 }, // 206
    { "BURNING MAN", 0x7314 }, // 207
    { "ELEMENTAL AIR", 0x7320 }, // 208
    { "ELEMENTAL AIR SMALL", 0x7321 }, // 209
    { "TROLL", 0x7F00 }, // 210
    { "TROLL SMALL", 0x7F0F }, // 211
    { "MONSTER 7F01", 0x7F01 }, // 212
    { "MONSTER 7F02", 0x7F02 }, // 213
    { "MONSTER 7F15", 0x7F15 }, // 214
    { "IMP", 0x7F03 }, // 215
    { "GOLEM IRON", 0x7F04 }, // 216
    { "GOLEM CLAY", 0x7F07 }, // 217
    { "DJINNI", 0x7F05 }, // 218
    { "DJINNI LEGS", 0x7F06 }, // 219
    { "OTYUGH", 0x7F08 }, // 220
    { "MONSTER 7F09", 0x7F09 }, // 221
    { "MONSTER 7F23", 0x7F23 }, // 222
    { "PANTHER", 0x7F0A }, // 223
    { "LEOPARD", 0x7F0B }, // 224
    { "MONSTER 7F0C", 0x7F0C }, // 225
    { "MONSTER 7F28", 0x7F28 }, // 226
    { "LICH", 0x7F0D }, // 227
    { "DEMILICH", 0x7F0E }, // 228
    { "RAKSHASA", 0x7F10 }, // 229
    { "MONSTER 7F11", 0x7F11 }, // 230
    { "VAMPIRE", 0x7F12 }, // 231
    { "VAMPIRE FEMALE", 0x7F22 }, // 232
    { "SNAKE", 0x7F13 }, // 233
    { "MONSTER 7F14", 0x7F14 }, // 234
    { "MOOSE", 0x7F16 }, // 235
    { "RABBIT", 0x7F17 }, // 236
    { "DEER", 0x7F18 }, // 237
    { "DANCING SWORD", 0x7F19 }, // 238
    { "GROUNDHOG", 0x7F20 }, // 239
    { "PHEASANT", 0x7F21 }, // 240
    { "SHADOW", 0x7703 }, // 241
    { "DROW", 0x7F27 }, // 242
    { "DROW FEMALE", 0x7F29 }, // 243
    { "PIRATE", 0x7F24 }, // 244
    { "SAILOR MAN", 0x7F2A }, // 245
    { "AMISH SOLDIER", 0x7F2C }, // 246
    { "WYVERN FAMILIAR", 0x7F2D }, // 247
    { "RAVER", 0x7F2E }, // 248
    { "SPIDER SMALL", 0x7F2F }, // 249
    { "SAVRA", 0x7F30 }, // 250
    { "TIRASHEL", 0x7F31 }, // 251
    { "SLAYER", 0x7F32 }, // 252
    { "MIST CREATURE", 0x7F35 }, // 253
    { "SHADOW THIEF", 0x7F36 }, // 254
    { "ZEV VALDERIS", 0x7F37 }, // 255
    { "WIZARD EYE", 0x7F38 }, // 256
    { "BLOB MIST CREATURE", 0x7F39 }, // 257
    { "HULA WIZARD", 0x7F3A }, // 258
    { "SOLAR", 0x7F3B }, // 259
    { "ANTISOLAR", 0x7F3C }, // 260
    { "KORVELLE", 0x7F3D }, // 261
    { "FIRE GIANT", 0x7F3E }, // 262
    { "FIRE GIANT BRUL", 0x7F3F }, // 263
};
// Ties the number of rows to the constant declared in the class, so a row added or removed without
// changing DEBUG_ANIMATION_COUNT stops the build. The range test in GetDebugAnimation and the
// wrapping of the 6 and 7 keys use the constant, not the table, and would otherwise miss rows or
// read past the end. The table holds rows 0 to 263, so the count is 264.
static_assert(sizeof(DEBUG_ANIMATIONS) / sizeof(DEBUG_ANIMATIONS[0]) == COmnGame::DEBUG_ANIMATION_COUNT);

// The armour level is kept as a character, not as a number: it is handed to EquipArmor as a CHAR
// and printed with %c. Comparing it with plain 1 or 4 would therefore be wrong, because '1' is
// 0x31.
constexpr SHORT ARMOR_LEVEL_FIRST = '1';
constexpr SHORT ARMOR_LEVEL_LAST = '4';

// Puts one line of text on the world screen. It quietly does nothing while there is no application
// object or no world screen, so callers need no test of their own.
void ShowDebugLine(const CString& sText)
{
    // The application pointer is tested before GetScreenWorld is called through it, and the screen
    // it returns is tested separately below.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr) {
        pWorld->DisplayText(CString(""), sText, -1, FALSE);
    }
}

} // namespace

// Gives read access to the private table by row number. The returned reference points into a
// constant table that lives as long as the program, so a caller may keep it.
const COmnGame::SDebugAnimation& COmnGame::GetDebugAnimation(INT nIndex)
{
    // An index outside the table yields row 0 instead of failing: -1 and 264 both give HALVORDEN,
    // while 263 still gives the last row. A caller therefore can't tell a bad index from a real
    // request for row 0.
    return DEBUG_ANIMATIONS[nIndex < 0 || nIndex >= DEBUG_ANIMATION_COUNT ? 0 : nIndex];
}

// Key '1' steps the armour level, '6' steps back through the animations and '7' steps forward;
// with another key the leader is taken and given back unchanged. The leader stays denied to other
// threads for the whole change, so code added between GetDeny and ReleaseDeny must not return
// early.
void COmnGame::OnDebugAnimationKey(BYTE key)
{
    // An empty group has no leader to look up, so the key is ignored and neither the armour level
    // nor the table index moves.
    if (m_group.GetCount() == 0) {
        return;
    }
    // The id is kept in a local because the release at the end must name the same object that was
    // taken, even if the group's leader were to change meanwhile.
    const LONG idLeader = m_group.GetGroupLeader();
    CGameObject* pObject = nullptr;
    BYTE rc;
    // SHARED and DENIED mean that another holder has the object at the moment, so the request is
    // repeated until the answer is something else. Results other than these two end the loop, and
    // the test below then sorts success from failure.
    do {
        rc = m_cObjectArray.GetDeny(
            idLeader, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    // Nothing was taken in this case, so leaving without ReleaseDeny is right here, and only here.
    if (rc != CGameObjectArray::SUCCESS) {
        return;
    }
    // The type test is what makes the static_cast below valid. A leader of another type falls
    // through to the release.
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        if (key == '1') {
            // The level is raised first and wrapped afterwards: '3' becomes '4', and '4' becomes
            // '5', which is above the last level and so turns into '1'.
            m_nDebugArmorLevel = static_cast<SHORT>(m_nDebugArmorLevel + 1);
            if (m_nDebugArmorLevel > ARMOR_LEVEL_LAST) {
                m_nDebugArmorLevel = ARMOR_LEVEL_FIRST;
            }
            // Only the call on the animation needs an animation. Without one the level still
            // advances and the text is still shown, so the next key press carries on from the new
            // level.
            if (pSprite->GetAnimation() != nullptr) {
                // The colours come from the creature's base stats, the same source that the 6 and
                // 7 keys use for a new animation, so both ways of changing the look keep the
                // creature's own colours.
                pSprite->GetAnimation()->EquipArmor(
                    static_cast<CHAR>(m_nDebugArmorLevel), pSprite->m_baseStats.m_colors);
            }
            CString sText;
            // %c prints the stored character as it is, so level '3' reads "Armor Level 3".
            sText.Format("Armor Level %c", static_cast<char>(m_nDebugArmorLevel));
            ShowDebugLine(sText);
        } else if (key == '6' || key == '7') {
            // The answer is worked out once, before anything changes, and used for both the
            // removal and the later return to the search map. This keeps the two calls paired: a
            // creature in the top list or without an area is neither removed nor added.
            const BOOL bSearchMap
                = pSprite->GetVertListType() != CGameObject::LIST_TOP && pSprite->GetArea() != nullptr;
            if (bSearchMap) {
                // The creature leaves the search map while its old animation is still set and goes
                // back after the new one is in place. Swapping first would let the removal work
                // with a different animation from the one it was entered with.
                pSprite->RemoveFromSearchMap();
            }
            if (key == '6') {
                // Stepping back from row 0 wraps to the last row, 263; a negative index is sent
                // there too.
                m_nDebugAnimationIndex = static_cast<SHORT>(
                    m_nDebugAnimationIndex <= 0 ? DEBUG_ANIMATION_COUNT - 1 : m_nDebugAnimationIndex - 1);
            } else {
                // Stepping forward from row 263 gives 264, which equals the count, so the index
                // returns to 0.
                m_nDebugAnimationIndex = static_cast<SHORT>(
                    m_nDebugAnimationIndex + 1 >= DEBUG_ANIMATION_COUNT ? 0 : m_nDebugAnimationIndex + 1);
            }
            // The table is indexed directly, without the range test of GetDebugAnimation. This is
            // valid because the steps above keep an index that was within the table inside it.
            const SDebugAnimation& entry = DEBUG_ANIMATIONS[m_nDebugAnimationIndex];
            // The gear comes off while the old animation is still set, and EquipAll below puts it
            // back once the swap is done, so that it is applied to the new animation. Both calls
            // run even when no new animation could be built, which keeps them balanced.
            pSprite->UnequipAll(FALSE);
            // An id the animation factory cannot build leaves the creature its old look.
            CAnimationBase* pNew = CAnimationBase::Create(
                entry.nAnimationId, pSprite->m_baseStats.m_colors, static_cast<WORD>(pSprite->m_nDirection));
            // The index has already moved at this point, so a row that can't be built doesn't
            // block the keys: the next press goes on to the following row. A new animation is
            // handed over to m_animation and is not deleted here.
            if (pNew != nullptr) {
                pSprite->m_animation.SetAnimation(pNew);
            }
            pSprite->EquipAll(FALSE);
            // The pointer is fetched again because the swap may have replaced the animation. The
            // new one is then told which sequence the creature is in, so that the picture agrees
            // with m_nSequence.
            if (pSprite->GetAnimation() != nullptr) {
                pSprite->GetAnimation()->SetSequence(static_cast<WORD>(pSprite->m_nSequence));
            }
            // The name shown is that of the selected row. It appears even when the creature kept
            // its old look, so the text alone doesn't prove that the animation changed.
            ShowDebugLine(CString(entry.szName));
            if (bSearchMap) {
                pSprite->AddToSearchMap();
            }
        }
    }
    // Every path after a successful GetDeny ends here, including the wrong object type and the
    // keys that do nothing. Id and thread must match those of the request, or the leader would
    // stay denied to others.
    m_cObjectArray.ReleaseDeny(idLeader, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
}
