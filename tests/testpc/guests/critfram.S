# Reads DATA.TXT with distinctive registers and its own INT 24h handler,
# which records what it was entered with: DS, ES, the InDOS and critical-error
# flags, and the twelve words above its own frame (DOS's register frame, then
# the read's INT 21h frame). It answers fail.
    .code16
    .text
    .globl _start
_start:
    mov $0x34, %ah
    int $0x21
    mov %bx, indos
    mov %es, indos+2
    mov $0x2524, %ax
    mov $critical, %dx
    int $0x21
    mov $0x3D00, %ax
    mov $name, %dx
    int $0x21
    jc 1f
    mov %ax, %bx
    mov $0x1111, %si
    mov $0x2222, %di
    mov $0x3333, %bp
    mov $0x4444, %ax
    mov %ax, %es
    mov $0x3F00, %ax
    mov $4, %cx
    mov $buffer, %dx
    int $0x21
read_return:
    mov %ax, %cs:read_ax
1:  mov $0x4C00, %ax
    int $0x21

critical:
    mov %ds, %cs:entry_ds
    mov %es, %cs:entry_es
    push %ds
    push %bx
    lds %cs:indos, %bx
    mov (%bx), %al
    mov %al, %cs:entry_indos
    mov -1(%bx), %al                # DOS 3 keeps the critical-error flag before InDOS
    mov %al, %cs:entry_crit
    pop %bx
    pop %ds
    push %ds
    push %es
    push %si
    push %di
    push %cx
    push %ss
    pop %ds
    mov %sp, %si
    add $16, %si                    # over the five pushes and the INT 24h frame
    push %cs
    pop %es
    mov $frame, %di
    mov $12, %cx
    cld
    rep movsw
    pop %cx
    pop %di
    pop %si
    pop %es
    pop %ds
    mov $3, %al
    iret

name: .asciz "DATA.TXT"
    .org 0x200
frame:       .fill 12, 2, 0     # 0300h: AX BX CX DX SI DI BP DS ES, IP CS FLAGS
entry_ds:    .word 0            # 0318h
entry_es:    .word 0            # 031Ah
entry_indos: .byte 0xEE         # 031Ch
entry_crit:  .byte 0xEE         # 031Dh
read_ax:     .word 0            # 031Eh
indos:       .long 0
buffer:      .ascii "...."
