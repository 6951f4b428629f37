include(CMakePackageConfigHelpers)

install(TARGETS qvstroke EXPORT qvstrokeTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/qv DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${QVSTROKE_GENERATED_INCLUDE}/qv/Config.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qv)

set(QVSTROKE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qvstroke)
install(EXPORT qvstrokeTargets NAMESPACE qvstroke:: DESTINATION ${QVSTROKE_CMAKE_DIR})
configure_package_config_file(cmake/qvstrokeConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/qvstrokeConfig.cmake
  INSTALL_DESTINATION ${QVSTROKE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/qvstrokeConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qvstrokeConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/qvstrokeConfigVersion.cmake
        DESTINATION ${QVSTROKE_CMAKE_DIR})

# pkg-config: paths relative to the .pc file, so the installed tree can move.
# Only a static library needs its own dependencies at the consumer's link.
if(QVSTROKE_LIBRARY_TYPE STREQUAL "STATIC")
  set(QVSTROKE_PC_CFLAGS " -DQVSTROKE_STATIC")
  set(QVSTROKE_PC_LIBS_PRIVATE "-lstdc++")
  set(QVSTROKE_PC_REQUIRES_PRIVATE "")
  if(QVSTROKE_LEGACY_GL)
    set(QVSTROKE_PC_REQUIRES_PRIVATE "gl")
  endif()
else()
  set(QVSTROKE_PC_CFLAGS "")
  set(QVSTROKE_PC_LIBS_PRIVATE "")
  set(QVSTROKE_PC_REQUIRES_PRIVATE "")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  message(FATAL_ERROR "qvstroke installs a relocatable package: CMAKE_INSTALL_LIBDIR and "
                      "CMAKE_INSTALL_INCLUDEDIR must be relative to the prefix")
endif()
file(RELATIVE_PATH QVSTROKE_PC_TO_PREFIX
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" QVSTROKE_PC_TO_PREFIX "${QVSTROKE_PC_TO_PREFIX}")
configure_file(cmake/qvstroke.pc.in ${CMAKE_CURRENT_BINARY_DIR}/qvstroke.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qvstroke.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
install(FILES LICENSE NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The command-line tools, when they are built, under bin/. They find the
# library beside them wherever the tree is moved.
function(qvstroke_install_tool target)
  if(NOT QVSTROKE_INSTALL_TOOLS)
    return()
  endif()
  file(RELATIVE_PATH to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_lib}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
