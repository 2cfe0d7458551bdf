#include "content/Content.h"

// Each room's content registers itself here, one line each.
void RegisterContent() {}
