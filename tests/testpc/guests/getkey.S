# Waits for a key through INT 16h 00h and ends with its character as return code.
    .code16
    .text
    .globl _start
_start:
    mov $0x00, %ah
    int $0x16
    mov $0x4C, %ah
    int $0x21
