# Opens DATA.TXT and reads four bytes with no INT 24h handler of its own;
# records the carry flag and AX of both calls.
    .code16
    .text
    .globl _start
_start:
    mov $0x3D00, %ax
    mov $name, %dx
    int $0x21
    pushf
    pop open_flags
    mov %ax, open_ax
    jc 1f
    mov %ax, %bx
    mov $0x3F, %ah
    mov $4, %cx
    mov $buffer, %dx
    int $0x21
    pushf
    pop read_flags
    mov %ax, read_ax
1:  mov $0x4C00, %ax
    int $0x21

name: .asciz "DATA.TXT"
    .org 0x100
open_flags: .word 0xFFFF        # 0200h
open_ax:    .word 0xFFFF        # 0202h
read_flags: .word 0xFFFF        # 0204h
read_ax:    .word 0xFFFF        # 0206h
buffer:     .ascii "...."
