/* kestrova_slave.h: the mailbox through which a slave processor serves the calls of its
   function, in slot 0 of its own bus. */
#ifndef KESTROVA_SLAVE_H
#define KESTROVA_SLAVE_H

#include "kestrova_board.h"

/* Word offsets in the mailbox. */
#define KESTROVA_MAILBOX_STATUS 0
#define KESTROVA_MAILBOX_DONE 0
#define KESTROVA_MAILBOX_IN(k) (1 + (k))
#define KESTROVA_MAILBOX_OUT(j) (1 + (j))

#define KESTROVA_PENDING 0x1u
#define KESTROVA_END_CALL 0x1u

/* Written as macros that read like calls: the program that uses them is ANSI C parsed again by
   Kestrova, which sees no type or function of this header. */
#ifdef KESTROVA_COSIM

/* In the co-simulation each access goes to the simulated bus of this processor. */
unsigned short kestrova_cosim_read(unsigned address);
void kestrova_cosim_write(unsigned address, unsigned short value);
#define kestrova_pending() ((kestrova_cosim_read(KESTROVA_MAILBOX_STATUS) & KESTROVA_PENDING) != 0)
#define kestrova_in(k) (kestrova_cosim_read(KESTROVA_MAILBOX_IN(k)))
#define kestrova_out(j, value) kestrova_cosim_write(KESTROVA_MAILBOX_OUT(j), (unsigned short) (value))
#define kestrova_done() kestrova_cosim_write(KESTROVA_MAILBOX_DONE, KESTROVA_END_CALL)

#else

#define KESTROVA_MAILBOX(offset) (((volatile unsigned short *) KESTROVA_SYSTEM_BASE)[offset])
#define kestrova_pending() ((KESTROVA_MAILBOX(KESTROVA_MAILBOX_STATUS) & KESTROVA_PENDING) != 0)
#define kestrova_in(k) (KESTROVA_MAILBOX(KESTROVA_MAILBOX_IN(k)))
#define kestrova_out(j, value) (KESTROVA_MAILBOX(KESTROVA_MAILBOX_OUT(j)) = (unsigned short) (value))
#define kestrova_done() (KESTROVA_MAILBOX(KESTROVA_MAILBOX_DONE) = KESTROVA_END_CALL)

#endif

/* A 16-bit input as the argument of a parameter that is not a pointer: sign-extended. */
#define kestrova_value(k) ((short) kestrova_in(k))

/* The storage behind a pointer parameter, four 16-bit words: an input sign-extended over all of
   them, so that an object of 1, 2, 4 or 8 bytes at their start holds it on a little-endian
   processor; an output is the low 16 bits found in the first word. */
#define kestrova_fill(words, word) ((words)[0] = (unsigned short) (word), \
    (words)[1] = (words)[2] = (words)[3] = (((words)[0] & 0x8000u) != 0 ? 0xFFFFu : 0u))
#define kestrova_clear(words) ((words)[0] = (words)[1] = (words)[2] = (words)[3] = 0u)

#endif
