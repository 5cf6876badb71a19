# Run at build time too, so a Qt include added after configuring still fails the build.
file(GLOB_RECURSE files ${GAME_DIR}/*.cpp ${GAME_DIR}/*.h)
foreach(f ${files})
  file(STRINGS ${f} qt_lines REGEX "#[ \t]*include[ \t]*[<\"](Q[A-Z]|Qt)")
  if(qt_lines)
    message(FATAL_ERROR "src/game must not use Qt: ${f}: ${qt_lines}")
  endif()
endforeach()
