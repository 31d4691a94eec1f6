/* The factor main passes to scale: v = 3 becomes 6. */
#define GAIN 2
