// A form without a border: a frameless window.
#include <gtest/gtest.h>

#include <QWidget>

#include "vcl/Forms.h"

namespace {

TEST(TFormBorderTest, BorderStyleNoneIsAFramelessWindow)
{
    TForm form(nullptr);
    form.SetBounds(10, 10, 200, 100);
    form.Show();
    form.SetBorderStyle(0);
    EXPECT_TRUE(form.Widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.Widget()->isVisible()); // shown again after the change of flags
    form.SetBorderStyle(1);
    EXPECT_FALSE(form.Widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.Widget()->isVisible());
}

} // namespace
