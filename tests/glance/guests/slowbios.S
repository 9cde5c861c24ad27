# Goes resident below GLANCE with a slow service on each vector GLANCE
# counts as a BIOS call in progress: called with AX=5A5Ah, it enables
# interrupts and lets the number of timer ticks at 0103h pass (30 unless the
# test sets another), then returns (25h and 26h by a far return that leaves
# the flags word, as DOS does). Any other call goes to the previous handler.
    .code16
    .text
    .globl _start
    .set kMagic, 0x5A5A
_start:
    jmp install
    .org 3
ticks:
    .byte 30
    .macro SLOW vector
old\vector:
    .word 0, 0
handler\vector:
    cmp $kMagic, %ax
    je 1f
    ljmp *%cs:old\vector
1:  call wait
    .if \vector == 0x25 || \vector == 0x26
    clc
    lret
    .else
    iret
    .endif
    .endm
    SLOW 0x10
    SLOW 0x13
    SLOW 0x14
    SLOW 0x16
    SLOW 0x17
    SLOW 0x25
    SLOW 0x26
wait:
    sti
    push %ax
    push %cx
    push %ds
    movzbw %cs:ticks, %cx
    mov $0x40, %ax
    mov %ax, %ds
1:  mov 0x6C, %ax
2:  cmp 0x6C, %ax
    je 2b
    loop 1b
    pop %ds
    pop %cx
    pop %ax
    ret
    .macro HOOK vector
    mov $(0x3500 + \vector), %ax
    int $0x21
    mov %bx, old\vector
    mov %es, old\vector+2
    mov $(0x2500 + \vector), %ax
    mov $handler\vector, %dx
    int $0x21
    .endm
install:
    HOOK 0x10
    HOOK 0x13
    HOOK 0x14
    HOOK 0x16
    HOOK 0x17
    HOOK 0x25
    HOOK 0x26
    mov $0x3100, %ax
    mov $((install - _start + 0x100 + 15) / 16), %dx
    int $0x21
