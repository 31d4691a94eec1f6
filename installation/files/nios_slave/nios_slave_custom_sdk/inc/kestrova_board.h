/* kestrova_board.h: where a slave processor finds the generated system. */
#ifndef KESTROVA_BOARD_H
#define KESTROVA_BOARD_H

/* Byte address of word 0 of the system (slot 0, register 0) on this processor's bus. The
   board's reference design fixes it; change it here only together with that design. The
   system answers 64K words (128 KB) from there, so the value stays a multiple of 0x20000. */
#define KESTROVA_SYSTEM_BASE 0x00020000UL

#endif
