# kestrava_autogen_follows_sources(<target>)
#
# Under Ninja, a target's AUTOMOC/AUTOUIC step runs again only when a file
# that it has read changes, or a CMake file of the target's folder; a new
# source list alone does not make it run. A source that a CONFIGURE_DEPENDS
# glob finds anew would then be compiled without its generated code (no moc
# output, no ui_*.h), and a removed header would leave its moc output behind.
# So the target's source list is written into a CMake file of its folder,
# rewritten only when the list changes, and read here: a new or removed source
# makes the step run once more in the same build, and it regenerates only
# what changed.
function(kestrava_autogen_follows_sources target)
    get_target_property(sources ${target} SOURCES)
    list(TRANSFORM sources PREPEND "# ")
    list(JOIN sources "\n" text)
    set(text "# The sources of ${target}, as the last configure run found them.\n${text}\n")
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.cmake)
    set(seen "")
    if(EXISTS ${list_file})
        file(READ ${list_file} seen)
    endif()
    if(NOT seen STREQUAL text)
        file(WRITE ${list_file} "${text}")
    endif()
    include(${list_file})
endfunction()
