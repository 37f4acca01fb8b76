# The setup view and window are widgets; the rest of setup/ is plain C++ in flipwright_core.
# Included from the widget block of the top-level list, once flipwright_ui exists.
target_sources(flipwright_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SetupView.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/SetupWindow.cpp)

# Pictures of every card for the documentation (scripts/screenshots-setup.sh).
add_executable(setup_screenshots ${CMAKE_CURRENT_LIST_DIR}/SetupScreenshots.cpp)
target_link_libraries(setup_screenshots PRIVATE flipwright_ui flipwright_standin)
