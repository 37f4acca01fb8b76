# The settings view and window are widgets; the rest of settings/ is plain C++ in flipwright_core.
# Included from the widget block of the top-level list, once flipwright_ui exists.
target_sources(flipwright_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SettingsView.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/SettingsWindow.cpp)

# Pictures of the view for the documentation (scripts/screenshots-settings.sh).
add_executable(settings_screenshots ${CMAKE_CURRENT_LIST_DIR}/SettingsScreenshots.cpp)
target_link_libraries(settings_screenshots PRIVATE flipwright_ui flipwright_standin)
