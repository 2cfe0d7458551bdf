#include "content/Content.h"

#include "content/audio/SoundLibrary.h"
#include "content/board/BoardContent.h"
#include "content/editor/EditorContent.h"
#include "content/screens/ScreenContent.h"

// Each room's content registers itself here, one line each.
void RegisterContent() {
    RegisterBoardContent();
    RegisterEditorContent();
    RegisterSoundLibrary();
    RegisterScreenContent();
}
