# IRQ nesting: the first timer tick's handler unmasks the keyboard, enables
# interrupts and waits a while; with tail "E" it sends its end of interrupt
# first (the keyboard IRQ may nest), otherwise only at the end (it may not).
    .code16
    .text
    .globl _start
_start:
    cli
    in $0x21, %al
    or $0x02, %al
    out %al, $0x21              # keyboard masked while the handlers go in
    cmpb $'E', 0x82
    jne 1f
    movb $1, eoi_early
1:  mov $0x3508, %ax
    int $0x21
    mov %bx, old08
    mov %es, old08+2
    mov $0x3509, %ax
    int $0x21
    mov %bx, old09
    mov %es, old09+2
    mov $0x2508, %ax
    mov $timer, %dx
    int $0x21
    mov $0x2509, %ax
    mov $keyboard, %dx
    int $0x21
    sti
2:  cmpb $0, timer_done
    je 2b
3:  cmpw $0, key_count
    je 3b
    cli
    push %ds
    lds old08, %dx
    mov $0x2508, %ax
    int $0x21
    pop %ds
    push %ds
    lds old09, %dx
    mov $0x2509, %ax
    int $0x21
    pop %ds
    sti
    mov $0x4C00, %ax
    int $0x21

timer:
    push %ax
    cmpb $0, %cs:timer_done
    jne 9f
    in $0x21, %al
    and $0xFD, %al
    out %al, $0x21              # IRQ 1 is already requested: a key waits
    cmpb $0, %cs:eoi_early
    je 4f
    mov $0x20, %al
    out %al, $0x20
4:  sti
    push %cx
    mov $3000, %cx
5:  loop 5b
    pop %cx
    cli
    mov %cs:key_count, %ax
    mov %ax, %cs:keys_inside
    movb $1, %cs:timer_done
    cmpb $0, %cs:eoi_early
    jne 6f
    mov $0x20, %al
    out %al, $0x20
6:  pop %ax
    iret
9:  pop %ax
    ljmp *%cs:old08

keyboard:
    push %ax
    in $0x60, %al
    incw %cs:key_count
    mov $0x20, %al
    out %al, $0x20
    pop %ax
    iret

    .org 0x100
keys_inside: .word 0        # 0200h
key_count:   .word 0        # 0202h
timer_done:  .byte 0        # 0204h
eoi_early:   .byte 0
old08:       .long 0
old09:       .long 0
