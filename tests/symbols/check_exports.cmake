cmake_minimum_required(VERSION 3.20)
# Fails when the shared library LIBRARY exports a defined dynamic symbol that
# is not part of the qv namespace. Internal namespaces (qv::detail, anonymous
# namespaces) count as leaks too. Also fails when REQUIRED, a symbol every
# build must export, is missing, so an unreadable listing cannot pass.
# Run as: cmake -DNM=... -DLIBRARY=... -DREQUIRED=... -P check_exports.cmake
foreach(var NM LIBRARY REQUIRED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_exports.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${NM}" -D --defined-only --demangle "${LIBRARY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
endif()

# Symbols the toolchain itself may place in the dynamic table of any shared
# object: the init/fini entry points and the linker's section bounds.
set(toolchain_symbols _init _fini _edata _end __bss_start)

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(leaks OFF)
set(found_required OFF)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  # "ADDRESS TYPE NAME"; absolute symbols may come without an address.
  if(NOT line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
    message(FATAL_ERROR "unexpected nm output line: ${line}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(name STREQUAL REQUIRED)
    set(found_required ON)
  endif()
  if(name IN_LIST toolchain_symbols)
    continue()
  endif()
  # Run-time type data of the library's own classes, needed to catch its
  # exception across the library boundary.
  string(REGEX REPLACE "^(typeinfo for|typeinfo name for|vtable for) " "" entity "${name}")
  # Functions start with their return type only when they are templates;
  # the library exports no templates, so a qualified name starts the symbol.
  if(entity MATCHES "^qv::" AND NOT entity MATCHES "^qv::(detail::|\\(anonymous namespace\\))")
    continue()
  endif()
  message(STATUS "leak: ${name}")
  set(leaks ON)
endforeach()

if(NOT found_required)
  message(FATAL_ERROR "${LIBRARY} does not export ${REQUIRED}")
endif()
if(leaks)
  message(FATAL_ERROR "${LIBRARY} exports the symbols outside namespace qv listed above")
endif()
message(STATUS "${LIBRARY}: every exported symbol is in namespace qv")
