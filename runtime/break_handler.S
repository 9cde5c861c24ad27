/*
 * Handler for interrupts 1Bh (Ctrl-Break, from the BIOS keyboard interrupt)
 * and 23h (DOS's Ctrl-C exit): notes that the user asked to stop and returns,
 * so that the program ends in its own way instead of DOS ending it. Entered
 * with any DS: the flag is reached through CS, the program's one segment.
 */
    .section .text.break_handler, "ax"
    .code16
    .globl BreakHandler
BreakHandler:
    movb $1, %cs:BreakRequested
    iret
    .code16gcc

    .section .bss.break_requested, "aw", @nobits
    .globl BreakRequested
BreakRequested:
    .byte 0
