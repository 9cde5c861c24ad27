# Real-mode DOS programs from the host's g++: -m16 code for a 386 or later,
# one 64 KiB segment, an MZ header written by our own linker script.

set(DOS_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/runtime/dos_exe.ld)

# How the code is generated. The link compiles the whole program once more
# (link-time optimisation), so it gets these too: the last code generation
# then follows the same rules, -mregparm=3 for the assembly's entry points
# and one section per function and object, so that the map keeps naming
# each global and static (the tests find them there).
set(DOS_CODE_OPTIONS
    -m16 -march=i386 -mregparm=3
    -ffreestanding -fno-asynchronous-unwind-tables
    -fno-pic -fno-pie -fno-stack-protector
    -fcf-protection=none -fomit-frame-pointer
    -ffunction-sections -fdata-sections
    -Oz -flto -flto-partition=one
    # Smaller code, each measured: size before speed (-Oz), 4-byte stack
    # alignment (no 16-byte padding of frames), arrays aligned only as the
    # ABI needs, small functions called rather than copied (-m16 prefixes
    # make copies dearer than GCC reckons; a function marked noinline or
    # always_inline was measured smaller that way), shorter live ranges
    # before register allocation, generic tuning (fewer partial-register
    # workarounds), small structures (text views) returned in EAX:EDX (no
    # assembly routine returns one), no dominator pass, tail merging or loop
    # header copies (their copies of blocks cost more bytes than they save),
    # stack arguments popped after each call, no jump tables (a compare chain
    # of -m16 code is shorter than a table and its indexed jump), no forward
    # propagation.
    -mpreferred-stack-boundary=2 -malign-data=abi -fno-inline-small-functions
    -flive-range-shrinkage -mtune=generic -freg-struct-return
    -fno-tree-dominator-opts -fno-tree-tail-merge
    -fno-tree-ch -fno-defer-pop -fno-jump-tables -fno-forward-propagate)
# For measuring another option's effect on the sizes without editing this file.
set(DOS_EXTRA_CODE_OPTIONS "" CACHE STRING "More code generation options for the DOS programs (a list)")
list(APPEND DOS_CODE_OPTIONS ${DOS_EXTRA_CODE_OPTIONS})

set(DOS_COMPILE_OPTIONS
    ${DOS_CODE_OPTIONS} -nostdlib -Wall -Wextra
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)

# A static library of DOS objects.
function(add_dos_library name)
    add_library(${name} STATIC ${ARGN})
    target_compile_options(${name} PRIVATE ${DOS_COMPILE_OPTIONS})
    target_compile_definitions(${name} PUBLIC TARGET_DOS=1)
endfunction()

# add_dos_executable(NAME [STACK_SIZE bytes] [LIBRARIES libs...] sources...)
# Builds NAME.EXE (upper case) beside a link map NAME.map and NAME.elf.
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
    # The link writes ELF: ld drops unreferenced sections only then (never
    # for a binary output). objcopy keeps the loadable bytes, MZ header
    # first, as the EXE; the ELF stays beside it as NAME.elf, with every
    # symbol, for disassembly.
    set(link_options ${DOS_CODE_OPTIONS} -nostdlib -static -Wl,--gc-sections
        -Wl,--build-id=none -Wl,-z,noexecstack -Wl,--no-warn-rwx-segments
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
        COMMAND ${CMAKE_COMMAND} -E rename $<TARGET_FILE:${name}> ${CMAKE_CURRENT_BINARY_DIR}/${name}.elf
        COMMAND ${CMAKE_OBJCOPY} -O binary ${CMAKE_CURRENT_BINARY_DIR}/${name}.elf $<TARGET_FILE:${name}>
        VERBATIM)
    if(NOT ARG_EXCLUDE_FROM_ALL)
        set_property(GLOBAL APPEND PROPERTY DOS_EXECUTABLES ${name})
        add_test(NAME mz_header.${name} COMMAND mzcheck $<TARGET_FILE:${name}>)
    endif()
endfunction()

# add_dos_size_table(TEST name [FIRST targets...] [FILES paths...]
#                    [RESIDENT target figure_file])
# A test that prints the size of every DOS program (FIRST ones first, then
# each FILE, then the rest) for comparison between builds. Call it once all
# programs are defined.
function(add_dos_size_table)
    cmake_parse_arguments(ARG "" "TEST" "FIRST;FILES;RESIDENT" ${ARGN})
    get_property(programs GLOBAL PROPERTY DOS_EXECUTABLES)
    list(REMOVE_ITEM programs ${ARG_FIRST})
    set(args "")
    if(ARG_RESIDENT)
        list(GET ARG_RESIDENT 0 target)
        list(GET ARG_RESIDENT 1 figure)
        list(APPEND args resident $<TARGET_FILE_NAME:${target}> ${figure})
    endif()
    foreach(program IN LISTS ARG_FIRST)
        list(APPEND args program $<TARGET_FILE:${program}> $<TARGET_FILE_DIR:${program}>/${program}.map)
    endforeach()
    foreach(path IN LISTS ARG_FILES)
        list(APPEND args file ${path})
    endforeach()
    foreach(program IN LISTS programs)
        list(APPEND args program $<TARGET_FILE:${program}> $<TARGET_FILE_DIR:${program}>/${program}.map)
    endforeach()
    add_test(NAME ${ARG_TEST}
        COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/size_table.cmake ${args})
    set_tests_properties(${ARG_TEST} PROPERTIES TIMEOUT 30)
endfunction()
