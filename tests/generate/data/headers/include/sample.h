/* Names int as the one type of the chain's samples. */
typedef int sample_t;
