# Bitmap fixtures: BMP files made by code and the reference bitmap draw.
target_sources(testsupport PRIVATE BmpBuilder.cpp VidRefBitmap.cpp)
