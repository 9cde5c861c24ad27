# Hooks INT 21h (chained with pushf + call far, returns with retf 2) and INT 16h
# (chained with jmp far) and records what the original callers see.
    .code16
    .text
    .globl _start
_start:
    mov $0x3521, %ax
    int $0x21
    mov %bx, old21
    mov %es, old21+2
    mov $0x3516, %ax
    int $0x21
    mov %bx, old16
    mov %es, old16+2
    mov $0x2521, %ax
    mov $handler21, %dx
    int $0x21
    mov $0x2516, %ax
    mov $handler16, %dx
    int $0x21
    # a failing open: carry and AX=2 must reach this caller
    mov $0x3D00, %ax
    mov $missing, %dx
    int $0x21
    pushf
    pop flags_open
    mov %ax, ax_open
    # a working call made with carry set: DOS clears it in the caller's flags
    mov $0x3D00, %ax
    mov $self, %dx
    stc
    int $0x21
    pushf
    pop flags_version
    mov %ax, %bx
    mov $0x3E, %ah
    int $0x21
    # BIOS: key ready? (none): ZF set; then a key put in the buffer: ZF clear
    mov $0x01, %ah
    int $0x16
    pushf
    pop flags_empty
    mov $0x05, %ah
    mov $0x1E61, %cx
    int $0x16
    mov $0x01, %ah
    int $0x16
    pushf
    pop flags_ready
    mov %ax, key_ready
    # put the vectors back
    push %ds
    lds old16, %dx
    mov $0x2516, %ax
    int $0x21
    pop %ds
    push %ds
    lds old21, %dx
    mov $0x2521, %ax
    int $0x21
    pop %ds
    mov $0x4C00, %ax
    int $0x21

handler21:
    incw %cs:count21
    pushf
    lcall *%cs:old21
    lret $2

handler16:
    incw %cs:count16
    ljmp *%cs:old16

missing: .asciz "NOSUCH.$$$"
self: .asciz "CHAIN.COM"
    .org 0x100
results:
flags_open:    .word 0     # 0200h
ax_open:       .word 0     # 0202h
flags_version: .word 0     # 0204h
flags_empty:   .word 0     # 0206h
flags_ready:   .word 0     # 0208h
key_ready:     .word 0     # 020Ah
count21:       .word 0     # 020Ch
count16:       .word 0     # 020Eh
old21:         .long 0
old16:         .long 0
