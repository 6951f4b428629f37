# With QVSTROKE_BUILD_FUZZERS the whole build is compiled with AddressSanitizer
# and UndefinedBehaviorSanitizer, so the library the fuzz targets link is
# checked as well. libFuzzer needs clang.
if(QVSTROKE_BUILD_FUZZERS)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "The fuzz targets need clang; they are not built")
    set(QVSTROKE_BUILD_FUZZERS OFF)
  endif()
endif()
