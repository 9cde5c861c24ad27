# Real-mode DOS programs from the host's g++: -m16 code for a 386 or later,
# one 64 KiB segment, an MZ header written by our own linker script.

set(DOS_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/runtime/dos_exe.ld)

set(DOS_COMPILE_OPTIONS
    -m16 -march=i386 -mregparm=3
    -ffreestanding -fno-asynchronous-unwind-tables
    -fno-pic -fno-pie -fno-stack-protector
    -fcf-protection=none -fomit-frame-pointer -nostdlib
    -ffunction-sections -fdata-sections
    -Os -Wall -Wextra
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)

# A static library of DOS objects.
function(add_dos_library name)
    add_library(${name} STATIC ${ARGN})
    target_compile_options(${name} PRIVATE ${DOS_COMPILE_OPTIONS})
    target_compile_definitions(${name} PUBLIC TARGET_DOS=1)
endfunction()

# add_dos_executable(NAME [STACK_SIZE bytes] [LIBRARIES libs...] sources...)
# Builds NAME.EXE (upper case) beside a link map NAME.map.
function(add_dos_executable name)
    cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "STACK_SIZE" "LIBRARIES" ${ARGN})
    if(ARG_EXCLUDE_FROM_ALL)
        add_executable(${name} EXCLUDE_FROM_ALL ${ARG_UNPARSED_ARGUMENTS} $<TARGET_OBJECTS:dos_runtime>)
    else()
        add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} $<TARGET_OBJECTS:dos_runtime>)
    endif()
    target_compile_options(${name} PRIVATE ${DOS_COMPILE_OPTIONS})
    target_compile_definitions(${name} PRIVATE TARGET_DOS=1)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/runtime)
    string(TOUPPER ${name} upper)
    # Linked as ELF, where --gc-sections works (the binary output format of
    # the script does not collect), then copied out as the image itself.
    set(link_options -m16 -nostdlib -static -Wl,--gc-sections -Wl,--oformat=elf32-i386
        -Wl,--no-warn-rwx-segments -Wl,-z,noexecstack -Wl,--build-id=none
        -Wl,-T,${DOS_LINKER_SCRIPT} -Wl,-Map,${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
    if(ARG_STACK_SIZE)
        list(APPEND link_options -Wl,--defsym,__stack_size=${ARG_STACK_SIZE})
    endif()
    target_link_options(${name} PRIVATE ${link_options})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    set_target_properties(${name} PROPERTIES
        OUTPUT_NAME ${upper} SUFFIX ".EXE"
        LINK_DEPENDS ${DOS_LINKER_SCRIPT})
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}> $<TARGET_FILE:${name}>
        VERBATIM)
    if(NOT ARG_EXCLUDE_FROM_ALL)
        set_property(GLOBAL APPEND PROPERTY DOS_EXECUTABLES ${name})
        add_test(NAME mz_header.${name} COMMAND mzcheck $<TARGET_FILE:${name}>)
    endif()
endfunction()
