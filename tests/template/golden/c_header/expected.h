/* generated for root */
#ifndef HCALL_root_H
#define HCALL_root_H
void hcall_fir(int p1, int p2);
void hcall_mul(int p1, int p2, int p3);
#define NB_FUNCTIONS 2
#define NB_PARAMETERS 5
#define SELECT_WIDTH 2
#define ONEHOT_SECOND 0b010
#define ON_MAIN_PROCESSOR 1
#endif
