// Compiled as game code with one header, LAYER_PROBE_HEADER: the layer tests expect the compile to
// stop at that include for every header the game may not reach, and to succeed for those it may.
#include LAYER_PROBE_HEADER

int layer_probe();
int layer_probe() { return 0; }
