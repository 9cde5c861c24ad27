# Runs a script of video operations appended behind the program (at label
# `script`): port writes and reads, memory reads and writes (single, rep stosb,
# rep movsb, inline data) and INT 10h calls, each done by the CPU itself.
# What reads and calls answer is appended at 0C000h; the byte count at 0BFFEh.
#
# Operations (little-endian words):
#   00                      end
#   01 port val8            out dx, al          02 port val16   out dx, ax
#   03 port                 in al, dx: stores al
#   04 seg off val8         mov es:[di], al     09 seg off val16 mov es:[di], ax
#   05 seg off              mov al, es:[di]: stores al
#   06 ax bx cx dx          int 10h: stores ax bx cx dx
#   07 dseg doff sseg soff count   rep movsb
#   08 seg off count val8   rep stosb
#   0A seg off count bytes  rep movsb from the script
#   0B ax bx cx len bytes   int 10h with ES:DX at the bytes: stores ax bx cx dx, then the bytes
#   0C port                 in al, dx: stores nothing
    .code16
    .text
    .globl _start
_start:
    cld
    mov $script, %si
    movw $0xC000, outp
next:
    lodsb
    xor %ah, %ah
    cmp $0x0C, %al
    ja done
    mov %ax, %bx
    shl $1, %bx
    jmp *table(%bx)

table:
    .word done, op_outb, op_outw, op_inb, op_wrb, op_rdb, op_int10, op_movsb
    .word op_stosb, op_wrw, op_put, op_int10buf, op_inquiet

op_inquiet:
    lodsw
    mov %ax, %dx
    in %dx, %al
    jmp next
op_outb:
    lodsw
    mov %ax, %dx
    lodsb
    out %al, %dx
    jmp next
op_outw:
    lodsw
    mov %ax, %dx
    lodsw
    out %ax, %dx
    jmp next
op_inb:
    lodsw
    mov %ax, %dx
    in %dx, %al
    call store_al
    jmp next
op_wrb:
    call es_di
    lodsb
    movb %al, %es:(%di)
    jmp next
op_wrw:
    call es_di
    lodsw
    movw %ax, %es:(%di)
    jmp next
op_rdb:
    call es_di
    movb %es:(%di), %al
    call store_al
    jmp next
op_int10:
    lodsw
    mov %ax, r_ax
    lodsw
    mov %ax, r_bx
    lodsw
    mov %ax, r_cx
    lodsw
    mov %ax, r_dx
    call call10
    jmp next
op_movsb:
    call es_di
    lodsw
    mov %ax, src_seg
    lodsw
    mov %ax, src_off
    lodsw
    mov %ax, %cx
    push %si
    push %ds
    mov src_off, %si
    mov src_seg, %ds
    rep movsb
    pop %ds
    pop %si
    jmp next
op_stosb:
    call es_di
    lodsw
    mov %ax, %cx
    lodsb
    rep stosb
    jmp next
op_put:
    call es_di
    lodsw
    mov %ax, %cx
    rep movsb
    jmp next
op_int10buf:
    lodsw
    mov %ax, r_ax
    lodsw
    mov %ax, r_bx
    lodsw
    mov %ax, r_cx
    lodsw
    mov %ax, buf_len
    mov %si, r_dx
    push %ds
    pop %es
    call call10
    mov buf_len, %cx
1:  jcxz 2f
    lodsb
    call store_al
    dec %cx
    jmp 1b
2:  jmp next

# ES from the next script word, DI from the one after.
es_di:
    lodsw
    mov %ax, %es
    lodsw
    mov %ax, %di
    ret

call10:
    push %si
    mov r_ax, %ax
    mov r_bx, %bx
    mov r_cx, %cx
    mov r_dx, %dx
    int $0x10
    push %ds
    push %cs
    pop %ds
    mov %ax, r_ax
    mov %bx, r_bx
    mov %cx, r_cx
    mov %dx, r_dx
    pop %ds
    mov r_ax, %ax
    call store_ax
    mov r_bx, %ax
    call store_ax
    mov r_cx, %ax
    call store_ax
    mov r_dx, %ax
    call store_ax
    pop %si
    ret

store_ax:
    call store_al
    mov %ah, %al
store_al:
    push %bx
    mov outp, %bx
    mov %al, (%bx)
    inc %bx
    mov %bx, outp
    pop %bx
    ret

done:
    mov outp, %ax
    sub $0xC000, %ax
    mov %ax, 0xBFFE
    mov $0x4C00, %ax
    int $0x21

outp:     .word 0
r_ax:     .word 0
r_bx:     .word 0
r_cx:     .word 0
r_dx:     .word 0
src_seg:  .word 0
src_off:  .word 0
buf_len:  .word 0
script:
