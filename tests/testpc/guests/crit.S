# Reads DATA.TXT with its own INT 24h handler, which answers with the digit of
# the command tail (0 ignore, 1 retry, 2 abort, 3 fail) and records its input.
    .code16
    .text
    .globl _start
_start:
    mov 0x82, %al
    sub $'0', %al
    mov %al, answer
    mov $0x2524, %ax
    mov $critical, %dx
    int $0x21
    mov $0x3D00, %ax
    mov $name, %dx
    int $0x21
    jc 1f
    mov %ax, %bx
    mov $0x3F, %ah
    mov $4, %cx
    mov $buffer, %dx
    int $0x21
    pushf
    pop flags_read
    mov %ax, ax_read
    mov $0x3E, %ah
    int $0x21
1:  mov $0x4C00, %ax
    int $0x21

critical:
    mov %ax, %cs:crit_ax
    mov %di, %cs:crit_di
    incw %cs:crit_count
    mov %cs:answer, %al
    iret

name: .asciz "DATA.TXT"
    .org 0x100
flags_read: .word 0xFFFF    # 0200h
ax_read:    .word 0xFFFF    # 0202h
crit_ax:    .word 0         # 0204h
crit_di:    .word 0         # 0206h
crit_count: .word 0         # 0208h
buffer:     .ascii "...."   # 020Ah
answer:     .byte 0
