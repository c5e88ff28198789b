# Fails when a folder of the program includes a header of a layer it does not build on.
#   cmake -DROOT=<src> -DFOLDER=engine/physics "-DSEES=engine/core,engine/reflect,..."
#         -DSTAMP=<file> -P CheckLayerIncludes.cmake
# The folder may include its own headers and those under the folders in SEES (its layers
# below, all of them, not only the ones it links directly). Includes of the program's other
# folders (engine/, game/, app/, harness/) are errors; other headers are not looked at.
string(REPLACE "," ";" sees "${SEES}")
list(APPEND sees "${FOLDER}")
file(GLOB_RECURSE files "${ROOT}/${FOLDER}/*.h" "${ROOT}/${FOLDER}/*.cpp")
set(wrong "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine|game|app|harness)/")
  foreach(line ${lines})
    if(NOT line MATCHES "\"([^\"]*)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(allowed FALSE)
    foreach(folder ${sees})
      string(LENGTH "${folder}/" n)
      string(SUBSTRING "${header}" 0 ${n} start)
      if(start STREQUAL "${folder}/")
        set(allowed TRUE)
        break()
      endif()
    endforeach()
    if(NOT allowed)
      file(RELATIVE_PATH rel "${ROOT}/.." "${file}")
      string(APPEND wrong "  ${rel}: #include \"${header}\"\n")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(REMOVE_ITEM sees "${FOLDER}")
  list(JOIN sees ", " seen)
  if(NOT seen)
    set(seen "none")
  endif()
  message(FATAL_ERROR
    "${FOLDER} includes a layer that is not below it. It may include its own headers and "
    "those of: ${seen}.\n${wrong}"
    "Move the code to a layer that may see both, or give the lower layer an interface that "
    "the higher one implements.")
endif()
file(TOUCH "${STAMP}")
