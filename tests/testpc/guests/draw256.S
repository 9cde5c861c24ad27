# A full 800x600 picture in 256 colours on a Tseng ET4000 (mode 30h): 480,000
# bytes with rep movsb through the eight 64 KiB banks of 3CDh. The source is
# 64 KiB at 2000:0000 whose byte k is k mod 256, so picture byte n is n mod 256.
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
    mov $0x0030, %ax
    int $0x10
    push %ds
    mov $0x2000, %ax
    mov %ax, %ds
    mov $0xA000, %ax
    mov %ax, %es
    mov $0x3CD, %dx
    xor %bl, %bl
bank:
    mov %bl, %al
    mov %bl, %ah
    shl $4, %ah
    or %ah, %al                 # read and write bank alike
    out %al, %dx
    xor %si, %si
    xor %di, %di
    cmp $7, %bl
    je last
    mov $0x8000, %cx
    rep movsb
    mov $0x8000, %cx
    rep movsb
    inc %bl
    jmp bank
last:
    mov $480000 - 7 * 65536, %cx
    rep movsb
    pop %ds
    mov $0x4C00, %ax
    int $0x21
