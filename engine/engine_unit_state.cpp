/*
 * Defines shared drawing state and counts each bitmap rebuild.
 */
#include "engine_unit_state.h"

#include "engine_globals.h"

int32_t LastFormulaIndex = 0;
std::string LastCaption;
uint32_t PicturesBegun = 0;

void RebuildBitmapAsNewPicture() {
  ++PicturesBegun;
  Window->RebuildBitmap();
}

std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "a/b.par" gives "b.par"; a trailing slash gives empty text.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
