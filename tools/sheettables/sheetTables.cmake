# The game's sheet data built into the shell: tools/sheettables writes sheets/ as constant frame records
# at build time, so the game reads no sheet file while it runs. Included where the shell layer is made.
add_executable(sheettables "${CMAKE_CURRENT_LIST_DIR}/main.cpp")
target_link_libraries(sheettables PRIVATE quorvella_warnings nlohmann_json::nlohmann_json)
file(GLOB _sheet_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/sheets/athlete/*.json"
     "${CMAKE_SOURCE_DIR}/sheets/scenery/*.json")
set(_sheet_tables "${CMAKE_BINARY_DIR}/generated/sheetTables.cpp")
add_custom_command(OUTPUT "${_sheet_tables}"
                   COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
                   COMMAND sheettables "${CMAKE_SOURCE_DIR}/sheets" "${_sheet_tables}"
                   DEPENDS sheettables ${_sheet_files}
                   COMMENT "Writing the sheet tables from sheets/"
                   VERBATIM)
target_sources(shell PRIVATE "${_sheet_tables}")
