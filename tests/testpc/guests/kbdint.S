# Hooks INT 1Ch and INT 1Bh and records what each finds: the flags of the
# INT 1Ch frame (as the BIOS had them when it issued it), and the BIOS keyboard buffer's head and tail when INT 1Bh
# (Ctrl-Break) runs. Halts until both have been seen.
    .code16
    .text
    .globl _start
_start:
    mov $0x351C, %ax
    int $0x21
    mov %bx, old1c
    mov %es, old1c+2
    mov $0x351B, %ax
    int $0x21
    mov %bx, old1b
    mov %es, old1b+2
    mov $0x251C, %ax
    mov $tick, %dx
    int $0x21
    mov $0x251B, %ax
    mov $brk, %dx
    int $0x21
1:  sti
    hlt
    cmpb $0, seen1b
    je 1b
    cmpb $0, seen1c
    je 1b
    push %ds
    lds old1c, %dx
    mov $0x251C, %ax
    int $0x21
    pop %ds
    push %ds
    lds old1b, %dx
    mov $0x251B, %ax
    int $0x21
    pop %ds
    mov $0x4C00, %ax
    int $0x21

tick:
    push %bp
    mov %sp, %bp
    push %ax
    mov 6(%bp), %ax             # the flags of the INT 1Ch frame
    mov %ax, %cs:flags1c
    movb $1, %cs:seen1c
    pop %ax
    pop %bp
    ljmp *%cs:old1c

brk:
    push %ax
    push %ds
    mov $0x40, %ax
    mov %ax, %ds
    mov 0x1A, %ax
    mov %ax, %cs:head1b
    mov 0x1C, %ax
    mov %ax, %cs:tail1b
    pop %ds
    pop %ax
    movb $1, %cs:seen1b
    iret

    .org 0x100
flags1c: .word 0            # 0200h
head1b:  .word 0xFFFF       # 0202h
tail1b:  .word 0            # 0204h
seen1c:  .byte 0
seen1b:  .byte 0
old1c:   .long 0
old1b:   .long 0
