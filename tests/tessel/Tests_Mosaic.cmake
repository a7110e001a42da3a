# Tests of the mosaic image, against the naive reference (the error-log capture counts the kind's
# refusal lines).
target_sources(tessel_video_tests PRIVATE CVidMosaicTest.cpp ${PROJECT_SOURCE_DIR}/tests/support/ErrLogCapture.cpp)
