// The game's resource types: extensions both ways without regard to case, the object each code
// makes, the base's kinds inside and outside the game's range, and the interface sound names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <typeinfo>
#include <string>

#include "CRes.h"
#include "CResArea.h"
#include "CResBIO.h"
#include "CResCHR.h"
#include "CResCreature.h"
#include "CResDLG.h"
#include "CResEffect.h"
#include "CResGame.h"
#include "CResItem.h"
#include "CResSpell.h"
#include "CResStore.h"
#include "CResText.h"
#include "CResTile.h"
#include "CResUI.h"
#include "CResWED.h"
#include "CResVEF.h"
#include "CResVVC.h"
#include "CResWFX.h"
#include "CResWorldMap.h"
#include "CTavrelTessel.h"
#include "ShellFixture.h"
#include "TavrelSoundNames.h"

namespace {

// The tests run the application's type codes, extensions and resource objects against a table of
// expected values, and compare the codes it leaves to its base with the base's own answers. Each
// table row carries a check made from this template, which uses a dynamic cast, so it accepts
// derived classes and answers false for a null pointer. Objects from AllocResObject are deleted by
// the test, while those found through cDimm are released to it.
template <class T> bool Is(CRes* p)
{
    return dynamic_cast<T*>(p) != nullptr;
}

// One row serves both directions and the object check, so a new type needs only a new row.
struct SType {
    WORD nType;
    const char* szExtension;
    std::function<bool(CRes*)> isKind;
};

// Four codes, 1007, 1008, 1012 and 1017, make the same kind of object. The class therefore does
// not tell the code, and each extension must still lead back to its own number.
const SType GAME_TYPES[] = {
    { 1001, "WED", Is<CResWED> },
    { 1002, "CHU", Is<CResUI> },
    { 1005, "ITM", Is<CResItem> },
    { 1006, "SPL", Is<CResSpell> },
    { 1007, "BCS", Is<CResText> },
    { 1008, "IDS", Is<CResText> },
    { 1009, "CRE", Is<CResCreature> },
    { 1010, "ARE", Is<CResArea> },
    { 1011, "DLG", Is<CResDLG> },
    { 1012, "2DA", Is<CResText> },
    { 1013, "GAM", Is<CResGame> },
    { 1014, "STO", Is<CResStore> },
    { 1015, "WMP", Is<CResWorldMap> },
    { 1016, "EFF", Is<CResEffect> },
    { 1017, "BS", Is<CResText> },
    { 1018, "CHR", Is<CResCHR> },
    { 1019, "VVC", Is<CResVVC> },
    { 1020, "VEF", Is<CResVEF> },
    { 1021, "PRO", Is<CResWFX> },
    { 1022, "BIO", Is<CResBIO> },
};

std::string Lower(std::string s)
{
    for (char& c : s) {
        // tolower is undefined for negative values other than EOF, which a plain char may hold,
        // hence the cast to unsigned char first.
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

} // namespace

TEST(CTavrelTesselResTypesTest, GameTypesBothWaysAndTheirObjects)
{
    ShellFixture shell;
    CTavrelTessel& app = shell.Construct();
    for (const SType& t : GAME_TYPES) {
        SCOPED_TRACE(t.szExtension);
        CString sExtension;
        app.ResTypeToExtension(t.nType, sExtension);
        EXPECT_STREQ(sExtension, t.szExtension);
        // Keeps the first character and lowers the rest: "WED" gives "Wed", and "2DA" gives "2da",
        // the same as the all-lower form.
        const std::string sMixed = std::string(1, t.szExtension[0]) + Lower(t.szExtension + 1);
        for (const std::string& s : { std::string(t.szExtension), Lower(t.szExtension), sMixed }) {
            EXPECT_EQ(app.ExtensionToResType(CString(s.c_str())), t.nType) << s;
        }
        CRes* pRes = app.AllocResObject(t.nType);
        ASSERT_NE(pRes, nullptr);
        EXPECT_TRUE(t.isKind(pRes));
        delete pRes;
    }
}

// Codes and extensions that are not the game's are the base's: TIS and MOS inside the game's
// range, an unknown code a plain resource named "RES".
TEST(CTavrelTesselResTypesTest, OtherCodesAreTheBases)
{
    ShellFixture shell;
    CTavrelTessel& app = shell.Construct();
    struct SBase {
        WORD nType;
        const char* szExtension;
    };
    for (const SBase& b : { SBase { 1003, "TIS" }, SBase { 1004, "MOS" }, SBase { 1000, "BAM" }, SBase { 4, "WAV" },
             SBase { 1023, "RES" } }) {
        SCOPED_TRACE(b.nType);
        CString sGame;
        CString sBase;
        app.ResTypeToExtension(b.nType, sGame);
        // The qualified call reaches the base's version directly, so the game's answer is compared
        // with the base's as well as with the literal.
        app.CTessel::ResTypeToExtension(b.nType, sBase);
        EXPECT_STREQ(sGame, b.szExtension);
        EXPECT_STREQ(sGame, sBase);
        // "RES" is what an unknown code is called, so it is not expected to lead back to 1023.
        if (b.nType != 1023) {
            EXPECT_EQ(app.ExtensionToResType(CString(Lower(b.szExtension).c_str())), b.nType);
        }
    }
    CRes* pTile = app.AllocResObject(1003);
    EXPECT_TRUE(Is<CResTile>(pTile));
    delete pTile;
    CRes* pPlain = app.AllocResObject(1023);
    ASSERT_NE(pPlain, nullptr);
    // typeid asks for exactly CRes, where a dynamic cast would also accept a derived class. It
    // throws on a null object, which the assertion above rules out.
    EXPECT_EQ(typeid(*pPlain), typeid(CRes));
    delete pPlain;
    EXPECT_EQ(app.ExtensionToResType(CString("XYZ")), app.CTessel::ExtensionToResType(CString("XYZ")));
}

// A visual effect, an effect cell and a projectile of one name are three resource objects.
TEST(CTavrelTesselResTypesTest, EffectRecordsOfOneNameAreDistinct)
{
    ShellFixture shell;
    shell.WriteKeyFile();
    ASSERT_EQ(mkdir((shell.Folder() / "override").c_str(), 0755), 0);
    // The content does not matter here, as the test only asks which objects the three names lead
    // to.
    const std::vector<BYTE> aRecord(16, 0);
    for (const char* szFile : { "override/SPARK.VVC", "override/SPARK.VEF", "override/SPARK.PRO" }) {
        shell.WriteFile(szFile, aRecord);
    }
    CTavrelTessel& app = shell.Start();
    CRes* pVvc = app.cDimm.GetResObject(CResRef("SPARK"), 1019);
    CRes* pVef = app.cDimm.GetResObject(CResRef("SPARK"), 1020);
    CRes* pPro = app.cDimm.GetResObject(CResRef("SPARK"), 1021);
    ASSERT_NE(pVvc, nullptr);
    ASSERT_NE(pVef, nullptr);
    ASSERT_NE(pPro, nullptr);
    // Being different does not carry over from pair to pair, so all three pairs are compared.
    EXPECT_NE(pVvc, pVef);
    EXPECT_NE(pVef, pPro);
    EXPECT_NE(pVvc, pPro);
    EXPECT_TRUE(Is<CResVVC>(pVvc));
    EXPECT_TRUE(Is<CResVEF>(pVef));
    EXPECT_TRUE(Is<CResWFX>(pPro));
    // These objects came from cDimm by lookup, so they are given back to it and not deleted.
    for (CRes* p : { pVvc, pVef, pPro }) {
        app.cDimm.ReleaseResObject(p);
    }
}

TEST(CTavrelTesselResTypesTest, InterfaceSoundNames)
{
    EXPECT_EQ(g_resSoundButtonClick, CResRef("GAM_09"));
    EXPECT_EQ(g_resSoundButtonRightClick, CResRef("GAM_10"));
    EXPECT_EQ(g_resSoundPopupOpen, CResRef("GAM_03"));
    EXPECT_EQ(g_resSoundPopupClose, CResRef("GAM_04"));
    EXPECT_EQ(g_resSoundSpellLevel, CResRef("GAM_05"));
    EXPECT_EQ(g_resSoundPageTurn, CResRef("GAM_06"));
    // Each pair shares its number; the first, the three repeats of 18 and the last.
    for (int i = 0; i < NUM_ITEM_SOUNDS; i++) {
        // A name such as "GAM_21A" has seven characters: the first six are shared with its partner
        // and the last is A or B. The size is asserted before the seventh character is read.
        std::string sA = static_cast<LPCSTR>(g_aresItemSoundsA[i].GetResRefStr());
        std::string sB = static_cast<LPCSTR>(g_aresItemSoundsB[i].GetResRefStr());
        ASSERT_EQ(sA.size(), 7u);
        EXPECT_EQ(sA.substr(0, 6), sB.substr(0, 6));
        EXPECT_EQ(sA[6], 'A');
        EXPECT_EQ(sB[6], 'B');
    }
    EXPECT_EQ(g_aresItemSoundsA[0], CResRef("GAM_21A"));
    EXPECT_EQ(g_aresItemSoundsB[7], CResRef("GAM_18B"));
    EXPECT_EQ(g_aresItemSoundsA[NUM_ITEM_SOUNDS - 1], CResRef("GAM_43A"));
}
