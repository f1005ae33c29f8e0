# The include path of every library names only its own folder and, through the
# libraries it links, theirs: an include of a folder the library does not link
# (one above it, or one beside it on its level) finds no file and does not
# compile.
#
# Each folder gets a view, ${PROJECT_BINARY_DIR}/include-views/<folder>, that
# holds one link, <folder>, to the folder itself; each library of the folder
# has that view as its PUBLIC include directory. A library's include path is
# then its own view and the views its links pass on: CMake hands a PUBLIC
# include directory along the same edges as a PUBLIC link, and a PRIVATE link
# ($<LINK_ONLY:>) passes nothing on, so no view reaches a library that does not
# link its folder's library. The source tree itself is on no library's path.
#
# orvane_include_view(<folder>): gives every library target made in <folder>
# its view. Call it after add_subdirectory(<folder>).
function(orvane_include_view folder)
  set(view ${PROJECT_BINARY_DIR}/include-views/${folder})
  file(MAKE_DIRECTORY ${view})
  if(NOT IS_SYMLINK ${view}/${folder})
    file(REMOVE_RECURSE ${view}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endif()
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_include_directories(${target} PUBLIC ${view})
    elseif(type STREQUAL "EXECUTABLE")
      # A program of the folder (main.cpp) sees what its library does.
      target_include_directories(${target} PRIVATE ${view})
    endif()
  endforeach()
endfunction()

# Writes, for the test of the views, the include path a file of <target>'s
# folder is compiled with, one directory a line, into
# ${PROJECT_BINARY_DIR}/include-views/<target>.includes.
function(orvane_include_path_of target)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/include-views/${target}.includes
       CONTENT "$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,\n>\n")
endfunction()
