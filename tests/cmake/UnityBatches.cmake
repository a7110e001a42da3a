# tavrel_unity_batches(<target> <size>): compiles the target's C++ sources in batches of <size>
# neighbouring files, each batch one translation unit, so that the headers the files share are
# read, and the inline code they share compiled, once a batch instead of once a file.
#
# The batch files include their sources by paths relative to the batch file. The build's own unity
# sources name them by absolute paths, which makes every batch new to the compiler cache in each
# new checkout; these compile the same wherever the tree lies.
#
# A file stays out of the batches when it sets SKIP_UNITY_BUILD_INCLUSION or has compile
# definitions, options, flags or include folders of its own (they must not reach its neighbours).
function(tavrel_unity_batches sTarget nSize)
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

  set(lBatchFiles)
  list(LENGTH lBatched nFiles)
  set(nFirst 0)
  set(nBatch 0)
  while(nFirst LESS nFiles)
    list(SUBLIST lBatched ${nFirst} ${nSize} lMembers)
    set(sContent "// Made by the build: one translation unit of ${sTarget}'s sources.\n")
    foreach(sPath IN LISTS lMembers)
      file(RELATIVE_PATH sRelative "${sBatchDir}" "${sPath}")
      string(APPEND sContent "#include \"${sRelative}\"\n")
    endforeach()
    set(sBatchFile "${sBatchDir}/batch_${nBatch}.cpp")
    # Written only when it changes, so that a new configuration rebuilds nothing by itself.
    file(CONFIGURE OUTPUT "${sBatchFile}" CONTENT "${sContent}" @ONLY)
    list(APPEND lBatchFiles "${sBatchFile}")
    math(EXPR nFirst "${nFirst} + ${nSize}")
    math(EXPR nBatch "${nBatch} + 1")
  endwhile()
  set_property(TARGET ${sTarget} PROPERTY SOURCES ${lKept} ${lBatchFiles})
  # A fixture class in an anonymous namespace is warned about once its file shares a batch.
  target_compile_options(${sTarget} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endfunction()
