// The session support library (its files are listed in tests/support/CMakeLists.txt).
