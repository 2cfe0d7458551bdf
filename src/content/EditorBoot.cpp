#include "content/EditorBoot.h"

#include "board/CageController.h"
#include "board/GameManager.h"
#include "content/board/BoardContent.h"
#include "content/editor/EditorContent.h"
#include "editor/pfb_MapMaker.h"
#include "platform/Platform.h"

using engine::Resources;

pfb_MapMaker* BootEditor(const EditorOptions& options) {
    // Only what is missing: registering a template again would replace one in use.
    if (!Resources::LoadTemplate("pfb_MapMaker")) RegisterEditorContent();
    if (!Resources::LoadTemplate("GameManager")) RegisterBoardContent();
    if (!GameManager::HasInstance() && !engine::Engine::Current().FindObjectOfType<GameManager>(true)) {
        Resources::Instantiate(Resources::LoadTemplate("GameManager"));
    }
    // Hidden first, so the start values are in place before the editor wakes and builds.
    engine::Node* n = Resources::InstantiateHidden(Resources::LoadTemplate("pfb_MapMaker"));
    auto* editor = n ? n->GetComponent<pfb_MapMaker>() : nullptr;
    if (!editor) {
        engine::Log::Error("The level editor's scene could not be created");
        return nullptr;
    }
    editor->NumberCage = options.NumberCage;
    editor->NumberCat = options.NumberCat;
    editor->NumberStep = options.NumberStep;
    editor->Level = options.Level;
    n->SetActive(true);
    return editor;
}
