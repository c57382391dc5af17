# The package under Wine, in a prefix made for this test alone (fresh_prefix.sh): installed
# silently, started from its Start-menu entry, browsed, uninstalled. One ctest test.
if(NOT TARGET tovik_package)
  return()
endif()
add_executable(install_wine_check ${CMAKE_CURRENT_LIST_DIR}/InstallCheck.cpp)
target_link_libraries(install_wine_check PRIVATE
  tovik_wine_support GTest::gtest_main ole32 uuid shell32 advapi32)
target_compile_definitions(install_wine_check PRIVATE
  TOVIK_BIN_DIR="Z:${PROJECT_BINARY_DIR}/bin"
  TOVIK_PACKAGE_DIR="Z:${TOVIK_PACKAGE_DIR}")
set_target_properties(install_wine_check PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
add_dependencies(install_wine_check tovik_package)
add_test(NAME InstallIntoFreshPrefix
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/fresh_prefix.sh
                 ${PROJECT_BINARY_DIR}/bin/install_wine_check.exe)
set_tests_properties(InstallIntoFreshPrefix PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 300 LABELS wine
  PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
  FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]|wine: Unhandled"
  SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")

# The zip: one folder Tovik holding what the installer installs (checked on the Linux side).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME PackageZipHoldsTheProgram
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_zip.py
                 ${TOVIK_PACKAGE_DIR}/tovik.zip ${PROJECT_BINARY_DIR}/bin)
set_tests_properties(PackageZipHoldsTheProgram PROPERTIES PASS_REGULAR_EXPRESSION "^zip OK")
