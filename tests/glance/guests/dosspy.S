# Goes resident above GLANCE and counts the DOS calls 50h and 51h made
# through the INT 21h vector, and how many of them found the byte at the far
# address at 010Ch (set by the test) nonzero: at 0104h calls of 50h, 0106h
# of those with the byte raised, 0108h calls of 51h, 010Ah raised.
    .code16
    .text
    .globl _start
_start:
    jmp install
    .org 4
calls50:
    .word 0
raised50:
    .word 0
calls51:
    .word 0
raised51:
    .word 0
flag:
    .word 0, 0
old21:
    .word 0, 0
handler:
    cmp $0x50, %ah
    je 1f
    cmp $0x51, %ah
    jne 3f
1:  push %bx
    push %ds
    mov %ah, %bl
    and $1, %bl
    shl $2, %bl
    xor %bh, %bh                    # BX = 0 for 50h, 4 for 51h
    incw %cs:calls50(%bx)
    push %si
    lds %cs:flag, %si
    cmpb $0, (%si)
    pop %si
    je 2f
    incw %cs:raised50(%bx)
2:  pop %ds
    pop %bx
3:  ljmp *%cs:old21
install:
    mov $0x3521, %ax
    int $0x21
    mov %bx, old21
    mov %es, old21+2
    mov $0x2521, %ax
    mov $handler, %dx
    int $0x21
    mov $0x3100, %ax
    mov $((install - _start + 0x100 + 15) / 16), %dx
    int $0x21
