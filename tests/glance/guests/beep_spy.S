# Stays resident on interrupt 10h and counts the bell characters written
# through the BIOS teletype (AX = 0E07h); the count is the word at offset
# 104h of its PSP segment.
    .code16
    .text
    .globl _start
_start:
    jmp install
    .balign 4
beeps:  .word 0
old10:  .word 0, 0

spy:
    cmpw $0x0E07, %ax
    jne 1f
    incw %cs:beeps
1:  ljmp *%cs:old10

install:
    mov $0x3510, %ax
    int $0x21
    mov %bx, old10
    mov %es, old10+2
    mov $0x2510, %ax
    mov $spy, %dx
    int $0x21
    mov $0x3100, %ax
    mov $((install - _start + 0x100 + 15) >> 4), %dx
    int $0x21
