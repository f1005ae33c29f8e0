# Checks that every folder includes only its own headers and those of folders
# on a lower level, that no code below the widgets includes a Qt Widgets
# header, and that no folder keeps mutable state at namespace scope (state
# belongs to the sessions the windows own). Run as: cmake -DROOT=<source dir> -DQT_WIDGETS_DIR=<dir> -P CheckLayers.cmake
#
# Levels, lowest first; folders of one level are separated by commas and may
# not include each other (ARCHITECTURE.md explains them):
cmake_minimum_required(VERSION 3.25)
set(levels
    "base"
    "srec"
    "image"
    "fonts,strings"
    "interchange,sample,survey"
    "operations"
    "widgets"
    "glyph_editor,string_editor,survey_window"
    "app,tool")
# Below this level format code may use Qt Core and Gui only.
set(first_widget_level 6)

set(n 0)
foreach(group IN LISTS levels)
  string(REPLACE "," ";" group "${group}")
  foreach(folder ${group})
    set(level_${folder} ${n})
  endforeach()
  math(EXPR n "${n} + 1")
endforeach()
string(REPLACE ";" " < " all_folders "${levels}")

set(widget_headers)
if(QT_WIDGETS_DIR AND IS_DIRECTORY "${QT_WIDGETS_DIR}")
  file(GLOB widget_paths RELATIVE "${QT_WIDGETS_DIR}" "${QT_WIDGETS_DIR}/Q*")
  foreach(p IN LISTS widget_paths)
    if(NOT IS_DIRECTORY "${QT_WIDGETS_DIR}/${p}")
      list(APPEND widget_headers "${p}")
    endif()
  endforeach()
endif()

set(failures 0)
foreach(group IN LISTS levels)
  string(REPLACE "," ";" group "${group}")
  foreach(folder ${group})
    set(own ${level_${folder}})
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(src IN LISTS sources)
      file(STRINGS "${src}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      file(RELATIVE_PATH rel "${ROOT}" "${src}")
      foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/[^\"]+\"")
          set(target "${CMAKE_MATCH_1}")
          if(NOT DEFINED level_${target})
            message(SEND_ERROR "${rel}: includes a folder with no level: ${line}")
            math(EXPR failures "${failures} + 1")
          elseif(NOT target STREQUAL folder AND NOT level_${target} LESS own)
            message(SEND_ERROR "${rel}: ${folder}/ (level ${own}) includes ${target}/ (level ${level_${target}}): ${line}")
            math(EXPR failures "${failures} + 1")
          endif()
        elseif(own LESS first_widget_level AND line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
          set(header "${CMAKE_MATCH_1}")
          if(header MATCHES "^QtWidgets" OR header IN_LIST widget_headers)
            message(SEND_ERROR "${rel}: format code includes a widget header: ${line}")
            math(EXPR failures "${failures} + 1")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# Mutable state at namespace scope. Namespace contents are not indented here,
# so a declaration that starts in column 0 is at namespace scope: one that is a
# variable (no parenthesis, ends in "=", "{" or ";") must be const or constexpr.
# main() lives in main.cpp files, which may keep what they like. The one
# exception is the message-box service: like the QApplication it stands for,
# it is one per process, installed by main() and replaced by the tests.
set(allowed_state "widgets/MessageService.cpp: MessageService\\* installed = nullptr;")
foreach(group IN LISTS levels)
  string(REPLACE "," ";" group "${group}")
  foreach(folder ${group})
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(src IN LISTS sources)
      file(RELATIVE_PATH rel "${ROOT}" "${src}")
      if(rel MATCHES "/main.cpp$")
        continue()
      endif()
      file(STRINGS "${src}" declarations REGEX "^[A-Za-z_]")
      foreach(line IN LISTS declarations)
        # Template arguments may hold parentheses (std::function<void(int)>).
        string(REGEX REPLACE "<[^<>]*>" "<>" bare "${line}")
        string(REGEX REPLACE "<[^<>]*>" "<>" bare "${bare}")
        if(NOT bare MATCHES "^[A-Za-z_][^()]*[ *&>][A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?[ ]*(=[^=]|{|;)")
          continue()
        endif()
        if(line MATCHES "^(inline |static |extern )*(const|constexpr|using|typedef|namespace|class|struct|enum|template|friend|return|Q_)[ (<]"
           OR line MATCHES "^(inline |static |extern )*[^=]*[ *&]const [A-Za-z_]"
           OR line MATCHES "^(class|struct|enum)"
           OR "${rel}: ${line}" MATCHES "^${allowed_state}$")
          continue()
        endif()
        message(SEND_ERROR "${rel}: mutable state at namespace scope: ${line}")
        math(EXPR failures "${failures} + 1")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) or declaration(s) break the layers")
endif()
message(STATUS "Layers hold: ${all_folders}")
