# Writes 80 cells into B800:0000 one word at a time, as the tail's first
# character says: N without waiting, W after a horizontal retrace each, V all
# within one vertical retrace, F without waiting in 40-column text (mode 1).
    .code16
    .text
    .globl _start
_start:
    mov 0x82, %bl
    cmp $'F', %bl
    jne 1f
    mov $0x0001, %ax
    int $0x10
1:  mov $0xB800, %ax
    mov %ax, %es
    xor %di, %di
    mov $0x3DA, %dx
0:  in %dx, %al                 # start outside the vertical retrace
    test $8, %al
    jnz 0b
    mov $80, %cx
    mov $0x1F41, %ax
    cld
    cmp $'W', %bl
    je each
    cmp $'V', %bl
    je vertical
plain:
    stosw
    loop plain
    jmp done
each:
    push %ax
2:  in %dx, %al
    test $1, %al
    jnz 2b
    cli
3:  in %dx, %al
    test $1, %al
    jz 3b
    pop %ax
    stosw
    sti
    loop each
    jmp done
vertical:
    push %ax
4:  in %dx, %al
    test $8, %al
    jnz 4b
5:  in %dx, %al
    test $8, %al
    jz 5b
    pop %ax
    rep stosw
done:
    mov $0x4C00, %ax
    int $0x21
