# Writes "ABCD" to PRN (handle 4) with its own INT 24h handler, which answers
# with the digit of the command tail and records what DOS handed it.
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
    mov $0x40, %ah
    mov $4, %bx
    mov $4, %cx
    mov $text, %dx
    int $0x21
    pushf
    pop flags_write
    mov %ax, ax_write
    mov %cx, cx_after
    mov %dx, dx_after
    mov $0x4C00, %ax
    int $0x21

critical:
    mov %ax, %cs:crit_ax
    mov %di, %cs:crit_di
    incw %cs:crit_count
    mov %cs:answer, %al
    iret

text: .ascii "ABCD"
    .org 0x100
flags_write: .word 0xFFFF   # 0200h
ax_write:    .word 0xFFFF   # 0202h
crit_ax:     .word 0        # 0204h
crit_di:     .word 0        # 0206h
crit_count:  .word 0        # 0208h
cx_after:    .word 0        # 020Ah
dx_after:    .word 0        # 020Ch
answer:      .byte 0
