// Images: pictures on forms, and bitmaps to draw on without a window.
#include <gtest/gtest.h>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

TEST(TImageTest, ImagesTakeThePicturesSizeAndStretchIt)
{
    TForm form(nullptr);
    auto* pBorder = new TPanel(&form);
    pBorder->SetParent(&form);
    pBorder->SetBevelOuter(bvLowered);
    pBorder->SetBounds(488, 8, 126, 186);
    auto* pImage = new TImage(&form);
    pImage->SetParent(pBorder);
    pImage->SetBounds(8, 8, 110, 170);
    pImage->SetAutoSize(true);
    pImage->SetStretch(true);
    EXPECT_EQ(pImage->Picture()->Graphic(), nullptr);

    TBitmap bitmap;
    bitmap.SetSize(60, 90);
    bitmap.SetPixel(0, 0, clRed);
    pImage->Picture()->Assign(&bitmap);
    ASSERT_NE(pImage->Picture()->Graphic(), nullptr);
    EXPECT_EQ(pImage->Width(), 60);
    EXPECT_EQ(pImage->Height(), 90);
    EXPECT_EQ(pImage->Picture()->Graphic()->GetPixel(0, 0), clRed);
    pImage->Picture()->Assign(nullptr);
    EXPECT_EQ(pImage->Picture()->Graphic(), nullptr);
}

TEST(TImageTest, ImagesWithoutParentAreBitmapsToDrawOn)
{
    // An icon as the sprite reader makes one: a 32 x 32 image, a frame stretched into it, its
    // bitmap added to an image list.
    TBitmap frame;
    frame.SetSize(2, 1);
    frame.SetPixel(0, 0, clRed);
    frame.SetPixel(1, 0, clBtnFace);
    TImage icon(nullptr);
    icon.SetWidth(32);
    icon.SetHeight(32);
    EXPECT_EQ(icon.Widget(), nullptr);
    icon.Canvas()->StretchDraw(Rect(0, 0, 32, 32), &frame);
    ASSERT_NE(icon.Picture()->Graphic(), nullptr);
    EXPECT_EQ(icon.Picture()->Width(), 32);
    EXPECT_EQ(icon.Picture()->Bitmap()->GetPixel(15, 31), clRed);
    EXPECT_EQ(icon.Picture()->Bitmap()->GetPixel(16, 0), clBtnFace);
    TImageList list(nullptr);
    list.SetSize(32, 32);
    EXPECT_EQ(list.Add(icon.Picture()->Bitmap()), 0);
    EXPECT_EQ(list.Get(0)->GetPixel(0, 0), clRed);

    TForm form(nullptr);
    icon.SetParent(&form);
    EXPECT_NE(icon.Widget(), nullptr);
    icon.SetParent(nullptr);
}

} // namespace
