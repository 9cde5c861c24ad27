/*
 * Start-up, interrupt call and the memory functions GCC may call.
 *
 * The C++ code is compiled with -m16: 386 instructions with operand and
 * address size prefixes, flat 32-bit offsets within one segment and the
 * stack addressed through ESP. So the high halves of ESP and of every
 * pointer register must stay zero, and ES must equal DS outside these
 * routines (GCC uses ES:EDI for string instructions).
 * Calls pass up to three arguments in EAX, EDX, ECX (-mregparm=3).
 */
    .code16gcc
    .section .startup, "ax"
    .globl _start
_start:
    /* DOS loaded SS:SP from the header: SS = CS, SP the top of the segment
       (0 for a full one: it wraps to FFFEh on the first push). Only the
       high half of ESP is unknown. */
    movzwl %sp, %esp
    movw %cs, %ax
    movw %es, %dx                   /* DOS leaves ES = DS = the PSP */
    movw %ax, %ds
    movw %ax, %es
    cld
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movw %dx, RuntimePspSegment     /* in .bss: stored after the clear */
    calll ProgramMain
    movb $0x4C, %ah                 /* end with the return code in AL */
    int $0x21
1:  hlt
    jmp 1b

    .section .text.CallInterrupt, "ax"
/*
 * void CallInterrupt(uint8_t number, Registers& regs)
 *
 * Issues the interrupt as the CPU would (FLAGS, CS, IP pushed; IF and TF
 * cleared; far call through the vector) so one routine serves every number
 * without self-modifying code. Registers layout: ax bx cx dx si di bp ds es
 * flags, 16 bits each.
 */
    .globl CallInterrupt
CallInterrupt:
    pushal
    pushw %ds
    pushw %es
    /* The image is a near address: 16-bit addressing through BX reaches
       it without address-size prefixes. */
    movw %dx, %bx                   /* regs */
    pushw %bx                       /* regs pointer for afterwards */
    xorb %ah, %ah                   /* number */
    shlw $2, %ax
    movw %ax, %si
    xorw %dx, %dx
    movw %dx, %fs
    pushl %fs:(%si)                 /* copy of the vector: offset, segment */
    /* FLAGS image: the caller's status flags, our IF and DF. */
    pushfw
    popw %dx
    andw $0xF72A, %dx
    movw 18(%bx), %ax
    andw $0x08D5, %ax               /* CF PF AF ZF SF OF */
    orw %ax, %dx
    pushw %dx                       /* the image the handler returns to */
    andw $0xFCFF, %dx               /* a handler starts with IF and TF clear */
    pushw %dx
    movw 0(%bx), %ax
    movw 4(%bx), %cx
    movw 6(%bx), %dx
    movw 8(%bx), %si
    movw 10(%bx), %di
    movw 12(%bx), %bp
    movw 16(%bx), %es
    pushw 14(%bx)
    movw 2(%bx), %bx
    popw %ds
    popfw
    /* Emulate "int": push CS and IP below the FLAGS image and jump through
       the vector copy just above it. */
    lcallw *%ss:2(%esp)
    /* iret popped the FLAGS image, retf 2 dropped it: the vector copy is
       on top either way. */
    pushfw
    pushw %ds
    pushw %bx
    movw %ss, %bx
    movw %bx, %ds
    movw 10(%esp), %bx              /* regs pointer, above bx ds flags vector */
    popw 2(%bx)
    popw 14(%bx)
    popw 18(%bx)
    movw %ax, 0(%bx)
    movw %cx, 4(%bx)
    movw %dx, 6(%bx)
    movw %si, 8(%bx)
    movw %di, 10(%bx)
    movw %bp, 12(%bx)
    movw %es, 16(%bx)
    addl $6, %esp                   /* vector copy and regs pointer */
    popw %es
    popw %ds
    popal
    cld
    retl

/* GCC may emit calls to these four for block moves and clears. */
    .section .text.memcpy, "ax"
    .globl memcpy
memcpy:                             /* eax = to, edx = from, ecx = count */
    pushl %esi
    pushl %edi
    movl %eax, %edi
    movl %edx, %esi
    cld
    rep movsb
    popl %edi
    popl %esi
    retl

    .section .text.memmove, "ax"
    .globl memmove
memmove:
    pushl %esi
    pushl %edi
    movl %eax, %edi
    movl %edx, %esi
    cmpl %esi, %edi
    jbe 1f
    leal -1(%esi,%ecx), %esi
    leal -1(%edi,%ecx), %edi
    std
1:  rep movsb
    cld
    popl %edi
    popl %esi
    retl

    .section .text.memset, "ax"
    .globl memset
memset:                             /* eax = to, edx = byte, ecx = count */
    pushl %edi
    movl %eax, %edi
    xchgl %eax, %edx
    cld
    rep stosb
    movl %edx, %eax
    popl %edi
    retl

    .section .text.memcmp, "ax"
    .globl memcmp
memcmp:
    pushl %esi
    pushl %edi
    movl %eax, %esi
    movl %edx, %edi
    xorl %eax, %eax
    jecxz 1f
    cld
    repe cmpsb
    je 1f
    movzbl -1(%esi), %eax
    movzbl -1(%edi), %ecx
    subl %ecx, %eax
1:  popl %edi
    popl %esi
    retl
