// The OpenGL driver list the tool reads under the test control: none, or the test's descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLDriverLoader.h"
#include "GLDriverLoaderTestControl.h"

namespace {

TEST(GLDriverListTest, NoDriversUnlessTheTestListsSome)
{
    OpenGLDriverInfo info;
    SetOpenGLDriversForTest(nullptr);
    EXPECT_EQ(EnumerateOpenGLDrivers(), 0);
    for (int i : { -1, 0, 1, 3 })
        EXPECT_EQ(GetOpenGLDriverInfo(i, &info), GLS_ERROR_BAD_ARGUMENT) << i;
    EXPECT_EQ(GetOpenGLDriverInfo(0, nullptr), GLS_ERROR_BAD_ARGUMENT);

    const std::vector<std::string> lTwo = { "First Test Driver", "Second Test Driver" };
    SetOpenGLDriversForTest(&lTwo);
    EXPECT_EQ(EnumerateOpenGLDrivers(), 2);
    ASSERT_EQ(GetOpenGLDriverInfo(1, &info), GLS_OK);
    EXPECT_STREQ(info.aDriverDescription, "Second Test Driver");
    EXPECT_EQ(GetOpenGLDriverInfo(2, &info), GLS_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(GetOpenGLDriverInfo(0, nullptr), GLS_ERROR_BAD_ARGUMENT);

    // At most three; a description longer than the record's field is cut.
    const std::vector<std::string> lFive = { "a", "b", std::string(300, 'c'), "d", "e" };
    SetOpenGLDriversForTest(&lFive);
    EXPECT_EQ(EnumerateOpenGLDrivers(), 3);
    ASSERT_EQ(GetOpenGLDriverInfo(2, &info), GLS_OK);
    EXPECT_EQ(std::string(info.aDriverDescription), std::string(255, 'c'));
    EXPECT_EQ(GetOpenGLDriverInfo(3, &info), GLS_ERROR_BAD_ARGUMENT);

    SetOpenGLDriversForTest(nullptr);
    EXPECT_EQ(EnumerateOpenGLDrivers(), 0);
}

} // namespace
