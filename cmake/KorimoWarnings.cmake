# Warnings are errors in our own code; third-party headers come in as system includes.
add_library(korimo_warnings INTERFACE)
target_compile_options(korimo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
  -Wimplicit-fallthrough -Werror)
