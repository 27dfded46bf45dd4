#include "files/picture_files.h"

void LoadPicture() {}
void SavePicture() {}
