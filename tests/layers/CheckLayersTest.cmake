# Feeds CheckLayers.cmake small trees of its own, one per rule, and expects each
# bad tree refused with the words of its rule and each good one accepted.
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DWORK=<dir> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
set(case_number 0)
# check_tree(<what> <expected words or "">|<FORBID list> path content [path content...])
# Arguments are read by index, so that the C++ keeps its semicolons.
function(check_tree what expected)
  math(EXPR n "${case_number} + 1")
  set(case_number ${n} PARENT_SCOPE)
  set(root "${WORK}/tree${n}")
  file(REMOVE_RECURSE "${root}")
  set(forbid)
  if(expected MATCHES "^FORBID:([^|]*)\\|(.*)$")
    string(REPLACE "," ";" forbid "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
  endif()
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 2 ${last} 2)
    math(EXPR j "${i} + 1")
    file(WRITE "${root}/${ARGV${i}}" "${ARGV${j}}")
  endforeach()
  set(args -DROOT=${root})
  if(forbid)
    string(REPLACE ";" "\\;" forbid "${forbid}")
    list(APPEND args "-DFRONTEND_FORBIDDEN=${forbid}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${args} -P "${CHECK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${what}: refused, but should pass:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${flat}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(SEND_ERROR "${what}: expected a refusal with \"${expected}\" (exit ${rc}):\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

check_tree("an upward include" "fonts/ (level 3) includes interchange/"
  fonts/A.cpp "#include \"interchange/Bdf.h\"\n")
check_tree("a sideways include" "fonts/ (level 3) includes strings/"
  fonts/A.cpp "#include \"strings/StringList.h\"\n")
check_tree("a relative include" "a relative include"
  fonts/A.cpp "#include \"../interchange/Bdf.h\"\n")
check_tree("a relative include within the folder" "a relative include"
  fonts/A.cpp "#include \"./A.h\"\n")
check_tree("a header of another folder without its folder" "an include that names no folder"
  fonts/A.cpp "#include \"Bdf.h\"\n")
check_tree("a widget header in format code" "format code includes a widget header"
  fonts/A.cpp "#include <QtWidgets/QWidget>\n")
check_tree("state in an indented unnamed namespace" "mutable state at namespace scope: int counter;"
  fonts/A.cpp "namespace orvane {\nnamespace {\n    int counter;\n} // namespace\n}\n")
check_tree("state inside a named namespace" "mutable state at namespace scope: QString last ="
  strings/A.cpp "namespace orvane::strings {\n  QString last = {};\n  void f();\n}\n")
check_tree("state on one line with its namespace" "mutable state at namespace scope: std::vector<int> seen{"
  image/A.h "namespace orvane { std::vector<int> seen{1, 2}; }\n")
check_tree("a function-local static" "a function-local static: static int calls = 0;"
  base/A.cpp "namespace orvane {\nint next()\n{\n    if (true) {\n        static int calls = 0;\n        return ++calls;\n    }\n    return 0;\n}\n}\n")
check_tree("a static local of a member function" "a function-local static: static QString last;"
  base/A.cpp "namespace orvane {\nvoid S::f(int a) const\n{\n    static QString last;\n}\n}\n")
check_tree("a static member" "a static member variable: inline static int count = 0;"
  survey/A.h "namespace orvane {\nstruct S {\n    inline static int count = 0;\n};\n}\n")
check_tree("a static member after an access label" "a static member variable: static int instances;"
  widgets/A.h "namespace orvane {\nclass W : public QWidget {\n    Q_OBJECT\npublic:\n    static int instances;\n};\n}\n")
check_tree("state in bench/" "bench/B.cpp: mutable state at namespace scope: int runs = 0;"
  bench/B.cpp "#include \"app/FontEditorWindow.h\"\nint runs = 0;\n")
check_tree("state in fuzz/" "fuzz/F.cpp: mutable state at namespace scope: QByteArray last;"
  fuzz/F.cpp "namespace {\nQByteArray last;\n}\n")
check_tree("a relative include in fuzz/" "a relative include"
  fuzz/F.cpp "#include \"../fonts/A.h\"\n")
check_tree("a front end includes a forbidden folder" "FORBID:interchange/,image/FlashOutput.h|a front end includes interchange/"
  app/A.cpp "#include \"interchange/Bdf.h\"\n")
check_tree("a front end includes a forbidden header" "FORBID:interchange/,image/FlashOutput.h|a front end includes image/FlashOutput.h"
  string_editor/A.cpp "#include \"image/FlashOutput.h\"\n")
check_tree("the front ends' rule as the project has it" "a front end includes fonts/FontWriter.h"
  app/A.cpp "#include \"fonts/FontWriter.h\"\n")
check_tree("what is allowed" "FORBID:interchange/,image/FlashOutput.h|"
  tool/A.cpp "#include \"image/FirmwareImage.h\"\n#include \"operations/Outcome.h\"\n#include \"OrvaneVersion.h\"\n"
  widgets/A.cpp "#include \"image/FlashOutput.h\"\n"
  fonts/A.cpp [=[
#include "fonts/A.h"
#include <QImage>
// int commented = 0;
/* QString hidden;
   int alsoHidden = 1; */
namespace orvane {
namespace {
constexpr int kLimit = 4;
const QString kName = QStringLiteral("a; int b = 0;");
const char* const kNames[] = {"x", "y"};
using Rows = std::vector<int>;
enum class Kind { A, B };
struct Row {
    int width = 0;
    static constexpr int kMax = 3;
    static int count();
    mutable QImage cache;
};
} // namespace
int next(int a)
{
    static const QRegularExpression word(QStringLiteral("\\w+"));
    static constexpr int kStep = 2;
    int local = a + kStep;
    const auto f = [&local](int b) { return local + b; };
    for (int i = 0; i < 2; ++i) {
        local += f(i);
    }
    return local == 0 ? '}' : ';';
}
template <typename T>
T twice(T t) { return t + t; }
} // namespace orvane
]=]
  bench/B.cpp "#include \"app/FontEditorWindow.h\"\n#include \"bench/BenchSupport.h\"\nvoid f()\n{\n    static QImage once;\n}\nBENCHMARK(f)->Arg(1);\n"
  fuzz/F.cpp "#include \"fuzz/FuzzSupport.h\"\nint LLVMFuzzerInitialize(int*, char***)\n{\n    static QCoreApplication app(0, nullptr);\n    return 0;\n}\n"
  app/main.cpp "int started = 0;\nint main() { static int n; }\n")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${case_number} trees judged wrongly")
endif()
message(STATUS "Every rule catches its case: ${case_number} trees")
