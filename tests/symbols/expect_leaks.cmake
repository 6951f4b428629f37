cmake_minimum_required(VERSION 3.20)
# Runs check_exports.cmake on the leaky fixture and expects it to fail,
# naming every leak of the fixture and not its one legitimate symbol.
# Run as: cmake -DNM=... -DLIBRARY=... -P expect_leaks.cmake
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DNM=${NM} -DLIBRARY=${LIBRARY} "-DREQUIRED=qv::Exported()"
          -P "${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake"
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check accepted a leaking library:\n${out}")
endif()
foreach(leak "GlobalHelper()" "Grow(std::vector<Item" "qv::detail::InternalHelper()"
             "void std::vector<Item, std::allocator<Item> >::_M_realloc_insert")
  string(FIND "${out}" "leak: ${leak}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report ${leak}:\n${out}")
  endif()
endforeach()
string(FIND "${out}" "leak: qv::Exported" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the check refused a symbol of namespace qv:\n${out}")
endif()
