// The demo data set's kit lists and the import and kit popups' texts, as the game reads them (run in
// a folder that tkpack builds from data/demo): every race and class of "KitTable" names a kit list
// whose first row is the plain class and whose other rows are kits of that class in "KitList" with
// an "Alignmnt" row; the fighter's second row is a kit; the popups' strrefs have texts.
#include "C2DArray.h"
#include "CResRef.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "STR_RES.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(DemoDataKitTest, KitListsOfEveryRaceAndClass)
{
    ASSERT_TRUE(std::filesystem::exists("Tessel.key")) << "run in a folder built by tkpack from data/demo";
    CTavrelTessel app;
    app.Init();
    C2DArray kitTable;
    kitTable.Load(CResRef("KITTABLE"));
    C2DArray kitList;
    kitList.Load(CResRef("KITLIST"));
    C2DArray alignment;
    alignment.Load(CResRef("ALIGNMNT"));
    ASSERT_GT(kitTable.GetHeight(), 0);
    ASSERT_GT(kitList.GetHeight(), 1);
    const char* const RACES[] = { "HUMAN", "ELF", "HALF_ELF", "DWARF", "HALFLING", "GNOME", "HALFORC" };
    // The classes' ids by their labels.
    const struct {
        const char* szClass;
        int nClass;
    } CLASSES[] = { { "FIGHTER", 2 }, { "CLERIC", 3 }, { "THIEF", 4 }, { "BARD", 5 }, { "PALADIN", 6 },
        { "DRUID", 11 }, { "RANGER", 12 }, { "SORCERER", 19 }, { "MONK", 20 } };
    for (const char* szRace : RACES) {
        for (const auto& c : CLASSES) {
            SCOPED_TRACE(std::string(szRace) + " " + c.szClass);
            const CString sList = kitTable.GetAt(CString(szRace), CString(c.szClass));
            C2DArray list;
            list.Load(CResRef(sList));
            ASSERT_GE(list.GetHeight(), 2) << static_cast<const char*>(sList);
            EXPECT_EQ(list.GetIntAtPoint(CPoint(0, 0)), 0);
            for (SHORT nRow = 1; nRow < list.GetHeight(); nRow++) {
                const INT nKit = list.GetIntAtPoint(CPoint(0, nRow));
                ASSERT_GT(nKit, 0);
                ASSERT_LT(nKit, kitList.GetHeight());
                EXPECT_EQ(CRuleTables::CellInt(kitList.GetAtPoint(CPoint(7, nKit))), c.nClass) << nKit;
                const CString sLabel = kitList.GetAtPoint(CPoint(0, nKit));
                CPoint pt;
                EXPECT_TRUE(alignment.Find(sLabel, pt, TRUE)) << static_cast<const char*>(sLabel);
                STR_RES str;
                EXPECT_TRUE(app.GetTlkTable()->Fetch(
                    static_cast<STRREF>(CRuleTables::CellInt(kitList.GetAtPoint(CPoint(1, nKit)))), str));
            }
        }
    }
    C2DArray fighter;
    fighter.Load(CResRef(kitTable.GetAt(CString("HUMAN"), CString("FIGHTER"))));
    EXPECT_NE(fighter.GetIntAtPoint(CPoint(0, 1)), 0) << "a fighter kit on the kit popup's second row";

    for (STRREF n : { 2610, 10962, 10963, 11973, 29804, 43972, 45239, 53605, 53774, 53775 }) {
        STR_RES str;
        ASSERT_TRUE(app.GetTlkTable()->Fetch(n, str)) << n;
        EXPECT_FALSE(std::string(static_cast<LPCSTR>(str.szText)).empty()) << n;
    }
}

} // namespace
