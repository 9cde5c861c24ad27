# The one-instruction interrupt shadow after STI: with a timer request pending,
# "sti; cli" lets no interrupt in, "sti; nop; cli" lets it in after the nop.
    .code16
    .text
    .globl _start
_start:
    mov $0x3508, %ax
    int $0x21
    mov %bx, old08
    mov %es, old08+2
    mov $0x2508, %ax
    mov $timer, %dx
    int $0x21
    cli
    mov $20000, %cx
1:  loop 1b                     # long enough for a tick to be requested
    mov count, %bx
    mov %bx, before
    sti
    cli
    mov count, %ax
    mov %ax, after_sti_cli
    mov $20000, %cx
2:  loop 2b
    mov count, %bx
    mov %bx, before2
    sti
    nop
    cli
    mov count, %ax
    mov %ax, after_sti_nop_cli
    push %ds
    lds old08, %dx
    mov $0x2508, %ax
    int $0x21
    pop %ds
    sti
    mov $0x4C00, %ax
    int $0x21

timer:
    incw %cs:count
    push %ax
    mov $0x20, %al
    out %al, $0x20
    pop %ax
    iret

    .org 0x100
before:            .word 0  # 0200h
after_sti_cli:     .word 0  # 0202h
before2:           .word 0  # 0204h
after_sti_nop_cli: .word 0  # 0206h
count:             .word 0
old08:             .long 0
