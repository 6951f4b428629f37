# Settings of the browser (WebAssembly) build with Emscripten.

# Layout reports a missing glyph or an empty font with an exception, so the
# library and everything linked with it must be able to catch one.
target_compile_options(qvstroke PUBLIC -fexceptions)
target_link_options(qvstroke PUBLIC -fexceptions)

# qvstroke_node_program(TARGET): TARGET runs as a command under node: it
# reads and writes the real file system, compiles its wasm before main and
# exits with main's status.
function(qvstroke_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
                      -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
endfunction()
