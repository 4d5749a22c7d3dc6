# Reads the module lists of a Build.cs, and checks that a module's sources include headers of
# exactly the engine modules that its Build.cs lists.

function(_norvak_build_cs_list Text ListName OutVar)
  string(REGEX MATCH "${ListName}\\.AddRange\\([^;]*\\);" _block "${Text}")
  string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" _quoted "${_block}")
  set(_names)
  foreach(_q IN LISTS _quoted)
    string(REPLACE "\"" "" _n "${_q}")
    list(APPEND _names ${_n})
  endforeach()
  set(${OutVar} ${_names} PARENT_SCOPE)
endfunction()

function(norvak_read_build_cs BuildCsPath OutPublic OutPrivate)
  file(READ ${BuildCsPath} _text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BuildCsPath})
  _norvak_build_cs_list("${_text}" PublicDependencyModuleNames _public)
  _norvak_build_cs_list("${_text}" PrivateDependencyModuleNames _private)
  set(${OutPublic} ${_public} PARENT_SCOPE)
  set(${OutPrivate} ${_private} PARENT_SCOPE)
endfunction()

# Registers a test that keeps the Build.cs honest: every quoted include of the module resolves to
# the module itself or to the Public folder of a listed engine module, and every listed module is
# included somewhere.
function(norvak_check_module_includes Module ModuleDir)
  add_test(NAME ${Module}.BuildCsMatchesIncludes
    COMMAND ${CMAKE_COMMAND} -DMODULE_DIR=${ModuleDir} -DPLATFORM_DIR=${CMAKE_SOURCE_DIR}/Platform
            -DBUILD_CS=${ModuleDir}/${Module}.Build.cs -P ${CMAKE_SOURCE_DIR}/cmake/CheckBuildCs.cmake)
endfunction()

# Registers a test that keeps the module to the engine's API: no header, class, function or macro
# that only the stand-in has (see cmake/CheckStandInNames.cmake).
function(norvak_check_no_stand_in_names Module ModuleDir)
  add_test(NAME ${Module}.UsesNoStandInOnlyName
    COMMAND ${CMAKE_COMMAND} -DMODULE_DIR=${ModuleDir} -DPLATFORM_DIR=${CMAKE_SOURCE_DIR}/Platform
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckStandInNames.cmake)
endfunction()
