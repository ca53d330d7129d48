#include "engine_unit_state.h"

int32_t LastFormulaIndex = 0;
std::string LastCaption;
