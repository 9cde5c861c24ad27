# Records the InDOS flag outside DOS and from an INT 28h hook while DOS waits
# for a key (function 08h); ends with the key as return code.
    .code16
    .text
    .globl _start
_start:
    mov $0x34, %ah
    int $0x21
    mov %bx, indos_ptr
    mov %es, indos_ptr+2
    mov %es:(%bx), %al
    mov %al, outside
    mov $0x3528, %ax
    int $0x21
    mov %bx, old28
    mov %es, old28+2
    mov $0x2528, %ax
    mov $idle, %dx
    int $0x21
    mov $0x08, %ah
    int $0x21
    push %ax
    push %ds
    lds old28, %dx
    mov $0x2528, %ax
    int $0x21
    pop %ds
    pop %ax
    mov $0x4C, %ah
    int $0x21

idle:
    push %ax
    push %bx
    push %ds
    lds %cs:indos_ptr, %bx
    mov (%bx), %al
    mov %al, %cs:inside
    incw %cs:count28
    pop %ds
    pop %bx
    pop %ax
    ljmp *%cs:old28

    .org 0x100
outside:   .byte 0xEE       # 0200h
inside:    .byte 0xEE       # 0201h
count28:   .word 0          # 0202h
indos_ptr: .long 0
old28:     .long 0
