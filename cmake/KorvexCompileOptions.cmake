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

# lld links the sanitized programs in less than half the processor time of the default
# ld.bfd, which stays when lld is missing. The build already runs links side by side,
# so lld's own threads would only add system time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KORVEX_HAVE_LLD)
if(KORVEX_HAVE_LLD)
  add_link_options(-fuse-ld=lld LINKER:--threads=1)
endif()
