/*
 * uint16_t SoakSpin(uint32_t seed, uint16_t loops)
 *
 * Loads every general register (all 32 bits), DS, ES, FS, GS and the status
 * and direction flags with values made from the seed, pushes eight words
 * of its own, spins `loops` times, and then checks that all of them are
 * still what it loaded. An interrupt that lands in the spin (a pop-up)
 * must give every one of them back. While the soak status asks to hold,
 * the spin goes on for ever with the same values, so the test can read
 * them from outside. Returns a bit per thing that changed (0: nothing).
 * Everything is addressed through CS: DS is one of the values tested.
 */
    .code16
    .text

    .set STATUS_COMMAND, 4
    .set STATUS_STATE, 5
    .set COMMAND_HOLD, 1
    .set STATE_WORKING, 0
    .set STATE_HELD, 1
    .set HOLD_LOOPS, 20000
    .set CANARIES, 8
    /* CF PF AF ZF SF DF OF: the flags the seed chooses; IF stays on. */
    .set SEED_FLAGS, 0x0CD5
    .set FIXED_FLAGS, 0x0202

    .set BIT_EAX, 0x0001
    .set BIT_EBX, 0x0002
    .set BIT_ECX, 0x0004
    .set BIT_EDX, 0x0008
    .set BIT_ESI, 0x0010
    .set BIT_EDI, 0x0020
    .set BIT_EBP, 0x0040
    .set BIT_SP, 0x0080
    .set BIT_DS, 0x0100
    .set BIT_ES, 0x0200
    .set BIT_FS, 0x0400
    .set BIT_GS, 0x0800
    .set BIT_FLAGS, 0x1000
    .set BIT_CANARY, 0x2000

    .globl SoakSpin
    .globl SoakSpinLoop
    .globl SoakSpinLoopEnd
SoakSpin:
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    pushfw
    movw $0, %cs:mismatch
    movw %dx, %cs:loops

    /* The values, all from the seed in EAX. */
    movl %eax, %ebx
    xorl $0xA5A5A5A5, %ebx
    movl %ebx, %cs:wantEax
    movl %eax, %ebx
    addl $0x3C3C3C3C, %ebx
    movl %ebx, %cs:wantEbx
    movl %eax, %ebx
    notl %ebx
    movl %ebx, %cs:wantEdx
    movl %eax, %ebx
    roll $8, %ebx
    movl %ebx, %cs:wantEsi
    roll $8, %ebx
    movl %ebx, %cs:wantEdi
    roll $8, %ebx
    xorl $0x5A5A5A5A, %ebx
    movl %ebx, %cs:wantEbp
    movl %eax, %ebx
    shrl $5, %ebx
    movw %bx, %cs:wantDs
    shrl $3, %ebx
    movw %bx, %cs:wantEs
    movl %eax, %ebx
    rorl $13, %ebx
    movw %bx, %cs:wantFs
    rorl $7, %ebx
    movw %bx, %cs:wantGs
    movw %ax, %bx
    andw $SEED_FLAGS, %bx
    orw $FIXED_FLAGS, %bx
    movw %bx, %cs:flagsIn

    /* Eight words on the stack that no one but us may change. */
    movw $CANARIES, %cx
    movl $canaries, %esi
1:  movw %ax, %bx
    xorw %cx, %bx
    rorw $3, %bx
    movw %bx, %cs:(%esi)
    pushw %bx
    addl $2, %esi
    rorl $5, %eax
    loop 1b
    movw %sp, %cs:wantSp

    /* Load them all; from here on nothing may touch the flags. */
    pushw %cs:flagsIn
    popfw
    pushfw
    popw %cs:wantFlags          /* as the CPU keeps them */
    movl %cs:wantEax, %eax
    movl %cs:wantEbx, %ebx
    movl %cs:wantEdx, %edx
    movl %cs:wantEsi, %esi
    movl %cs:wantEdi, %edi
    movl %cs:wantEbp, %ebp
    movw %cs:wantDs, %ds
    movw %cs:wantEs, %es
    movw %cs:wantFs, %fs
    movw %cs:wantGs, %gs
    movzwl %cs:loops, %ecx
SoakSpinLoop:
    loop SoakSpinLoop
    /* The test may ask to go on spinning; the compare needs the flags kept. */
    pushfw
    cmpb $COMMAND_HOLD, %cs:SoakStatus + STATUS_COMMAND
    je 2f
    popfw
    jmp 3f
    /* Held: the state is written once, so that a held program writes
       nothing at all (a test may guard its memory meanwhile). */
2:  cmpb $STATE_HELD, %cs:SoakStatus + STATUS_STATE
    je 4f
    movb $STATE_HELD, %cs:SoakStatus + STATUS_STATE
4:  popfw
    movw $HOLD_LOOPS, %cx
    jmp SoakSpinLoop
SoakSpinLoopEnd:
3:  movb $STATE_WORKING, %cs:SoakStatus + STATUS_STATE
    pushfw
    popw %cs:seenFlags

    cmpl %cs:wantEax, %eax
    je 1f
    orw $BIT_EAX, %cs:mismatch
1:  cmpl %cs:wantEbx, %ebx
    je 1f
    orw $BIT_EBX, %cs:mismatch
1:  testl %ecx, %ecx
    je 1f
    orw $BIT_ECX, %cs:mismatch
1:  cmpl %cs:wantEdx, %edx
    je 1f
    orw $BIT_EDX, %cs:mismatch
1:  cmpl %cs:wantEsi, %esi
    je 1f
    orw $BIT_ESI, %cs:mismatch
1:  cmpl %cs:wantEdi, %edi
    je 1f
    orw $BIT_EDI, %cs:mismatch
1:  cmpl %cs:wantEbp, %ebp
    je 1f
    orw $BIT_EBP, %cs:mismatch
1:  movl %esp, %eax
    cmpl %cs:wantSpLong, %eax
    je 1f
    orw $BIT_SP, %cs:mismatch
1:  movw %ds, %ax
    cmpw %cs:wantDs, %ax
    je 1f
    orw $BIT_DS, %cs:mismatch
1:  movw %es, %ax
    cmpw %cs:wantEs, %ax
    je 1f
    orw $BIT_ES, %cs:mismatch
1:  movw %fs, %ax
    cmpw %cs:wantFs, %ax
    je 1f
    orw $BIT_FS, %cs:mismatch
1:  movw %gs, %ax
    cmpw %cs:wantGs, %ax
    je 1f
    orw $BIT_GS, %cs:mismatch
1:  movw %cs:seenFlags, %ax
    cmpw %cs:wantFlags, %ax
    je 1f
    orw $BIT_FLAGS, %cs:mismatch
1:  cld
    movl $canaries + 2 * CANARIES, %esi
    movw $CANARIES, %cx
1:  subl $2, %esi
    popw %ax
    cmpw %cs:(%esi), %ax
    je 2f
    orw $BIT_CANARY, %cs:mismatch
2:  loop 1b

    popfw
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    movzwl %cs:mismatch, %eax
    retl

    /* Linked ahead of the program's own data, this starts the data that is
       written on a page of its own: data written beside code makes an
       emulator drop and translate that code again and again. */
    .bss
    .balign 4096
wantEax:    .skip 4
wantEbx:    .skip 4
wantEdx:    .skip 4
wantEsi:    .skip 4
wantEdi:    .skip 4
wantEbp:    .skip 4
wantSpLong: /* SP with a zero high half, as the program keeps ESP */
wantSp:     .skip 4
wantDs:     .skip 2
wantEs:     .skip 2
wantFs:     .skip 2
wantGs:     .skip 2
flagsIn:    .skip 2
wantFlags:  .skip 2
seenFlags:  .skip 2
loops:      .skip 2
mismatch:   .skip 2
canaries:   .skip 2 * CANARIES
