# Halts with interrupts enabled for ever: the BIOS handles the keyboard meanwhile.
    .code16
    .text
    .globl _start
_start:
    sti
    hlt
    jmp _start
