# The setup view and window are widgets; the rest of setup/ is plain C++ in flipwright_core.
# Included from the widget block of the top-level list, once flipwright_ui exists.
target_sources(flipwright_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SetupView.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/ChecklistRow.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/StatusSymbol.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/SetupWindow.cpp)
