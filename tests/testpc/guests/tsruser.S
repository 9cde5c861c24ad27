# Calls the resident INT 60h handler and ends with the low byte of its answer.
    .code16
    .text
    .globl _start
_start:
    xor %ax, %ax
    int $0x60
    mov %ax, 0x200
    mov $0x4C, %ah
    int $0x21
