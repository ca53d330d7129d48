#include "engine_unit_state.h"

int32_t LastFormulaIndex = 0;
std::string LastCaption;
uint32_t PicturesBegun = 0;

std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
