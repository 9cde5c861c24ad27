# Prints and records GLANCE's resident size from its link map.
#   cmake -DMAP=glance.map -DOUT=resident_size.txt -P resident_size.cmake
file(READ ${MAP} map)
string(REGEX MATCH "0x([0-9a-fA-F]+)[ \t]+__segment_end = " found "${map}")
if(NOT found)
    message(FATAL_ERROR "no __segment_end in ${MAP}")
endif()
math(EXPR segment_end "0x${CMAKE_MATCH_1}")
# PSP (256 bytes) and program; the screen buffer of 251 paragraphs; one
# memory control block (16 bytes) in front of each.
math(EXPR program "256 + ${segment_end}")
math(EXPR total "${program} + 251 * 16 + 2 * 16")
message(STATUS "GLANCE resident size: ${total} bytes (program ${program}, screen buffer 4016, control blocks 32)")
file(WRITE ${OUT} "${total}\n")
