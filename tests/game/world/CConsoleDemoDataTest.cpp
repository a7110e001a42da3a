// The demo data set's console part, built by tkpack's own code from data/demo: the start and end
// scripts in the game's folder, the world layouts' console line, the chat prefix that lets a line
// run as a command, and the creature the cheats summon.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CDimm.h"
#include "CGameTestTessel.h"
#include "CKeyTable.h"
#include "CResHelper.h"
#include "CResUI.h"
#include "CTestTessel.h"
#include "CUIControlEditConsole.h"
#include "DemoSetFolder.h"
#include "STR_RES.h"
#include "UIControlInfo.h"
#include "stream/ByteOrder.h"

namespace {

class CConsoleDemoDataTest : public DemoSetSuite<CConsoleDemoDataTest> {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CGameTestTessel>(s_pSet->Path().c_str());
        m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
        ASSERT_TRUE(m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(m_pApp->cDimm.LoadKeyFile());
    }

    void TearDown() override { m_pApp.reset(); }

    BOOL Has(const char* szName, WORD nType)
    {
        return m_pApp->cDimm.GetKeyTable()->FindKey(CResRef(szName), nType) != nullptr;
    }

    std::string ReadSetFile(const char* szName)
    {
        std::ifstream in(s_pSet->Path() + "/" + szName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The creature file's fields, or FALSE.
    BOOL ReadCreature(const char* szName, CCreWriter::SCreature& cre)
    {
        CResHelper<CRes, 1009> helper { CResRef(szName) };
        const BYTE* p = static_cast<const BYTE*>(helper.GetData());
        if (p == nullptr) {
            return FALSE;
        }
        std::string sError;
        const BOOL bRead = CCreWriter::ReadFromBuffer(p, helper.GetDataSize(), cre, sError);
        helper.ReleaseData();
        return bRead;
    }

    std::unique_ptr<CGameTestTessel> m_pApp;
};

// The two scripts lie in the game's folder (where the game runs them from) as the plain print
// lines the README shows.
TEST_F(CConsoleDemoDataTest, TheStartAndEndScriptsPrintTheirLines)
{
    const struct {
        const char* szFile;
        const char* szLine;
    } aScripts[] = {
        { "luaAuto.cfg", "print(\"luaAuto.cfg: console ready (Lua 5.2), Ctrl+Space with Debug Mode=1\")\n" },
        { "luaAutoS.cfg", "print(\"luaAutoS.cfg: goodbye\")\n" },
    };
    for (const auto& c : aScripts) {
        SCOPED_TRACE(c.szFile);
        const std::string sText = ReadSetFile(c.szFile);
        EXPECT_NE(sText.find(c.szLine), std::string::npos) << sText;
        // Comments and the print call only: every other line is a comment.
        std::istringstream lines(sText);
        std::string sLine;
        while (std::getline(lines, sLine)) {
            EXPECT_TRUE(sLine.rfind("-- ", 0) == 0 || sLine + "\n" == c.szLine) << sLine;
        }
    }
}

// At each screen size panel 6 of the world layout holds the console line as control 0: an edit
// field inside the panel, long enough for a console line, whose fields, cursor and font are in
// the set; the talk table gives the chat prefix, so that other lines run as commands.
TEST_F(CConsoleDemoDataTest, TheWorldLayoutsHoldTheConsoleLine)
{
    for (const char* szName : { "GUIW", "GUIW08", "GUIW10" }) {
        SCOPED_TRACE(szName);
        CResHelper<CResUI, CResUI::RES_TYPE> helper { CResRef(szName) };
        ASSERT_NE(helper.GetData(), nullptr);
        const CResUI* pChu = helper.GetRes();
        BOOL bFound = FALSE;
        for (DWORD p = 0; p < pChu->GetPanelCount(); p++) {
            const CChuPanel panel = pChu->GetPanel(static_cast<LONG>(p));
            if (panel.GetId() != 6) {
                continue;
            }
            ASSERT_GE(pChu->GetControlCount(static_cast<LONG>(p)), 1u);
            const CChuControl control = pChu->GetControl(static_cast<LONG>(p), 0);
            EXPECT_EQ(control.GetId(), 0u);
            CHU_CONTROL_EDIT edit;
            ASSERT_TRUE(ReadChuControlEdit(control, edit));
            EXPECT_GE(edit.nMaxLength, 160);
            EXPECT_LE(edit.x + edit.nWidth, panel.GetWidth());
            EXPECT_LE(edit.y + edit.nHeight, panel.GetHeight());
            // The fields' mosaics give the text its area: one wider than the control would let the
            // text run on past the control's edge, unseen, instead of scrolling.
            for (const CResRef& mosaic : { edit.refMosaic[1], edit.refMosaic[2] }) {
                SCOPED_TRACE(mosaic.GetTerminated());
                CResHelper<CRes, 1004> field { mosaic };
                const BYTE* p = static_cast<const BYTE*>(field.GetData());
                ASSERT_NE(p, nullptr);
                ASSERT_GE(field.GetDataSize(), 12u);
                ASSERT_EQ(std::string(reinterpret_cast<const char*>(p), 8), "MOS V1  ");
                EXPECT_LE(edit.nTextX + ReadUint16LE(p + 8), edit.nWidth);
                EXPECT_LE(edit.nTextY + ReadUint16LE(p + 10), edit.nHeight);
                field.ReleaseData();
            }
            EXPECT_TRUE(Has(edit.refCursor.GetTerminated().c_str(), 1000));
            EXPECT_TRUE(Has(edit.refFont.GetTerminated().c_str(), 1000));
            bFound = TRUE;
        }
        helper.ReleaseData();
        EXPECT_TRUE(bFound);
    }

    ASSERT_TRUE(
        m_pApp->m_cTlkTable.AddTlkFile(CString((s_pSet->Path() + "/dialog.tlk").c_str()), 0, 0, TRUE));
    STR_RES prefix;
    ASSERT_TRUE(m_pApp->m_cTlkTable.Fetch(CUIControlEditConsole::STRREF_CHAT_PREFIX, prefix));
    EXPECT_EQ(std::string(static_cast<const char*>(prefix.szText)), "/");
}

// CHICKDEF, the creature the cheats place, is one of the demo's figures under its own name.
TEST_F(CConsoleDemoDataTest, TheCheatsCreatureIsADemoFigure)
{
    CCreWriter::SCreature chick;
    CCreWriter::SCreature scout;
    ASSERT_TRUE(ReadCreature("CHICKDEF", chick));
    ASSERT_TRUE(ReadCreature("DMSCOUT", scout));
    EXPECT_EQ(chick.sScriptName, "CHICKDEF");
    EXPECT_EQ(chick.nAnimationId, scout.nAnimationId);
    ASSERT_TRUE(
        m_pApp->m_cTlkTable.AddTlkFile(CString((s_pSet->Path() + "/dialog.tlk").c_str()), 0, 0, TRUE));
    STR_RES name;
    ASSERT_TRUE(m_pApp->m_cTlkTable.Fetch(chick.nName, name));
    EXPECT_FALSE(std::string(static_cast<const char*>(name.szText)).empty());
}

} // namespace
