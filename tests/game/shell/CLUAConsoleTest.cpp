// The console's commands, called as the bindings call them, on the console's test world.
#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CLUAConsole.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "LuaTestWorld.h"

namespace {

// The test world's defaults, as the command tests rely on them.
TEST(CLUAConsoleWorldTest, DefaultsAreSetUp)
{
    LuaTestWorld w;
    w.Build();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(w.Game().GetVisibleArea(), &w.Area());
    EXPECT_EQ(w.Game().m_pGameAreaMaster, &w.Area());
    EXPECT_EQ(w.Game().m_group.GetCount(), 2);
    EXPECT_NE(w.C7(), -1);
    EXPECT_NE(w.Door(), -1);
    w.World().DisplayText("", "a\nb c", -1, FALSE);
    EXPECT_EQ(w.Shown(), (std::vector<std::string> { "a\nb c" }));
}

} // namespace
