# Checks that every folder includes only its own headers and those of folders
# on a lower level, each by its folder's name; that no code below the widgets
# includes a Qt Widgets header; and that no folder keeps mutable state, at
# namespace scope, as a static member or as a static local of a function (state
# belongs to the sessions the windows own).
# Run as: cmake -DROOT=<source dir> -DQT_WIDGETS_DIR=<dir> -P CheckLayers.cmake
# (tests/layers/CheckLayersTest.cmake feeds it small trees of its own, and may
# pass -DFRONTEND_FORBIDDEN=<list> for the front ends' rule below.)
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

# bench/ and fuzz/ measure and exercise code across the levels: they may
# include any folder (still by its name, never by a relative path) and keep no
# mutable state at namespace scope. A static local is theirs to keep: a fuzz
# target makes its application object once per process, a benchmark its image
# file once per run.
set(tool_folders bench fuzz)

# The front ends reach the format code through operations/ only. Each entry is
# a folder ("interchange/") or a header ("image/FlashOutput.h") that no window
# folder, app/ or tool/ may include: the files exchanged with other programs,
# the delivery and the font writer are the actions' business.
set(frontend_forbidden interchange/ image/FlashOutput.h fonts/FontWriter.h)
set(frontend_folders glyph_editor string_editor survey_window app tool)
if(DEFINED FRONTEND_FORBIDDEN)
  set(frontend_forbidden ${FRONTEND_FORBIDDEN})
endif()

# Headers the build makes, included by their bare name.
set(generated_headers "OrvaneVersion.h")

# Mutable state that is allowed: the message-box service, one per process like
# the QApplication it stands for, installed by main() and replaced by the tests.
# (Patterns; a ";" stands in brackets, where a CMake list does not split it.)
# And the interruption cleanup, one per process like the signals it waits for,
# made by main().
set(allowed_state "widgets/MessageService.cpp: MessageService\\* installed = nullptr[;]"
                  "widgets/MessageService.cpp: static QtMessageService service[;]"
                  "base/FileAccessInterrupt.cpp: InterruptCleanup::State\\* installed = nullptr[;]"
                  "base/FileAccessInterrupt_win.cpp: ConsoleEvents events[;]")

set(n 0)
foreach(group IN LISTS levels)
  string(REPLACE "," ";" group "${group}")
  foreach(folder ${group})
    set(level_${folder} ${n})
    list(APPEND level_folders ${folder})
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
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# --- Includes --------------------------------------------------------------
foreach(folder IN LISTS level_folders tool_folders)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(src IN LISTS sources)
    file(STRINGS "${src}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH rel "${ROOT}" "${src}")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(path "${CMAKE_MATCH_1}")
        if(path MATCHES "(^|/)\\.\\.?(/|$)")
          fail("${rel}: a relative include (name the folder instead): ${line}")
          continue()
        endif()
        if(NOT path MATCHES "^([a-z_]+)/")
          if(NOT path IN_LIST generated_headers)
            fail("${rel}: an include that names no folder: ${line}")
          endif()
          continue()
        endif()
        set(target "${CMAKE_MATCH_1}")
        if(folder IN_LIST tool_folders)
          if(NOT DEFINED level_${target} AND NOT target STREQUAL folder)
            fail("${rel}: includes a folder with no level: ${line}")
          endif()
          continue()
        endif()
        set(own ${level_${folder}})
        if(NOT DEFINED level_${target})
          fail("${rel}: includes a folder with no level: ${line}")
        elseif(NOT target STREQUAL folder AND NOT level_${target} LESS own)
          fail("${rel}: ${folder}/ (level ${own}) includes ${target}/ (level ${level_${target}}): ${line}")
        endif()
        if(folder IN_LIST frontend_folders)
          foreach(forbidden IN LISTS frontend_forbidden)
            string(FIND "${path}" "${forbidden}" at)
            if(at EQUAL 0)
              fail("${rel}: a front end includes ${forbidden} (go through operations/): ${line}")
            endif()
          endforeach()
        endif()
      elseif(NOT folder IN_LIST tool_folders AND level_${folder} LESS first_widget_level
             AND line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "^QtWidgets" OR header IN_LIST widget_headers)
          fail("${rel}: format code includes a widget header: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# --- State -----------------------------------------------------------------
# Each file is read as C++ without its comments, literals and preprocessor
# lines, cut into pieces that each end in "{", "}" or ";", and walked with a
# stack of the scopes the braces open: a namespace (N), a class (C), an enum
# (E), a function body or a block in one (F), an initializer (I). A piece that
# ends a declaration is judged by the scope it stands in.

# A declaration of a variable: a type, a name, then "=", "{" or ";" (template
# arguments, which may hold parentheses, reduced to <> first).
function(is_variable decl out)
  string(REGEX REPLACE "<[^<>]*>" "<>" bare "${decl}")
  string(REGEX REPLACE "<[^<>]*>" "<>" bare "${bare}")
  if(bare MATCHES "^[A-Za-z_][^()]*[ *&>][A-Za-z_][A-Za-z0-9_]*(@[^$]*\\$)?[ ]*(=[^=]|=$|{|;)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(is_constant decl out)
  if(decl MATCHES "^((inline|static|extern|thread_local) )*(const|constexpr|constinit|using|typedef|namespace|class|struct|enum|template|friend|return|Q_)[ (<]"
     OR decl MATCHES "[ *&>]const [A-Za-z_]" OR decl MATCHES "^(class|struct|enum|union)( |$)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A static (or thread_local) variable: of a class, or local to a function.
function(is_static_variable decl out)
  set(${out} FALSE PARENT_SCOPE)
  string(REGEX REPLACE "[={].*" "" head "${decl}")
  if(head MATCHES "^((inline|static|thread_local) )*(static|thread_local) " AND NOT head MATCHES "[()]")
    is_constant("${decl}" constant)
    if(NOT constant AND NOT decl MATCHES "(^| )(const|constexpr|constinit)( |$)")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

foreach(folder IN LISTS level_folders tool_folders)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel "${ROOT}" "${src}")
    # main() lives in main.cpp files, which may keep what they like.
    if(rel MATCHES "(^|/)main.cpp$")
      continue()
    endif()
    file(READ "${src}" code)
    string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\\1" code "${code}")
    # CMake lists split on ";" and bracket on "[ ]", and "\\" escapes: they
    # become ` @ $ and #, which the code no longer holds.
    string(REPLACE "\\" "#" code "${code}")
    string(REPLACE ";" "`" code "${code}")
    string(REPLACE "[" "@" code "${code}")
    string(REPLACE "]" "$" code "${code}")
    string(REPLACE "\n" ";" lines "${code}")
    # Literals become empty ones and comments nothing, line by line, each
    # from where it starts, so that neither hides in the other.
    set(code "")
    set(in_comment FALSE)
    foreach(line IN LISTS lines)
      set(rest "${line}")
      string(LENGTH "${rest}" left)
      while(left GREATER 0)
        if(in_comment)
          string(FIND "${rest}" "*/" at)
          if(at EQUAL -1)
            break()
          endif()
          math(EXPR at "${at} + 2")
          set(in_comment FALSE)
        else()
          if(rest MATCHES "^[^\"'/]+")
            string(APPEND code "${CMAKE_MATCH_0}")
            string(LENGTH "${CMAKE_MATCH_0}" at)
            string(SUBSTRING "${rest}" ${at} -1 rest)
          endif()
          set(at 1)
          if(rest STREQUAL "")
            break()
          elseif(rest MATCHES "^\"([^\"#]|#.)*\"")
            string(APPEND code "\"\"")
            string(LENGTH "${CMAKE_MATCH_0}" at)
          elseif(rest MATCHES "^'([^'#]|#.)*'")
            string(APPEND code "''")
            string(LENGTH "${CMAKE_MATCH_0}" at)
          elseif(rest MATCHES "^//")
            break()
          elseif(rest MATCHES "^/[*]")
            set(in_comment TRUE)
            set(at 2)
          else()
            string(SUBSTRING "${rest}" 0 1 first)
            string(APPEND code "${first}")
          endif()
        endif()
        string(SUBSTRING "${rest}" ${at} -1 rest)
        string(LENGTH "${rest}" left)
      endwhile()
      string(APPEND code " ")
    endforeach()
    string(REGEX REPLACE "[ \t\r]+" " " code "${code}")
    string(REGEX MATCHALL "[^{}`]*[{}`]" pieces "${code}")
    set(stack)
    foreach(piece IN LISTS pieces)
      string(REGEX REPLACE ".$" "" text "${piece}")
      string(REGEX MATCH ".$" end "${piece}")
      string(STRIP "${text}" text)
      # Access labels and Q_OBJECT end no piece: they lead the declaration after them.
      string(REGEX REPLACE "^((Q_OBJECT|Q_GADGET) )?((public|protected|private)( slots| Q_SLOTS)?|signals|Q_SIGNALS) ?: ?"
                           "" text "${text}")
      set(top N)
      if(stack)
        list(GET stack -1 top)
      endif()
      if(end STREQUAL "`")
        set(decl "${text};")
      else()
        set(decl "${text}{")
      endif()
      set(state FALSE)
      if(end STREQUAL "}")
        if(stack)
          list(POP_BACK stack)
        endif()
        continue()
      endif()
      if(top STREQUAL "N")
        if(end STREQUAL "{")
          if(text MATCHES "^(inline )?namespace( |$)" OR text MATCHES "^extern \"\"$")
            list(APPEND stack N)
            continue()
          elseif(text MATCHES "(^| )enum( |$)")
            list(APPEND stack E)
            continue()
          elseif(text MATCHES "(^| )(class|struct|union)( |$)" AND NOT text MATCHES "[(=]")
            list(APPEND stack C)
            continue()
          elseif(text MATCHES "[(]" OR text STREQUAL "")
            list(APPEND stack F)
            continue()
          endif()
          list(APPEND stack I)
        endif()
        is_variable("${decl}" variable)
        is_constant("${decl}" constant)
        if(variable AND NOT constant)
          set(state "mutable state at namespace scope")
        endif()
      elseif(top STREQUAL "C")
        if(end STREQUAL "{")
          if(text MATCHES "(^| )enum( |$)")
            list(APPEND stack E)
            continue()
          elseif(text MATCHES "(^| )(class|struct|union)( |$)" AND NOT text MATCHES "[(=]")
            list(APPEND stack C)
            continue()
          elseif(text MATCHES "[(]" OR text MATCHES "^(public|private|protected)")
            list(APPEND stack F)
            continue()
          endif()
          list(APPEND stack I)
        endif()
        is_static_variable("${decl}" state_member)
        if(state_member AND NOT folder IN_LIST tool_folders)
          set(state "a static member variable")
        endif()
      elseif(top STREQUAL "F")
        if(end STREQUAL "{")
          if(text MATCHES "(^| )(class|struct|union)( |$)" AND NOT text MATCHES "[(=]")
            list(APPEND stack C)
          else()
            list(APPEND stack F)
          endif()
        endif()
        is_static_variable("${decl}" state_local)
        if(state_local AND NOT folder IN_LIST tool_folders)
          set(state "a function-local static")
        endif()
      elseif(end STREQUAL "{")
        list(APPEND stack I) # braces inside an initializer or an enum
      endif()
      if(state)
        string(REPLACE "`" ";" shown "${decl}")
        string(REPLACE "@" "[" shown "${shown}")
        string(REPLACE "$" "]" shown "${shown}")
        set(allowed FALSE)
        foreach(a IN LISTS allowed_state)
          if("${rel}: ${shown}" MATCHES "^${a}$")
            set(allowed TRUE)
          endif()
        endforeach()
        if(NOT allowed)
          fail("${rel}: ${state}: ${shown}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) or declaration(s) break the layers")
endif()
message(STATUS "Layers hold: ${all_folders}")
