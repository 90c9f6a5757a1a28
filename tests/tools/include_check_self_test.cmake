# cmake -DKORIMO_CHECK=include_check.cmake -DKORIMO_SCRATCH=DIR -P include_check_self_test.cmake
# Runs the include check on a small tree of two folders, a → b: it must pass while a
# includes b and b includes itself, and fail, naming the file and both folders, once b
# includes a or a file lies in a folder without declarations.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${KORIMO_SCRATCH})
set(src ${KORIMO_SCRATCH}/src)
file(WRITE ${KORIMO_SCRATCH}/rules.cmake
  "set(KORIMO_FOLDERS \"lib/a;lib/b\")\n"
  "set(KORIMO_ALLOWED_lib/a \"lib/a;lib/b\")\n"
  "set(KORIMO_ALLOWED_lib/b \"lib/b\")\n")
file(WRITE ${src}/lib/a/user.cpp "#include \"lib/a/user.h\"\n#include \"lib/b/base.h\"\n#include <vector>\n")
file(WRITE ${src}/lib/a/user.h "#pragma once\n")
file(WRITE ${src}/lib/b/base.h "#pragma once\n  #  include \"lib/b/detail.h\"\n")
file(WRITE ${src}/lib/b/detail.h "#pragma once\n")

function(run_check expect_pass expect_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DKORIMO_SOURCE_DIR=${src}
    -DKORIMO_INCLUDE_RULES=${KORIMO_SCRATCH}/rules.cmake -P ${KORIMO_CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_pass AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check failed on a clean tree:\n${out}")
  endif()
  if(NOT expect_pass AND result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the rules:\n${out}")
  endif()
  string(FIND "${out}" "${expect_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not say '${expect_text}':\n${out}")
  endif()
endfunction()

run_check(TRUE "3 includes in 4 files")

file(APPEND ${src}/lib/b/detail.h "#include \"lib/a/user.h\"\n")
run_check(FALSE "lib/b/detail.h: #include \"lib/a/user.h\": lib/b does not declare lib/a")

file(WRITE ${src}/lib/b/detail.h "#pragma once\n")
file(WRITE ${src}/lib/c/stray.h "#pragma once\n")
run_check(FALSE "lib/c/stray.h: the folder lib/c declares no dependencies")
message(STATUS "include_check_self_test: passes a clean tree, fails a wrong include and an undeclared folder")
