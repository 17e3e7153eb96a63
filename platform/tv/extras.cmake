# Sources of the editor, memo, clipboard, history, list viewer and file dialog, added to wren_tv.
set(WREN_TV_EXTRA_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dir_listing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor_buffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor_utf8.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialog_name.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialog_path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wildcard.cpp
)
