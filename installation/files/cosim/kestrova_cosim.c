/* kestrova_cosim.c: a processor's side of the co-simulation. Compiled with -DKESTROVA_COSIM into
   every program that kestrova-batch --cosim builds: each read and write of the system goes as a
   line to the simulated bus of this processor, and waits for its answer. Copied by Kestrova from
   its installation; not meant to be edited.

   The environment names the channel, set by the co-simulation:
     KESTROVA_COSIM_PROCESSOR  root, or the slave processor's name
     KESTROVA_COSIM_TO_SYSTEM  the FIFO this program writes its requests to
     KESTROVA_COSIM_TO_PROGRAM the FIFO the simulation answers on
     KESTROVA_COSIM_PROFILE    where the profile goes when the program ends
     KESTROVA_COSIM_CYCLES     the most cycles a call may take
     KESTROVA_COSIM_CHECK      1: each call also runs in software and the results are compared

   Lines to the system:  "R address", "W address data", "A words..." (a model's answer), "Q".
   Lines to the program: "D data cycle" (the end of a read or write), "M slot words..." (a hardware
   function running as a model asks this processor to compute a call). */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

unsigned short kestrova_cosim_read(unsigned address);
void kestrova_cosim_write(unsigned address, unsigned short value);
void kestrova_cosim_call_begin(unsigned slot, const char *function, unsigned parameters);
void kestrova_cosim_call_end(void);
int kestrova_cosim_checking(void);
unsigned long kestrova_cosim_call_number(void);
const char *kestrova_cosim_function(void);
void kestrova_cosim_fail(const char *message);
void kestrova_cosim_quietly(void (*write)(unsigned, unsigned short), unsigned address,
                            unsigned short value);
int kestrova_cosim_is_model(const char *function);

/* Set by the stubs' side (kestrova.c) of a program that has functions placed outside: serves a
   model's request, given after its "M", and writes the answer's words. */
int (*kestrova_cosim_model_server)(const char *request, char *answer, size_t size);

#define KESTROVA_COSIM_SLOTS 128
#define KESTROVA_COSIM_LINE (1 << 20)

struct kestrova_cosim_profile {
    const char *name;
    unsigned long calls;
    unsigned long long total;
    unsigned long long waiting;
    unsigned *cycles;
    size_t capacity;
};

static struct {
    int to_system;
    int to_program;
    const char *processor;
    const char *profile_path;
    unsigned long long bound;
    int check;
    unsigned long long now;        /* the simulated cycle of the last answer */
    unsigned long long waiting;    /* cycles spent in calls of functions placed outside */
    char buffer[KESTROVA_COSIM_LINE];
    size_t filled;
    /* the call running, if any */
    unsigned slot;
    const char *function;
    unsigned parameters;
    unsigned long long started;
    int in_call;
    int reporting;
    int closed;                    /* the simulation has ended */
    struct kestrova_cosim_profile profile[KESTROVA_COSIM_SLOTS];
} kestrova_cosim;

/* The message goes to standard error, and beside the profile, where Kestrova finds it. */
void kestrova_cosim_fail(const char *message)
{
    const char *processor = kestrova_cosim.processor != NULL ? kestrova_cosim.processor : "?";
    fprintf(stderr, "Co-simulation, processor %s: %s\n", processor, message);
    if (kestrova_cosim.profile_path != NULL) {
        char path[4096];
        FILE *failed;
        snprintf(path, sizeof path, "%s.failed", kestrova_cosim.profile_path);
        failed = fopen(path, "w");
        if (failed != NULL) {
            fprintf(failed, "processor %s: %s\n", processor, message);
            fclose(failed);
        }
    }
    exit(4);
}

/* A write to a simulation that has ended fails instead of ending the program: SIGPIPE is held
   back for the channel's writes only, and one it raised there is taken, so that the program's
   own writes (to a pipe that closes, say) behave as they always do. */
static ssize_t kestrova_cosim_write_channel(const char *line, size_t length)
{
    sigset_t pipe_signal, before;
    ssize_t written;
    int failure;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_signal, &before);
    written = write(kestrova_cosim.to_system, line, length);
    failure = errno;
    if (written < 0 && failure == EPIPE && !sigismember(&before, SIGPIPE)) {
        const struct timespec now = {0, 0};
        sigtimedwait(&pipe_signal, NULL, &now);
    }
    sigprocmask(SIG_SETMASK, &before, NULL);
    errno = failure;
    return written;
}

static void kestrova_cosim_send(const char *line, size_t length)
{
    while (length > 0) {
        const ssize_t written = kestrova_cosim_write_channel(line, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            kestrova_cosim.closed = 1;
            kestrova_cosim_fail("the simulation no longer listens");
        }
        line += written;
        length -= (size_t) written;
    }
}

/* The next line from the simulation, without its line end; NULL when the simulation has ended. */
static char *kestrova_cosim_receive(void)
{
    static char line[KESTROVA_COSIM_LINE];
    for (;;) {
        char *end = memchr(kestrova_cosim.buffer, '\n', kestrova_cosim.filled);
        if (end != NULL) {
            const size_t length = (size_t) (end - kestrova_cosim.buffer);
            memcpy(line, kestrova_cosim.buffer, length);
            line[length] = '\0';
            kestrova_cosim.filled -= length + 1;
            memmove(kestrova_cosim.buffer, end + 1, kestrova_cosim.filled);
            return line;
        }
        if (kestrova_cosim.filled == sizeof kestrova_cosim.buffer) {
            kestrova_cosim_fail("a line from the simulation is too long");
        }
        {
            const ssize_t got = read(kestrova_cosim.to_program,
                                     kestrova_cosim.buffer + kestrova_cosim.filled,
                                     sizeof kestrova_cosim.buffer - kestrova_cosim.filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return NULL;
            }
            kestrova_cosim.filled += (size_t) got;
        }
    }
}

static void kestrova_cosim_serve_model(const char *request)
{
    static char answer[KESTROVA_COSIM_LINE];
    size_t length;
    if (kestrova_cosim_model_server == NULL ||
        !kestrova_cosim_model_server(request, answer + 2, sizeof answer - 3)) {
        kestrova_cosim_fail("a hardware model asked for a call this program cannot serve");
    }
    answer[0] = 'A';
    answer[1] = ' ';
    length = strlen(answer);
    answer[length] = '\n';
    kestrova_cosim_send(answer, length + 1);
}

/* One access: the request, then the answer, serving the models that ask meanwhile. What the
   program printed so far goes out first, so that the programs' output keeps the order of their
   accesses. */
static unsigned short kestrova_cosim_access(const char *request, size_t length)
{
    fflush(stdout);
    kestrova_cosim_send(request, length);
    for (;;) {
        const char *line = kestrova_cosim_receive();
        unsigned data;
        unsigned long long cycle;
        if (line == NULL) {
            /* The simulation ended: the main program has ended, or another one failed. */
            kestrova_cosim.closed = 1;
            if (strcmp(kestrova_cosim.processor, "root") == 0) {
                kestrova_cosim_fail("the simulation ended while this program ran");
            }
            exit(0);
        }
        if (line[0] == 'M') {
            kestrova_cosim_serve_model(line + 1);
            continue;
        }
        if (sscanf(line, "D %u %llu", &data, &cycle) != 2) {
            kestrova_cosim_fail("the simulation answered what this program does not understand");
        }
        kestrova_cosim.now = cycle;
        return (unsigned short) data;
    }
}

static void kestrova_cosim_hung(void);

unsigned short kestrova_cosim_read(unsigned address)
{
    char request[32];
    const int length = snprintf(request, sizeof request, "R %u\n", address & 0xFFFFu);
    const unsigned short data = kestrova_cosim_access(request, (size_t) length);
    if (kestrova_cosim.in_call && !kestrova_cosim.reporting &&
        kestrova_cosim.now - kestrova_cosim.started > kestrova_cosim.bound) {
        kestrova_cosim_hung();
    }
    return data;
}

void kestrova_cosim_write(unsigned address, unsigned short value)
{
    char request[40];
    const int length =
        snprintf(request, sizeof request, "W %u %u\n", address & 0xFFFFu, (unsigned) value);
    kestrova_cosim_access(request, (size_t) length);
}

/* A call that does not end: its registers as they read now. */
static void kestrova_cosim_hung(void)
{
    char message[4096];
    size_t length;
    unsigned offset;
    kestrova_cosim.reporting = 1;
    length = (size_t) snprintf(message, sizeof message,
                               "%s (call %lu) did not end within %llu cycles; its registers read",
                               kestrova_cosim.function, kestrova_cosim_call_number(),
                               kestrova_cosim.bound);
    for (offset = 0; offset < 2 + kestrova_cosim.parameters && length < sizeof message - 64;
         offset++) {
        const unsigned short value = kestrova_cosim_read((kestrova_cosim.slot << 8) | offset);
        char name[16];
        if (offset < 2) {
            strcpy(name, offset == 0 ? "STATUS" : "CYCLES");
        } else {
            snprintf(name, sizeof name, "PARAM %u", offset - 1);
        }
        length += (size_t) snprintf(message + length, sizeof message - length, "%s %s 0x%04X",
                                    offset == 0 ? "" : ",", name, (unsigned) value);
    }
    kestrova_cosim_fail(message);
}

void kestrova_cosim_call_begin(unsigned slot, const char *function, unsigned parameters)
{
    struct kestrova_cosim_profile *profile = &kestrova_cosim.profile[slot % KESTROVA_COSIM_SLOTS];
    profile->name = function;
    profile->calls++;
    kestrova_cosim.slot = slot % KESTROVA_COSIM_SLOTS;
    kestrova_cosim.function = function;
    kestrova_cosim.parameters = parameters;
    kestrova_cosim.started = kestrova_cosim.now;
    kestrova_cosim.in_call = 1;
}

/* After the call's outputs are in: its CYCLES register, and the cycles the processor waited. */
void kestrova_cosim_call_end(void)
{
    struct kestrova_cosim_profile *profile = &kestrova_cosim.profile[kestrova_cosim.slot];
    const unsigned long long waited = kestrova_cosim.now - kestrova_cosim.started;
    unsigned cycles;
    kestrova_cosim.in_call = 0;
    cycles = kestrova_cosim_read((kestrova_cosim.slot << 8) | 1u);
    if (profile->calls > profile->capacity) {
        const size_t capacity = profile->capacity == 0 ? 64 : profile->capacity * 2;
        unsigned *grown = (unsigned *) realloc(profile->cycles, capacity * sizeof *grown);
        if (grown == NULL) {
            kestrova_cosim_fail("out of memory for the profile");
        }
        profile->cycles = grown;
        profile->capacity = capacity;
    }
    profile->cycles[profile->calls - 1] = cycles;
    profile->total += cycles;
    profile->waiting += waited;
    kestrova_cosim.waiting += waited;
}

/* A write that makes the model compute a call to check it: what the function prints there is
   not the program's output, which the call on the system gives. */
void kestrova_cosim_quietly(void (*write)(unsigned, unsigned short), unsigned address,
                            unsigned short value)
{
    int saved;
    int nowhere;
    if ((address & 0x8000u) != 0 || (address & 0xFFu) != 0) {
        write(address, value);
        return;
    }
    fflush(stdout);
    saved = dup(1);
    nowhere = open("/dev/null", O_WRONLY);
    if (saved < 0 || nowhere < 0) {
        kestrova_cosim_fail("cannot set the output aside while a call is checked");
    }
    dup2(nowhere, 1);
    close(nowhere);
    write(address, value);
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
}

/* KESTROVA_COSIM_MODELS names the hardware functions that run as models, separated by blanks. */
int kestrova_cosim_is_model(const char *function)
{
    const char *models = getenv("KESTROVA_COSIM_MODELS");
    const size_t length = strlen(function);
    while (models != NULL && *models != '\0') {
        const char *end = strchr(models, ' ');
        const size_t size = end != NULL ? (size_t) (end - models) : strlen(models);
        if (size == length && strncmp(models, function, length) == 0) {
            return 1;
        }
        models = end != NULL ? end + 1 : models + size;
    }
    return 0;
}

int kestrova_cosim_checking(void)
{
    return kestrova_cosim.check;
}

unsigned long kestrova_cosim_call_number(void)
{
    return kestrova_cosim.profile[kestrova_cosim.slot].calls;
}

const char *kestrova_cosim_function(void)
{
    return kestrova_cosim.function != NULL ? kestrova_cosim.function : "?";
}

static int kestrova_cosim_compare(const void *a, const void *b)
{
    const unsigned x = *(const unsigned *) a;
    const unsigned y = *(const unsigned *) b;
    return x < y ? -1 : x > y;
}

/* One line per function called, one for the processor. */
static void kestrova_cosim_write_profile(void)
{
    FILE *out;
    unsigned slot;
    if (kestrova_cosim.profile_path == NULL || kestrova_cosim.profile_path[0] == '\0') {
        return;
    }
    out = fopen(kestrova_cosim.profile_path, "w");
    if (out == NULL) {
        return;
    }
    fprintf(out, "processor %s %llu %llu\n", kestrova_cosim.processor, kestrova_cosim.now,
            kestrova_cosim.waiting);
    for (slot = 0; slot < KESTROVA_COSIM_SLOTS; slot++) {
        struct kestrova_cosim_profile *profile = &kestrova_cosim.profile[slot];
        size_t measured = profile->calls < profile->capacity ? profile->calls : profile->capacity;
        if (profile->name == NULL || measured == 0) {
            continue;
        }
        qsort(profile->cycles, measured, sizeof *profile->cycles, kestrova_cosim_compare);
        fprintf(out, "function %s %lu %u %u %u %llu %llu\n", profile->name,
                (unsigned long) measured, profile->cycles[0], profile->cycles[measured / 2],
                profile->cycles[measured - 1], profile->total, profile->waiting);
    }
    fclose(out);
}

static void kestrova_cosim_end(void)
{
    kestrova_cosim_write_profile();
    if (!kestrova_cosim.closed) {
        kestrova_cosim.closed = 1;
        kestrova_cosim_send("Q\n", 2);
    }
}

static const char *kestrova_cosim_setting(const char *name)
{
    const char *value = getenv(name);
    if (value == NULL || value[0] == '\0') {
        fprintf(stderr, "This program was built for the co-simulation (%s is not set): run it "
                        "with kestrova-batch --cosim.\n", name);
        exit(1);
    }
    return value;
}

/* The channel opens before main: the simulation waits for every program's at its start. The
   request FIFO opens without waiting; the answer FIFO once the simulation, which has opened the
   request FIFO before, writes to it. Only then may a request be written: a FIFO that nobody
   reads when its last writer ends loses what it holds. */
__attribute__((constructor)) static void kestrova_cosim_open(void)
{
    const char *cycles;
    kestrova_cosim.processor = kestrova_cosim_setting("KESTROVA_COSIM_PROCESSOR");
    kestrova_cosim.to_system = open(kestrova_cosim_setting("KESTROVA_COSIM_TO_SYSTEM"), O_RDWR);
    kestrova_cosim.to_program =
        kestrova_cosim.to_system < 0
            ? -1
            : open(kestrova_cosim_setting("KESTROVA_COSIM_TO_PROGRAM"), O_RDONLY);
    if (kestrova_cosim.to_system < 0 || kestrova_cosim.to_program < 0) {
        kestrova_cosim_fail(strerror(errno));
    }
    kestrova_cosim.profile_path = getenv("KESTROVA_COSIM_PROFILE");
    cycles = getenv("KESTROVA_COSIM_CYCLES");
    kestrova_cosim.bound = cycles != NULL ? strtoull(cycles, NULL, 10) : 0;
    if (kestrova_cosim.bound == 0) {
        kestrova_cosim.bound = 1000000;
    }
    kestrova_cosim.check = getenv("KESTROVA_COSIM_CHECK") != NULL &&
                           strcmp(getenv("KESTROVA_COSIM_CHECK"), "1") == 0;
    atexit(kestrova_cosim_end);
}
