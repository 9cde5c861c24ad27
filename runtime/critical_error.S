/*
 * Interrupt 24h handler for the toolkit's critical-error guard: notes that a
 * critical error happened and answers "ignore", so DOS shows no prompt and
 * returns from the interrupted call. Entered with DOS's DS: the flag is
 * reached through CS, which is the program's one segment.
 */
    .section .text.critical_error_handler, "ax"
    .code16
    .globl CriticalErrorHandler
CriticalErrorHandler:
    sti
    movb $1, %cs:CriticalErrorFlag
    movb $0, %al
    iret
    .code16gcc

    .section .bss.critical_error_flag, "aw", @nobits
    .globl CriticalErrorFlag
CriticalErrorFlag:
    .byte 0
