/*
 * Zero-filled static storage for orbits; index 0 holds entry -1.
 */
#include "orbit_buffers.h"

double OrbitXStore[OrbitEntries] = {};
double OrbitYStore[OrbitEntries] = {};
