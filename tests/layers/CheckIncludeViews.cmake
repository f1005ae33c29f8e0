# Shows that the compiler keeps the levels too: a file of a folder is compiled
# with the include path its library really has (written by
# orvane_include_path_of at generation), and an include of a folder above it or
# beside it must fail to compile for want of the file, while an include of a
# folder it links (whose header includes folders further down) compiles.
# Run as: cmake -DCXX=<compiler> -DVIEWS=<build>/include-views -DWORK=<dir> -P CheckIncludeViews.cmake
cmake_minimum_required(VERSION 3.25)

# library|header|compiles
set(cases
    "orvane_fonts|image/FirmwareImage.h|yes"
    "orvane_fonts|interchange/Bdf.h|no"        # the level above
    "orvane_fonts|strings/TranslationTable.h|no" # beside it on its level
    "orvane_fonts|widgets/GridLook.h|no"        # far above
    "orvane_survey|fonts/FontDirectory.h|yes"
    "orvane_survey|interchange/FontFile.h|no"   # beside it
    "orvane_survey|operations/Outcome.h|no"
    "orvane_operations|interchange/Bdf.h|yes"   # Bdf.h includes fonts/ in turn
    "orvane_operations|widgets/MessageService.h|no"
    "orvane_survey_window|widgets/WindowPlacement.h|yes"
    "orvane_survey_window|glyph_editor/GlyphEditorDialog.h|no" # a window folder beside it
    "orvane_widgets|image/FlashOutput.h|yes"
    "orvane_widgets|fonts/CharacterList.h|no")

file(MAKE_DIRECTORY "${WORK}")
set(failures 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 library)
  list(GET c 1 header)
  list(GET c 2 compiles)
  file(STRINGS "${VIEWS}/${library}.includes" dirs)
  set(flags)
  foreach(d IN LISTS dirs)
    list(APPEND flags "-I${d}")
  endforeach()
  string(MAKE_C_IDENTIFIER "${library}_${header}" stem)
  set(probe "${WORK}/${stem}.cpp")
  file(WRITE "${probe}" "#include \"${header}\"\n")
  execute_process(COMMAND "${CXX}" -std=c++20 -fPIC -fsyntax-only ${flags} "${probe}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(compiles STREQUAL "yes" AND NOT rc EQUAL 0)
    message(SEND_ERROR "${library}: including ${header} should compile:\n${out}")
    math(EXPR failures "${failures} + 1")
  elseif(compiles STREQUAL "no")
    string(FIND "${out}" "${header}: No such file" missing)
    if(rc EQUAL 0 OR missing EQUAL -1)
      message(SEND_ERROR "${library}: including ${header} should fail for want of the file (exit ${rc}):\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) the compiler should have judged otherwise")
endif()
list(LENGTH cases n)
message(STATUS "The include paths hold: ${n} cases")
