# Counts what a resident program's hooks of INT 16h, 13h and 28h see while
# InDOS is raised: a key status check (0Bh) with no key, a key read (08h),
# a line read from CON (3Fh on handle 0) and a file read. After each step
# the four counters (INT 16h 01h polls, INT 16h 00h reads, INT 13h calls,
# INT 28h calls) are copied to the next row of the table at 0300h.
    .code16
    .text
    .globl _start
_start:
    mov $0x34, %ah
    int $0x21
    mov %bx, indos
    mov %es, indos+2
    mov $0x3516, %ax
    int $0x21
    mov %bx, old16
    mov %es, old16+2
    mov $0x3513, %ax
    int $0x21
    mov %bx, old13
    mov %es, old13+2
    mov $0x3528, %ax
    int $0x21
    mov %bx, old28
    mov %es, old28+2
    mov $0x2516, %ax
    mov $hook16, %dx
    int $0x21
    mov $0x2513, %ax
    mov $hook13, %dx
    int $0x21
    mov $0x2528, %ax
    mov $hook28, %dx
    int $0x21
    push %ds
    pop %es
    mov $table, %di
    mov $0x0B, %ah
    int $0x21
    call snapshot
    mov $0x08, %ah
    int $0x21
    call snapshot
    mov $0x3F, %ah
    xor %bx, %bx
    mov $8, %cx
    mov $buffer, %dx
    int $0x21
    call snapshot
    mov $0x3D00, %ax
    mov $name, %dx
    int $0x21
    mov %ax, %bx
    mov $0x3F, %ah
    mov $4, %cx
    mov $buffer, %dx
    int $0x21
    mov $0x3E, %ah
    int $0x21
    call snapshot
    push %ds
    lds old16, %dx
    mov $0x2516, %ax
    int $0x21
    pop %ds
    push %ds
    lds old13, %dx
    mov $0x2513, %ax
    int $0x21
    pop %ds
    push %ds
    lds old28, %dx
    mov $0x2528, %ax
    int $0x21
    pop %ds
    mov $0x4C00, %ax
    int $0x21

snapshot:
    mov $counters, %si
    mov $4, %cx
    cld
    rep movsw
    ret

# ZF clear when InDOS is raised.
in_dos:
    push %ds
    push %bx
    lds %cs:indos, %bx
    cmpb $0, (%bx)
    pop %bx
    pop %ds
    ret

hook16:
    call in_dos
    je 1f
    cmp $0x01, %ah
    jne 2f
    incw %cs:counters
    jmp 1f
2:  cmp $0x00, %ah
    jne 1f
    incw %cs:counters+2
1:  ljmp *%cs:old16

hook13:
    call in_dos
    je 1f
    incw %cs:counters+4
1:  ljmp *%cs:old13

hook28:
    call in_dos
    je 1f
    incw %cs:counters+6
1:  ljmp *%cs:old28

name: .asciz "DATA.TXT"
    .org 0x200
table:    .fill 16, 2, 0        # 0300h: four rows of four words
counters: .fill 4, 2, 0
indos:    .long 0
old16:    .long 0
old13:    .long 0
old28:    .long 0
buffer:   .fill 8, 1, 0
