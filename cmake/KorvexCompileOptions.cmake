# Warnings and sanitizers shared by every target of the project.
add_library(korvex_compile_options INTERFACE)
target_compile_options(korvex_compile_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough -Wconversion -Wsign-conversion)
if(KORVEX_WARNINGS_AS_ERRORS)
  target_compile_options(korvex_compile_options INTERFACE -Werror)
endif()

if(KORVEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
