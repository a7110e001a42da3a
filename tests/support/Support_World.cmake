# The world screen's test support: owner Fixture (worldsupport), owner Anim (the animation test
# subclass, in its own group).
add_library(worldsupport STATIC WorldSupport.cpp)
target_link_libraries(worldsupport PUBLIC sessionsupport areasupport tkgame tkdata testsupport tesselsupport rulefixture GTest::gtest)
target_include_directories(worldsupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# ---- owner Anim: the recording animation object of the tests ----
target_sources(worldsupport PRIVATE CRecordingAnimation.cpp)
# ---- end owner Anim ----
