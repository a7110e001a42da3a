# The creature core's and the character figures' test support, one block per owner; add a file at
# the end of your block.
add_library(creaturesupport STATIC CreatureSupport.cpp)
target_link_libraries(creaturesupport PUBLIC worldsupport sessionsupport areasupport uidata tkpack_builder tkgame tkdata testsupport tesselsupport rulefixture GTest::gtest)
target_include_directories(creaturesupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# ---- owner AnimA ----
target_sources(creaturesupport PRIVATE PaperDollBamBuilder.cpp)
# ---- end owner AnimA ----

# ---- owner CreFile ----
# Creature files made by code.
target_sources(creaturesupport PRIVATE CreBuilder.cpp)
# ---- end owner CreFile ----

# ---- owner CreArea ----
target_sources(creaturesupport PRIVATE CreatureTestBed.cpp)
# ---- end owner CreArea ----

# ---- owner CreWalk ----
target_sources(creaturesupport PRIVATE WalkTestAnimation.cpp WalkBed.cpp)
# ---- end owner CreWalk ----

# ---- owner CreRender ----
target_sources(creaturesupport PRIVATE CreatureRenderBed.cpp)
# ---- end owner CreRender ----

# ---- owner Demo ----
# The naive reference of a character figure over the area (BAM and gradient readers, range
# palettes, mirrored layers through VidRef's FX writer).
target_sources(creaturesupport PRIVATE PaperDollRef.cpp)
# ---- end owner Demo ----
