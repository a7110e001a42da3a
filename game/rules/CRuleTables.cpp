// CRuleTables: building and loading the set, its constants and the helpers the queries share.
#include "CRuleTables.h"

#include "COmnGame.h"
#include "CTimerWorld.h"
#include "CTlkTable.h"
#include "RuleNumbers.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    // Without an application object the answer is null instead of a crash, so a caller has to test
    // the result, as IsExpansion does.
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// The talk table of the application (none without one).
CTlkTable* TlkTable()
{
    // Asked afresh on each call and not kept, so the helpers below follow the application's
    // current table. They treat null as "no texts" and carry on quietly.
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetTlkTable() : NULL;
}

} // namespace


// Eight hours in the units of CTimerWorld's clock, built from its scale constants so that the
// value follows the clock if the scale changes. The product is held in an INT, which limits how
// far the scale can grow.
const INT CRuleTables::EIGHT_HOURS
    = CTimerWorld::TIMESCALE_MSEC_PER_SEC * 8 * CTimerWorld::TIMESCALE_SEC_PER_MIN * CTimerWorld::TIMESCALE_MIN_PER_HOUR;
// The same product with 4 in place of 8, so it is exactly half of EIGHT_HOURS. Keep the two
// expressions in step.
const INT CRuleTables::FOUR_HOURS
    = CTimerWorld::TIMESCALE_MSEC_PER_SEC * 4 * CTimerWorld::TIMESCALE_SEC_PER_MIN * CTimerWorld::TIMESCALE_MIN_PER_HOUR;

// Resource names of the tables. The constructor turns each into a CResRef and loads it into the
// member that TABLE_NAMES pairs with it. None is longer than eight characters, the room a resource
// name takes in the game's files. These are objects built at program start, so a rule set must not
// be constructed before this file's statics are ready.
const CString CRuleTables::TABLE_RMODCHR("RModCHR");
const CString CRuleTables::TABLE_RMODREP("RModRep");
const CString CRuleTables::TABLE_REPUTATI("Reputati");
// One of the few names loaded with LoadList into a list member; most of the others become
// two-dimensional tables.
const CString CRuleTables::TABLE_NODECODE("NoDecode");
const CString CRuleTables::TABLE_PROFS("Profs");
const CString CRuleTables::TABLE_PROFSMAX("ProfsMax");
// The capital K is repeated in the member name m_tSKillRac, so a search that minds case has to use
// this spelling.
const CString CRuleTables::TABLE_SKILLRAC("SKillRac");
const CString CRuleTables::TABLE_SKILLDEX("SkillDex");
const CString CRuleTables::TABLE_SKILLBRD("SkillBrd");
const CString CRuleTables::TABLE_SKILLRNG("SkillRng");
// The names starting with Ab differ by just a few letters, and each has a member of its own. When
// one is edited, compare the constant, the string and the member in TABLE_NAMES: a swapped pair
// would still compile and would load the wrong table.
const CString CRuleTables::TABLE_ABRACERQ("AbRaceRq");
const CString CRuleTables::TABLE_ABRACEAD("AbRaceAd");
const CString CRuleTables::TABLE_ABCLASRQ("AbClasRq");
const CString CRuleTables::TABLE_ABCLSMOD("AbClsMod");
const CString CRuleTables::TABLE_ABDCSCRQ("AbDCScRq");
const CString CRuleTables::TABLE_ABDCDSRQ("AbDCDsRq");
// The Save tables are separate members with no index between them. Code that wants one for a class
// has to choose the member itself; the order of these lines carries no class number.
const CString CRuleTables::TABLE_SAVEPRS("SavePrs");
const CString CRuleTables::TABLE_SAVEWAR("SaveWar");
const CString CRuleTables::TABLE_SAVEWIZ("SaveWiz");
const CString CRuleTables::TABLE_SAVEROG("SaveRog");
const CString CRuleTables::TABLE_SAVECNDH("SaveCnDH");
const CString CRuleTables::TABLE_SAVECNG("SaveCnG");
const CString CRuleTables::TABLE_SAVEMONK("SaveMONK");
// Like the Save names, the HP names stand for separate members. HPCONBon sits among them here but
// is loaded in the same way as the rest.
const CString CRuleTables::TABLE_HPWAR("HPWar");
const CString CRuleTables::TABLE_HPWIZ("HPWiz");
const CString CRuleTables::TABLE_HPPRS("HPPrs");
const CString CRuleTables::TABLE_HPROG("HPRog");
const CString CRuleTables::TABLE_HPCONBON("HPCONBon");
const CString CRuleTables::TABLE_HPMONK("HPMONK");
const CString CRuleTables::TABLE_STRTGOLD("StrtGold");
const CString CRuleTables::TABLE_THAC0("THAC0");
// The MxSpl names are eight characters long, so the last three letters alone tell them apart.
// SplSrcKn, further down, does not share the prefix and is a table of its own.
const CString CRuleTables::TABLE_MXSPLPRS("MxSplPrs");
const CString CRuleTables::TABLE_MXSPLPAL("MxSplPal");
const CString CRuleTables::TABLE_MXSPLRAN("MxSplRan");
const CString CRuleTables::TABLE_MXSPLWIS("MxSplWIS");
const CString CRuleTables::TABLE_MXSPLDRU("MxSplDru");
const CString CRuleTables::TABLE_MXSPLWIZ("MxSplWiz");
const CString CRuleTables::TABLE_MXSPLBRD("MxSplBrd");
const CString CRuleTables::TABLE_MXSPLSRC("MxSplSRC");
const CString CRuleTables::TABLE_SPLSRCKN("SplSrcKn");
const CString CRuleTables::TABLE_BACKSTAB("Backstab");
const CString CRuleTables::TABLE_XPLEVEL("XPLevel");
const CString CRuleTables::TABLE_LAYHANDS("LayHands");
// Instant and ACTSLEEP are loaded as lists with the direct array flag set, unlike NoDecode, which
// is a list without it.
const CString CRuleTables::TABLE_INSTANT("Instant");
const CString CRuleTables::TABLE_ACTSLEEP("ACTSLEEP");
// The numbered names are not built from a number at run time: each has its own constant, member
// and TABLE_NAMES entry. A further number in the series needs all three.
const CString CRuleTables::TABLE_MONSUM01("MONSUM01");
const CString CRuleTables::TABLE_MONSUM02("MONSUM02");
const CString CRuleTables::TABLE_MONSUM03("MONSUM03");
const CString CRuleTables::TABLE_ANISUM01("ANISUM01");
const CString CRuleTables::TABLE_ANISUM02("ANISUM02");
// STRMOD and STRMODEX are two tables, not two versions of one; both are loaded and both stay
// available.
const CString CRuleTables::TABLE_STRMOD("STRMOD");
const CString CRuleTables::TABLE_STRMODEX("STRMODEX");
const CString CRuleTables::TABLE_INTOXMOD("INTOXMOD");
const CString CRuleTables::TABLE_FATIGMOD("FATIGMOD");
const CString CRuleTables::TABLE_EFFTEXT("EFFTEXT");
const CString CRuleTables::TABLE_INTERACT("INTERACT");
const CString CRuleTables::TABLE_SPELLS("SPELLS");
const CString CRuleTables::TABLE_TOOLTIP("TOOLTIP");
const CString CRuleTables::TABLE_STARTARE("STARTARE");
const CString CRuleTables::TABLE_STARTPOS("STARTPOS");
const CString CRuleTables::TABLE_SPRKLCLR("SPRKLCLR");
const CString CRuleTables::TABLE_YEARS("YEARS");
const CString CRuleTables::TABLE_MONTHS("MONTHS");
const CString CRuleTables::TABLE_DEXMOD("DEXMOD");
const CString CRuleTables::TABLE_PDIALOG("PDIALOG");
const CString CRuleTables::TABLE_CHARSND("CHARSND");
const CString CRuleTables::TABLE_RNDEQUIP("RNDEQUIP");
const CString CRuleTables::TABLE_RNDTREAS("RNDTREAS");
const CString CRuleTables::TABLE_RNDMAGIC("RNDMAGIC");
const CString CRuleTables::TABLE_RNDSCROL("RNDSCROL");
const CString CRuleTables::TABLE_RNDWEP("RNDWEP");
const CString CRuleTables::TABLE_INTERDIA("INTERDIA");
const CString CRuleTables::TABLE_INTMOD("INTMOD");
const CString CRuleTables::TABLE_DONARUMR("DONARUMR");
// AREALINK and AREALINS differ in the last letter only, as do their constants and members.
const CString CRuleTables::TABLE_AREALINK("AREALINK");
const CString CRuleTables::TABLE_AREALINS("AREALINS");
const CString CRuleTables::TABLE_CACHVALD("CACHVALD");
const CString CRuleTables::TABLE_SCRPDESC("ScrpDesc");
const CString CRuleTables::TABLE_STATDESC("StatDesc");
const CString CRuleTables::TABLE_MASTAREA("MastArea");
const CString CRuleTables::TABLE_MOVIDESC("MoviDesc");
const CString CRuleTables::TABLE_SPELDESC("SpelDesc");
const CString CRuleTables::TABLE_BNTYCHNC("BntyChnc");
// NPCLevel and NPCLvl25 are both loaded whatever campaign is running, since the constructor does
// not ask IsExpansion. The same holds for LOADHINT and LOADH25 below. Choosing between such a pair
// is left to the code that reads them.
const CString CRuleTables::TABLE_NPCLEVEL("NPCLevel");
const CString CRuleTables::TABLE_NPCLVL25("NPCLvl25");
const CString CRuleTables::TABLE_DEATH("Death");
const CString CRuleTables::TABLE_ALIGNMNT("Alignmnt");
// REPMODST and repstart are easy to mix up with RModRep, Reputati and RepTxt, which are loaded
// into other members.
const CString CRuleTables::TABLE_REPMODST("REPMODST");
const CString CRuleTables::TABLE_REPSTART("repstart");
const CString CRuleTables::TABLE_XPCAP("xpcap");
const CString CRuleTables::TABLE_WSPECIAL("WSPECIAL");
const CString CRuleTables::TABLE_WSPATCK("WSPATCK");
const CString CRuleTables::TABLE_LORE("Lore");
const CString CRuleTables::TABLE_LOREBON("LoreBon");
const CString CRuleTables::TABLE_CHRMODST("CHRMODST");
const CString CRuleTables::TABLE_RAISDEAD("RaisDead");
const CString CRuleTables::TABLE_HAPPY("HAPPY");
const CString CRuleTables::TABLE_REPTXT("RepTxt");
const CString CRuleTables::TABLE_PORTRAIT("Portrait");
const CString CRuleTables::TABLE_INTOXCON("IntoxCON");
const CString CRuleTables::TABLE_CSOUND("CSOUND");
const CString CRuleTables::TABLE_ITEMEXCL("itemexcl");
// CHASE, VEFProj and Projectl are lists as well. Of these three just CHASE is loaded with the
// direct array flag.
const CString CRuleTables::TABLE_CHASE("CHASE");
const CString CRuleTables::TABLE_VEFPROJ("VEFProj");
const CString CRuleTables::TABLE_PROJECTL("Projectl");
const CString CRuleTables::TABLE_CONTCOND("ContCond");
const CString CRuleTables::TABLE_CONTTARG("ContTarg");
const CString CRuleTables::TABLE_ABSTART("ABSTART");
const CString CRuleTables::TABLE_WEAPPROF("WeapProf");
// Fixed CLAB tables, each in a member of its own. They are separate from m_pKitAbilityTables,
// whose file names come from the rows of KitList while the constructor runs.
const CString CRuleTables::TABLE_CLABFI01("CLABFI01");
const CString CRuleTables::TABLE_CLABFI02("CLABFI02");
const CString CRuleTables::TABLE_CLABFI03("CLABFI03");
const CString CRuleTables::TABLE_CLABFI04("CLABFI04");
const CString CRuleTables::TABLE_CLABPA01("CLABPA01");
const CString CRuleTables::TABLE_CLABPA02("CLABPA02");
const CString CRuleTables::TABLE_CLABPA03("CLABPA03");
const CString CRuleTables::TABLE_CLABPA04("CLABPA04");
const CString CRuleTables::TABLE_CLABPA05("CLABPA05");
const CString CRuleTables::TABLE_CLABRN01("CLABRN01");
const CString CRuleTables::TABLE_CLABRN02("CLABRN02");
const CString CRuleTables::TABLE_CLABRN03("CLABRN03");
const CString CRuleTables::TABLE_CLABRN04("CLABRN04");
const CString CRuleTables::TABLE_CLABRN05("CLABRN05");
const CString CRuleTables::TABLE_CLABTH01("CLABTH01");
const CString CRuleTables::TABLE_CLABTH02("CLABTH02");
const CString CRuleTables::TABLE_CLABTH03("CLABTH03");
const CString CRuleTables::TABLE_CLABTH04("CLABTH04");
const CString CRuleTables::TABLE_CLABBA01("CLABBA01");
const CString CRuleTables::TABLE_CLABBA02("CLABBA02");
const CString CRuleTables::TABLE_CLABBA03("CLABBA03");
const CString CRuleTables::TABLE_CLABBA04("CLABBA04");
const CString CRuleTables::TABLE_CLABDR01("CLABDR01");
const CString CRuleTables::TABLE_CLABDR02("CLABDR02");
const CString CRuleTables::TABLE_CLABDR03("CLABDR03");
const CString CRuleTables::TABLE_CLABDR04("CLABDR04");
const CString CRuleTables::TABLE_CLABPR01("CLABPR01");
const CString CRuleTables::TABLE_CLABPR02("CLABPR02");
const CString CRuleTables::TABLE_CLABPR03("CLABPR03");
const CString CRuleTables::TABLE_CLABPR04("CLABPR04");
const CString CRuleTables::TABLE_CLABMA01("CLABMA01");
const CString CRuleTables::TABLE_CLABMA02("CLABMA02");
const CString CRuleTables::TABLE_CLABMA03("CLABMA03");
const CString CRuleTables::TABLE_CLABMA04("CLABMA04");
const CString CRuleTables::TABLE_CLABMA05("CLABMA05");
const CString CRuleTables::TABLE_CLABMA06("CLABMA06");
const CString CRuleTables::TABLE_CLABMA07("CLABMA07");
const CString CRuleTables::TABLE_CLABMA08("CLABMA08");
const CString CRuleTables::TABLE_CLABMA09("CLABMA09");
const CString CRuleTables::TABLE_CLABMO01("CLABMO01");
// Stands apart from CLABFI01 to CLABFI04, here and in TABLE_NAMES. The place has no effect on
// loading, because each entry names its own target.
const CString CRuleTables::TABLE_CLABFI05("CLABFI05");
const CString CRuleTables::TABLE_SPLAUTOP("SplAutoP");
const CString CRuleTables::TABLE_DUALCLAS("DualClas");
const CString CRuleTables::TABLE_RANDCOLR("RandColr");
const CString CRuleTables::TABLE_SPAWNGRP("SpawnGrp");
const CString CRuleTables::TABLE_ITEMANIM("ITEMANIM");
const CString CRuleTables::TABLE_HATERACE("HateRace");
const CString CRuleTables::TABLE_XPBONUS("XPBonus");
const CString CRuleTables::TABLE_CLEARAIR("ClearAir");
const CString CRuleTables::TABLE_SPLASHSC("SplashSc");
const CString CRuleTables::TABLE_LVLMODWM("LVLModWM");
const CString CRuleTables::TABLE_KITTABLE("KitTable");
// The one table whose content steers further loading: the constructor reads its rows for the names
// of the kit ability tables, and the destructor uses its height again. KitTable, above, plays no
// part in that.
const CString CRuleTables::TABLE_KITLIST("KitList");
const CString CRuleTables::TABLE_SNDRESRF("SndResRf");
const CString CRuleTables::TABLE_SNDENVRN("SndEnvrn");
const CString CRuleTables::TABLE_ITEMDIAL("itemDial");
const CString CRuleTables::TABLE_LOADHINT("LOADHINT");
const CString CRuleTables::TABLE_LOADH25("LOADH25");
const CString CRuleTables::TABLE_MSCHOOL("MSCHOOL");
const CString CRuleTables::TABLE_MSECTYPE("MSECTYPE");
const CString CRuleTables::TABLE_CONTINGX("CONTINGX");
const CString CRuleTables::TABLE_LUABBR("LUAbbr");
const CString CRuleTables::TABLE_LUNUMAB("LUNumAb");
const CString CRuleTables::TABLE_XPLIST("XPLIST");
const CString CRuleTables::TABLE_TRACKING("TRACKING");
const CString CRuleTables::TABLE_MVESND("MVESND");
// The resource name starts with a digit, which a C++ name cannot. The TABLE_ and m_t prefixes make
// the constant and the member legal.
const CString CRuleTables::TABLE_25STWEAP("25StWeap");
const CString CRuleTables::TABLE_WISH("Wish");
// A new table needs a constant here, a member of the class, an entry in TABLE_NAMES and a
// TABLE_COUNT raised by one.
const CString CRuleTables::TABLE_ENTRIES("Entries");

// From here on the strings are labels and text keys, not resources: none of them appears in
// TABLE_NAMES and the constructor loads nothing for them. They have to match the wording in the
// data letter for letter, so they are not free to be tidied.
const CString CRuleTables::BREATH("BREATH");
// Not to be confused with TABLE_DEATH, which holds "Death" and names a resource.
const CString CRuleTables::DEATH("DEATH");
const CString CRuleTables::POLY("POLY");
const CString CRuleTables::SPELL("SPELL");
const CString CRuleTables::WANDS("WANDS");
const CString CRuleTables::CLASS("CLASS");
const CString CRuleTables::LEVEL("LEVEL");
const CString CRuleTables::EXPERIENCE("EXPERIENCE");
const CString CRuleTables::NEXTLEVEL("NEXTLEVEL");
const CString CRuleTables::OTHER_LEVELS("OTHER_LEVELS");
const CString CRuleTables::FIRST_LEVEL("FIRST_LEVEL");
const CString CRuleTables::LABEL("LABEL");
const CString CRuleTables::FILE("FILE");
// The MIN_, MAX_ and MOD_ groups run through the same six abilities in the same order: STR, DEX,
// CON, INT, WIS, CHR. Keeping them parallel makes a missing or swapped label easy to see.
const CString CRuleTables::MIN_STR("MIN_STR");
const CString CRuleTables::MIN_DEX("MIN_DEX");
const CString CRuleTables::MIN_CON("MIN_CON");
const CString CRuleTables::MIN_INT("MIN_INT");
const CString CRuleTables::MIN_WIS("MIN_WIS");
const CString CRuleTables::MIN_CHR("MIN_CHR");
const CString CRuleTables::MAX_STR("MAX_STR");
const CString CRuleTables::MAX_DEX("MAX_DEX");
const CString CRuleTables::MAX_CON("MAX_CON");
const CString CRuleTables::MAX_INT("MAX_INT");
const CString CRuleTables::MAX_WIS("MAX_WIS");
const CString CRuleTables::MAX_CHR("MAX_CHR");
// Unlike the two groups above, the prefix here is MOD_; the six endings are the same.
const CString CRuleTables::MOD_STR("MOD_STR");
const CString CRuleTables::MOD_DEX("MOD_DEX");
const CString CRuleTables::MOD_CON("MOD_CON");
const CString CRuleTables::MOD_INT("MOD_INT");
const CString CRuleTables::MOD_WIS("MOD_WIS");
const CString CRuleTables::MOD_CHR("MOD_CHR");
const CString CRuleTables::DAYS("DAYS");
const CString CRuleTables::NAME("NAME");
const CString CRuleTables::NORMALDAYMONTHFORMAT("NORMALDAYMONTHFORMAT");
const CString CRuleTables::SPECIALDAYMONTHFORMAT("SPECIALDAYMONTHFORMAT");
const CString CRuleTables::STARTTIME("STARTTIME");
const CString CRuleTables::STARTYEAR("STARTYEAR");
const CString CRuleTables::ALL_EVIL("ALL_EVIL");
const CString CRuleTables::ALL_GOOD("ALL_GOOD");
const CString CRuleTables::OVERRIDE("OVERRIDE");
const CString CRuleTables::SOUND_OVERRIDE("SOUND_OVERRIDE");
const CString CRuleTables::O_("O_");
// The constant has a LABEL_ prefix that the text lacks. A member called STRREF would hide the type
// of that name inside the class, and FetchText takes a parameter of that type.
const CString CRuleTables::LABEL_STRREF("STRREF");
const CString CRuleTables::SEQUENCE("SEQUENCE");
const CString CRuleTables::VALUE("VALUE");
// An asterisk or a digit cannot be a C++ name, so these constants spell out what they hold.
const CString CRuleTables::LABEL_ASTERISK("*");
const CString CRuleTables::LABEL_ONE("1");
// The text is a lower case letter although the constant ends in a capital; the same goes for
// LABEL_I.
const CString CRuleTables::LABEL_C("c");
const CString CRuleTables::LABEL_I("i");

// Drives the constructor's loading loop: the name, the table member or the list member to fill,
// and the direct array flag, which is read for lists only. Each entry sets exactly one of the two
// member pointers. The array is sized by TABLE_COUNT: too many entries do not compile, while too
// few would leave empty ones at the end with no name to load. The entries hold addresses of the
// name strings, so their order is free of the order of the definitions above.
const CRuleTables::SLoadEntry CRuleTables::TABLE_NAMES[CRuleTables::TABLE_COUNT] = {
    { &CRuleTables::TABLE_RMODCHR, &CRuleTables::m_tRModCHR, nullptr, FALSE },
    { &CRuleTables::TABLE_RMODREP, &CRuleTables::m_tRModRep, nullptr, FALSE },
    { &CRuleTables::TABLE_REPUTATI, &CRuleTables::m_tReputati, nullptr, FALSE },
    { &CRuleTables::TABLE_NODECODE, nullptr, &CRuleTables::m_tNoDecode, FALSE },
    { &CRuleTables::TABLE_PROFS, &CRuleTables::m_tProfs, nullptr, FALSE },
    { &CRuleTables::TABLE_PROFSMAX, &CRuleTables::m_tProfsMax, nullptr, FALSE },
    { &CRuleTables::TABLE_SKILLRAC, &CRuleTables::m_tSKillRac, nullptr, FALSE },
    { &CRuleTables::TABLE_SKILLDEX, &CRuleTables::m_tSkillDex, nullptr, FALSE },
    { &CRuleTables::TABLE_SKILLBRD, &CRuleTables::m_tSkillBrd, nullptr, FALSE },
    { &CRuleTables::TABLE_SKILLRNG, &CRuleTables::m_tSkillRng, nullptr, FALSE },
    { &CRuleTables::TABLE_ABRACERQ, &CRuleTables::m_tAbRaceRq, nullptr, FALSE },
    { &CRuleTables::TABLE_ABRACEAD, &CRuleTables::m_tAbRaceAd, nullptr, FALSE },
    { &CRuleTables::TABLE_ABCLASRQ, &CRuleTables::m_tAbClasRq, nullptr, FALSE },
    { &CRuleTables::TABLE_ABCLSMOD, &CRuleTables::m_tAbClsMod, nullptr, FALSE },
    { &CRuleTables::TABLE_ABDCSCRQ, &CRuleTables::m_tAbDCScRq, nullptr, FALSE },
    { &CRuleTables::TABLE_ABDCDSRQ, &CRuleTables::m_tAbDCDsRq, nullptr, FALSE },
    { &CRuleTables::TABLE_SAVEPRS, &CRuleTables::m_tSavePrs, nullptr, FALSE },
    { &CRuleTables::TABLE_SAVEWAR, &CRuleTables::m_tSaveWar, nullptr, FALSE },
    { &CRuleTables::TABLE_SAVEWIZ, &CRuleTables::m_tSaveWiz, nullptr, FALSE },
    { &CRuleTables::TABLE_SAVEROG, &CRuleTables::m_tSaveRog, nullptr, FALSE },
    { &CRuleTables::TABLE_SAVECNDH, &CRuleTables::m_tSaveCnDH, nullptr, FALSE },
    { &CRuleTables::TABLE_SAVECNG, &CRuleTables::m_tSaveCnG, nullptr, FALSE },
    { &CRuleTables::TABLE_SAVEMONK, &CRuleTables::m_tSaveMONK, nullptr, FALSE },
    { &CRuleTables::TABLE_HPWAR, &CRuleTables::m_tHPWar, nullptr, FALSE },
    { &CRuleTables::TABLE_HPWIZ, &CRuleTables::m_tHPWiz, nullptr, FALSE },
    { &CRuleTables::TABLE_HPPRS, &CRuleTables::m_tHPPrs, nullptr, FALSE },
    { &CRuleTables::TABLE_HPROG, &CRuleTables::m_tHPRog, nullptr, FALSE },
    { &CRuleTables::TABLE_HPCONBON, &CRuleTables::m_tHPCONBon, nullptr, FALSE },
    { &CRuleTables::TABLE_HPMONK, &CRuleTables::m_tHPMONK, nullptr, FALSE },
    { &CRuleTables::TABLE_STRTGOLD, &CRuleTables::m_tStrtGold, nullptr, FALSE },
    { &CRuleTables::TABLE_THAC0, &CRuleTables::m_tTHAC0, nullptr, FALSE },
    { &CRuleTables::TABLE_MXSPLPRS, &CRuleTables::m_tMxSplPrs, nullptr, FALSE },
    { &CRuleTables::TABLE_MXSPLPAL, &CRuleTables::m_tMxSplPal, nullptr, FALSE },
    { &CRuleTables::TABLE_MXSPLRAN, &CRuleTables::m_tMxSplRan, nullptr, FALSE },
    { &CRuleTables::TABLE_MXSPLWIS, &CRuleTables::m_tMxSplWIS, nullptr, FALSE },
    { &CRuleTables::TABLE_MXSPLDRU, &CRuleTables::m_tMxSplDru, nullptr, FALSE },
    { &CRuleTables::TABLE_MXSPLWIZ, &CRuleTables::m_tMxSplWiz, nullptr, FALSE },
    { &CRuleTables::TABLE_MXSPLBRD, &CRuleTables::m_tMxSplBrd, nullptr, FALSE },
    { &CRuleTables::TABLE_MXSPLSRC, &CRuleTables::m_tMxSplSRC, nullptr, FALSE },
    { &CRuleTables::TABLE_SPLSRCKN, &CRuleTables::m_tSplSrcKn, nullptr, FALSE },
    { &CRuleTables::TABLE_BACKSTAB, &CRuleTables::m_tBackstab, nullptr, FALSE },
    { &CRuleTables::TABLE_XPLEVEL, &CRuleTables::m_tXPLevel, nullptr, FALSE },
    { &CRuleTables::TABLE_LAYHANDS, &CRuleTables::m_tLayHands, nullptr, FALSE },
    { &CRuleTables::TABLE_INSTANT, nullptr, &CRuleTables::m_tInstant, TRUE },
    { &CRuleTables::TABLE_ACTSLEEP, nullptr, &CRuleTables::m_tACTSLEEP, TRUE },
    { &CRuleTables::TABLE_MONSUM01, &CRuleTables::m_tMONSUM01, nullptr, FALSE },
    { &CRuleTables::TABLE_MONSUM02, &CRuleTables::m_tMONSUM02, nullptr, FALSE },
    { &CRuleTables::TABLE_MONSUM03, &CRuleTables::m_tMONSUM03, nullptr, FALSE },
    { &CRuleTables::TABLE_ANISUM01, &CRuleTables::m_tANISUM01, nullptr, FALSE },
    { &CRuleTables::TABLE_ANISUM02, &CRuleTables::m_tANISUM02, nullptr, FALSE },
    { &CRuleTables::TABLE_STRMOD, &CRuleTables::m_tSTRMOD, nullptr, FALSE },
    { &CRuleTables::TABLE_STRMODEX, &CRuleTables::m_tSTRMODEX, nullptr, FALSE },
    { &CRuleTables::TABLE_INTOXMOD, &CRuleTables::m_tINTOXMOD, nullptr, FALSE },
    { &CRuleTables::TABLE_FATIGMOD, &CRuleTables::m_tFATIGMOD, nullptr, FALSE },
    { &CRuleTables::TABLE_EFFTEXT, &CRuleTables::m_tEFFTEXT, nullptr, FALSE },
    { &CRuleTables::TABLE_INTERACT, &CRuleTables::m_tINTERACT, nullptr, FALSE },
    { &CRuleTables::TABLE_SPELLS, &CRuleTables::m_tSPELLS, nullptr, FALSE },
    { &CRuleTables::TABLE_TOOLTIP, &CRuleTables::m_tTOOLTIP, nullptr, FALSE },
    { &CRuleTables::TABLE_STARTARE, &CRuleTables::m_tSTARTARE, nullptr, FALSE },
    { &CRuleTables::TABLE_STARTPOS, &CRuleTables::m_tSTARTPOS, nullptr, FALSE },
    { &CRuleTables::TABLE_SPRKLCLR, &CRuleTables::m_tSPRKLCLR, nullptr, FALSE },
    { &CRuleTables::TABLE_YEARS, &CRuleTables::m_tYEARS, nullptr, FALSE },
    { &CRuleTables::TABLE_MONTHS, &CRuleTables::m_tMONTHS, nullptr, FALSE },
    { &CRuleTables::TABLE_DEXMOD, &CRuleTables::m_tDEXMOD, nullptr, FALSE },
    { &CRuleTables::TABLE_PDIALOG, &CRuleTables::m_tPDIALOG, nullptr, FALSE },
    { &CRuleTables::TABLE_CHARSND, &CRuleTables::m_tCHARSND, nullptr, FALSE },
    { &CRuleTables::TABLE_RNDEQUIP, &CRuleTables::m_tRNDEQUIP, nullptr, FALSE },
    { &CRuleTables::TABLE_RNDTREAS, &CRuleTables::m_tRNDTREAS, nullptr, FALSE },
    { &CRuleTables::TABLE_RNDMAGIC, &CRuleTables::m_tRNDMAGIC, nullptr, FALSE },
    { &CRuleTables::TABLE_RNDSCROL, &CRuleTables::m_tRNDSCROL, nullptr, FALSE },
    { &CRuleTables::TABLE_RNDWEP, &CRuleTables::m_tRNDWEP, nullptr, FALSE },
    { &CRuleTables::TABLE_INTERDIA, &CRuleTables::m_tINTERDIA, nullptr, FALSE },
    { &CRuleTables::TABLE_INTMOD, &CRuleTables::m_tINTMOD, nullptr, FALSE },
    { &CRuleTables::TABLE_DONARUMR, &CRuleTables::m_tDONARUMR, nullptr, FALSE },
    { &CRuleTables::TABLE_AREALINK, &CRuleTables::m_tAREALINK, nullptr, FALSE },
    { &CRuleTables::TABLE_AREALINS, &CRuleTables::m_tAREALINS, nullptr, FALSE },
    { &CRuleTables::TABLE_CACHVALD, &CRuleTables::m_tCACHVALD, nullptr, FALSE },
    { &CRuleTables::TABLE_SCRPDESC, &CRuleTables::m_tScrpDesc, nullptr, FALSE },
    { &CRuleTables::TABLE_STATDESC, &CRuleTables::m_tStatDesc, nullptr, FALSE },
    { &CRuleTables::TABLE_MASTAREA, &CRuleTables::m_tMastArea, nullptr, FALSE },
    { &CRuleTables::TABLE_MOVIDESC, &CRuleTables::m_tMoviDesc, nullptr, FALSE },
    { &CRuleTables::TABLE_SPELDESC, &CRuleTables::m_tSpelDesc, nullptr, FALSE },
    { &CRuleTables::TABLE_BNTYCHNC, &CRuleTables::m_tBntyChnc, nullptr, FALSE },
    { &CRuleTables::TABLE_NPCLEVEL, &CRuleTables::m_tNPCLevel, nullptr, FALSE },
    { &CRuleTables::TABLE_NPCLVL25, &CRuleTables::m_tNPCLvl25, nullptr, FALSE },
    { &CRuleTables::TABLE_DEATH, &CRuleTables::m_tDeath, nullptr, FALSE },
    { &CRuleTables::TABLE_ALIGNMNT, &CRuleTables::m_tAlignmnt, nullptr, FALSE },
    { &CRuleTables::TABLE_REPMODST, &CRuleTables::m_tREPMODST, nullptr, FALSE },
    { &CRuleTables::TABLE_REPSTART, &CRuleTables::m_trepstart, nullptr, FALSE },
    { &CRuleTables::TABLE_XPCAP, &CRuleTables::m_txpcap, nullptr, FALSE },
    { &CRuleTables::TABLE_WSPECIAL, &CRuleTables::m_tWSPECIAL, nullptr, FALSE },
    { &CRuleTables::TABLE_WSPATCK, &CRuleTables::m_tWSPATCK, nullptr, FALSE },
    { &CRuleTables::TABLE_LORE, &CRuleTables::m_tLore, nullptr, FALSE },
    { &CRuleTables::TABLE_LOREBON, &CRuleTables::m_tLoreBon, nullptr, FALSE },
    { &CRuleTables::TABLE_CHRMODST, &CRuleTables::m_tCHRMODST, nullptr, FALSE },
    { &CRuleTables::TABLE_RAISDEAD, &CRuleTables::m_tRaisDead, nullptr, FALSE },
    { &CRuleTables::TABLE_HAPPY, &CRuleTables::m_tHAPPY, nullptr, FALSE },
    { &CRuleTables::TABLE_REPTXT, &CRuleTables::m_tRepTxt, nullptr, FALSE },
    { &CRuleTables::TABLE_PORTRAIT, &CRuleTables::m_tPortrait, nullptr, FALSE },
    { &CRuleTables::TABLE_INTOXCON, &CRuleTables::m_tIntoxCON, nullptr, FALSE },
    { &CRuleTables::TABLE_CSOUND, &CRuleTables::m_tCSOUND, nullptr, FALSE },
    { &CRuleTables::TABLE_ITEMEXCL, &CRuleTables::m_titemexcl, nullptr, FALSE },
    { &CRuleTables::TABLE_CHASE, nullptr, &CRuleTables::m_tCHASE, TRUE },
    { &CRuleTables::TABLE_VEFPROJ, nullptr, &CRuleTables::m_tVEFProj, FALSE },
    { &CRuleTables::TABLE_PROJECTL, nullptr, &CRuleTables::m_tProjectl, FALSE },
    { &CRuleTables::TABLE_CONTCOND, &CRuleTables::m_tContCond, nullptr, FALSE },
    { &CRuleTables::TABLE_CONTTARG, &CRuleTables::m_tContTarg, nullptr, FALSE },
    { &CRuleTables::TABLE_ABSTART, &CRuleTables::m_tABSTART, nullptr, FALSE },
    { &CRuleTables::TABLE_WEAPPROF, &CRuleTables::m_tWeapProf, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABFI01, &CRuleTables::m_tCLABFI01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABFI02, &CRuleTables::m_tCLABFI02, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABFI03, &CRuleTables::m_tCLABFI03, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABFI04, &CRuleTables::m_tCLABFI04, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPA01, &CRuleTables::m_tCLABPA01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPA02, &CRuleTables::m_tCLABPA02, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPA03, &CRuleTables::m_tCLABPA03, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPA04, &CRuleTables::m_tCLABPA04, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPA05, &CRuleTables::m_tCLABPA05, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABRN01, &CRuleTables::m_tCLABRN01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABRN02, &CRuleTables::m_tCLABRN02, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABRN03, &CRuleTables::m_tCLABRN03, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABRN04, &CRuleTables::m_tCLABRN04, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABRN05, &CRuleTables::m_tCLABRN05, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABTH01, &CRuleTables::m_tCLABTH01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABTH02, &CRuleTables::m_tCLABTH02, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABTH03, &CRuleTables::m_tCLABTH03, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABTH04, &CRuleTables::m_tCLABTH04, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABBA01, &CRuleTables::m_tCLABBA01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABBA02, &CRuleTables::m_tCLABBA02, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABBA03, &CRuleTables::m_tCLABBA03, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABBA04, &CRuleTables::m_tCLABBA04, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABDR01, &CRuleTables::m_tCLABDR01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABDR02, &CRuleTables::m_tCLABDR02, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABDR03, &CRuleTables::m_tCLABDR03, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABDR04, &CRuleTables::m_tCLABDR04, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPR01, &CRuleTables::m_tCLABPR01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPR02, &CRuleTables::m_tCLABPR02, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPR03, &CRuleTables::m_tCLABPR03, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABPR04, &CRuleTables::m_tCLABPR04, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA01, &CRuleTables::m_tCLABMA01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA02, &CRuleTables::m_tCLABMA02, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA03, &CRuleTables::m_tCLABMA03, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA04, &CRuleTables::m_tCLABMA04, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA05, &CRuleTables::m_tCLABMA05, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA06, &CRuleTables::m_tCLABMA06, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA07, &CRuleTables::m_tCLABMA07, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA08, &CRuleTables::m_tCLABMA08, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMA09, &CRuleTables::m_tCLABMA09, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABMO01, &CRuleTables::m_tCLABMO01, nullptr, FALSE },
    { &CRuleTables::TABLE_CLABFI05, &CRuleTables::m_tCLABFI05, nullptr, FALSE },
    { &CRuleTables::TABLE_SPLAUTOP, &CRuleTables::m_tSplAutoP, nullptr, FALSE },
    { &CRuleTables::TABLE_DUALCLAS, &CRuleTables::m_tDualClas, nullptr, FALSE },
    { &CRuleTables::TABLE_RANDCOLR, &CRuleTables::m_tRandColr, nullptr, FALSE },
    { &CRuleTables::TABLE_SPAWNGRP, &CRuleTables::m_tSpawnGrp, nullptr, FALSE },
    { &CRuleTables::TABLE_ITEMANIM, &CRuleTables::m_tITEMANIM, nullptr, FALSE },
    { &CRuleTables::TABLE_HATERACE, &CRuleTables::m_tHateRace, nullptr, FALSE },
    { &CRuleTables::TABLE_XPBONUS, &CRuleTables::m_tXPBonus, nullptr, FALSE },
    { &CRuleTables::TABLE_CLEARAIR, &CRuleTables::m_tClearAir, nullptr, FALSE },
    { &CRuleTables::TABLE_SPLASHSC, &CRuleTables::m_tSplashSc, nullptr, FALSE },
    { &CRuleTables::TABLE_LVLMODWM, &CRuleTables::m_tLVLModWM, nullptr, FALSE },
    { &CRuleTables::TABLE_KITTABLE, &CRuleTables::m_tKitTable, nullptr, FALSE },
    { &CRuleTables::TABLE_KITLIST, &CRuleTables::m_tKitList, nullptr, FALSE },
    { &CRuleTables::TABLE_SNDRESRF, &CRuleTables::m_tSndResRf, nullptr, FALSE },
    { &CRuleTables::TABLE_SNDENVRN, &CRuleTables::m_tSndEnvrn, nullptr, FALSE },
    { &CRuleTables::TABLE_ITEMDIAL, &CRuleTables::m_titemDial, nullptr, FALSE },
    { &CRuleTables::TABLE_LOADHINT, &CRuleTables::m_tLOADHINT, nullptr, FALSE },
    { &CRuleTables::TABLE_LOADH25, &CRuleTables::m_tLOADH25, nullptr, FALSE },
    { &CRuleTables::TABLE_MSCHOOL, &CRuleTables::m_tMSCHOOL, nullptr, FALSE },
    { &CRuleTables::TABLE_MSECTYPE, &CRuleTables::m_tMSECTYPE, nullptr, FALSE },
    { &CRuleTables::TABLE_CONTINGX, &CRuleTables::m_tCONTINGX, nullptr, FALSE },
    { &CRuleTables::TABLE_LUABBR, &CRuleTables::m_tLUAbbr, nullptr, FALSE },
    { &CRuleTables::TABLE_LUNUMAB, &CRuleTables::m_tLUNumAb, nullptr, FALSE },
    { &CRuleTables::TABLE_XPLIST, &CRuleTables::m_tXPLIST, nullptr, FALSE },
    { &CRuleTables::TABLE_TRACKING, &CRuleTables::m_tTRACKING, nullptr, FALSE },
    { &CRuleTables::TABLE_MVESND, &CRuleTables::m_tMVESND, nullptr, FALSE },
    { &CRuleTables::TABLE_25STWEAP, &CRuleTables::m_t25StWeap, nullptr, FALSE },
    { &CRuleTables::TABLE_WISH, &CRuleTables::m_tWish, nullptr, FALSE },
    { &CRuleTables::TABLE_ENTRIES, &CRuleTables::m_tEntries, nullptr, FALSE },
};

namespace {

// Indexed by class id, 1 to 20; id 0 has no label. The order is fixed by the ids, and
// CLASS_COMPONENTS below uses the same index, so the two arrays must be changed together. For
// example, id 7 is FIGHTER_MAGE here and { 2, 1 } there, which are the ids of FIGHTER and MAGE in
// this same array.
const char* const CLASS_LABELS[21] = { "", "MAGE", "FIGHTER", "CLERIC", "THIEF", "BARD", "PALADIN",
    "FIGHTER_MAGE", "FIGHTER_CLERIC", "FIGHTER_THIEF", "FIGHTER_MAGE_THIEF", "DRUID", "RANGER",
    "MAGE_THIEF", "CLERIC_MAGE", "CLERIC_THIEF", "FIGHTER_DRUID", "FIGHTER_MAGE_CLERIC",
    "CLERIC_RANGER", "SORCERER", "MONK" };

// The base classes of each class id (0 ends a list).
const BYTE CLASS_COMPONENTS[21][3] = { { 2 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 }, { 2, 1 },
    { 2, 3 }, { 2, 4 }, { 2, 1, 4 }, { 11 }, { 12 }, { 1, 4 }, { 3, 1 }, { 3, 4 }, { 2, 11 },
    { 2, 1, 3 }, { 3, 12 }, { 19 }, { 20 } };

} // namespace

// Loads the whole set in three steps whose order matters: first the tables and lists of
// TABLE_NAMES, then the kit ability tables named by KitList, which the first step has just loaded,
// and last the thief skill rows, once the tables are in place.
CRuleTables::CRuleTables()
{
    // Clears every slot, since the loop further down fills just as many as KitList has rows. The
    // remaining slots stay null, which tells a reader that there is no table for that kit.
    for (C2DArray*& pTable : m_pKitAbilityTables) {
        pTable = nullptr;
    }
    for (const SLoadEntry& entry : TABLE_NAMES) {
        // The table pointer decides the way of loading. When it is null the list pointer is used
        // without a test, so an entry with neither would be an error in TABLE_NAMES.
        if (entry.pTable != nullptr) {
            (this->*entry.pTable).Load(CResRef(*entry.pName));
        } else {
            (this->*entry.pList).LoadList(CResRef(*entry.pName), entry.bDirectArray);
        }
    }
    // Row 0 of KitList is passed over, and row n goes to slot n - 1. With a height of 4, rows 1, 2
    // and 3 fill slots 0, 1 and 2. The first condition stops at the end of the slot array, the
    // second at the end of the list; rows beyond KIT_TABLES get no table.
    for (int n = 1; n - 1 < KIT_TABLES && n < m_tKitList.GetHeight(); n++) {
        // The object belongs to this rule set and is freed in the destructor.
        m_pKitAbilityTables[n - 1] = new C2DArray();
        // The point is column, then row: the resource name of the kit's ability table stands in
        // column 4 of row n.
        m_pKitAbilityTables[n - 1]->Load(CResRef(m_tKitList.GetAtPoint(CPoint(4, n))));
    }
    // Kept as the last step so that it runs when all loading is done; do not move it above the
    // loops.
    ResolveThiefSkillRows();
}

CRuleTables::~CRuleTables()
{
    // Walks the same rows as the constructor, so KitList has to keep its height for as long as the
    // set lives. Reading it here is fine because members are destroyed after the destructor's body
    // has run. The tables and lists of TABLE_NAMES are plain members and need no delete.
    for (int n = 1; n - 1 < KIT_TABLES && n < m_tKitList.GetHeight(); n++) {
        delete m_pKitAbilityTables[n - 1];
        m_pKitAbilityTables[n - 1] = nullptr;
    }
}

// Reads the campaign flag of the current game object on each call, so the answer can change when
// the game does. A game object is a precondition: this is not a question to ask before one exists.
BOOL CRuleTables::IsExpansion()
{
    COmnGame* pGame = ObjectGame();
    // A missing game is reported as a failed assertion and not answered with FALSE, which would
    // look like a valid "not the expansion".
    if (pGame == nullptr) {
        AssertionFailed(__LINE__, "CRuleTables", "pGame != NULL", nullptr);
    }
    // The comparison turns any nonzero flag into a plain TRUE.
    return pGame->m_bExpansionCampaign != 0;
}

// Puts the talk table's text for strref into sText, replacing what the caller had there.
void CRuleTables::FetchText(STRREF strref, CString& sText)
{
    // Emptied before the table is looked for, so that without a talk table the caller gets an
    // empty text and not the one left from an earlier fetch.
    sText.Empty();
    if (TlkTable() == nullptr) {
        return;
    }
    // A local record receives the fetched entry; only its text goes back to the caller, and the
    // rest of the record is dropped on return.
    STR_RES str;
    TlkTable()->Fetch(strref, str);
    sText = str.szText;
}

void CRuleTables::SetToken(const char* szName, const CString& sValue)
{
    // Without a talk table the token is dropped without a word. It is not stored for later, so a
    // token set too early has to be set again.
    if (TlkTable() != nullptr) {
        TlkTable()->SetToken(CString(szName), sValue);
    }
}

// Reads a table cell as a number. nStart is the value the reading begins with, and so it serves as
// the default when RuleReadInt assigns nothing.
INT CRuleTables::CellInt(const CString& sCell, INT nStart)
{
    INT nValue = nStart;
    // The second argument is an in and out value: it has to be set before the call, and the caller
    // of CellInt sees whatever it holds afterwards.
    RuleReadInt(sCell, nValue);
    return nValue;
}

// Gives the label of a class id, such as "FIGHTER_THIEF" for 9. Ids above 20 would read past the
// array and get an empty string, the same answer as id 0, so the result is never null. The text is
// a constant that the caller must not free.
const char* CRuleTables::GetClassLabel(BYTE nClass)
{
    return nClass <= 20 ? CLASS_LABELS[nClass] : "";
}

// Splits a class id into its base classes and returns how many there are, from 1 to 3. Id 10
// (FIGHTER_MAGE_THIEF) writes 2, 1, 4 and returns 3; id 13 (MAGE_THIEF) writes 1, 4 and returns 2.
// A single class such as 19 gives back itself. The results are class ids, so they can be passed to
// GetClassLabel.
int CRuleTables::GetClassComponents(BYTE nClass, BYTE aComponents[3])
{
    // An id above 20 falls back to entry 0, which is { 2 }. Both an unknown id and id 0 are
    // therefore treated as a plain FIGHTER here, while GetClassLabel gives an empty label for
    // them.
    const BYTE* pList = CLASS_COMPONENTS[nClass <= 20 ? nClass : 0];
    int nCount = 0;
    // Shorter lists end at a zero, because C++ fills the bytes left out of an initializer with
    // zeros. A list of three has no zero after it, so the count has to stop the loop; without that
    // test it would run on into the next class.
    while (nCount < 3 && pList[nCount] != 0) {
        aComponents[nCount] = pList[nCount];
        nCount++;
    }
    // Entries of aComponents from this count on are left as the caller had them, so a caller must
    // use the count and not look for a zero.
    return nCount;
}
