# The configuration tool's game folder: its ini files, language file, import file and the stubs of
# the video test programs and the driver installer.
target_sources(testsupport PRIVATE CSetupFolder.cpp)
