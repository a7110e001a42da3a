# Builds the demo data set into FOLDER and runs the test application's demo scene in it:
#   cmake -DAPP=<tesseltestapp> -DTKPACK=<tkpack> -DSOURCE=<data/demo> -DFOLDER=<dir> -P RunDemoScene.cmake
# The scene must draw ten frames and end with exit code 0 (an assertion, a missing sprite that the
# scene's set-up asserts on, or a sanitizer report fails it). It ends after its tenth frame, however
# long the machine takes to draw them. Two scripted clicks play the chime left and right, and the
# system's input method composes a word for the scene's text line.
#
# The scene prints what it finds on the back surface right after drawing each part (its probes,
# channels widened to 8 bits, so the same at every depth within the rounding of 5-bit channels).
# Each drawn part is checked at a known place: the mosaic background, the four tiles, the
# bitmaps with their key and shadow, the wall cutting the first figure, the text of every font
# and the input-method window. The scene then runs again with "Font Name=DejaVu Sans" in the
# ini: the same text is drawn in that face, whose glyphs have one colour (no gradient).
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${TKPACK} ${SOURCE} ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 120)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "tkpack: exit code ${nResult}\n${sOutput}\n${sError}")
endif()

function(run_scene sOutputVar nFrames)
  execute_process(COMMAND ${APP} --scene --no-movie --windowed --frames ${nFrames} ${ARGN}
    WORKING_DIRECTORY ${FOLDER}
    RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 600)
  if(NOT nResult EQUAL 0)
    message(FATAL_ERROR "exit code ${nResult}\n${sOutput}\n${sError}")
  endif()
  if(NOT sOutput MATCHES "updates=([0-9]+) renders=([0-9]+)")
    message(FATAL_ERROR "no summary line\n${sOutput}\n${sError}")
  endif()
  if(CMAKE_MATCH_2 LESS nFrames)
    message(FATAL_ERROR "only ${CMAKE_MATCH_2} frames were drawn")
  endif()
  message(STATUS "updates=${CMAKE_MATCH_1} renders=${CMAKE_MATCH_2}")
  set(${sOutputVar} "${sOutput}" PARENT_SCOPE)
endfunction()

# The probe's three channels into <sName>_R, _G and _B of the caller.
function(read_probe sOutput sName)
  if(NOT sOutput MATCHES "demo: probe ${sName} \\([0-9]+,[0-9]+\\) ([0-9]+) ([0-9]+) ([0-9]+)\n")
    message(FATAL_ERROR "no probe \"${sName}\"\n${sOutput}")
  endif()
  set(${sName}_R ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${sName}_G ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${sName}_B ${CMAKE_MATCH_3} PARENT_SCOPE)
endfunction()

# TRUE in sResultVar when every channel is within 8 of the expected colour.
function(near sResultVar nR nG nB nWantR nWantG nWantB)
  set(bNear TRUE)
  foreach(c R G B)
    math(EXPR nDiff "${n${c}} - ${nWant${c}}")
    if(nDiff GREATER 8 OR nDiff LESS -8)
      set(bNear FALSE)
    endif()
  endforeach()
  set(${sResultVar} ${bNear} PARENT_SCOPE)
endfunction()

function(expect_probe sOutput sName nWantR nWantG nWantB)
  read_probe("${sOutput}" ${sName})
  near(bNear ${${sName}_R} ${${sName}_G} ${${sName}_B} ${nWantR} ${nWantG} ${nWantB})
  if(NOT bNear)
    message(FATAL_ERROR "probe ${sName}: ${${sName}_R} ${${sName}_G} ${${sName}_B}, expected about "
      "${nWantR} ${nWantG} ${nWantB}")
  endif()
endfunction()

# Probe sName shows what probe sUnder showed before the part was drawn (a key let it through).
function(expect_same sOutput sName sUnder)
  read_probe("${sOutput}" ${sUnder})
  expect_probe("${sOutput}" ${sName} ${${sUnder}_R} ${${sUnder}_G} ${${sUnder}_B})
endfunction()

# Every font's line has ink; bShaded: each has more than one shade (the bitmap fonts' gradient),
# else each has exactly one (the face's glyphs in the text colour).
function(expect_text sOutput bShaded)
  foreach(sFont NORMAL VARNEL STONEBIG STONESML TOOLFONT FLOATTXT)
    if(NOT sOutput MATCHES "demo: text ${sFont} ink=([0-9]+) shades=([0-9]+)\n")
      message(FATAL_ERROR "no text line of ${sFont}\n${sOutput}")
    endif()
    if(CMAKE_MATCH_1 LESS 100)
      message(FATAL_ERROR "${sFont}: only ${CMAKE_MATCH_1} text pixels")
    endif()
    if(bShaded AND CMAKE_MATCH_2 LESS 2)
      message(FATAL_ERROR "${sFont}: the bitmap font's text has ${CMAKE_MATCH_2} shade(s)")
    elseif(NOT bShaded AND NOT CMAKE_MATCH_2 EQUAL 1)
      message(FATAL_ERROR "${sFont}: the face's text has ${CMAKE_MATCH_2} shades")
    endif()
  endforeach()
endfunction()

function(expect_ime_window sOutput)
  if(NOT sOutput MATCHES "demo: ime window \\(([0-9]+),([0-9]+),([0-9]+),([0-9]+)\\) ink=([0-9]+)\n")
    message(FATAL_ERROR "the input-method window was not drawn\n${sOutput}")
  endif()
  # Below the text line (40,388)-(320,408), its right edge on the field's (the IMEUI mosaic is
  # 200 wide).
  if(NOT CMAKE_MATCH_2 EQUAL 408 OR NOT CMAKE_MATCH_1 EQUAL 120 OR NOT CMAKE_MATCH_3 EQUAL 320)
    message(FATAL_ERROR "the input-method window is at (${CMAKE_MATCH_1},${CMAKE_MATCH_2})")
  endif()
  if(CMAKE_MATCH_5 LESS 5)
    message(FATAL_ERROR "the composition is not drawn in the input-method window (${CMAKE_MATCH_5} white pixels)")
  endif()
  # The IMEUI mosaic: its light border and dark panel.
  expect_probe("${sOutput}" ime-border 200 208 232)
  expect_probe("${sOutput}" ime-fill 24 32 64)
endfunction()

run_scene(sOutput 10 --click 600,240 --click 40,240 --compose "Wörter")
# On OpenAL Soft's null back-end the song plays and the clicks' chime is panned to their side.
foreach(sLine "demo: sound on, music ready, song 0 playing" "demo: chime at \\(600, 240\\), pan 4[0-9]\n"
    "demo: chime at \\(40, 240\\), pan -4[0-9]\n" "demo: text in the bitmap fonts, input method on\n")
  if(NOT sOutput MATCHES "${sLine}")
    message(FATAL_ERROR "no line matching \"${sLine}\"\n${sOutput}\n${sError}")
  endif()
endforeach()

# The mosaic: block 36 of the background is a blue ramp (blue i, red and green i / 4), and the
# pixel at (404,200) is index (404 + 400) x 255 / 1600 = 128.
expect_probe("${sOutput}" mosaic 32 32 128)
# Tiles: the first tile's first colour (40,60,200) at its top-left; the second tile's
# (90,60,160) where the dither draws it and the mosaic where it keys; through the stencil the
# tile plain outside the disc and keyed inside; blended, half of each.
expect_probe("${sOutput}" tile-plain 40 60 200)
expect_probe("${sOutput}" tile-dither 90 60 160)
expect_same("${sOutput}" tile-dither-key mosaic-tile)
expect_probe("${sOutput}" tile-stencil-plain 40 60 200)
expect_same("${sOutput}" tile-stencil-key mosaic-stencil)
expect_probe("${sOutput}" tile-blend 65 60 180)
# Bitmaps: the 8-bit picture's brightest colour; the 24-bit one's pure green keyed, its red core,
# and its black drawn as a translucent shadow (half the mosaic under it).
expect_probe("${sOutput}" bitmap8 250 245 225)
expect_same("${sOutput}" bitmap-key mosaic-bitmap)
expect_probe("${sOutput}" bitmap-core 200 64 32)
read_probe("${sOutput}" mosaic-shadow)
math(EXPR nHalfR "${mosaic-shadow_R} / 2")
math(EXPR nHalfG "${mosaic-shadow_G} / 2")
math(EXPR nHalfB "${mosaic-shadow_B} / 2")
expect_probe("${sOutput}" bitmap-shadow ${nHalfR} ${nHalfG} ${nHalfB})
# The wall: its colour where it cuts the first figure's tunic; the figure drawn beside it.
expect_probe("${sOutput}" wall 96 96 128)
read_probe("${sOutput}" figure)
read_probe("${sOutput}" mosaic-figure)
near(bFigureMissing ${figure_R} ${figure_G} ${figure_B} ${mosaic-figure_R} ${mosaic-figure_G} ${mosaic-figure_B})
if(bFigureMissing)
  message(FATAL_ERROR "the first figure is not drawn beside the wall")
endif()
expect_text("${sOutput}" TRUE)
expect_ime_window("${sOutput}")

# "Font Name=DejaVu Sans" added to the data set's ini (its last section is [Program Options]).
file(READ ${FOLDER}/Tavrel.ini sIni)
if(NOT sIni MATCHES "\\[Program Options\\][^[]*$")
  message(FATAL_ERROR "the data set's ini does not end with [Program Options]\n${sIni}")
endif()
file(APPEND ${FOLDER}/Tavrel.ini "Font Name=DejaVu Sans\n")
run_scene(sOutput 4 --compose "Wörter")
file(WRITE ${FOLDER}/Tavrel.ini "${sIni}")
if(NOT sOutput MATCHES "demo: text in the ini's face \\(Font Name\\), input method on\n")
  message(FATAL_ERROR "the face name was not taken\n${sOutput}")
endif()
expect_text("${sOutput}" FALSE)
expect_ime_window("${sOutput}")
