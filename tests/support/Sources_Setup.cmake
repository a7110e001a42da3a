# The configuration tool's game folder: its ini files, language file, import file and the stubs of
# the video test programs and the driver installer.
target_sources(testsupport PRIVATE CSetupFolder.cpp)
# The stub program that CSetupFolder copies into a folder as "tkdxtest", "tkgltest" and "glsetup".
add_executable(setup_video_stub SetupVideoStub.cpp)
target_link_libraries(setup_video_stub PRIVATE platform_files)
set_property(SOURCE CSetupFolder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "SETUP_VIDEO_STUB_PATH=\"$<TARGET_FILE:setup_video_stub>\"")
# The OpenGL driver loader's test control (the descriptions it lists).
target_sources(testsupport PRIVATE GLDriverLoaderTestControl.cpp)
