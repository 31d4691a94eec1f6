/* The chain's sizes and types; its sample type comes from the header beside it. */
#ifndef CHAIN_H
#define CHAIN_H

#include "sample.h"

#define TAPS \
    4

extern sample_t history[TAPS];

#endif
