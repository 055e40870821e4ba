// Compiled only so that the targets of KorvexPrecompiledHeaders.cmake, which have no
// code of their own, can build the headers they precompile.
