# A full 640x480 picture in 16 colours (mode 12h): 38,400 bytes into each of
# the four planes with rep movsb, the map mask selecting the plane. Plane p
# gets the bytes from 2000:p on, where byte k is k mod 256: plane p's byte k
# is (k + p) mod 256.
    .code16
    .text
    .globl _start
_start:
    mov $0x2000, %ax
    mov %ax, %es
    xor %di, %di
1:  mov %di, %ax
    stosb
    test %di, %di
    jnz 1b
    mov $0x0012, %ax
    int $0x10
    push %ds
    mov $0x2000, %ax
    mov %ax, %ds
    mov $0xA000, %ax
    mov %ax, %es
    mov $0x3C4, %dx
    mov $2, %al                 # sequencer: map mask
    out %al, %dx
    inc %dx
    mov $1, %bl                 # plane bit
    xor %bh, %bh                # plane number
plane:
    mov %bl, %al
    out %al, %dx
    movzbw %bh, %si
    xor %di, %di
    mov $38400, %cx
    rep movsb
    inc %bh
    shl $1, %bl
    cmp $16, %bl
    jne plane
    pop %ds
    mov $0x4C00, %ax
    int $0x21
