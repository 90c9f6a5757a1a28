# Warnings in our own code; third-party headers come in as system includes.
# KORIMO_WERROR makes them errors: the Makefile and CI turn it on, so nothing lands with
# a warning, while a packager's build with another compiler still finishes.
option(KORIMO_WERROR "Treat warnings in Korimo's own code as errors" OFF)

add_library(korimo_warnings INTERFACE)
target_compile_options(korimo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
  -Wimplicit-fallthrough)
if(KORIMO_WERROR)
  target_compile_options(korimo_warnings INTERFACE -Werror)
endif()

# GCC 12's optimiser reports overlapping copies inside std::string for plain assignments
# and for "literal" + string (GCC bug 105329): with -O3 dozens of translation units
# "fail" over code that is correct. The warning is left on for every other compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(korimo_warnings INTERFACE -Wno-restrict)
endif()
