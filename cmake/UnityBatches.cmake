# tavrel_unity_batches(<target> <size> [SEPARATE_CLASHES]): compiles the target's C++ sources in
# batches of <size> neighbouring files, each batch one translation unit, so that the headers the
# files share are read, and the inline code they share compiled, once a batch instead of once a file.
#
# The batch files include their sources by paths relative to the batch file. The build's own unity
# sources name them by absolute paths, which makes every batch new to the compiler cache in each
# new checkout; these compile the same wherever the tree lies.
#
# A file stays out of the batches when it sets SKIP_UNITY_BUILD_INCLUSION or has compile
# definitions, options, flags or include folders of its own (they must not reach its neighbours).
#
# With SEPARATE_CLASHES, two files that define a name of the same spelling at file scope (a helper
# or constant of their own, in an anonymous namespace or static, as files that never share a
# translation unit may) are put in different batches: each file's names are read from its lines
# that start at the first column (tavrel_unity_file_names), and a file goes into the first open
# batch that has room and none of its names (at most four batches are open at once). A macro a file
# defines is undefined after it, so that it does not reach the next file of its batch. A file with
# a using-directive at file scope (but std's) is compiled alone: the namespace's names would reach
# the files after it.

# The names FILE defines at file scope, in <outNames> as NAME=OWNER (OWNER the file, or the header
# of its own folder that defines the name: the files that include one header share its names), and
# the macros it defines, in <outMacros>. Read from the lines that start with a letter (declarations
# at file scope start at the first column): a function's or object's name, and the name after
# struct, class, enum, union or using. Names of members defined out of their class (after ::) and
# forward declarations are left out. A name read wrongly only keeps apart two files that could have
# shared a batch. A using-directive (but std's) gives the name <using namespace>.
function(tavrel_unity_file_names sFile outNames outMacros)
  file(STRINGS "${sFile}" lLines REGEX "^([A-Za-z]|#[ ]*(define|include))")
  set(lNames)
  set(lMacros)
  _tavrel_unity_line_names("${lLines}" "${sFile}" lNames lMacros)
  cmake_path(GET sFile PARENT_PATH sFolder)
  foreach(sLine IN LISTS lLines)
    if(sLine MATCHES "^#[ ]*include[ ]+\"([^\"/]+)\"")
      set(sHeader "${sFolder}/${CMAKE_MATCH_1}")
      if(EXISTS "${sHeader}")
        file(STRINGS "${sHeader}" lHeader REGEX "^[A-Za-z]")
        _tavrel_unity_line_names("${lHeader}" "${sHeader}" lNames lMacros)
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES lNames)
  list(REMOVE_DUPLICATES lMacros)
  set(${outNames} "${lNames}" PARENT_SCOPE)
  set(${outMacros} "${lMacros}" PARENT_SCOPE)
endfunction()

function(_tavrel_unity_line_names lLines sOwner ioNames ioMacros)
  set(sId "[A-Za-z_][A-Za-z0-9_]*")
  set(lNames ${${ioNames}})
  set(lMacros ${${ioMacros}})
  foreach(sLine IN LISTS lLines)
    if(sLine MATCHES "^#")
      if(sLine MATCHES "^#[ ]*define[ ]+(${sId})")
        list(APPEND lMacros "${CMAKE_MATCH_1}")
      endif()
      continue()
    endif()
    set(sName "")
    if(sLine MATCHES "^using namespace[ ]+(${sId})")
      if(NOT CMAKE_MATCH_1 STREQUAL "std")
        set(sName "<using namespace>")
      endif()
    elseif(sLine MATCHES "^(namespace|return|extern \"|template|TEST)")
    elseif(sLine MATCHES "^using[ ]+[A-Za-z0-9_:]*::(${sId})[ ]*;")
      set(sName "${CMAKE_MATCH_1}")
    elseif(sLine MATCHES "^(struct|class|union|enum|enum class|enum struct)[ ]+(${sId})[ ]*;")
    elseif(sLine MATCHES "^(struct|class|union|enum|enum class|enum struct|using)[ ]+(${sId})")
      set(sName "${CMAKE_MATCH_2}")
    elseif(sLine MATCHES "^[^(=;{]*[^:A-Za-z0-9_](${sId})[ ]*\\(")
      set(sName "${CMAKE_MATCH_1}")
    elseif(sLine MATCHES "^[^(=;{]*[^:A-Za-z0-9_](${sId})[ ]*(=|;|\\[|\\{|$)")
      set(sName "${CMAKE_MATCH_1}")
    endif()
    if(NOT sName STREQUAL "")
      list(APPEND lNames "${sName}=${sOwner}")
    endif()
  endforeach()
  set(${ioNames} "${lNames}" PARENT_SCOPE)
  set(${ioMacros} "${lMacros}" PARENT_SCOPE)
endfunction()

function(tavrel_unity_batches sTarget nSize)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "SEPARATE_CLASHES" "" "")
  get_target_property(lSources ${sTarget} SOURCES)
  get_target_property(sSourceDir ${sTarget} SOURCE_DIR)
  get_target_property(sBinaryDir ${sTarget} BINARY_DIR)
  set(sBatchDir "${sBinaryDir}/${sTarget}_batches")
  set(lKept)
  set(lBatched)
  foreach(sSource IN LISTS lSources)
    if(sSource MATCHES "\\$<" OR NOT sSource MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND lKept "${sSource}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH sSource BASE_DIRECTORY "${sSourceDir}" NORMALIZE OUTPUT_VARIABLE sPath)
    set(bAlone FALSE)
    foreach(sProperty SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
        INCLUDE_DIRECTORIES HEADER_FILE_ONLY GENERATED)
      get_source_file_property(value "${sPath}" TARGET_DIRECTORY ${sTarget} ${sProperty})
      if(value)
        set(bAlone TRUE)
      endif()
    endforeach()
    if(bAlone)
      list(APPEND lKept "${sSource}")
    else()
      list(APPEND lBatched "${sPath}")
    endif()
  endforeach()

  # The batches' members: in source order, each file in the first open batch that has room (and,
  # with SEPARATE_CLASHES, none of its names). At most four batches are open at once: when a fifth
  # is needed, the oldest is closed as it stands.
  set(lOpen)
  set(nBatches 0)
  set(lClosed)
  foreach(sPath IN LISTS lBatched)
    set(lNames)
    set(lMacros)
    if(ARG_SEPARATE_CLASHES)
      tavrel_unity_file_names("${sPath}" lNames lMacros)
      # A file with a using-directive is compiled alone: the namespace's names are not read.
      if(lNames MATCHES "<using namespace>")
        list(APPEND lKept "${sPath}")
        continue()
      endif()
    endif()
    set(nChosen -1)
    foreach(nOpen IN LISTS lOpen)
      set(bClash FALSE)
      foreach(sEntry IN LISTS lNames)
        string(FIND "${sEntry}" "=" nAt)
        string(SUBSTRING "${sEntry}" 0 ${nAt} sName)
        math(EXPR nAt "${nAt} + 1")
        string(SUBSTRING "${sEntry}" ${nAt} -1 sOwner)
        if(DEFINED "_unity_${nOpen}_${sName}" AND NOT "${_unity_${nOpen}_${sName}}" STREQUAL "${sOwner}")
          set(bClash TRUE)
          break()
        endif()
      endforeach()
      if(NOT bClash)
        set(nChosen ${nOpen})
        break()
      endif()
    endforeach()
    if(nChosen EQUAL -1)
      set(nChosen ${nBatches})
      math(EXPR nBatches "${nBatches} + 1")
      set(_unity_${nChosen}_members)
      set(_unity_${nChosen}_size 0)
      list(APPEND lOpen ${nChosen})
      list(LENGTH lOpen nOpenCount)
      if(nOpenCount GREATER 4)
        list(POP_FRONT lOpen nOldest)
        list(APPEND lClosed ${nOldest})
      endif()
    endif()
    file(RELATIVE_PATH sRelative "${sBatchDir}" "${sPath}")
    string(APPEND _unity_${nChosen}_members "#include \"${sRelative}\"\n")
    foreach(sMacro IN LISTS lMacros)
      string(APPEND _unity_${nChosen}_members "#undef ${sMacro}\n")
    endforeach()
    foreach(sEntry IN LISTS lNames)
      string(FIND "${sEntry}" "=" nAt)
      string(SUBSTRING "${sEntry}" 0 ${nAt} sName)
      math(EXPR nAt "${nAt} + 1")
      string(SUBSTRING "${sEntry}" ${nAt} -1 sOwner)
      set("_unity_${nChosen}_${sName}" "${sOwner}")
    endforeach()
    math(EXPR _unity_${nChosen}_size "${_unity_${nChosen}_size} + 1")
    if(_unity_${nChosen}_size GREATER_EQUAL nSize)
      list(REMOVE_ITEM lOpen ${nChosen})
      list(APPEND lClosed ${nChosen})
    endif()
  endforeach()

  set(lBatchFiles)
  if(nBatches GREATER 0)
    math(EXPR nLast "${nBatches} - 1")
    foreach(nBatch RANGE ${nLast})
      set(sContent "// Made by the build: one translation unit of ${sTarget}'s sources.\n")
      string(APPEND sContent "${_unity_${nBatch}_members}")
      set(sBatchFile "${sBatchDir}/batch_${nBatch}.cpp")
      # Written only when it changes, so that a new configuration rebuilds nothing by itself.
      file(CONFIGURE OUTPUT "${sBatchFile}" CONTENT "${sContent}" @ONLY)
      list(APPEND lBatchFiles "${sBatchFile}")
    endforeach()
  endif()
  set_property(TARGET ${sTarget} PROPERTY SOURCES ${lKept} ${lBatchFiles})
  # A fixture class in an anonymous namespace is warned about once its file shares a batch.
  target_compile_options(${sTarget} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endfunction()
