# What `cmake --install` puts under its prefix: the library others build on (bitmap, raster,
# engine3d) with its public headers in include/humppa/, the CMake package `humppa`
# (humppa::bitmap, humppa::raster, humppa::engine3d, with a version file) and a pkg-config
# file for each library; and the programs, humppa and humppa-run, with the data set in
# share/humppa/, where they find it from bin/.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(HUMPPA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/humppa)
set(HUMPPA_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# The data folder as the programs see it from their own folder (../share/humppa), or where it
# is when the data folder is given as an absolute path.
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  set(HUMPPA_DATA_FROM_BIN ${CMAKE_INSTALL_DATADIR}/humppa)
else()
  file(RELATIVE_PATH HUMPPA_DATA_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR}
    /prefix/${CMAKE_INSTALL_DATADIR}/humppa)
endif()

# One library of the package (humppa_layer calls it): installed as libhumppa-NAME, exported
# as humppa::NAME; a consumer includes "folder/file.h" from include/humppa/ as the tree's own
# code does from the source root.
function(humppa_install_layer name folder)
  set(headers ${ARGN})
  # Shared, each library finds the ones it links beside itself.
  set_target_properties(${name} PROPERTIES OUTPUT_NAME humppa-${name} EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/humppa>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  install(TARGETS ${name} EXPORT humppaTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  list(TRANSFORM headers PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/humppa/${folder})
  set_property(GLOBAL APPEND PROPERTY HUMPPA_INSTALLED_LAYERS ${name})
  set_property(GLOBAL APPEND PROPERTY HUMPPA_API_HEADERS ${headers})
endfunction()

# The package files, once every library of it has its links: the exported targets, the
# config and version files, and the pkg-config files, whose Requires follow the links.
function(humppa_install_package)
  install(EXPORT humppaTargets NAMESPACE humppa:: DESTINATION ${HUMPPA_PACKAGE_DIR})
  file(WRITE ${CMAKE_BINARY_DIR}/package/humppaConfig.cmake
    "# The humppa package: humppa::bitmap, humppa::raster and humppa::engine3d.\n"
    "include(\"\${CMAKE_CURRENT_LIST_DIR}/humppaTargets.cmake\")\n")
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/humppaConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/package/humppaConfig.cmake
    ${CMAKE_BINARY_DIR}/package/humppaConfigVersion.cmake DESTINATION ${HUMPPA_PACKAGE_DIR})

  set(description_bitmap "The 8-bit palette picture type, its PCX reader, blits and effects")
  set(description_raster "Lines and flat, Gouraud, textured and lit triangle fillers into 320-wide byte buffers")
  set(description_engine3d "A fixed-point 3D object engine with joints and six fill styles")
  # The prefix is found from the .pc file's own folder, so any --prefix of the install works.
  file(RELATIVE_PATH PC_PREFIX /root/${HUMPPA_PKGCONFIG_DIR} /root)
  string(REGEX REPLACE "/$" "" PC_PREFIX "${PC_PREFIX}")
  get_property(names GLOBAL PROPERTY HUMPPA_INSTALLED_LAYERS)
  foreach(name IN LISTS names)
    get_target_property(links ${name} LINK_LIBRARIES)
    set(PC_REQUIRES "")
    foreach(lib IN LISTS links)
      if(lib IN_LIST names)
        string(APPEND PC_REQUIRES " humppa-${lib}")
      endif()
    endforeach()
    string(STRIP "${PC_REQUIRES}" PC_REQUIRES)
    set(PC_NAME ${name})
    set(PC_DESCRIPTION ${description_${name}})
    configure_file(${CMAKE_SOURCE_DIR}/tools/humppa.pc.in
      ${CMAKE_BINARY_DIR}/package/humppa-${name}.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/package/humppa-${name}.pc DESTINATION ${HUMPPA_PKGCONFIG_DIR})
  endforeach()
endfunction()

# The programs and the data set the build made. Shared libraries are found beside bin/.
function(humppa_install_programs)
  file(RELATIVE_PATH lib_from_bin /root/${CMAKE_INSTALL_BINDIR} /root/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(humppa humppa-run PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
  install(TARGETS humppa humppa-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/humppa
    PATTERN .stamp EXCLUDE)
endfunction()

# The API reference of the installed headers (docs/api/Doxyfile.in): the docs target, not
# part of the default build; tests/programs/docs.sh builds it and fails on any warning of Doxygen.
function(humppa_docs_target)
  find_program(DOXYGEN_PROGRAM doxygen)
  if(NOT DOXYGEN_PROGRAM)
    add_custom_target(docs COMMAND ${CMAKE_COMMAND} -E echo "the API reference needs doxygen (apt-get install doxygen)"
      COMMAND ${CMAKE_COMMAND} -E false)
    return()
  endif()
  get_property(headers GLOBAL PROPERTY HUMPPA_API_HEADERS)
  list(JOIN headers " " HUMPPA_API_HEADERS)
  configure_file(${CMAKE_SOURCE_DIR}/docs/api/Doxyfile.in ${CMAKE_BINARY_DIR}/docs/Doxyfile @ONLY)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/docs/html
    COMMAND ${DOXYGEN_PROGRAM} ${CMAKE_BINARY_DIR}/docs/Doxyfile
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/docs
    COMMENT "Writing the API reference into ${CMAKE_BINARY_DIR}/docs/html"
    VERBATIM)
endfunction()
