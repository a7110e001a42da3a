// The OpenGL display on a real context (Mesa's software renderer under Xvfb): the OPAQUE scene
// equals the 32-bit software reference exactly, and every draw of the BLEND scene meets the blend
// rule (see GLScene.h). Runs only on a real X display (SDL_VIDEODRIVER=x11); skipped otherwise.
#include "GLScene.h"

#include <gtest/gtest.h>

#include "XWindowGrab.h"

namespace {

class GLSceneXvfbTest : public GLScene {
protected:
    void SetUp() override
    {
        if (!OnX11()) {
            GTEST_SKIP() << "needs an X display (SDL_VIDEODRIVER=x11)";
        }
        GLScene::SetUp();
    }
};

// One context for the process: both scenes are drawn on it, one after the other.
TEST_F(GLSceneXvfbTest, ScenesMeetTheirComparisonRules)
{
    Open();
    if (HasFatalFailure()) {
        return;
    }
    for (EScene eScene : { SCENE_OPAQUE, SCENE_BLEND }) {
        SCOPED_TRACE(SceneName(eScene));
        const std::string sResult = DrawAndCompare(eScene);
        EXPECT_TRUE(sResult.empty()) << sResult;
    }
}

} // namespace
