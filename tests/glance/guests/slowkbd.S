# Goes resident with a keyboard interrupt handler that enables interrupts
# and spends two timer ticks before it passes the key on to the BIOS, which
# ends the interrupt: IRQ 1 stays in service meanwhile.
    .code16
    .text
    .globl _start
_start:
    jmp install
old09:
    .word 0, 0
handler:
    sti
    push %ax
    push %cx
    push %ds
    mov $0x40, %ax
    mov %ax, %ds
    mov $2, %cx
1:  mov 0x6C, %ax
2:  cmp 0x6C, %ax
    je 2b
    loop 1b
    pop %ds
    pop %cx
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
