/*
 * filters.c - a small signal-processing pipeline for Kestrova.
 *
 * A block of samples is generated, filtered, scaled, checked and reported. The void
 * functions are the candidates for partitioning: fir_filter and scale_block are the usual
 * choice for hardware blocks, and the checks for a slave processor.
 */

#include <stdio.h>
#include <string.h>

#define BLOCK_SIZE 64
#define TAPS 8
#define GAIN_SHIFT 4
#define MAX_STAGES 4
#define SQUARE(x) ((x) * (x))

/* ---- types ------------------------------------------------------------------------- */

typedef int sample_t;
typedef unsigned long checksum_t;

typedef enum {
    MODE_IDLE,
    /* Setting 3 here makes MODE_DONE 4, so the values have a gap after MODE_IDLE. */
    MODE_RUN = 3,
    MODE_DONE,
} run_mode;

enum status_code { STATUS_OK, STATUS_CLIPPED, STATUS_EMPTY };

struct statistics {
    sample_t minimum;
    sample_t maximum;
    long sum;
    unsigned clipped : 1;
    unsigned reserved : 7;
};

typedef struct {
    const char *name;
    int taps[TAPS];
    int shift;
} filter_spec;

typedef union {
    long as_long;
    unsigned char bytes[4];
} word_view;

/* A stage of the pipeline works on a block in place. */
typedef void (*stage_fn)(sample_t *data, int n);

struct stage {
    const char *label;
    stage_fn run;
    int enabled;
};

/* ---- data -------------------------------------------------------------------------- */

static const filter_spec low_pass = {
    "low pass \"8 taps\"",
    { 1, 3, 7, 11, 11, 7, 3, 1 },
    5
};

static sample_t input_block[BLOCK_SIZE];
static sample_t output_block[BLOCK_SIZE];
static struct statistics stats;
static volatile int tick_count = 0;
static char banner[] = "filters: /* not a comment */ // nor this { }";
static const char separators[] = { ',', ';', '\'', '"', '\\', '\n' };

extern int verbose_level;
/* At 1, main enables the smoothing stage and scales by 16; above 1 it scales by 20. */
int verbose_level = 1;

/* ---- helpers that return values (never partitioned) --------------------------------- */

static int clamp(int value, int low, int high)
{
    if (value < low)
        return low;
    else if (value > high)
        return high;
    return value;
}

static checksum_t rotate_left(checksum_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

int lookup_tap(const filter_spec *spec, int index)
{
    /* An index outside the table gives a coefficient of 0 instead of a read past the array. */
    return index >= 0 && index < TAPS ? spec->taps[index] : 0;
}

double mean_of(const sample_t *data, int n)
{
    long total = 0L;
    int i;

    for (i = 0; i < n; ++i)
        total += data[i];
    /* An empty block has mean 0.0, which avoids a division by zero. The cast comes before the
       division, so the fraction is kept. */
    return n > 0 ? (double) total / n : 0.0;
}

/* ---- the void functions: the boxes of the diagram --------------------------------- */

void generate_input(sample_t *block, int n, int seed)
{
    int i;
    /* Unsigned arithmetic makes the overflow in the recurrence below wrap, which is well defined.
       The same seed gives the same block every time. */
    unsigned state = (unsigned) seed;

    for (i = 0; i < n; i++) {
        state = state * 1103515245u + 12345u;
        /* The mask keeps 15 bits, 0 to 32767, and the subtraction centres them, giving samples
           from -16384 to 16383. */
        block[i] = (sample_t) ((state >> 16) & 0x7FFF) - 0x4000;
    }
}

/* Each output is the sum of the current input and the seven before it, weighted by the taps. An
   input of 32 followed by zeros gives 1, 3, 7, 11, 11, 7, 3, 1 after the shift by 5. The two
   arrays must not overlap, since later outputs still read earlier inputs. */
void fir_filter(sample_t *in, sample_t *out, int n)
{
    int i, k;
    long acc;

    for (i = 0; i < n; i++) {
        acc = 0;
        for (k = 0; k < TAPS; k++) {
            /* Samples before the start of the block count as zero. */
            if (i - k >= 0)
                acc += (long) in[i - k] * lookup_tap(&low_pass, k);
        }
        /* The taps add up to 44 and the shift divides by 32, so a steady input comes out about
           1.375 times as large. */
        out[i] = (sample_t) (acc >> low_pass.shift);
    }
}

/* The gain is in sixteenths: 16 leaves a sample as it is, and 20 turns 100 into 2000 >> 4 = 125.
   Results are held to the signed 16-bit range. */
void scale_block(sample_t *data, int n, int gain)
{
    int i;

    for (i = 0; i < n; i++)
        data[i] = clamp((data[i] * gain) >> GAIN_SHIFT, -32768, 32767);
}

void collect_statistics(const sample_t *data, int n, struct statistics *result)
{
    int i;

    /* The first sample seeds both extremes, so the block must hold at least one sample. */
    result->minimum = data[0];
    result->maximum = data[0];
    result->sum = 0;
    result->clipped = 0;
    for (i = 0; i < n; i++) {
        if (data[i] < result->minimum)
            result->minimum = data[i];
        if (data[i] > result->maximum)
            result->maximum = data[i];
        /* Clipping is inferred from a sample lying exactly on a limit of scale_block, so one that
           reached the limit unclamped counts too. */
        if (data[i] == 32767 || data[i] == -32768)
            result->clipped = 1;
        result->sum += data[i];
    }
}

void invert_block(sample_t *data, int n)
{
    while (n-- > 0) {
        *data = -*data;
        data++;
    }
}

void smooth_block(sample_t *data, int n)
{
    int i;
    /* The first sample is read before the loop and stays unchanged, so n must be at least 1. */
    sample_t previous = data[0];
    sample_t current;

    for (i = 1; i < n; i++) {
        /* The unsmoothed value is saved before it is overwritten, so each average uses two
           original neighbours: 4, 8, 2 becomes 4, 6, 5. */
        current = data[i];
        data[i] = (previous + current) / 2;
        previous = current;
    }
}

void compute_checksum(const sample_t *data, int n, checksum_t *sum)
{
    word_view view;
    int i;

    *sum = 0UL;
    /* The sum is rotated before each sample is mixed in, so the order of the samples matters as
       well as their values. */
    for (i = 0; i < n; i++) {
        view.as_long = data[i];
        *sum = rotate_left(*sum, 5) ^ (checksum_t) view.bytes[0];
    }
}

void apply_stage(stage_fn run, sample_t *data, int n)
{
    if (run != 0)
        (*run)(data, n);
}

static void halve_sample(sample_t *value, int index)
{
    /* Only samples at even indexes are halved, and the division rounds towards zero: -3 becomes
       -1. */
    if (index % 2 == 0)
        *value /= 2;
}

void for_each_sample(sample_t *data, int n, void (*visit)(sample_t *value, int index))
{
    int i;

    for (i = 0; i < n; i++)
        visit(&data[i], i);
}

void run_pipeline(struct stage *stages, int count, sample_t *data, int n)
{
    int s;

    for (s = 0; s < count; s++) {
        /* A disabled stage leaves the block untouched for the next one, since all stages work on
           the same data in turn. */
        if (!stages[s].enabled)
            continue;
        apply_stage(stages[s].run, data, n);
    }
}

void report(const struct statistics *result, checksum_t sum, run_mode mode)
{
    const char *state_name;

    switch (mode) {
    case MODE_IDLE:
        state_name = "idle";
        break;
    case MODE_RUN:
        state_name = "running";
        break;
    default:
        state_name = "done";
    }
    printf("%s: min %d max %d sum %ld%s\n", state_name, result->minimum, result->maximum,
           result->sum, result->clipped ? " (clipped)" : "");
    printf("checksum %08lx, square of gain %d\n", sum, SQUARE(3));
}

void count_ticks(void)
{
    tick_count += 1;
}

void print_banner()
{
    int i;

    puts(banner);
    /* The array has no terminating zero, so its size is exactly the number of characters to print. */
    for (i = 0; i < (int) sizeof separators; i++)
        putchar(separators[i] == '\n' ? ' ' : separators[i]);
    putchar('\n');
}

/* ---- the main program --------------------------------------------------------------- */

int main(void)
{
    struct stage stages[MAX_STAGES];
    checksum_t sum = 0;
    run_mode mode = MODE_IDLE;
    int round;
    double average;

    print_banner();
    /* Clearing the table leaves unused entries disabled and without a function. */
    memset(stages, 0, sizeof(stages));
    stages[0].label = "invert";
    stages[0].run = invert_block;
    stages[0].enabled = 1;
    stages[1].label = "smooth";
    stages[1].run = smooth_block;
    stages[1].enabled = verbose_level > 0;

    generate_input(input_block, BLOCK_SIZE, 42);
    mode = MODE_RUN;
    /* Each round reads the same input and rewrites the whole output, so repeating it does not
       filter the block further. */
    for (round = 0; round < 3; round++)
        fir_filter(input_block, output_block, BLOCK_SIZE);

    if (verbose_level > 1)
        scale_block(output_block, BLOCK_SIZE, 20);
    else
        scale_block(output_block, BLOCK_SIZE, 16);

    round = 0;
    do
        count_ticks();
    while (++round < 4);

    /* The stages and the halving change the block in place, so the statistics, checksum and mean
       below describe the final samples. */
    run_pipeline(stages, 2, output_block, BLOCK_SIZE);
    for_each_sample(output_block, BLOCK_SIZE, halve_sample);
    collect_statistics(output_block, BLOCK_SIZE, &stats);
    compute_checksum(output_block, BLOCK_SIZE, &sum);
    average = mean_of(output_block, BLOCK_SIZE);
    mode = MODE_DONE;
    report(&stats, sum, mode);
    if (average != 0.0) printf("mean %.3f\n", average); else fir_filter(input_block, output_block, 1);
    return stats.clipped ? STATUS_CLIPPED : STATUS_OK;
}
