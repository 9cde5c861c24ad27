# Goes resident with a keyboard interrupt handler that reads port 60h and
# passes the key on, as many resident programs do: on a real PC the BIOS
# then reads the same byte again.
    .code16
    .text
    .globl _start
_start:
    jmp install
old09:
    .word 0, 0
handler:
    push %ax
    inb $0x60, %al
    pop %ax
    ljmp *%cs:old09
install:
    mov $0x3509, %ax
    int $0x21
    mov %bx, old09
    mov %es, old09+2
    mov $0x2509, %ax
    mov $handler, %dx
    int $0x21
    mov $0x3100, %ax
    mov $((install - _start + 0x100 + 15) / 16), %dx
    int $0x21
