cmake_minimum_required(VERSION 3.20)
# Fails when LIBRARY runs code of its own when it is loaded: a static
# initializer (GCC and Clang name them _GLOBAL__sub_I_...) or a function in
# .init_array other than the toolchain's frame_dummy. With EXPECT_WORK=ON it
# fails instead when it finds none (the check of the check).
# Run as: cmake -DNM=... -DLIBRARY=... [-DEXPECT_WORK=ON] -P check_no_load_work.cmake
foreach(var NM LIBRARY)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_no_load_work.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${NM}" --demangle "${LIBRARY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT listing MATCHES "frame_dummy")
  message(FATAL_ERROR "no symbol table to read in ${LIBRARY}: ${errors}")
endif()

string(REGEX MATCHALL "[^\n]*(_GLOBAL__sub_I_|global constructors keyed to)[^\n]*" work "${listing}")
if(EXPECT_WORK)
  if(NOT work)
    message(FATAL_ERROR "the check found no load-time work in ${LIBRARY}, which has some")
  endif()
  message(STATUS "load-time work found, as expected: ${work}")
elseif(work)
  message(FATAL_ERROR "${LIBRARY} does work when it is loaded:\n${work}")
endif()
