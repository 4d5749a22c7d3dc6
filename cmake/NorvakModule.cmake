# A module is a folder with Public/ (its include directory, visible to dependants) and Private/
# (its implementation). Dependencies are declared the way a Build.cs declares them: PUBLIC when
# the module's public headers need them, PRIVATE otherwise. Tests in Private/Tests become one
# test executable per module, registered with CTest one test case at a time.
#
# A stand-in module (one under Platform/) may also have a StandIn/ folder: headers of what only
# the stand-in has (drivers for tests and the headless editor, class registration). Its modules,
# their tests, Tests/ and Programs/ reach them through NorvakStandIn; the plug-in never does.
set(NORVAK_PLATFORM_DIR ${CMAKE_SOURCE_DIR}/Platform)

function(norvak_add_module Name)
  cmake_parse_arguments(ARG "" "DIR" "PUBLIC_DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/${Name})
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${ARG_DIR}/Private/*.cpp)
  list(FILTER _sources EXCLUDE REGEX "/Private/Tests/")
  if(NOT _sources)
    set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${Name}_Module.cpp)
    file(WRITE ${_stub} "// ${Name} has no implementation file of its own yet.\n")
    set(_sources ${_stub})
  endif()
  add_library(${Name} SHARED ${_sources})
  target_include_directories(${Name} PUBLIC ${ARG_DIR}/Public PRIVATE ${ARG_DIR}/Private)
  target_link_libraries(${Name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  cmake_path(IS_PREFIX NORVAK_PLATFORM_DIR ${ARG_DIR} NORMALIZE _is_stand_in)
  if(_is_stand_in)
    target_link_libraries(${Name} PRIVATE NorvakStandIn)
  endif()
  set_property(GLOBAL APPEND PROPERTY NORVAK_MODULES ${Name})
  set_property(GLOBAL PROPERTY NORVAK_MODULE_DIR_${Name} ${ARG_DIR})

  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${ARG_DIR}/Private/Tests/*.cpp)
  if(_tests)
    add_executable(${Name}Tests ${_tests})
    target_include_directories(${Name}Tests PRIVATE ${ARG_DIR}/Private ${ARG_DIR}/Private/Tests)
    target_link_libraries(${Name}Tests PRIVATE ${Name} ${ARG_PRIVATE_DEPS} ${ARG_TEST_DEPS} NorvakAutomationMain)
    if(_is_stand_in)
      target_link_libraries(${Name}Tests PRIVATE NorvakStandIn)
    endif()
    target_compile_definitions(${Name}Tests PRIVATE NORVAK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # Automation tests define RunTest(const FString& Parameters) whether or not they read it.
    target_compile_options(${Name}Tests PRIVATE -Wno-unused-parameter)
    gtest_discover_tests(${Name}Tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
