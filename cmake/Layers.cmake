# Warnings for our own code only.
set(PIXOLET_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)

# A layer is one static library made of every .cpp under its folder, so adding a file
# needs no edit here. Layers only link downwards: the rest of the arguments go to
# target_link_libraries, with PUBLIC for what the layer's headers use (the layer below,
# libraries whose headers they include) and PRIVATE for what only its sources use.
function(pixolet_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.cc)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// this layer has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${PIXOLET_WARNINGS})
  target_link_libraries(${name} ${ARGN})
endfunction()

# One test program per layer, made of every .cpp in its tests folder; the rest of the
# arguments are what it links (its layer, and libraries the tests call directly).
function(pixolet_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Test bodies build unoptimised: they are a third of the compile time and run
  # briefly, while the code under test keeps the preset's optimisation.
  target_compile_options(${name} PRIVATE ${PIXOLET_WARNINGS} -O0)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    PIXOLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PIXOLET_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
