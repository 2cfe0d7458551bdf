/*
 * Writes the word "log" as an error entry when its handler runs.
 */
#include "screens/Testing.h"

void Testing::onClickBtn() { engine::Log::Error("log"); }
